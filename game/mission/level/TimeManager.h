#pragma once
// Slows the game down and lets the time scale climb back to normal over slowDownLength
// seconds of real time. While it is active, any lower time scale set elsewhere (a pause, a
// settings screen) climbs back the same way.
#include "engine/core/Component.h"

namespace fl {

class TimeManager : public Behaviour {
public:
    float slowDownFactor = 0.05f;  // the time scale of the last slow-down
    float slowDownLength = 2;      // real seconds to climb from 0 back to 1

    // The physics step at a time scale of 1, and the smallest time scale the step follows:
    // a slow-down to 0 still leaves physics a step to take once time runs again.
    static constexpr float kNormalFixedStep = 0.02f;
    static constexpr float kMinimumScale = 0.000001f;

    void DoSlowotion(float timeValue, float duration);
    void Update() override;
};

}  // namespace fl
