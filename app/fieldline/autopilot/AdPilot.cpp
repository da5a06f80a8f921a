/*
 * Turns the policy words into enum values and back, and plays the person who closes full-screen
 * adverts. Act notices a new advert by its shownAt, decides once whether to watch it and when to
 * close it, then tries the close on later frames. WantsClaim and Claimed share claimedOn_, so one
 * level-complete screen is claimed once.
 */
#include "app/fieldline/autopilot/AdPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/monetization/api/IAdsManager.h"
#include "services/ads/AdViewer.h"

namespace fl::app {

std::optional<AdPolicy> ParseAdPolicy(std::string_view text) {
    if (text == "watch") return AdPolicy::Watch;
    if (text == "skip") return AdPolicy::Skip;
    if (text == "mixed") return AdPolicy::Mixed;
    return std::nullopt;
}

std::string_view ToString(AdPolicy policy) {
    switch (policy) {
        case AdPolicy::Watch: return "watch";
        case AdPolicy::Skip: return "skip";
        case AdPolicy::Mixed: return "mixed";
    }
    return "watch";
}

// Autopilot hands over the same seed it uses itself; the different XOR constant keeps the two
// random streams apart.
AdPilot::AdPilot(World& world, AdPolicy policy, uint64_t seed)
    : world_(world), policy_(policy), random_(seed ^ 0xad5'0000'0000'0001ull) {}

bool AdPilot::Act() {
    AdViewer* viewer = AdViewer::Current();
    if (!viewer) return false;
    if (!policySet_) {
        viewer->SetPolicy(AdViewer::Policy::Manual);
        policySet_ = true;
    }
    const auto showing = viewer->Showing();
    if (!showing) {
        currentShownAt_ = -1;
        return false;
    }
    const double now = world_.time().unscaledTime;
    if (showing->shownAt != currentShownAt_) {
        currentShownAt_ = showing->shownAt;
        closed_ = false;
        const bool rewarded = showing->format == "Rewarded";
        // Short-circuiting draws a random number only for a rewarded advert under Mixed, so other
        // adverts leave the sequence untouched.
        watch_ =
            !rewarded || policy_ == AdPolicy::Watch || (policy_ == AdPolicy::Mixed && random_.Range(0.f, 1.f) < 0.5f);
        // First seen at 10.0, a skipped rewarded advert is due at 12.5, anything else at 10.6.
        closeAt_ = now + (rewarded && !watch_ ? kSkipAfterSeconds : kReactionSeconds);
    }
    // A refused Close leaves closed_ false, so it is retried next frame and counted only on
    // success.
    if (!closed_ && now >= closeAt_ && viewer->Close(watch_)) {
        closed_ = true;
        if (showing->format == "Rewarded")
            ++(watch_ ? stats_.rewardedWatched : stats_.rewardedClosedEarly);
        else if (showing->format == "Interstitial")
            ++stats_.interstitialsClosed;
        else
            ++stats_.appOpensClosed;
    }
    return true;
}

bool AdPilot::WantsClaim(const GameObject* levelCompleteScreen) const {
    // Without adverts in the game the button does nothing, and a player soon learns it.
    if (!MirelowMonetization::AdsManagement::IAdsManager::Instance()) return false;
    return levelCompleteScreen && claimedOn_.get() != levelCompleteScreen;
}

void AdPilot::Claimed(GameObject* levelCompleteScreen) {
    claimedOn_ = levelCompleteScreen;
    ++stats_.claims;
}

}  // namespace fl::app
