#pragma once
// A camera rig that follows one character and frames it by the character's state: behind it,
// a little to the right and turned with it while it idles or walks; at a fixed world offset
// in cover, where a drag turns the view within limits; at head height while it aims, where
// the pointer and drags turn the view. It moves its own transform (the camera's object).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fl {

class ThirdPersonController;

class ThirdPersonOrbitCam : public Behaviour {
public:
    enum class CameraState { Idle = 0, Moving = 1, InCover = 2, IsAim = 3 };

    CameraState state = CameraState::Idle;
    Ref<Transform> player;
    Vector3 pivotOffset{0, 1.7f, 0};
    Vector3 camOffset{0.4f, 0, -2};
    Vector3 originalPivotOffset;
    Vector3 originalCamOffset;
    float smooth = 10;
    float horizontalAimingSpeed = 6;
    float verticalAimingSpeed = 6;
    float minVerticalAngle = -60;
    float maxVerticalAngle = 30;
    float minHorizontalAngle = -60;
    float maxHorizontalAngle = 60;
    bool isSniper = false;
    Ref<GameObject> scopeOverlay;  // optional
    float angleH = 0;
    float angleV = 0;
    Ref<Transform> cam;
    Vector3 smoothPivotOffset;
    Vector3 smoothCamOffset;
    Vector3 targetPivotOffset;
    Vector3 targetCamOffset;
    float defaultFOV = 0;
    float targetFOV = 0;
    float targetMaxVerticalAngle = 0;
    bool isCustomOffset = false;
    float startingHorizontalAngle = 0;
    float startingVerticalAngle = 0;
    Vector2 touchStartPosition;
    Vector2 touchCurrentPosition;
    bool isTouching = false;
    bool isGotEnemy = false;  // the view's centre rests on an enemy (set by DragTouch)
    Ref<ThirdPersonController> thirdPersonController;
    bool isCamBackToNormal = false;
    Vector3 coverOffset{0.6f, 1.2f, -2};
    Vector3 velocity;
    float smoothTime = 0.1f;
    bool allowTouchDragInCover = true;
    float currentHorizontalAngle = 0;
    float currentVerticalAngle = 0;
    Vector3 aimOffset{0, 1.6f, 0};
    float horizontalSensitivity = 6;
    float verticalSensitivity = 6;

    float GetH() const { return angleH; }

    void SetPlayer(Transform& _player);
    void SetHorizontalData(float startingX, float minX, float maxX);
    void SetVerticalData(float startingY, float minY, float maxY);
    void OnSliderValueChange(float aimSpeed);
    void UpdatePivotOffset(const Vector3& newPivotOffset);
    void UpdateCamOffset(const Vector3& newCamOffset);
    void ResetTargetOffsets();
    void SetFOV(float customFOV) { targetFOV = customFOV; }
    void ResetFOV() { targetFOV = defaultFOV; }
    void ResetMaxVerticalAngle() { targetMaxVerticalAngle = maxVerticalAngle; }
    void UpdateCameraState();
    void DragTouch();
    bool ViewingPosCheck(const Vector3& checkPos) const;
    bool ReverseViewingPosCheck(const Vector3& checkPos) const;
    bool DoubleViewingPosCheck(const Vector3& checkPos) const;

    void Awake() override;
    void LateUpdate() override;  // after the character has moved this frame

private:
    void FollowFraming();
    void CoverFraming();
    void AimingFraming();
    void HandleTouchDrag();
    void ResetCameraPosition();
};

}  // namespace fl
