/*
 * Places and turns the camera for one bound player, once per frame in LateUpdate. SetPlayer binds
 * the player and its ThirdPersonController, whose cover, moving and aiming flags then pick one of
 * three framings: following, cover or aiming. Cover and aiming share the current angles and the
 * damping velocity, so switching between them continues from the present view. Until a player, its
 * controller and the camera transform are all set, LateUpdate leaves the camera alone. The drag
 * ray and the viewing-position checks are separate queries that LateUpdate does not call.
 */
#include "game/player/ThirdPersonOrbitCam.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/ThirdPersonController.h"

namespace fl {

namespace {

// Radius of the sphere swept by both viewing checks. An obstacle that comes within 0.2 units of
// the line blocks the view even if the line itself misses it.
constexpr float kViewCheckRadius = 0.2f;

// Climbs from the collider's transform through its parents, so a hit on a child such as a limb
// counts as a hit on the root. A null collider belongs to nothing.
bool IsPartOf(const Collider* collider, const Transform* root) {
    for (const Transform* t = collider ? &collider->transform() : nullptr; t; t = t->parent())
        if (t == root) return true;
    return false;
}

}  // namespace

void ThirdPersonOrbitCam::Awake() { cam = &transform(); }

// Snaps the camera to the player with the offsets in world axes, then restarts the smoothed and
// target offsets from the configured ones so that no old easing carries over. The starting angles
// and the vertical limit are copied here, so set them before binding.
void ThirdPersonOrbitCam::SetPlayer(Transform& _player) {
    player = &_player;
    thirdPersonController = _player.GetComponent<ThirdPersonController>();
    // Falls back to the own transform when binding happens before Awake has filled cam.
    Transform& c = cam ? *cam : transform();
    c.SetPositionAndRotation(_player.position() + pivotOffset + camOffset, Quaternion::identity);
    smoothPivotOffset = targetPivotOffset = pivotOffset;
    smoothCamOffset = targetCamOffset = camOffset;
    if (auto* lens = c.GetComponent<Camera>()) defaultFOV = targetFOV = lens->fieldOfView;
    angleH = startingHorizontalAngle;
    angleV = startingVerticalAngle;
    targetMaxVerticalAngle = maxVerticalAngle;
    isCustomOffset = false;
    if (camOffset.y > 0)
        Log::Warning(
            "Vertical Cam Offset (Y) will be ignored during collisions!\nIt is recommended to set all vertical offset "
            "in Pivot Offset.",
            this);
}

// Stores the values only. The starting angle reaches angleH through SetPlayer or
// ResetCameraPosition, while the limits apply from the next drag.
void ThirdPersonOrbitCam::SetHorizontalData(float startingX, float minX, float maxX) {
    startingHorizontalAngle = startingX;
    minHorizontalAngle = minX;
    maxHorizontalAngle = maxX;
}

void ThirdPersonOrbitCam::SetVerticalData(float startingY, float minY, float maxY) {
    startingVerticalAngle = startingY;
    minVerticalAngle = minY;
    maxVerticalAngle = maxY;
}

// One slider value replaces both axis speeds. It affects the touch handlers; mouse aiming uses the
// separate sensitivities.
void ThirdPersonOrbitCam::OnSliderValueChange(float aimSpeed) {
    horizontalAimingSpeed = verticalAimingSpeed = aimSpeed;
}

// Writes every copy of the pivot offset, so nothing eases back to the old value, and also drops
// pending easing of the camera offset. FollowFraming reads the target copies and moves towards the
// new goal from its next frame.
void ThirdPersonOrbitCam::UpdatePivotOffset(const Vector3& newPivotOffset) {
    pivotOffset = originalPivotOffset = smoothPivotOffset = targetPivotOffset = newPivotOffset;
    smoothCamOffset = targetCamOffset = camOffset;
    isCustomOffset = false;
}

void ThirdPersonOrbitCam::UpdateCamOffset(const Vector3& newCamOffset) {
    camOffset = originalCamOffset = smoothCamOffset = targetCamOffset = newCamOffset;
    smoothPivotOffset = targetPivotOffset = pivotOffset;
    isCustomOffset = false;
}

void ThirdPersonOrbitCam::ResetTargetOffsets() {
    smoothPivotOffset = targetPivotOffset = pivotOffset;
    smoothCamOffset = targetCamOffset = camOffset;
    isCustomOffset = false;
}

// Cover wins over moving when both flags are set. With neither set the previous state stays, which
// LateUpdate relies on for a player standing still.
void ThirdPersonOrbitCam::UpdateCameraState() {
    const ThirdPersonController* c = thirdPersonController.get();
    if (!c) return;
    if (c->IsInCover)
        state = CameraState::InCover;
    else if (c->IsMoving)
        state = CameraState::Moving;
}

void ThirdPersonOrbitCam::LateUpdate() {
    const ThirdPersonController* c = thirdPersonController.get();
    if (!player || !c || !cam) return;  // unbound: no movement at all
    if (!c->IsInCover) {
        if (c->IsMoving) {
            state = CameraState::Moving;
            FollowFraming();
            return;
        }
        // Standing still outside cover, the last state decides: after walking the camera keeps
        // following, while after cover it falls through to the aiming and cover framing below.
        switch (state) {
            case CameraState::Idle:
            case CameraState::Moving: FollowFraming(); return;
            case CameraState::IsAim: return;
            case CameraState::InCover: break;
        }
    } else {
        state = CameraState::InCover;
    }
    if (c->IsAiming) {
        // Captured on every aiming frame, so the reset after aiming works from the latest
        // configured offsets.
        originalCamOffset = camOffset;
        originalPivotOffset = pivotOffset;
        isCamBackToNormal = false;
        AimingFraming();
        // Runs after the rotation has been written, so a drag while aiming shows one frame later.
        // CoverFraming handles the drag first and shows it at once.
        HandleTouchDrag();
        return;
    }
    // The flag limits the reset to the first frame after aiming ends.
    if (!isCamBackToNormal) {
        isCamBackToNormal = true;
        ResetCameraPosition();
    }
    CoverFraming();
}

// Eases position and rotation by the fraction smooth * dt of what remains: with smooth 10 and a
// 0.02 s frame, a fifth of the way. The clamp keeps a long frame from overshooting the goal.
void ThirdPersonOrbitCam::FollowFraming() {
    Transform& c = *cam;
    const float dt = Time::deltaTime();
    // Only the yaw is taken, so a player that pitches or rolls does not tilt the camera or swing
    // its offsets.
    const Quaternion facing = Quaternion::Euler(0, player->eulerAngles().y, 0);
    c.rotation(Quaternion::Slerp(c.rotation(), facing, smooth * dt));
    const Vector3 goal = player->position() + facing * targetPivotOffset + facing * targetCamOffset;
    c.position(c.position() + (goal - c.position()) * Mathf::Clamp01(smooth * dt));
}

void ThirdPersonOrbitCam::CoverFraming() {
    Transform& c = *cam;
    // coverOffset is added in world axes, so turning the player in cover does not move the camera
    // around it.
    c.position(Vector3::SmoothDamp(c.position(), player->position() + coverOffset, velocity, smoothTime,
                                   Mathf::Infinity, Time::deltaTime()));
    if (allowTouchDragInCover) HandleTouchDrag();
    currentVerticalAngle = Mathf::Clamp(currentVerticalAngle, minVerticalAngle, maxVerticalAngle);
    c.rotation(Quaternion::Euler(currentVerticalAngle, currentHorizontalAngle, 0));
}

void ThirdPersonOrbitCam::AimingFraming() {
    Transform& c = *cam;
    c.position(Vector3::SmoothDamp(c.position(), player->position() + aimOffset, velocity, smoothTime, Mathf::Infinity,
                                   Time::deltaTime()));
    if (GameObject* overlay = scopeOverlay.get()) overlay->SetActive(isSniper);
    currentHorizontalAngle += Input::GetAxis("Mouse X") * horizontalSensitivity;
    currentVerticalAngle = Mathf::Clamp(currentVerticalAngle - Input::GetAxis("Mouse Y") * verticalSensitivity,
                                        minVerticalAngle, maxVerticalAngle);
    c.rotation(Quaternion::Euler(currentVerticalAngle, currentHorizontalAngle, 0));
}

// Turns the first finger's movement into angle changes, scaled by speed and frame time: 10 units
// sideways at speed 4 in a 0.02 s frame add 0.8 degrees. Dragging up lowers the vertical angle.
// Both results stay within the limits.
void ThirdPersonOrbitCam::HandleTouchDrag() {
    if (Input::touchCount() <= 0) return;
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            touchStartPosition = touch.position;
            isTouching = true;
            break;
        case TouchPhase::Moved: {
            // Movement counts only after a Began was seen, by this method or by DragTouch, which
            // shares the flag.
            if (!isTouching) break;
            const float dt = Time::deltaTime();
            currentVerticalAngle = Mathf::Clamp(currentVerticalAngle - touch.deltaPosition.y * verticalAimingSpeed * dt,
                                                minVerticalAngle, maxVerticalAngle);
            currentHorizontalAngle =
                Mathf::Clamp(currentHorizontalAngle + touch.deltaPosition.x * horizontalAimingSpeed * dt,
                             minHorizontalAngle, maxHorizontalAngle);
            break;
        }
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: isTouching = false; break;
    }
}

