#pragma once
// A virtual camera of the camera rig: a pose and a lens the brain on the main camera can take
// over. It is a candidate while it is enabled on an active object; the brain shows the one with
// the highest priority, and of equals the one activated last.
//
// Body (where it stands): None keeps the camera's own transform (a dolly or an animated
// camera); ThirdPersonFollow stands behind the follow target's shoulder and turns with it.
// Aim: HardLookAt turns the camera to face the lookAt target when there is one.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Design.h"
#include "engine/core/Ref.h"
#include "engine/kits/CameraState.h"

namespace fl {

enum class VirtualCameraBody { None, ThirdPersonFollow };
enum class VirtualCameraAim { None, HardLookAt };

struct ThirdPersonFollow {
    // Seconds to close 99 % of the gap to the target, along the target's own x, y and z.
    Vector3 damping{0.1f, 0.5f, 0.3f};
    // From the target to the shoulder pivot, in the target's heading (yaw only).
    Vector3 shoulderOffset{0.5f, -0.4f, 0};
    // From the shoulder up to the hand, in the target's rotation.
    float verticalArmLength = 0.4f;
    // 0 puts the camera over the left shoulder, 1 over the right (mirrors shoulderOffset.x).
    float cameraSide = 1;
    // Behind the hand, along the target's forward.
    float cameraDistance = 2;

    static design::Table<ThirdPersonFollow> Fields();
};

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    LensSettings lens;
    VirtualCameraBody body = VirtualCameraBody::None;
    ThirdPersonFollow thirdPersonFollow;
    VirtualCameraAim aim = VirtualCameraAim::HardLookAt;

    // The pose and lens of the last update (the rig updates candidates once a frame, after
    // LateUpdate, before the brain reads them).
    const CameraState& State() const { return state_; }
    // Computes the state for this frame; a camera just activated or invalidated snaps to its
    // goal, otherwise the follow body damps towards it over deltaTime (0 holds it).
    void UpdateState(float deltaTime);
    // The next update snaps without damping (after a teleport).
    void InvalidateState() { stateValid_ = false; }

    // Order of activation among the candidates, for ties in priority.
    uint64_t activationStamp() const { return activation_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateThirdPersonFollow(Transform& target, float deltaTime);

    CameraState state_;
    Vector3 root_;  // the damped follow point
    bool stateValid_ = false;
    uint64_t activation_ = 0;
};

}  // namespace fl
