#pragma once
// The enemy brain's states. Other code writes the numbers directly (the director puts a
// mini-boss back into cover), so the values are fixed.
#include <cstdint>

namespace fl {

enum class State : int32_t {
    Patrolling = 0,
    Turning = 1,  // reachable only by a direct write; nothing in the game enters it
    TakingCover = 2,
    Cover = 3,
    Shooting = 4,
    Dead = 5,
    SwitchingCover = 6,
    Idle = 7,
};

const char* ToString(State state);

}  // namespace fl
