#pragma once
// Multi-aim: turns a bone (the spine, the weapon) so its aim axis points at the weighted
// average of its sources.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/kits/RigConstraint.h"
#include "engine/math/Vector3.h"

namespace fl {

enum class RigAxis { X, XNeg, Y, YNeg, Z, ZNeg };

struct WeightedTransform {
    Ref<Transform> transform;
    float weight = 1;
};

struct MultiAimData {
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    RigAxis aimAxis = RigAxis::Z;
    RigAxis upAxis = RigAxis::Y;
    Vector3 offset;  // Euler degrees added after aiming
    float minLimit = -180, maxLimit = 180;
    bool maintainOffset = false;
    bool constrainedX = true, constrainedY = true, constrainedZ = true;
};

class MultiAimConstraint : public RigConstraint {
public:
    MultiAimData data;
};

}  // namespace fl
