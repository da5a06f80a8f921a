#pragma once
// What the game asks of the ads manager: the one door the mission director, the menus, the
// shop and the scenes use for every advert. They include this header only, never the manager
// or its network adapters, so the networks can change without touching the game.
//
//   using namespace fl::MirelowMonetization::AdsManagement;
//   if (IAdsManager* ads = IAdsManager::Instance())
//       ads->PlayRewardedAd(AdCallLocation::LevelComplete, [self](bool watched) { ... });
//
// Instance() is null before the manager is created (a scene built without it, a test): every
// caller tests it and carries on without adverts. Main thread only.
#include <functional>

#include "game/analytics/TrackingEnums.h"

namespace fl::MirelowMonetization::AdsManagement {

using EventsTracking::AdCallLocation;

// Called once per rewarded request: true when the reward was earned, false when the advert
// was closed early, failed to show, none was available or there was no network.
using RewardCallback = std::function<void(bool userReward)>;

class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    // The live manager, or null.
    static IAdsManager* Instance();

    // ---- full-screen adverts
    // Shows an interstitial when the interval has run out and a network has one; otherwise
    // nothing (and a load starts). The time scale comes back to 1 when it closes.
    virtual void PlayInterstitialAd(AdCallLocation adCallLocation) = 0;
    // Shows a rewarded advert; `userReward` is called exactly once, possibly at once (no
    // network, nothing to show). A request while another is pending is refused and its
    // callback never called.
    virtual void PlayRewardedAd(AdCallLocation callLocation, RewardCallback userReward) = 0;
    // Shows an app-open advert unless the next one is blocked (after an interstitial or a
    // rewarded advert, and on the very first launch).
    virtual void ShowAppOpen(AdCallLocation adCallLocation) = 0;
    virtual void BlockNextAppOpen() = 0;

    // ---- availability (asking never starts a load)
    virtual bool InterstitialAdAvailable() = 0;
    virtual bool RewardedAdAvailable() = 0;
    bool IsRewardedReady() { return RewardedAdAvailable(); }
    // The same, but each network without one starts loading one.
    virtual bool InterstitialAdAvailableIfNotDoRequest() = 0;
    virtual bool RewardedAdAvailableIfNotDoRequest() = 0;
    // A rewarded request is pending (its callback not called yet).
    virtual bool RewardedAdPending() const = 0;

    // ---- banner and medium rectangle (never on screen together)
    virtual void ShowBanner(AdCallLocation callLocation) = 0;
    virtual void HideBanner() = 0;
    virtual void HideAndBlockBanner() = 0;
    virtual void DestroyBanner() = 0;
    // Shows the medium rectangle once its interval has run out; the banner steps aside.
    virtual void ShowMrec(AdCallLocation adCallLocation) = 0;
    // Hides it and brings the banner back when it was visible or shows on load.
    virtual void HideMrec() = 0;
    virtual void DestroyMrec() = 0;
    // True once the medium-rectangle interval has run out.
    virtual bool mrecGapOver() const = 0;
    virtual bool BannerIsVisible() const = 0;
    virtual bool MrecIsVisible() const = 0;

    // ---- rewarded-ad buttons
    // Buttons may poll availability; cleared for a while when a rewarded advert starts.
    virtual bool CanCheckAdButtonAdAvailability() const = 0;
    virtual void PauseAdButtonCheck(float pauseTime) = 0;
};

// The settings-screen medium rectangle, as the settings screens and the scene exits use it:
// shown at `Settings` (or hidden) only when the interval has run out and the remote switch
// "ShowMREC_SettingsPlace" is on. Nothing without a manager.
void ShowSettingsMrec();
void HideSettingsMrec();

}  // namespace fl::MirelowMonetization::AdsManagement
