#pragma once
// What designers set on a playable character's controller: its walking speed, the drag-look
// sensitivities, the field-of-view easing, the visual bullet's push and the factor enemies
// scale their damage by. Its parts, cameras and weapons are scene objects the scene wires.
#include "engine/core/Design.h"

namespace fl {

struct ThirdPersonControllerDesign {
    float velocity = 5;  // given to the agent on every SetDestination
    float dragSensitivitySpeed = 4;
    float aimDragSensitivitySpeed = 4;
    float fovTransitionSpeed = 5;  // per second
    float bulletForce = 10;        // impulse of the visual bullet
    int DamageMultiplier = 0;      // enemies scale the damage they deal to this character by it

    static design::Table<ThirdPersonControllerDesign> Fields();
};

}  // namespace fl
