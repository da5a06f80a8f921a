/*
 * Moves and turns cameras once per frame, and with them an angle accumulator, an easing follower
 * and an object that follows touches. The components hold no references to one another; what they
 * share is engine state, namely the input, the time scale and the object tagged MainCamera. The
 * orbit shot changes the last two: it switches the main camera off and slows time when it starts,
 * and puts both back when it is disabled. The follow camera takes its lens and starting angles in
 * ResetCameraSettings, so that has to run before LateUpdate can ease the field of view.
 */
#include "game/player/CameraUtilities.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldStatic.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"

namespace fl {

namespace {

// Null both when nothing carries the tag and when the tagged object has no camera, so callers test
// a single pointer.
Camera* MainCameraComponent() {
    GameObject* main = GameObject::FindWithTag("MainCamera");
    return main ? main->GetComponent<Camera>() : nullptr;
}

void EnableEffects(GameObject* object) {
    if (!object) return;
    for (ImageEffect* effect : object->GetComponents<ImageEffect>()) effect->enabled(true);
}

}  // namespace

// ---------------------------------------------------------------- ThirdPersonCameraController

void ThirdPersonCameraController::ResetCameraSettings() {
    // The lens is looked up here and nowhere else in the class, so a cameraTransform assigned
    // later needs another reset before its field of view eases. Yaw starts at the player's
    // heading, so cover and aiming begin facing the way the player faces.
    Transform* cam = cameraTransform.get();
    if (cam) cameraComponent = cam->GetComponent<Camera>();
    if (Transform* p = player.get()) currentHorizontalAngle = p->eulerAngles().y;
    currentVerticalAngle = 0;
    if (Camera* lens = cameraComponent.get()) lens->fieldOfView = defaultFOV;
    if (GameObject* overlay = scopeOverlay.get()) overlay->SetActive(false);
}

// Idle and Moving share one offset. It is added along the world axes: with the default idleOffset,
// a player at (10, 0, 5) gives a goal of (10.4, 1.6, 2).
Vector3 ThirdPersonCameraController::OffsetOfState() const {
    switch (cameraState) {
        case CameraState::InCover: return coverOffset;
        case CameraState::Aiming: return aimOffset;
        case CameraState::Idle:
        case CameraState::Moving: break;
    }
    return idleOffset;
}

void ThirdPersonCameraController::LateUpdate() {
    Transform* p = player.get();
    Transform* cam = cameraTransform.get();
    if (!p || !cam) return;
    const float dt = Time::deltaTime();
    const Vector3 goal = p->position() + OffsetOfState();
    // The state step moves toward the goal first; the position step below smooths again with
    // the same velocity.
    cam->position(Vector3::SmoothDamp(cam->position(), goal, velocity, smoothTime, Mathf::Infinity, dt));
    switch (cameraState) {
        case CameraState::Idle:
        case CameraState::Moving: {
            // The look-at point lies idleCameraHeight above the player's origin. When the camera
            // sits on that point the direction has no length and defines no rotation, so the old
            // one is kept.
            const Vector3 to = p->position() + Vector3{0, idleCameraHeight, 0} - cam->position();
            if (to.sqrMagnitude() > 1e-10f) cam->rotation(Quaternion::LookRotation(to));
            break;
        }
        case CameraState::InCover:
            if (allowTouchDragInCover && Input::touchCount() > 0) {
                // Just the first finger turns the view. At 0.1 degrees per pixel a drag of 50
                // pixels to the right adds 5 degrees of yaw; the vertical part is subtracted, so
                // an upward drag lowers the pitch value.
                const Touch touch = Input::GetTouch(0);
                if (touch.phase == TouchPhase::Moved) {
                    currentHorizontalAngle += touch.deltaPosition.x * touchDragSpeed;
                    currentVerticalAngle = Mathf::Clamp(currentVerticalAngle - touch.deltaPosition.y * touchDragSpeed,
                                                        minVerticalAngle, maxVerticalAngle);
                }
            }
            // Applied without a drag too, because the angle and its limits are public fields that
            // can change between frames.
            currentVerticalAngle = Mathf::Clamp(currentVerticalAngle, minVerticalAngle, maxVerticalAngle);
            cam->rotation(Quaternion::Euler(currentVerticalAngle, currentHorizontalAngle, 0));
            break;
        case CameraState::Aiming:
            if (GameObject* overlay = scopeOverlay.get()) overlay->SetActive(isSniper);
            currentHorizontalAngle += Input::GetAxis("Mouse X") * horizontalSensitivity;
            currentVerticalAngle = Mathf::Clamp(currentVerticalAngle - Input::GetAxis("Mouse Y") * verticalSensitivity,
                                                minVerticalAngle, maxVerticalAngle);
            cam->rotation(Quaternion::Euler(currentVerticalAngle, currentHorizontalAngle, 0));
            break;
    }
    // A fixed share per frame, not scaled by frame time.
    if (Camera* lens = cameraComponent.get()) {
        // With smoothTime 0.1, going from 60 to 30 gives 57 after one frame and 54.3 after two.
        // The clamp makes a smoothTime above 1 snap to the goal instead of overshooting it.
        const float goalFov = cameraState == CameraState::Aiming ? aimFOV : defaultFOV;
        lens->fieldOfView += (goalFov - lens->fieldOfView) * Mathf::Clamp01(smoothTime);
    }
    currentCameraOffset = OffsetOfState();
    cam->position(Vector3::SmoothDamp(cam->position(), p->position() + currentCameraOffset, velocity, smoothTime,
                                      Mathf::Infinity, dt));
}

// ---------------------------------------------------------------- CameraController

void CameraController::Awake() {
    touchArea = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// MousePosition holds angles, not a pointer position, which is why the axes cross: vertical
// movement changes x (pitch), horizontal movement changes y (yaw). At speed 2 and a 0.02 s frame,
// a delta of (10, 0) lowers y by 0.4.
void CameraController::RotateCamera(Vector2 delta) {
    MousePosition.x += delta.y * rotationSpeed * Time::deltaTime();
    MousePosition.y -= delta.x * rotationSpeed * Time::deltaTime();
}

// Starts from zero, so moving away from the edge ends the turning. On a screen 1920 wide with a
// threshold of 100, x up to 100 gives -1 and x from 1820 gives +1.
void CameraController::EdgeCheck(Vector2 pos) {
    continuousRotationDirection = Vector3::zero;
    if (pos.x <= edgeThreshold) continuousRotationDirection += Vector3{0, -1, 0};
    if (pos.x >= static_cast<float>(Screen::width()) - edgeThreshold) continuousRotationDirection += Vector3{0, 1, 0};
}

void CameraController::Update() {
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        switch (touch.phase) {
            case TouchPhase::Began:
                if (IsInTouchArea(touch.position)) {
                    startDragPos = touch.position;
                    isDragging = true;
                }
                break;
            case TouchPhase::Moved:
                // Dragging needs a touch that began inside the area; the edge test below applies
                // to a moving finger wherever it began.
                if (isDragging) RotateCamera(touch.deltaPosition);
                EdgeCheck(touch.position);
                break;
            // Leaves the direction of the last move in place, which is what keeps the view turning
            // under a resting finger.
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                isDragging = false;
                continuousRotationDirection = Vector3::zero;
                break;
        }
    } else if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) {
        // The release frame must come through here as well: the last else ends a drag but does not
        // clear the edge direction, so the view would go on turning.
        const Vector2 pointer = Input::mousePosition();
        if (Input::GetMouseButtonDown(0)) {
            if (IsInTouchArea(pointer)) {
                startDragPos = pointer;
                isDragging = true;
            }
        } else if (Input::GetMouseButtonUp(0)) {
            isDragging = false;
            continuousRotationDirection = Vector3::zero;
        } else {
            if (isDragging) {
                // The mouse path has no ready-made delta, so startDragPos follows the pointer and
                // each frame's movement counts once.
                RotateCamera(pointer - startDragPos);
                startDragPos = pointer;
            }
            EdgeCheck(pointer);
        }
    } else {
        isDragging = false;
    }
    // Outside the input branches, so it also runs on frames without movement. The default speeds
    // give 10 * 2 = 20 degrees per second, and the signs match RotateCamera: the right edge lowers
    // y just as a drag to the right does.
    if (continuousRotationDirection.sqrMagnitude() >= 1e-10f) {
        const float step = continuousRotationSpeed * rotationSpeed * Time::deltaTime();
        MousePosition.x -= continuousRotationDirection.x * step;
        MousePosition.y -= continuousRotationDirection.y * step;
    }
}

