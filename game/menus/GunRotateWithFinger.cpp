/*
 * Turns a model by finger drag or idle spin. Update ignores input until TakeRestPose has stored
 * the rest yaw. A drag stops both the idle spin and a pending RotateBack, and lifting the finger
 * starts RotateBack anew, which turns the spin on again at its end.
 */
#include "game/menus/GunRotateWithFinger.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"

namespace fl {

bool GunRotateWithFinger::IsTouchWithinTopHalf(Vector2 touchPosition) {
    // Despite the name, the limit is two thirds of the height: at 1500 pixels, only y above 1000
    // counts.
    return touchPosition.y > static_cast<float>(Screen::height()) / 1.5f;
}

void GunRotateWithFinger::Start() { StartRoutine(TakeRestPose()); }

Routine GunRotateWithFinger::TakeRestPose() {
    co_await WaitForSeconds{0.85f};
    initialYRotation = transform().eulerAngles().y;
    runFunc = true;
}

void GunRotateWithFinger::Update() {
    if (!runFunc) return;
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (IsTouchWithinTopHalf(touch.position)) {
            if (touch.phase == TouchPhase::Moved) {
                // At 0.2 degrees per pixel, a move of 50 pixels to the right gives -10 degrees.
                transform().Rotate(Vector3::up, rotationSpeed * -touch.deltaPosition.x, Space::World);
                isDragging = true;
                StopRoutine(rotateBackRoutine);
                isSlowRotating = false;
            } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                isDragging = false;
                StopRoutine(rotateBackRoutine);
                rotateBackRoutine = StartRoutine(RotateBack());
            }
        }
    }
    if (isSlowRotating) transform().Rotate(Vector3::up, -slowRotationSpeed * Time::deltaTime(), Space::World);
}

Routine GunRotateWithFinger::RotateBack() {
    co_await WaitForSeconds{1.5f};
    const float start = transform().eulerAngles().y;
    // The shorter signed way from here to the rest yaw.
    float d = std::fmod(initialYRotation - start, 360.f);
    // fmod keeps the sign of its first argument. From 350 to a rest yaw of 10 it gives -340, which
    // becomes 20; from 10 to 350 it gives 340, which becomes -20.
    if (d < 0) d += 360.f;
    if (d > 180.f) d -= 360.f;
    constexpr float kSeconds = 1.5f;
    for (float elapsed = 0; elapsed < kSeconds;) {
        if (isDragging) co_return;
        elapsed += Time::deltaTime();
        const Vector3 e = transform().eulerAngles();
        transform().eulerAngles({e.x, start + Mathf::Clamp01(elapsed / kSeconds) * d, e.z});
        co_await NextFrame{};
    }
    const Vector3 e = transform().eulerAngles();
    transform().eulerAngles({e.x, initialYRotation, e.z});
    isSlowRotating = true;
}

}  // namespace fl
