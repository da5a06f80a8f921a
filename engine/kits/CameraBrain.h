#pragma once
// The camera rig's brain, on the main camera's object: once a frame, after LateUpdate, it
// picks the live virtual camera (highest priority, latest activated of equals) and puts the
// object's transform and its Camera's lens where that camera is. When the live camera
// changes it blends from the pose shown at that moment to the new camera over the default
// blend; a cut, or a blend time of 0, jumps at once.
//
// The blend runs on scaled time, like the rest of the rig, so a paused game holds it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/kits/CameraState.h"

namespace fl {

class VirtualCamera;

enum class CameraBlendStyle {
    Cut,
    EaseInOut,  // smoothstep: 3t^2 - 2t^3
    EaseIn,
    EaseOut,
    Linear,
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2;  // seconds
};

class CameraBrain : public Behaviour {
public:
    CameraBlendDefinition defaultBlend;

    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    bool IsBlending() const { return blending_; }
    // Blend progress in [0, 1] before the curve (1 when not blending).
    float BlendProgress() const;
    // What the brain showed this frame.
    const CameraState& OutputState() const { return output_; }

    // The live camera changed: (incoming, outgoing); either may be null.
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    // Called by the rig after the candidates are updated.
    void UpdateRig(VirtualCamera* live, float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Write();

    Ref<VirtualCamera> live_;
    CameraState output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    CameraState blendFrom_;
    CameraBlendDefinition blend_;
    float blendElapsed_ = 0;
};

// The eased weight of a blend at progress t in [0, 1].
float EvaluateBlend(CameraBlendStyle style, float t);

}  // namespace fl