// Takes a single easing step towards the offsets captured while aiming, not the whole way, and
// puts the drag angles back to their starting values.
void ThirdPersonOrbitCam::ResetCameraPosition() {
    const float t = Mathf::Clamp01(smooth * Time::deltaTime());
    smoothPivotOffset = Vector3::Lerp(smoothPivotOffset, originalPivotOffset, t);
    smoothCamOffset = Vector3::Lerp(smoothCamOffset, originalCamOffset, t);
    angleH = startingHorizontalAngle;
    angleV = startingVerticalAngle;
}

// Updates angleH and angleV from the first touch, then casts a ray along the camera's forward
// direction whether or not there is a touch.
void ThirdPersonOrbitCam::DragTouch() {
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        const float dt = Time::deltaTime();
        switch (touch.phase) {
            case TouchPhase::Began:
                touchStartPosition = touch.position;
                isTouching = true;
                break;
            case TouchPhase::Moved:
                if (!isTouching) break;
                touchCurrentPosition = touch.position;
                angleH =
                    Mathf::Clamp(angleH + (touchCurrentPosition - touchStartPosition).x * horizontalAimingSpeed * dt,
                                 minHorizontalAngle, maxHorizontalAngle);
                angleV = Mathf::Clamp(angleV - (touchCurrentPosition - touchStartPosition).y * verticalAimingSpeed * dt,
                                      minVerticalAngle, maxVerticalAngle);
                // Moving the start along makes each step relative to the previous move. Without it
                // the whole drag distance would be added again on every move.
                touchStartPosition = touchCurrentPosition;
                break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: isTouching = false; break;
        }
    }
    const Transform& c = cam ? *cam : transform();
    Vector3 forward = c.forward();
    forward = forward.magnitude() > 0.00001f ? forward.normalized() : Vector3::zero;
    if (forward == Vector3::zero) return;  // no direction to look along
    RaycastHit hit;
    if (Physics::Raycast(c.position(), forward, hit, 1000, Physics::DefaultRaycastLayers)) {
        const GameObject* object = hit.gameObject();
        // Judged by the object the ray hits within 1000 units, so a wall in front of an enemy
        // gives false.
        isGotEnemy = object && (object->CompareTag("Enemy") || object->CompareTag("Destructable"));
    }
}

