#pragma once
// The one place the game asks for adverts. It starts the services in a fixed order (remote
// defaults, network, Firebase, consent and AdMob, then AppLovin MAX behind a memory gate),
// chooses the network per format by the settings' priorities, enforces the intervals, keeps
// the banner and the medium rectangle apart, shows an app-open advert when the player comes
// back, and runs rewarded adverts with a callback that is called exactly once.
//
// The first manager becomes Instance, moves to the root and survives scene loads; a later one
// destroys its object. The game reaches it through api/IAdsManager.h only. Main thread only:
// the adapters post their SDK callbacks here first.
#include <array>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/analytics/TrackingEnums.h"
#include "game/monetization/AdNetworkBase.h"
#include "game/monetization/AdSdkEnums.h"
#include "game/monetization/AdType.h"
#include "game/monetization/AdsSetting.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl::MirelowMonetization::EventsTracking {
class EventsTracker;
}

namespace fl::MirelowMonetization::AdsManagement {

class AdsManager : public Behaviour, public IAdsManager, public AdsSettingsOwner {
public:
    static Ref<AdsManager> Instance;

    // Designer references.
    Ref<AdNetworkBase> admob;
    Ref<AdNetworkBase> applovin;
    std::shared_ptr<AdsSetting> adsSettings;
    Ref<EventsTracking::EventsTracker> eventsTracker;
    float invokeGapBeforeAutoInterstitialPlay = 0;
    bool playInterstitialAdAfterThisTime = false;
    Event<> beforeAutoInterstitialPlay;
    Event<> onInterstitialDismiss;
    Event<> onRewardedDismiss;
    Event<> onAppOpenDismiss;

    // What the design keeps as process-wide state; one manager lives per run, so it is its own.
    bool BlockInterstitials = false;
    bool BlockBanner = false;
    bool bannerIsVisible = false;  // on screen, or was before everything was hidden for an app-open/MREC
    bool mrecIsVisible = false;
    bool canCheckAdButtonAdAvailability = true;
    bool ShowingAppOpen = false;  // an app-open advert is up, or was dismissed less than 5 s ago
    Event<> OnAdmobInitSuccess;
    Event<> OnApplovinInitSuccess;

    AdCallLocation lastBannerCallLocation = AdCallLocation::None;
    AdCallLocation lastInterCallLocation = AdCallLocation::None;
    AdCallLocation lastRewardedCallLocation = AdCallLocation::None;
    AdCallLocation lastAppOpenCallLocation = AdCallLocation::None;
    AdCallLocation lastMrecCallLocation = AdCallLocation::None;
    AdCallLocation lastNativeAdCallLocation = AdCallLocation::None;

    float interstitialGapTimer = 0, appOpenGapTimer = 0, bannerGapTimer = 0, MrecGapTimer = 0;
    bool interstitialGapOver = false, appOpenGapOver = false, bannerGapOver = false, mrecGapOver_ = false;
    max::AdViewPosition ApplovinMRECPos = max::AdViewPosition::BottomCenter;
    admob::AdPosition AdmobMRECPos = admob::AdPosition::BottomLeft;
    bool _showAppOpenOnLoad = false;

    // A close without a reward waits this long (real time, and at least to the next frame)
    // for a reward that the network reports just after the close.
    static constexpr float kRewardAfterCloseGrace = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // ---- IAdsManager
    void PlayInterstitialAd(AdCallLocation adCallLocation) override;
    void PlayRewardedAd(AdCallLocation callLocation, RewardCallback userReward) override;
    void ShowAppOpen(AdCallLocation adCallLocation) override;
    void BlockNextAppOpen() override { _canShowNextAppOpen = false; }
    bool InterstitialAdAvailable() override;
    bool RewardedAdAvailable() override;
    bool InterstitialAdAvailableIfNotDoRequest() override;
    bool RewardedAdAvailableIfNotDoRequest() override;
    bool RewardedAdPending() const override { return static_cast<bool>(RewardCompleted); }
    void ShowBanner(AdCallLocation callLocation) override;
    void HideBanner() override;
    void HideAndBlockBanner() override;
    void DestroyBanner() override;
    void ShowMrec(AdCallLocation adCallLocation) override;
    void HideMrec() override;
    void DestroyMrec() override;
    bool mrecGapOver() const override { return mrecGapOver_; }
    bool BannerIsVisible() const override { return bannerIsVisible; }
    bool MrecIsVisible() const override { return mrecIsVisible; }
    bool CanCheckAdButtonAdAvailability() const override { return canCheckAdButtonAdAvailability; }
    void PauseAdButtonCheck(float pauseTime) override;

    // ---- AdsSettingsOwner
    AdsSetting* OwnedAdsSettings() override { return adsSettings.get(); }
    bool OwnShowAppOpenOnLoad() const override { return _showAppOpenOnLoad; }

    // ---- for the scenes
    void RepositionMrec(admob::AdPosition newPos);
    void CheckFirstTimeAppOpen();
    void EnableAdButtonAdAvailabilityCheck() { canCheckAdButtonAdAvailability = true; }
    int InterstitialGapTime() const;
    void InterstitialGapTime(int seconds);
    int AppOpenGapTime() const;
    void AppOpenGapTime(int seconds);
    int BannerGapTime() const;
    void BannerGapTime(int seconds);
    int MRECGapTime() const;
    void MRECGapTime(int seconds);
    void ResetInterstitialAdTimer();
    void ResetAppOpenAdTimer();
    void ResetBannerAdTimer();
    void ResetMRECAdTimer();
    // The remote intervals, on onRemoteFetchComplete.
    void ChangeAdTime();

    // ---- for the adapters
    void InterstitialDismissed();
    // true: the network granted the reward (settles at once); false: the advert closed.
    void OnRewardedAdDismissed(bool isCompleted);
    void AppOpenDismissed();
    void CheckShowBannerOnLoad();
    void HideAllBanners(bool applyPreviousStatus, bool callFromAppOpen);
    // Throws std::out_of_range for a value that is not an ad format, as the design says.
    AdCallLocation GetLastCallLocation(AdType adType) const;
    bool canShowNextAppOpen() const { return _canShowNextAppOpen; }
    // The network that serves the banner: AdMob for its collapsible banner or by choice.
    AdNetworkBase* BannerNetwork() const;
    AdNetworkBase* MrecNetwork() const;
    // Firebase was asked to start in this run (consent forwarding waits for it only then).
    bool firebaseStarted() const { return firebaseStarted_; }
    // The start-up routine has run to its end.
    bool sdksInitialized() const { return sdksInitialized_; }

private:
    Routine AdsInitializationRoutine();
    void CopyTrackingSettings();
    void CheckApplovinInitialization();
    void AutoPlayInterstitial();
    void ReleaseAppOpenAgain();
    void SettleRewarded(bool watched);
    void SettlePendingClose();
    AdNetworkBase* Network(AdSdkType type) const;
    // Shows on the first network that has one (asked with a request), else the other.
    bool ShowFullScreen(AdSdkType priority, bool rewarded);

    bool _canShowNextAppOpen = false;
    bool _mostFrequentRewardWatched = false;
    float _rewardedAdStartTime = 0;
    RewardCallback RewardCompleted;
    // A close that waits for a late reward.
    bool closePending_ = false;
    float closeTime_ = 0;
    int closeFrame_ = 0;
    bool closeWatched_ = false;

    bool isInstance_ = false;
    bool firebaseStarted_ = false;
    bool sdksInitialized_ = false;
    Connection remoteSubscription_;
};

}  // namespace fl::MirelowMonetization::AdsManagement
