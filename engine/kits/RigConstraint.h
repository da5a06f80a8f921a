#pragma once
// An animation-rigging constraint: data the desktop front end may solve, with a weight that
// blends it in (0 off, 1 full). Headless nothing is solved; the game sets weights (the left
// hand leaves the gun during a reload, the aim eases off while walking) and tests read them.
#include "engine/core/Component.h"

namespace fl {

class RigConstraint : public Component {
public:
    float weight() const { return weight_; }
    // Clamped to [0, 1]; a value that is not a number is logged and ignored.
    void weight(float value);

private:
    float weight_ = 1;
};

}  // namespace fl