// ---------------------------------------------------------------- CameraLerp

void CameraLerp::Update() {
    // At lerpSpeed 5 and a 0.02 s frame t is 0.1, a tenth of the remaining gap. Position and
    // rotation have separate targets, and either may be left empty.
    const float t = lerpSpeed * Time::deltaTime();
    if (Transform* p = targetPosition.get())
        transform().position(Vector3::Slerp(transform().position(), p->position(), t));
    if (Transform* r = targetRotation.get())
        transform().rotation(Quaternion::Lerp(transform().rotation(), r->rotation(), t));
}

// ---------------------------------------------------------------- RotateCam

bool& RotateCam::rot_cam_on() { return PerWorld<struct RotateCamOnTag, bool>(); }

// The parent becomes the centre of the orbit. The main camera goes off here and comes back in
// OnDisable.
void RotateCam::Awake() {
    target = transform().parent();
    if (Camera* main = MainCameraComponent()) main->enabled(false);
}

void RotateCam::OnEnable() {
    EnableEffects(&gameObject());
    if (GameObject* main = GameObject::FindWithTag("MainCamera")) EnableEffects(main);
}

void RotateCam::Start() {
    stop = false;
    rot_cam_on() = true;
    // The delays below count game seconds, so at scale 0.35 the stop comes after about 5.1 real
    // seconds and the end after about 5.7.
    Time::timeScale(kSlowScale);
    Invoke(
        "StopIt", [this] { StopIt(); }, kStopAfter);
    Invoke(
        "FalseThis", [this] { FalseThis(); }, kEndAfter);
}

