#pragma once
// The hook at the end of a camera-rig sequence that turns the HUD on.
#include "engine/core/Component.h"

namespace fl {

class VirtualCameraManager : public Behaviour {
public:
    // The mission director's ActiveCanvases(true); nothing without a director.
    void ActiveCanvases();
};

}  // namespace fl
