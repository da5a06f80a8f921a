#pragma once
// Small camera and pointer components the designers place on scene objects; each works on
// its own from its designer references and the engine's callbacks.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"

namespace fl {

class Camera;

// A four-state follow camera: idle and moving look at the character from behind; cover and
// aiming hold a fixed offset and turn by drags and the pointer.
class ThirdPersonCameraController : public Behaviour {
public:
    enum class CameraState { Idle = 0, Moving = 1, InCover = 2, Aiming = 3 };

    CameraState cameraState = CameraState::Idle;
    Ref<Transform> player;
    Ref<Transform> cameraTransform;
    Vector3 idleOffset{0.4f, 1.6f, -3};
    Vector3 coverOffset{0.6f, 1.2f, -2};
    Vector3 aimOffset{0, 1.6f, 0};
    float smoothTime = 0.1f;  // also the per-frame share of the lens easing
    float horizontalSensitivity = 6;
    float verticalSensitivity = 6;
    float minVerticalAngle = -30;
    float maxVerticalAngle = 30;
    bool allowTouchDragInCover = true;
    float touchDragSpeed = 0.1f;  // degrees per pixel
    float defaultFOV = 60;
    float aimFOV = 30;
    float idleCameraHeight = 1.6f;
    bool isSniper = false;
    Ref<GameObject> scopeOverlay;  // optional
    float currentHorizontalAngle = 0;
    float currentVerticalAngle = 0;
    Vector3 currentCameraOffset;
    Ref<Camera> cameraComponent;
    Vector3 velocity;

    void SetCameraState(CameraState newState) { cameraState = newState; }
    void SetSniperMode(bool isEnabled) { isSniper = isEnabled; }
    void ResetCameraSettings();

    void Start() override { ResetCameraSettings(); }
    void LateUpdate() override;

private:
    Vector3 OffsetOfState() const;
};

// Accumulates drag angles (x pitch, y yaw, degrees) and keeps turning while a finger rests at
// the screen's left or right edge.
class CameraController : public Behaviour {
public:
    float rotationSpeed = 2;
    float edgeThreshold = 100;  // pixels
    float continuousRotationSpeed = 10;
    bool continuousHorizontalRotation = true;
    bool continuousVerticalRotation = false;
    Rect touchArea;  // the whole screen as measured at creation
    Vector2 startDragPos;
    bool isDragging = false;
    Vector3 continuousRotationDirection;
    Vector2 MousePosition;

    void RotateCamera(Vector2 delta);
    bool IsInTouchArea(Vector2 pos) const { return touchArea.Contains(pos); }

    void Awake() override;
    void Update() override;

private:
    void EdgeCheck(Vector2 pos);
};

// Eases its object toward a target's position and rotation.
class CameraLerp : public Behaviour {
public:
    Ref<Transform> targetPosition;
    Ref<Transform> targetRotation;
    float lerpSpeed = 5;

    void Update() override;
};

// A short slow-motion orbit shot on a child camera of the object it circles.
class RotateCam : public Behaviour {
public:
    Ref<Transform> target;
    bool stop = false;
    static bool& rot_cam_on();  // true while a shot orbits; one per World

    static constexpr float kSlowScale = 0.35f;
    static constexpr float kStopAfter = 1.8f;  // game seconds
    static constexpr float kEndAfter = 2.0f;
    static constexpr float kForwardSpeed = 1.3f;
    static constexpr float kSidewaysSpeed = 2.3f;

    void StopIt();
    void FalseThis();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
};

// Puts its object under the finger that moved last.
class FollowTouch : public Behaviour {
public:
    void Update() override;
};

// A pointer marker the designers place; it has no behaviour of its own.
class MousePosition3D : public Behaviour {
public:
    LayerMask layerMask;
};

}  // namespace fl