void RotateCam::Update() {
    const float dt = Time::deltaTime();
    Transform& t = transform();
    // The forward part closes in on the target by roughly 1.3 * 1.8 = 2.3 units before StopIt ends
    // it. The sideways part goes on until the object is deactivated, and turning back to the
    // target after each step bends it into an arc.
    if (!stop) t.position(t.position() + t.forward() * (kForwardSpeed * dt));
    t.position(t.position() + t.right() * (kSidewaysSpeed * dt));
    if (Transform* around = target.get()) {
        const Vector3 to = around->position() - t.position();
        if (to.sqrMagnitude() > 1e-10f) t.rotation(Quaternion::LookRotation(to));
    }
}

void RotateCam::StopIt() {
    stop = true;
    rot_cam_on() = false;
}

// Deactivating the object leads to OnDisable, which restores the time scale and the main camera.
void RotateCam::FalseThis() { gameObject().SetActive(false); }

void RotateCam::OnDisable() {
    Time::timeScale(1);
    // The main camera is off while the shot runs, so Camera.main cannot find it.
    if (GameObject* main = GameObject::FindWithTag("MainCamera"))
        if (auto* cam = main->GetComponent<Camera>()) cam->enabled(true);
}

// ---------------------------------------------------------------- FollowTouch

void FollowTouch::Update() {
    // Screen pixels are used directly as x and y while z is kept. If several fingers moved in one
    // frame, the last in the list wins.
    for (const Touch& touch : Input::touches())
        if (touch.phase == TouchPhase::Moved)
            transform().position({touch.position.x, touch.position.y, transform().position().z});
}

}  // namespace fl
