#pragma once
// The person in front of a full-screen ad (interstitial, rewarded, app open) of either ad
// network stand-in. By default the backend's "user" section decides when each ad closes and
// whether a rewarded ad is watched to its end. A front end or the autopilot takes that over
// with SetPolicy(Manual) and closes what is showing through Close; nothing closes by itself
// then.
#include <optional>
#include <string>

#include "services/ads/AdBackend.h"

namespace fl {

class ServicesSystem;

struct ShowingAd {
    std::string network;  // "AdMob" or "AppLovin MAX"
    std::string format;   // "Interstitial", "Rewarded" or "AppOpen"
    std::string adUnitId;
    double shownAt = 0;          // real time of the run, seconds
    double endsAt = 0;           // when the video has been watched to its end
    bool rewardGranted = false;  // a rewarded ad whose reward has been given
};

class AdViewer {
public:
    enum class Policy { Backend, Manual };

    // The viewer of the current World; nullptr (logged) without one.
    static AdViewer* Current();

    std::optional<ShowingAd> Showing() const;
    // Closes the showing ad as a person would. watchedToEnd: the close waits for the video's end
    // (a rewarded ad pays its reward first); otherwise it closes now without a reward. False
    // when nothing is showing or a close is already on its way.
    bool Close(bool watchedToEnd);
    void SetPolicy(Policy policy);
    Policy GetPolicy() const;
    // How the backend's person treats full-screen ads (what Policy::Backend does).
    const AdUserBackend& BackendBehaviour() const;

    explicit AdViewer(ServicesSystem& services) : services_(&services) {}

private:
    ServicesSystem* services_;
};

}  // namespace fl
