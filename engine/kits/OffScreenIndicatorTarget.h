#pragma once
// Marks an object (an enemy's head) for the off-screen indicator kit: a box over it while on
// screen, an arrow at the screen's edge while off it. Data only; the desktop front end draws
// the marks of the enabled targets. Disabling it (at an enemy's death) takes its marks away.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace fl {

class OffScreenIndicatorTarget : public Behaviour {
public:
    Color targetColor = Color::red;
    bool needBoxIndicator = true;    // shown while on screen
    bool needArrowIndicator = true;  // shown while off screen
    bool needDistanceText = false;
};

}  // namespace fl
