#pragma once
// A wave's dolly shot: when the wave's object comes on (the director shows it at wave start),
// this virtual camera takes over for `seconds`, then hands back to the player's camera and,
// through the camera-rig hook, turns the HUD on. The director holds the HUD back for waves
// that have such a shot.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace fl {

class VirtualCamera;
class VirtualCameraManager;

class CameraSequence : public Behaviour {
public:
    Ref<VirtualCamera> shot;
    Ref<VirtualCameraManager> hook;
    float seconds = 2;

    void OnEnable() override;

private:
    Routine Play();
};

}  // namespace fl
