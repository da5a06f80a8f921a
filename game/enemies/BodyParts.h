#pragma once
// The hit colliders of an enemy skeleton. The numbers are designer data; only Head changes
// what a hit does.
#include <cstdint>

namespace fl {

enum class BodyParts : int32_t {
    Hips = 0,
    LeftUpLeg = 1,
    LeftLeg = 2,
    RightUpLeg = 3,
    RightLeg = 4,
    Spine = 5,
    Head = 6,
    LeftArm = 7,
    LeftForeArm = 8,
    RightArm = 9,
    RightForeArm = 10,
};

const char* ToString(BodyParts part);

}  // namespace fl
