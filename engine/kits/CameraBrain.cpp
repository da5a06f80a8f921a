#include "engine/kits/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/kits/CameraRigSystem.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace fl {

float EvaluateBlend(CameraBlendStyle style, float t) {
    t = Mathf::Clamp01(t);
    switch (style) {
        case CameraBlendStyle::Cut: return 1;
        case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
        case CameraBlendStyle::EaseIn: return t * t;
        case CameraBlendStyle::EaseOut: return 1 - (1 - t) * (1 - t);
        case CameraBlendStyle::Linear: return t;
    }
    return t;
}

float CameraBrain::BlendProgress() const {
    return blending_ ? Mathf::Clamp01(blendElapsed_ / blend_.time) : 1.f;
}

void CameraBrain::UpdateRig(VirtualCamera* live, float deltaTime) {
    VirtualCamera* previous = live_.get();
    if (live != previous) {
        // A blend needs a camera to come from; from no camera the new one cuts in. A camera
        // destroyed while live still counts: the pose it left is shown until the blend ends.
        const bool hadCamera = live_.id().generation != 0;
        live_ = live;
        blending_ = false;
        if (live && hadCamera && hasOutput_ && defaultBlend.style != CameraBlendStyle::Cut &&
            defaultBlend.time > 0) {
            blending_ = true;
            blendFrom_ = output_;  // mid-blend too: the new blend starts from what is shown
            blend_ = defaultBlend;
            blendElapsed_ = 0;
        }
        cameraActivated.Raise(live, previous);
    }
    if (!live) return;  // nothing to show: the camera stays where it is

    const CameraState& to = live->State();
    if (blending_) {
        blendElapsed_ += deltaTime;
        if (blendElapsed_ + 1e-6f >= blend_.time) blending_ = false;
    }
    if (blending_) {
        const float w = EvaluateBlend(blend_.style, blendElapsed_ / blend_.time);
        output_.position = Vector3::LerpUnclamped(blendFrom_.position, to.position, w);
        output_.rotation = Quaternion::Slerp(blendFrom_.rotation, to.rotation, w);
        output_.lens.fieldOfView = Mathf::Lerp(blendFrom_.lens.fieldOfView, to.lens.fieldOfView, w);
        output_.lens.nearClipPlane = Mathf::Lerp(blendFrom_.lens.nearClipPlane, to.lens.nearClipPlane, w);
        output_.lens.farClipPlane = Mathf::Lerp(blendFrom_.lens.farClipPlane, to.lens.farClipPlane, w);
    } else {
        output_ = to;
    }
    hasOutput_ = true;
    Write();
}

void CameraBrain::Write() {
    transform().SetPositionAndRotation(output_.position, output_.rotation);
    if (auto* camera = GetComponent<Camera>()) {
        camera->fieldOfView = output_.lens.fieldOfView;
        camera->nearClipPlane = output_.lens.nearClipPlane;
        camera->farClipPlane = output_.lens.farClipPlane;
    }
}

void CameraBrain::OnEnable() { GetWorld()->GetSystem<CameraRigSystem>().Add(*this); }

void CameraBrain::OnDisable() {
    if (auto* rig = GetWorld()->FindSystem<CameraRigSystem>()) rig->Remove(*this);
}

}  // namespace fl
