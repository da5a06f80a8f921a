#pragma once
// Two-bone IK: moves a limb (root, mid, tip: upper arm, forearm, hand) so the tip reaches the
// target, bending towards the hint.
#include "engine/core/Ref.h"
#include "engine/kits/RigConstraint.h"

namespace fl {

struct TwoBoneIKData {
    Ref<Transform> root, mid, tip;
    Ref<Transform> target, hint;
    float targetPositionWeight = 1;
    float targetRotationWeight = 1;
    float hintWeight = 1;
    bool maintainTargetPositionOffset = false;
    bool maintainTargetRotationOffset = false;
};

class TwoBoneIKConstraint : public RigConstraint {
public:
    TwoBoneIKData data;
};

}  // namespace fl
