/*
 * Decides when each ad format may appear and which network serves it, while the two adapters do
 * the loading and showing. Awake picks the single live instance and copies the settings; Start
 * runs a routine that brings the SDKs up in order. Update then counts down one interval per format
 * and settles a rewarded ad that closed without a reward. Full-screen requests try the preferred
 * network and then the other, whereas banner, medium rectangle and app open go to one configured
 * network. The visibility flags record what has to come back after an overlapping ad, so the order
 * of hiding and setting them matters.
 */
#include "game/monetization/AdsManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/analytics/EventsTracker.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/RemoteConfigManager.h"
#include "game/analytics/RemoteData.h"
#include "game/mission/PrefsKeys.h"
#include "game/monetization/GameLog.h"
#include "game/monetization/MW_Extensions.h"
#include "services/ServicesSystem.h"

namespace fl::MirelowMonetization::AdsManagement {

// Set in Awake by the first manager to wake, and cleared in OnDestroy only by that same one.
Ref<AdsManager> AdsManager::Instance;

namespace {

using EventsTracking::SDKType;

// A remote interval in whole seconds. Not a number keeps the current interval; beyond the
// range of an int the value saturates instead of wrapping (or being undefined).
int GapSeconds(double value, int current) {
    // Tested first because NaN fails both range comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value)) return current;
    // The limits are compared as doubles before the cast, since converting an out-of-range double
    // to int is undefined. 29.9 gives 29, -0.5 gives 0, and 1e12 or infinity gives 2147483647.
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(t);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void AdsManager::Awake() {
    // A duplicate leaves before isInstance_ is set, and OnEnable, Start, Update and
    // OnApplicationPause all test that flag, so it neither subscribes nor counts down.
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    isInstance_ = true;
    transform().SetParent(nullptr);
    DontDestroyOnLoad(gameObject());
    if (World* world = World::Current()) world->GetSystem<AdsSettingsRegistry>().Register(*this);

    if (!eventsTracker) eventsTracker = EventsTracking::EventsTracker::Instance;
    if (!adsSettings) {
        Debugger::GameLog::LogError("Ads Settings Reference not Found");
        adsSettings = std::make_shared<AdsSetting>();  // the defaults, so nothing below reads null
    } else {
        CopyTrackingSettings();
    }

    // The SDK key never reaches a telemetry record.
    if (World* world = World::Current(); world && !adsSettings->maxSDKKey.empty())
        world->GetSystem<ServicesSystem>().AddSecret(adsSettings->maxSDKKey);

    // The resets read the gaps from adsSettings, so they have to stay below the fallback that
    // guarantees it is not null.
    ResetInterstitialAdTimer();
    ResetAppOpenAdTimer();
    ResetBannerAdTimer();
    ResetMRECAdTimer();

    canCheckAdButtonAdAvailability = true;
    _canShowNextAppOpen = MW_Extensions::ShowAppOpenAfterwards();
    ShowingAppOpen = false;
    _showAppOpenOnLoad = adsSettings->showAppOpenOnLoad;
    BlockInterstitials = adsSettings->blockInterstitials;
    BlockBanner = adsSettings->blockBanner;
    ApplovinMRECPos = adsSettings->applovinMrecPos;
    AdmobMRECPos = adsSettings->admobMrecPos;
    bannerIsVisible = false;
    mrecIsVisible = false;
}

// Does nothing without a tracker. Awake calls it when the tracker is already there, and Start
// calls it for one that appeared later.
void AdsManager::CopyTrackingSettings() {
    if (!eventsTracker) return;
    eventsTracker->SetSettings(adsSettings->eventsSdkType, adsSettings->showLogsOnEditor, adsSettings->showLogsOnDevice,
                               adsSettings->showLogsOnAndroidToast);
    eventsTracker->SetPrefs(adsSettings->userCashPref, adsSettings->soundSettingsPref, adsSettings->musicSettingPref,
                            adsSettings->hapticSettingPref, adsSettings->userLevPref);
}

void AdsManager::OnEnable() {
    if (!isInstance_) return;
    // Dropping any earlier subscription first keeps repeated enabling from running ChangeAdTime
    // twice for one fetch.
    remoteSubscription_.Disconnect();
    Ref<AdsManager> self(this);
    remoteSubscription_ = RemoteConfigManager::onRemoteFetchComplete().Subscribe([self] {
        if (self) self->ChangeAdTime();
    });
}

void AdsManager::OnDisable() { remoteSubscription_.Disconnect(); }

void AdsManager::OnDestroy() {
    remoteSubscription_.Disconnect();
    // A duplicate being destroyed must not clear the reference to the live manager.
    if (isInstance_ && Instance.get() == this) Instance.Reset();
}

void AdsManager::Start() {
    if (!isInstance_) return;
    // A tracker that woke after the manager gets the tracking settings now.
    if (!eventsTracker && EventsTracking::EventsTracker::Instance) {
        eventsTracker = EventsTracking::EventsTracker::Instance;
        CopyTrackingSettings();
    }
    Screen::sleepTimeout(Screen::NeverSleep);
    StartRoutine(AdsInitializationRoutine());
}

// Runs the start-up in a fixed order: remote defaults, a wait for a connection, Firebase if
// needed, AdMob with its consent step, then AppLovin. While the device is offline it polls every 2
// real seconds and starts none of the SDKs below.
Routine AdsManager::AdsInitializationRoutine() {
    RemoteConfigManager::InitRemoteDefaultValues();
    while (!MW_Extensions::InternetAvailable()) {
        MW_Extensions::LogDebug("No Internet Re-Running Initialization");
        co_await WaitForSecondsRealtime{2};
    }
    // Either use is enough to need Firebase: analytics events or ad revenue reporting.
    if (HasFlag(adsSettings->eventsSdkType, SDKType::GoogleAnalytics) ||
        HasFlag(adsSettings->paidEventsSDKs, PaidEventsSDKs::Firebase)) {
        firebaseStarted_ = true;
        FirebaseManager::InitFirebase();
        co_await WaitForSecondsRealtime{0.1f};
    }
    if (admob) admob->ShowConsentAndInitialize();
    co_await WaitForSecondsRealtime{1};
    CheckApplovinInitialization();
    MW_Extensions::LogDebug("All SDKs Initialized");
    // Marks the end of this sequence, not that each SDK is ready: it is also set when AppLovin was
    // skipped for lack of memory.
    sdksInitialized_ = true;
}

void AdsManager::CheckApplovinInitialization() {
    const float ram = MW_Extensions::RamSize();
    // Above 2.0 AppLovin starts, from 1.0 to 2.0 inclusive it starts only with showMediationOn2Gb,
    // and below 1.0 it does not start. A reading of 1.8 with the setting off therefore falls
    // through to AdMob.
    if (ram > 2.0f || (ram >= 1.0f && adsSettings->showMediationOn2Gb)) {
        if (applovin) applovin->Initialize();
        return;
    }
    MW_Extensions::LogDebug("Not Enough Memory to Initialize Applovin, switching all priorities to Admob");
    // This changes the settings object itself, so later network choices read the overridden
    // values.
    adsSettings->OverrideAllPrioritiesTo(AdSdkType::Admob);
}

// ---------------------------------------------------------------- intervals

namespace {

// One interval's count-down. It ends when the value before this frame's subtraction was above
// -1 and the value after is at most 0, so a frame longer than the remaining time still ends
// it; the -2 sentinel and a negative interval never end.
bool CountDown(bool over, float& timer, float dt) {
    if (over) return false;
    // With 0.01 left and a frame of 0.5 the timer goes to -0.49 and the interval ends. A gap of 0
    // ends on the first frame counted, while a gap of -1 fails the strict comparison and so
    // switches the interval off.
    const float before = timer;
    timer -= dt;
    return before > -1.f && timer <= 0.f;
}

}  // namespace

void AdsManager::Update() {
    if (!isInstance_) return;
    const float dt = Time::deltaTime();
    if (CountDown(interstitialGapOver, interstitialGapTimer, dt)) {
        interstitialGapOver = true;
        // The end of the gap is also stored in the preferences, and PlayInterstitialAd accepts
        // either the stored flag or the member.
        prefs::Set(prefs::kInterGapOver, 1);
        if (adsSettings->autoplayInterstitial) {
            // Parks the timer at the sentinel while an automatic interstitial is under way. It is
            // refilled below when none can be shown, or by InterstitialDismissed after one closes.
            interstitialGapTimer = -2;
            if (BlockInterstitials)
                ResetInterstitialAdTimer();
            else if (InterstitialAdAvailableIfNotDoRequest())
                AutoPlayInterstitial();
            else
                ResetInterstitialAdTimer();
        }
    }
    if (CountDown(appOpenGapOver, appOpenGapTimer, dt)) {
        appOpenGapOver = true;
        // The sentinel still counts as elapsed for OnApplicationPause, which tests for a timer of
        // at most 0.
        appOpenGapTimer = -2;
    }
    if (CountDown(bannerGapOver, bannerGapTimer, dt)) {
        bannerGapOver = true;
        bannerGapTimer = -2;
        // The banner interval is a delay before one show, not a repeating refresh: it runs again
        // only after ResetBannerAdTimer.
        ShowBanner(AdCallLocation::Banner);
    }
    if (CountDown(mrecGapOver_, MrecGapTimer, dt)) {
        // Opens the gate that ShowMrec tests. Nothing is shown here; the next request for the
        // medium rectangle gets through.
        mrecGapOver_ = true;
        MrecGapTimer = -2;
    }
    SettlePendingClose();
}

void AdsManager::ResetInterstitialAdTimer() {
    interstitialGapTimer = static_cast<float>(adsSettings->interstitialGap);
    // Unlike the other three resets, this closes the gap only while the stored flag is 0.
    // Otherwise the timer is refilled but the gap stays open.
    if (prefs::Get(prefs::kInterGapOver) == 0) interstitialGapOver = false;
}

void AdsManager::ResetAppOpenAdTimer() {
    appOpenGapTimer = static_cast<float>(adsSettings->appOpenGap);
    appOpenGapOver = false;
}

void AdsManager::ResetBannerAdTimer() {
    bannerGapTimer = static_cast<float>(adsSettings->bannerGap);
    bannerGapOver = false;
}

void AdsManager::ResetMRECAdTimer() {
    MrecGapTimer = static_cast<float>(adsSettings->mrecGap);
    mrecGapOver_ = false;
}

int AdsManager::InterstitialGapTime() const { return adsSettings->interstitialGap; }
void AdsManager::InterstitialGapTime(int seconds) {
    // The four setters write through to the settings and restart the interval at full length: with
    // 5 seconds left of 30, setting 60 means waiting 60 more.
    adsSettings->interstitialGap = seconds;
    ResetInterstitialAdTimer();
}
int AdsManager::AppOpenGapTime() const { return adsSettings->appOpenGap; }
void AdsManager::AppOpenGapTime(int seconds) {
    adsSettings->appOpenGap = seconds;
    ResetAppOpenAdTimer();
}
int AdsManager::BannerGapTime() const { return adsSettings->bannerGap; }
void AdsManager::BannerGapTime(int seconds) {
    adsSettings->bannerGap = seconds;
    ResetBannerAdTimer();
}
int AdsManager::MRECGapTime() const { return adsSettings->mrecGap; }
void AdsManager::MRECGapTime(int seconds) {
    adsSettings->mrecGap = seconds;
    ResetMRECAdTimer();
}

// Runs when a remote fetch completes. Without RemoteData nothing changes, not even the running
// timers, and a key without a value keeps its current setting.
void AdsManager::ChangeAdTime() {
    RemoteData* data = RemoteData::Instance.get();
    if (!data) return;
    auto seconds = [&](std::string_view key, int current) {
        auto v = data->GetValue<DoubleValue>(key);
        return v ? GapSeconds(v->value, current) : current;
    };
    adsSettings->interstitialGap = seconds("ShowInterstitialAdAfter", adsSettings->interstitialGap);
    adsSettings->appOpenGap = seconds("ShowAppOpenAdAfter", adsSettings->appOpenGap);
    adsSettings->bannerGap = seconds("ShowBannerAdAfter", adsSettings->bannerGap);
    adsSettings->mrecGap = seconds("ShowMRECAdAfter", adsSettings->mrecGap);
    // The intervals restart even where the value stayed the same. ShowMrec therefore refuses again
    // until the new interval ends, and the banner is requested once more at the end of its own.
    ResetInterstitialAdTimer();
    ResetAppOpenAdTimer();
    ResetBannerAdTimer();
    ResetMRECAdTimer();
    if (auto place = data->GetValue<BooleanValue>("AppOpenPlace")) _showAppOpenOnLoad = place->value;
}

void AdsManager::AutoPlayInterstitial() {
    // Raised before the ad so listeners can prepare. With the delay enabled they get
    // invokeGapBeforeAutoInterstitialPlay seconds, after which PlayInterstitialAd checks blocking
    // and availability afresh.
    beforeAutoInterstitialPlay.Raise();
    if (playInterstitialAdAfterThisTime) {
        Ref<AdsManager> self(this);
        Invoke(
            "AutoInterstitial",
            [self] {
                if (self) self->PlayInterstitialAd(AdCallLocation::Auto);
            },
            invokeGapBeforeAutoInterstitialPlay);
    } else {
        PlayInterstitialAd(AdCallLocation::Auto);
    }
}

// ---------------------------------------------------------------- networks

AdNetworkBase* AdsManager::Network(AdSdkType type) const {
    // The result is null when that adapter is not assigned, so callers have to test it.
    return type == AdSdkType::Admob ? admob.get() : applovin.get();
}

AdNetworkBase* AdsManager::BannerNetwork() const {
    // The collapsible banner exists only on AdMob, so that setting overrides the configured banner
    // network. ShowBanner repeats this condition, and the two must agree or hiding would address a
    // different network from showing.
    const bool useAdmob = adsSettings->bannerAdSdkType == AdSdkType::Admob || adsSettings->useAdmobCollapsableBanner;
    return Network(useAdmob ? AdSdkType::Admob : AdSdkType::Applovin);
}

AdNetworkBase* AdsManager::MrecNetwork() const { return Network(adsSettings->mrecAdSdkType); }

bool AdsManager::InterstitialAdAvailable() {
    // Passing false only asks; no load is started, unlike in the two methods below.
    const bool a = admob && admob->HasInterstitial(false);
    const bool b = applovin && applovin->HasInterstitial(false);
    return a || b;
}

bool AdsManager::RewardedAdAvailable() {
    const bool a = admob && admob->HasRewarded(false);
    const bool b = applovin && applovin->HasRewarded(false);
    return a || b;
}

bool AdsManager::InterstitialAdAvailableIfNotDoRequest() {
    // Both are asked, so each network without one starts a load.
    const bool a = admob && admob->HasInterstitial(true);
    const bool b = applovin && applovin->HasInterstitial(true);
    return a || b;
}

bool AdsManager::RewardedAdAvailableIfNotDoRequest() {
    const bool a = admob && admob->HasRewarded(true);
    const bool b = applovin && applovin->HasRewarded(true);
    return a || b;
}

// Tries the preferred network, then the other, and returns true once a show call was made, not
// once the ad is on screen. If AppLovin is preferred but empty and AdMob has an ad, AppLovin
// starts a load and AdMob shows. If the first has one, the second is not asked.
bool AdsManager::ShowFullScreen(AdSdkType priority, bool rewarded) {
    AdNetworkBase* first = Network(priority);
    AdNetworkBase* second = Network(priority == AdSdkType::Admob ? AdSdkType::Applovin : AdSdkType::Admob);
    for (AdNetworkBase* network : {first, second}) {
        if (!network) continue;
        if (rewarded ? network->HasRewarded(true) : network->HasInterstitial(true)) {
            if (rewarded)
                network->ShowRewardedAd();
            else
                network->ShowInterstitial();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- interstitial

void AdsManager::PlayInterstitialAd(AdCallLocation adCallLocation) {
    // Recorded before any check, so GetLastCallLocation also reflects a request that is refused
    // below.
    lastInterCallLocation = adCallLocation;
    if (BlockInterstitials) {
        MW_Extensions::LogDebug("Interstitial is blocked");
        return;
    }
    if (!InterstitialAdAvailableIfNotDoRequest()) {
        MW_Extensions::LogDebug("Interstitial is not a available");
        return;
    }
    // The gap is tested after availability on purpose of order: a call made too early shows
    // nothing but has already started the missing loads.
    if (!interstitialGapOver && prefs::Get(prefs::kInterGapOver) != 1) return;
    // Coming back from a full-screen ad can look like the app resuming. This makes the next
    // ShowAppOpen request give way, so an app open ad does not follow directly.
    _canShowNextAppOpen = false;
    ShowFullScreen(adsSettings->interstitialAdPriority, false);
}

void AdsManager::InterstitialDismissed() {
    onInterstitialDismiss.Raise();
    Time::timeScale(1);
    // The interval is measured from the close of the ad, not from its start.
    ResetInterstitialAdTimer();
}

// ---------------------------------------------------------------- rewarded

void AdsManager::PlayRewardedAd(AdCallLocation callLocation, RewardCallback userReward) {
    lastRewardedCallLocation = callLocation;
    if (!MW_Extensions::InternetAvailable()) {
        MW_Extensions::ShowAndroidToast("No Internet Connection!");
        // Only this request is answered; a rewarded advert already on screen keeps its callback.
        if (userReward) userReward(false);
        return;
    }
    // A non-empty RewardCompleted is what marks a rewarded ad as pending, which is why a missing
    // callback is replaced by an empty function below.
    if (RewardCompleted) {
        MW_Extensions::LogError("Already in a rewarded ad");
        return;
    }
    PauseAdButtonCheck(3);
    RewardCompleted = std::move(userReward);
    if (!RewardCompleted) RewardCompleted = [](bool) {};  // pending all the same
    _canShowNextAppOpen = false;
    if (!ShowFullScreen(adsSettings->rewardedAdPriority, true)) {
        // The member is cleared before the callback runs, so a callback that requests another ad
        // is not turned away as already pending. The explicit null matters because a moved-from
        // callable need not be empty.
        RewardCallback callback = std::move(RewardCompleted);
        RewardCompleted = nullptr;
        MW_Extensions::ShowAndroidToast("Sorry, No Ad is available right now");
        callback(false);
        return;
    }
    _mostFrequentRewardWatched = false;
    closePending_ = false;
    // OnRewardedAdDismissed measures the viewing time from here, in real time, so a changed time
    // scale does not distort it.
    _rewardedAdStartTime = Time::realtimeSinceStartup();
}

void AdsManager::OnRewardedAdDismissed(bool isCompleted) {
    // Once a reward has been granted, the close event that follows is ignored until PlayRewardedAd
    // clears the flag for the next ad.
    if (_mostFrequentRewardWatched) return;
    if (isCompleted) {
        // A reward that arrives during the wait cancels it, so SettlePendingClose does not settle
        // the same ad again as unwatched.
        closePending_ = false;
        SettleRewarded(true);
        return;
    }
    if (closePending_) return;  // a second close of the same advert
    // A close without a reward event still counts as watched after more than 25 seconds. Opened at
    // 100 and closed at 130, it pays out; closed at 110, it goes to the wait below.
    if (Time::realtimeSinceStartup() - _rewardedAdStartTime > 25.f) {
        SettleRewarded(true);
        return;
    }
    // Networks may report the reward just after the close: wait a moment before settling.
    closePending_ = true;
    closeTime_ = Time::realtimeSinceStartup();
    closeFrame_ = Time::frameCount();
}

void AdsManager::SettlePendingClose() {
    if (!closePending_) return;
    // Both conditions must hold: a later frame and the full grace time. A single long frame cannot
    // use up the wait before a late reward event has had a frame to arrive in.
    if (Time::frameCount() <= closeFrame_) return;
    if (Time::realtimeSinceStartup() - closeTime_ < kRewardAfterCloseGrace) return;
    closePending_ = false;
    SettleRewarded(false);
}

void AdsManager::SettleRewarded(bool watched) {
    Time::timeScale(1);
    // Set before the callback, because a callback that starts a new ad resets this flag and a
    // later write would undo that.
    _mostFrequentRewardWatched = watched;
    if (RewardCompleted) {
        RewardCallback callback = std::move(RewardCompleted);
        RewardCompleted = nullptr;
        callback(watched);
    }
    // A rewarded ad also restarts the interstitial interval, whether or not it was watched to the
    // end.
    ResetInterstitialAdTimer();
    onRewardedDismiss.Raise();
}

void AdsManager::PauseAdButtonCheck(float pauseTime) {
    canCheckAdButtonAdAvailability = false;
    // Without the cancel, an older timer would end the new pause early: pauses of 3 seconds
    // requested at 0 and at 2 must end at 5, not at 3.
    CancelInvoke("EnableAdButtonAdAvailabilityCheck");
    Ref<AdsManager> self(this);
    Invoke(
        "EnableAdButtonAdAvailabilityCheck",
        [self] {
            if (self) self->EnableAdButtonAdAvailabilityCheck();
        },
        pauseTime);
}

// ---------------------------------------------------------------- banner

void AdsManager::ShowBanner(AdCallLocation callLocation) {
    // While the medium rectangle is up, the request is only remembered. The flag is set after
    // HideBanner so that hiding cannot leave it cleared.
    if (mrecIsVisible) {
        MW_Extensions::LogDebug("Mrec is visible Hiding Banner");
        HideBanner();
        // Asked for: HideMrec brings it back.
        bannerIsVisible = true;
        return;
    }
    lastBannerCallLocation = callLocation;
    if (BlockBanner) {
        MW_Extensions::LogDebug("Banner is blocked");
        return;
    }
    MW_Extensions::LogDebug("AdsManager: ShowBanner Called");
    const bool useAdmob = adsSettings->bannerAdSdkType == AdSdkType::Admob || adsSettings->useAdmobCollapsableBanner;
    if (useAdmob) {
        if (admob) admob->ShowBanner();
        MW_Extensions::LogDebug("AdsManager: Calling Admob Banner");
    } else {
        if (applovin) applovin->ShowBanner();
        MW_Extensions::LogDebug("AdsManager: Showing Applovin Banner");
    }
}

void AdsManager::HideBanner() {
    // A collapsible banner is destroyed rather than hidden, so here hiding and destroying do the
    // same.
    if (adsSettings->useAdmobCollapsableBanner) {
        if (admob) admob->DestroyCollapibleBanner();
        return;
    }
    if (AdNetworkBase* network = BannerNetwork()) network->HideBanner();
}

void AdsManager::HideAndBlockBanner() {
    HideBanner();
    // Later ShowBanner calls stop at the block test until BlockBanner is cleared.
    BlockBanner = true;
}

void AdsManager::DestroyBanner() {
    if (adsSettings->useAdmobCollapsableBanner) {
        if (admob) admob->DestroyCollapibleBanner();
        return;
    }
    if (AdNetworkBase* network = BannerNetwork()) network->DestroyBanner();
}

void AdsManager::CheckShowBannerOnLoad() {
    if (adsSettings->showBannerOnLoad) ShowBanner(AdCallLocation::Banner);
}

void AdsManager::HideAllBanners(bool applyPreviousStatus, bool callFromAppOpen) {
    // Both flags are read before hiding, as the hide calls may change them. Restoring them leaves
    // the views hidden but remembered, which is how AppOpenDismissed knows what to bring back.
    const bool banner = bannerIsVisible;
    const bool mrec = mrecIsVisible;
    HideBanner();
    // Goes straight to the adapter, because this class's own HideMrec would show the banner again.
    if (AdNetworkBase* network = MrecNetwork()) network->HideMrec();
    if (applyPreviousStatus) {
        bannerIsVisible = banner;
        mrecIsVisible = mrec;
    }
    // Keeps OnApplicationPause quiet until ReleaseAppOpenAgain clears it.
    if (callFromAppOpen) ShowingAppOpen = true;
}

// ---------------------------------------------------------------- medium rectangle

void AdsManager::ShowMrec(AdCallLocation adCallLocation) {
    lastMrecCallLocation = adCallLocation;
    if (!mrecGapOver_) return;
    AdNetworkBase* network = MrecNetwork();
    if (!network) return;
    // The banner steps aside (and comes back with HideMrec): whichever network serves the
    // medium rectangle, the two never share the screen.
    if (bannerIsVisible) {
        HideBanner();
        bannerIsVisible = true;
    }
    network->ShowMrec();
}

void AdsManager::HideMrec() {
    if (AdNetworkBase* network = MrecNetwork()) network->HideMrec();
    // This relies on mrecIsVisible being false after the hide; if it were still set, ShowBanner
    // would only remember the request.
    if (bannerIsVisible || adsSettings->showBannerOnLoad) ShowBanner(AdCallLocation::Banner);
}

void AdsManager::DestroyMrec() {
    // Unlike HideMrec, this does not bring the banner back.
    if (AdNetworkBase* network = MrecNetwork()) network->DestroyMrec();
}

void AdsManager::RepositionMrec(admob::AdPosition newPos) {
    AdmobMRECPos = newPos;
    // The existing AdMob view is dropped, so the stored position can apply when one is next
    // created. AppLovin's own position is left alone.
    if (adsSettings->mrecAdSdkType == AdSdkType::Admob && admob) admob->DestroyMrec();
}

// ---------------------------------------------------------------- app open

void AdsManager::ShowAppOpen(AdCallLocation adCallLocation) {
    lastAppOpenCallLocation = adCallLocation;
    // After an interstitial or rewarded ad the first request ends here and lifts the block; the
    // second one goes through.
    if (!_canShowNextAppOpen) {
        _canShowNextAppOpen = true;  // a blocked request uses up the block
        return;
    }
    MW_Extensions::LogDebug("AdsManager: ShowApp open Called");
    // There is no fallback to the other network here, in contrast to ShowFullScreen.
    if (adsSettings->appOpenSdkType == AdSdkType::Admob) {
        MW_Extensions::LogDebug("AdsManager: Calling admob ShowAppOpen");
        if (admob) admob->ShowAppOpen();
    } else {
        MW_Extensions::LogDebug("AdsManager: Calling applovin ShowAppOpen");
        if (applovin) applovin->ShowAppOpen();
    }
}

void AdsManager::CheckFirstTimeAppOpen() {
    if (!_showAppOpenOnLoad) return;
    // Cleared before the request, so even a blocked one uses up the loading-screen ad. A remote
    // AppOpenPlace value can set it again.
    _showAppOpenOnLoad = false;
    ShowAppOpen(AdCallLocation::LoadingScreen);
}

void AdsManager::OnApplicationPause(bool paused) {
    if (!isInstance_) return;
    // Pauses in the first 3 seconds, and those around an app open ad, are ignored.
    if (Time::time() < 3.f || ShowingAppOpen) return;
    MW_Extensions::LogDebug(std::string("Application Paused: ") + (paused ? "True" : "False"));
    if (!paused && appOpenGapTimer <= 0) ShowAppOpen(AdCallLocation::AppUnpause);
}

void AdsManager::AppOpenDismissed() {
    MW_Extensions::LogDebug("Ads Manager: App open Dismissed");
    // The order works when both flags are set: ShowBanner sees the medium rectangle flag and only
    // remembers the banner, then ShowMrec asks for the rectangle, subject to its gap.
    if (bannerIsVisible) ShowBanner(AdCallLocation::Banner);
    if (mrecIsVisible) ShowMrec(lastMrecCallLocation);
    // Replaces a release still waiting from an earlier dismissal, so the full 5 seconds run from
    // the latest one.
    CancelInvoke("ReleaseAppOpenAgain");
    Ref<AdsManager> self(this);
    Invoke(
        "ReleaseAppOpenAgain",
        [self] {
            if (self) self->ReleaseAppOpenAgain();
        },
        5.f);
}

void AdsManager::ReleaseAppOpenAgain() {
    ShowingAppOpen = false;
    // Listeners hear of the dismissal at this point, 5 seconds after the ad closed, and the next
    // app open interval starts from here too.
    onAppOpenDismiss.Raise();
    Time::timeScale(1);
    appOpenGapTimer = static_cast<float>(adsSettings->appOpenGap);
    appOpenGapOver = false;
}

AdCallLocation AdsManager::GetLastCallLocation(AdType adType) const {
    switch (adType) {
        case AdType::Banner: return lastBannerCallLocation;
        case AdType::Mrec: return lastMrecCallLocation;
        case AdType::Interstitial: return lastInterCallLocation;
        case AdType::Rewarded: return lastRewardedCallLocation;
        case AdType::AppOpen: return lastAppOpenCallLocation;
        case AdType::NativeAd: return lastNativeAdCallLocation;
    }
    // Each declared format returns above, so this is reached only by a value cast from outside the
    // enumeration.
    throw std::out_of_range("GetLastCallLocation: not an ad format");
}

}  // namespace fl::MirelowMonetization::AdsManagement
