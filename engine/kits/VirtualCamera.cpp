#include "engine/kits/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/kits/CameraRigSystem.h"

namespace fl {

namespace {

// The share of a gap closed in deltaTime when 99 % of it closes in dampTime.
float Damp(float gap, float dampTime, float deltaTime) {
    if (!(dampTime > 0)) return gap;
    if (!(deltaTime > 0)) return 0;
    constexpr float kLn100 = 4.60517019f;
    return gap * (1 - std::exp(-kLn100 / dampTime * deltaTime));
}

}  // namespace

design::Table<ThirdPersonFollow> ThirdPersonFollow::Fields() {
    using D = ThirdPersonFollow;
    static const design::Field<D> fields[] = {
        {"damping", &D::damping},
        {"shoulderOffset", &D::shoulderOffset},
        {"verticalArmLength", &D::verticalArmLength, design::Between(-10, 10)},
        {"cameraSide", &D::cameraSide, design::Between(0, 1)},
        {"cameraDistance", &D::cameraDistance, design::Between(0, 50)},
    };
    return fields;
}

void VirtualCamera::UpdateThirdPersonFollow(Transform& target, float deltaTime) {
    const ThirdPersonFollow& f = thirdPersonFollow;
    const Vector3 targetPosition = target.position();
    const Quaternion targetRotation = target.rotation();
    if (!stateValid_) {
        root_ = targetPosition;
    } else {
        // Damped in the target's own axes, so the lag behind a sprint is separate from the lag
        // of a sidestep.
        Vector3 gap = Quaternion::Inverse(targetRotation) * (targetPosition - root_);
        gap = {Damp(gap.x, f.damping.x, deltaTime), Damp(gap.y, f.damping.y, deltaTime),
               Damp(gap.z, f.damping.z, deltaTime)};
        root_ += targetRotation * gap;
    }
    const Quaternion heading = Quaternion::Euler(0, targetRotation.eulerAngles().y, 0);
    Vector3 offset = f.shoulderOffset;
    offset.x = Mathf::LerpUnclamped(-offset.x, offset.x, Mathf::Clamp01(f.cameraSide));
    const Vector3 shoulder = root_ + heading * offset;
    const Vector3 hand = shoulder + targetRotation * Vector3{0, f.verticalArmLength, 0};
    state_.position = hand - (targetRotation * Vector3::forward) * f.cameraDistance;
    state_.rotation = targetRotation;
}

void VirtualCamera::UpdateState(float deltaTime) {
    const bool following = body == VirtualCameraBody::ThirdPersonFollow && follow;
    if (following) {
        UpdateThirdPersonFollow(*follow, deltaTime);
    } else {
        state_.position = transform().position();
        state_.rotation = transform().rotation();
    }
    if (aim == VirtualCameraAim::HardLookAt && lookAt) {
        const Vector3 to = lookAt->position() - state_.position;
        if (to.sqrMagnitude() > 1e-10f) state_.rotation = Quaternion::LookRotation(to);
    }
    // A lens value that is not a number keeps the last good one.
    if (std::isfinite(lens.fieldOfView)) state_.lens.fieldOfView = Mathf::Clamp(lens.fieldOfView, 1.f, 179.f);
    if (std::isfinite(lens.nearClipPlane) && lens.nearClipPlane > 0) state_.lens.nearClipPlane = lens.nearClipPlane;
    if (std::isfinite(lens.farClipPlane) && lens.farClipPlane > state_.lens.nearClipPlane)
        state_.lens.farClipPlane = lens.farClipPlane;
    // The camera object stands where its body put it, so code reading it sees the rig's pose.
    if (following) transform().SetPositionAndRotation(state_.position, state_.rotation);
    stateValid_ = true;
}

void VirtualCamera::OnEnable() {
    auto& rig = GetWorld()->GetSystem<CameraRigSystem>();
    activation_ = rig.NextActivationStamp();
    stateValid_ = false;
    rig.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* rig = GetWorld()->FindSystem<CameraRigSystem>()) rig->Remove(*this);
}

}  // namespace fl
