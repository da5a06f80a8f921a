#pragma once
// The HUD's damage-direction indicators: each hit on the local player shows, for a while, an
// arrow towards whoever fired. Headless it keeps the indicators (with the angle the arrow
// points at) and a record of the latest requests (the last 1024, so a long fight does not
// grow it); the desktop front end draws them.
//
// A second hit from a source that is still shown refreshes its indicator instead of adding
// another. An indicator keeps pointing at where its source was last seen once it is gone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/RecentLog.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace fl {

struct DamageIndicator {
    Ref<Transform> source;
    Vector3 sourcePosition;  // last seen
    // Degrees around the vertical from the player's facing to the source: 0 ahead, 90 to
    // the right, -90 to the left, 180 behind.
    float angle = 0;
    float remaining = 0;  // seconds still shown
};

struct DamageIndicatorRecord {
    std::string source;  // the source object's name
    double time = 0;     // scaled
    int64_t frame = 0;
};

class DamageIndicatorManager : public Behaviour {
public:
    Ref<Transform> localPlayer;
    float indicatorDuration = 2;  // seconds of scaled time

    DamageIndicatorManager() { history_.reserve_full(); }

    void CreateIndicator(Transform* source);
    void CreateIndicator(GameObject* source);

    const std::vector<DamageIndicator>& ActiveIndicators() const { return active_; }
    const RecentLog<DamageIndicatorRecord>& history() const { return history_; }
    Event<const DamageIndicator&> onNewIndicator;

    void Update() override;

private:
    float AngleTo(const Vector3& point) const;

    std::vector<DamageIndicator> active_;
    RecentLog<DamageIndicatorRecord> history_{1024};
};

}  // namespace fl
