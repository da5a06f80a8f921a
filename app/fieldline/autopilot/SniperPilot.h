#pragma once
// What the autopilot does in the sniper scene besides shooting, as a person playing it does:
// now and then it opens the in-level settings and closes them again, and when the sniper is
// low on health it trades a rewarded advert for the medkit, if an advert can be had. It only
// taps buttons; the autopilot hands it the finger when it is not aiming.
#include <functional>
#include <optional>

#include "app/fieldline/autopilot/ScreenView.h"
#include "engine/core/Ref.h"

namespace fl::app {

class SniperPilot {
public:
    using Tap = std::function<void(const SeenButton&)>;
    SniperPilot(World& world, ScreenView& view) : world_(world), view_(view) {}

    // Call when the finger is free; true while a settings visit holds it (a tap was made or is
    // being waited for).
    bool Act(double now, const Tap& tap);

    int settingsVisits() const { return visits_; }
    int medkits() const { return medkits_; }

private:
    bool LowOnHealth() const;
    bool AdvertAvailable() const;

    World& world_;
    ScreenView& view_;
    enum class Step { Playing, Opening, Open, Closing } step_ = Step::Playing;
    double nextVisitAt_ = -1;  // set once a level is in play
    double stepAt_ = 0;
    Ref<GameObject> levelSeen_;
    bool kitAsked_ = false;
    int visits_ = 0;
    int medkits_ = 0;
};

}  // namespace fl::app