// Sweeps from the candidate position to the player's pivot and accepts it when nothing is hit or
// the hit belongs to the player. The cast ends at the pivot, so obstacles behind the player do not
// count, and triggers are ignored. Without a player, or at zero distance, there is nothing to
// block and the result is true.
bool ThirdPersonOrbitCam::ViewingPosCheck(const Vector3& checkPos) const {
    if (!player) return true;
    const Vector3 pivot = player->position() + pivotOffset;
    const Vector3 toPivot = pivot - checkPos;
    const float distance = toPivot.magnitude();
    if (distance <= 0) return true;
    RaycastHit hit;
    if (!Physics::SphereCast(checkPos, kViewCheckRadius, toPivot, hit, distance, Physics::AllLayers,
                             QueryTriggerInteraction::Ignore))
        return true;
    return IsPartOf(hit.collider, player.get());
}

// Sweeps the opposite way, from the pivot outwards. This cast can run into the camera's own
// colliders, so they are accepted as well as the player's.
bool ThirdPersonOrbitCam::ReverseViewingPosCheck(const Vector3& checkPos) const {
    if (!player) return true;
    const Vector3 pivot = player->position() + pivotOffset;
    const Vector3 toCheck = checkPos - pivot;
    const float distance = toCheck.magnitude();
    if (distance <= 0) return true;
    RaycastHit hit;
    if (!Physics::SphereCast(pivot, kViewCheckRadius, toCheck, hit, distance, Physics::AllLayers,
                             QueryTriggerInteraction::Ignore))
        return true;
    return IsPartOf(hit.collider, player.get()) || IsPartOf(hit.collider, &transform());
}

// Both directions must be clear; the second cast is skipped when the first already fails.
bool ThirdPersonOrbitCam::DoubleViewingPosCheck(const Vector3& checkPos) const {
    return ViewingPosCheck(checkPos) && ReverseViewingPosCheck(checkPos);
}

}  // namespace fl
