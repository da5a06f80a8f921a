#pragma once
// A gun model in the shop: it spins slowly on its own; a horizontal drag in the upper third of
// the screen turns it about the vertical axis; after the finger lifts it waits, swings back to
// its rest yaw the shorter way, and spins again.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace fl {

class GunRotateWithFinger : public Behaviour {
public:
    bool restrictToTopHalf = true;  // the drag is always limited to the upper third
    float rotationSpeed = 0.2f;     // degrees of yaw per pixel of horizontal movement
    float initialYRotation = 0;     // the rest yaw, taken 0.85 s after start
    bool isDragging = false;
    bool runFunc = false;
    RoutineHandle rotateBackRoutine;
    bool isSlowRotating = true;
    float slowRotationSpeed = 10;  // idle spin, degrees per second

    static bool IsTouchWithinTopHalf(Vector2 touchPosition);

    void Start() override;
    void Update() override;

private:
    Routine TakeRestPose();
    Routine RotateBack();
};

}  // namespace fl
