/*
 * Runs AppLovin MAX for the ads manager, turning SDK events into tracker reports, revenue reports
 * and manager callbacks. Initialize copies the ad unit ids, subscribes to the start-up event and
 * starts the SDK; the completion handler then sets up each format. Every format subscribes its
 * handlers before it creates its view or asks for its first ad, so no early event is lost. The
 * connections gather in handlers_ and live until OnDestroy, which is why the set-up methods must
 * run only once. Banner and medium rectangle are kept as views with a shown flag, while the
 * full-screen formats load a new ad after each close or failed show.
 */
#include "game/monetization/AdNetworkAppLovin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/analytics/EventsTracker.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/GameLog.h"
#include "game/monetization/MW_Extensions.h"
#include "game/monetization/RevenueManager.h"
#include "services/applovin/MaxSdkCallbacks.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl::MirelowMonetization::AdsManagement {

namespace {

using AdInfo = MaxSdkBase::AdInfo;
using ErrorInfo = MaxSdkBase::ErrorInfo;

// Filled by position, so the order here must follow the field order of MaxRevenueInfo. The
// handlers keep the result in a local and pass its address, which is valid only during the report
// call.
MaxRevenueInfo RevenueOf(const AdInfo& info) {
    return {info.Revenue, info.NetworkName, info.AdUnitIdentifier, info.Placement};
}

}  // namespace

// Looked up afresh on each use and possibly null, so callers test it before touching the manager.
AdsManager* AdNetworkAppLovin::Manager() const { return AdsManager::Instance.get(); }

// Null when there is no manager or it holds no settings. The pointer is borrowed: the manager
// keeps ownership.
AdsSetting* AdNetworkAppLovin::Settings() const {
    AdsManager* m = Manager();
    return m ? m->adsSettings.get() : nullptr;
}

// Without a tracker nothing is sent; without a manager the location falls back to None. The
// location is the manager's last call location for this format at the time of the event, so a
// background load carries the place of the latest request, not one of its own.
void AdNetworkAppLovin::Report(AdsImpressionStatusType status, AdType type, std::string_view network) const {
    auto* tracker = EventsTracking::EventsTracker::Instance.get();
    AdsManager* m = Manager();
    if (!tracker) return;
    tracker->TrackAdImpressionStatus(status, type, m ? m->GetLastCallLocation(type) : AdCallLocation::None, 0,
                                     AdSdkType::Applovin, network, "");
}

// Drops only the start-up subscription, and only once start-up is over. Disabling the component
// earlier keeps it, so the completion event still gets through. The ad handlers stay connected
// until OnDestroy.
void AdNetworkAppLovin::OnDisable() {
    if (isInitialized) sdkInitialized_.Disconnect();
}

// Disconnecting when start-up never began, or after OnDisable already did it, has to stay
// harmless, since this runs in every case.
void AdNetworkAppLovin::OnDestroy() {
    sdkInitialized_.Disconnect();
    for (auto& c : handlers_) c.Disconnect();
    handlers_.clear();
}

// ---------------------------------------------------------------- start

void AdNetworkAppLovin::Initialize() {
    const AdsSetting* s = Settings();
    // Without settings the method leaves started_ unset, so a later call can try again. Once it is
    // set, repeated calls return here and the start-up event gets no second subscription.
    if (!s || started_) return;
    started_ = true;
    // Test devices only with test ads; the ids and the key are never logged.
    if (s->testAds && !s->maxTestGoogleAdvIds.empty())
        MaxSdk::SetTestDeviceAdvertisingIdentifiers(s->maxTestGoogleAdvIds);
    // The ids must be in place before the SDK starts, because the completion handler creates views
    // and requests ads with them.
    _interstitialID = s->maxInterstitial;
    _rewardedID = s->maxRewarded;
    _bannerID = s->maxBanner;
    _appOpenID = s->maxAppOpen;
    _mrecID = s->maxMrecId;
    Ref<AdNetworkAppLovin> self(this);
    // Subscribed ahead of InitializeSdk so that the completion cannot be missed, however quickly
    // it comes.
    sdkInitialized_ = MaxSdkCallbacks::OnSdkInitializedEvent().Subscribe([self](const MaxSdkBase::SdkConfiguration&) {
        if (self) self->OnSdkInitialized();
    });
    // The key has to be set before InitializeSdk, which uses it.
    MaxSdk::SetSdkKey(s->maxSDKKey);
    MaxSdk::InitializeSdk();
    MW_Extensions::LogDebug("Applovin: Initializing");
    // Network names to report until a first load supplies a real one; a banner shown before any
    // load is reported as "Undefined".
    _lastBannerLoadedNetwork = "Undefined";
    _lastMrecLoadedNetwork = "Undefined";
}

void AdNetworkAppLovin::OnSdkInitialized() {
    // A second completion event must not pass: it would subscribe every handler again, and each ad
    // event and payment would then be reported twice.
    if (isInitialized) return;
    // Set before the formats are prepared, because CreateBanner and CreateMrec return early while
    // it is false.
    isInitialized = true;
    MW_Extensions::LogDebug("Applovin: Initialized");
    const AdsSetting* s = Settings();
    // When the settings choose AdMob's collapsible banner, no MAX banner is created. Missing
    // settings count as not choosing it.
    if (!s || !s->useAdmobCollapsableBanner) CreateBanner();
    CreateMrec();
    PrepareAppOpen();
    PrepareRewarded();
    PrepareInterstitial();
    // Raised after every format has been set up, so listeners find the adapter initialised with
    // its loads requested, though not necessarily finished.
    if (AdsManager* m = Manager()) m->OnApplovinInitSuccess.Raise();
    ga::GameAnalytics::NewDesignEvent("AppLovin:Init");
}

// ---------------------------------------------------------------- banner

void AdNetworkAppLovin::CreateBanner() {
    if (!isInitialized) {
        MW_Extensions::LogDebug("Applovin: Not Initialized in Banner Request");
        return;
    }
    Ref<AdNetworkAppLovin> self(this);
    auto& e = MaxSdkCallbacks::Banner();
    handlers_.push_back(e.OnAdRevenuePaidEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        Log::Error("Entering function Banner_OnAdRevenuePaidEvent()");
        Log::Error("Calling function ReportRevenue_Applovin()");
        const MaxRevenueInfo revenue = RevenueOf(info);
        RevenueManager::ReportRevenue_Applovin(&revenue, AdType::Banner);
    }));
    handlers_.push_back(e.OnAdLoadedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        // Remembered because ShowBanner has no AdInfo at hand when it reports the network.
        self->_lastBannerLoadedNetwork = info.NetworkName;
        self->Report(AdsImpressionStatusType::Loaded, AdType::Banner, info.NetworkName);
        const AdsSetting* s = self->Settings();
        // A load may prompt the manager to show the banner only when AppLovin is the chosen banner
        // SDK; otherwise it is just recorded.
        if (s && s->bannerAdSdkType == AdSdkType::Applovin)
            if (AdsManager* m = self->Manager()) m->CheckShowBannerOnLoad();
    }));
    handlers_.push_back(e.OnAdClickedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (self) self->Report(AdsImpressionStatusType::Click, AdType::Banner, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdCollapsedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (self) self->Report(AdsImpressionStatusType::Close, AdType::Banner, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdLoadFailedEvent.Subscribe([self](const std::string&, const ErrorInfo& error) {
        // No network has filled the request, so the failure details travel in the network field
        // instead.
        if (self) self->Report(AdsImpressionStatusType::NoInventory, AdType::Banner, error.AdLoadFailureInfo);
    }));
    MW_Extensions::LogDebug("Applovin: Initializing & Creating Banner");
    // Comes after the subscriptions, as creating the banner also starts its loading.
    MaxSdk::CreateBanner(_bannerID, MaxSdkBase::BannerPosition::BottomCenter);
    // Alpha 0 makes the strip behind the banner transparent.
    MaxSdk::SetBannerBackgroundColor(_bannerID, MaxSdkBase::Color{0, 0, 0, 0});
}

void AdNetworkAppLovin::ShowBanner() {
    MW_Extensions::LogDebug("Applovin: Banner Called");
    if (!isInitialized) {
        MW_Extensions::LogDebug("Applovin : Not initialized");
        return;
    }
    // _bannerStatus records that the banner was asked to show, not that an ad has loaded. It stops
    // a repeated call from reporting a second Show.
    if (_bannerStatus) {
        MW_Extensions::LogError("Banner is already visible, still trying to call Banner");
        return;
    }
    MW_Extensions::LogDebug("Applovin: Showing Banner");
    _bannerStatus = true;
    if (AdsManager* m = Manager()) m->bannerIsVisible = true;
    MaxSdk::ShowBanner(_bannerID);
    // Show is reported on the request itself, not on an SDK event, with the network of the latest
    // load.
    Report(AdsImpressionStatusType::Show, AdType::Banner, _lastBannerLoadedNetwork);
}

// Only hides the view and keeps it in the SDK, so a later ShowBanner can bring it back without
// creating it again.
void AdNetworkAppLovin::HideBanner() {
    if (!_bannerStatus) {
        MW_Extensions::LogError("Banner is not visible, still trying to Hide it");
        return;
    }
    _bannerStatus = false;
    if (AdsManager* m = Manager()) m->bannerIsVisible = false;
    MaxSdk::HideBanner(_bannerID);
}

void AdNetworkAppLovin::DestroyBanner() {
    if (!_bannerStatus) {
        MW_Extensions::LogError("Banner is not visible, still trying to Destroy it");
        return;
    }
    _bannerStatus = false;
    MaxSdk::DestroyBanner(_bannerID);
}

// ---------------------------------------------------------------- medium rectangle

void AdNetworkAppLovin::CustomMrecPoint(float px, float py, float density, int widthPx, int heightPx, float& x,
                                        float& y) {
    // Written as a negated comparison so that NaN is caught along with zero and negatives; the
    // second test catches infinity. Any such density becomes 1, which treats pixels as
    // density-independent units.
    if (!(density > 0.f) || !std::isfinite(density)) density = 1.f;
    // Converts pixels to density-independent units: 1080 x 1920 pixels at density 3 gives 360 x
    // 640.
    const float w = static_cast<float>(widthPx) / density;
    const float h = static_cast<float>(heightPx) / density;
    // px is where the centre should lie, as a fraction of the width; taking off half of 300 gives
    // the left edge. On a width of 360, 0.5 gives 30, while 1.0 gives 210 and is held to 60 so the
    // ad stays on screen. The inner max keeps the upper bound at 0 on screens narrower than 300,
    // since clamp needs its bounds in order.
    x = std::clamp(px * w - 150.f, 0.f, std::max(0.f, w - 300.f));
    // The same for the top edge with a height of 250: on 640, a py of 0.9 gives 451, which is held
    // to 390.
    y = std::clamp(py * h - 125.f, 0.f, std::max(0.f, h - 250.f));
}

void AdNetworkAppLovin::CreateMrec() {
    if (!isInitialized) {
        MW_Extensions::LogDebug("Applovin: Not Initialized in MREC Request");
        return;
    }
    Ref<AdNetworkAppLovin> self(this);
    auto& e = MaxSdkCallbacks::MRec();
    // Both reports use the network remembered from the last load, not the info that comes with
    // this event.
    handlers_.push_back(e.OnAdExpandedEvent.Subscribe([self](const std::string&, const AdInfo&) {
        if (!self) return;
        self->Report(AdsImpressionStatusType::Loaded, AdType::Mrec, self->_lastMrecLoadedNetwork);
        self->Report(AdsImpressionStatusType::Show, AdType::Mrec, self->_lastMrecLoadedNetwork);
    }));
    handlers_.push_back(e.OnAdClickedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (self) self->Report(AdsImpressionStatusType::Click, AdType::Mrec, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdCollapsedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (self) self->Report(AdsImpressionStatusType::Close, AdType::Mrec, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdRevenuePaidEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        const MaxRevenueInfo revenue = RevenueOf(info);
        RevenueManager::ReportRevenue_Applovin(&revenue, AdType::Mrec);
    }));
    handlers_.push_back(e.OnAdLoadFailedEvent.Subscribe([self](const std::string&, const ErrorInfo& error) {
        if (!self) return;
        Debugger::GameLog::LogError("MAX MREC FAILED : " + error.ToString());
        // The error text goes to the game log, and the report carries the last loaded network,
        // unlike the other formats, which send the failure details.
        self->Report(AdsImpressionStatusType::NoInventory, AdType::Mrec, self->_lastMrecLoadedNetwork);
    }));
    handlers_.push_back(e.OnAdLoadedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        self->_lastMrecLoadedNetwork = info.NetworkName;
        self->Report(AdsImpressionStatusType::Loaded, AdType::Mrec, info.NetworkName);
    }));
    MW_Extensions::LogDebug("Applovin: Initializing & Creating MRec");
    const AdsSetting* s = Settings();
    AdsManager* m = Manager();
    // The custom point is given as screen fractions and turned into a top-left corner; otherwise
    // one of the SDK's fixed positions is used.
    if (s && s->useCustomApplovinMrecPos) {
        float x = 0, y = 0;
        CustomMrecPoint(s->screenRectPointX, s->screenRectPointY, MaxSdkUtils::GetScreenDensity(), Screen::width(),
                        Screen::height(), x, y);
        MaxSdk::CreateMRec(_mrecID, x, y);
    } else {
        // The cast carries the numeric value over, so the manager's enum and the SDK's must keep
        // matching values. Without a manager the ad goes to the bottom centre.
        MaxSdk::CreateMRec(_mrecID, static_cast<MaxSdkBase::AdViewPosition>(m ? m->ApplovinMRECPos
                                                                              : max::AdViewPosition::BottomCenter));
    }
}

void AdNetworkAppLovin::ShowMrec() {
    if (_mrecStatus) return;
    AdsManager* m = Manager();
    // Banners are hidden before the medium rectangle is marked visible and shown, so the two are
    // not on screen together.
    if (m) m->HideAllBanners(true, false);
    _mrecStatus = true;
    if (m) m->mrecIsVisible = true;
    MaxSdk::ShowMRec(_mrecID);
}

// A call while nothing is shown is a silent no-op. The view itself is kept for the next ShowMrec.
void AdNetworkAppLovin::HideMrec() {
    if (!_mrecStatus) return;
    _mrecStatus = false;
    if (AdsManager* m = Manager()) m->mrecIsVisible = false;
    MaxSdk::HideMRec(_mrecID);
}

void AdNetworkAppLovin::DestroyMrec() {
    if (!_mrecStatus) {
        MW_Extensions::LogError("MREC is not visible, still trying to Destroy it");
        return;
    }
    _mrecStatus = false;
    MaxSdk::DestroyMRec(_mrecID);
}

// ---------------------------------------------------------------- app open

void AdNetworkAppLovin::PrepareAppOpen() {
    Ref<AdNetworkAppLovin> self(this);
    auto& e = MaxSdkCallbacks::AppOpen();
    handlers_.push_back(e.OnAdLoadedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        self->Report(AdsImpressionStatusType::Loaded, AdType::AppOpen, info.NetworkName);
        AdsManager* m = self->Manager();
        // A one-time request: the flag is cleared before showing, so later loads, such as the one
        // after this ad closes, do not open an ad by themselves.
        if (m && m->_showAppOpenOnLoad) {
            m->_showAppOpenOnLoad = false;
            m->ShowAppOpen(AdCallLocation::LoadingScreen);
        }
    }));
    handlers_.push_back(e.OnAdDisplayedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (self) self->Report(AdsImpressionStatusType::Show, AdType::AppOpen, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdClickedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (self) self->Report(AdsImpressionStatusType::Click, AdType::AppOpen, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdLoadFailedEvent.Subscribe([self](const std::string&, const ErrorInfo& error) {
        if (self) self->Report(AdsImpressionStatusType::NoInventory, AdType::AppOpen, error.AdLoadFailureInfo);
    }));
    handlers_.push_back(e.OnAdRevenuePaidEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        const MaxRevenueInfo revenue = RevenueOf(info);
        RevenueManager::ReportRevenue_Applovin(&revenue, AdType::AppOpen);
    }));
    handlers_.push_back(e.OnAdHiddenEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        self->Report(AdsImpressionStatusType::Close, AdType::AppOpen, info.NetworkName);
        // The replacement is requested before the manager is told, so loading is already under way
        // when it reacts to the dismissal.
        self->LoadAppOpen();
        if (AdsManager* m = self->Manager()) m->AppOpenDismissed();
    }));
    // A show that fails takes the close path, so the manager releases its app-open block.
    handlers_.push_back(e.OnAdDisplayFailedEvent.Subscribe([self](const std::string&, const ErrorInfo&, const AdInfo&) {
        if (!self) return;
        self->LoadAppOpen();
        if (AdsManager* m = self->Manager()) m->AppOpenDismissed();
    }));
    LoadAppOpen();
}

// Shared by the first load, the reload after a close or failed show, and a show request that finds
// nothing ready.
void AdNetworkAppLovin::LoadAppOpen() {
    MW_Extensions::LogDebug("Applovin: Loading App open");
    MaxSdk::LoadAppOpenAd(_appOpenID);
}

void AdNetworkAppLovin::ShowAppOpen() {
    MW_Extensions::LogDebug("Applovin: Show App open Called");
    AdsManager* m = Manager();
    // Without a manager, or while an app-open ad is already showing, the request is dropped with
    // no load and no fallback.
    if (!m || m->ShowingAppOpen) return;
    if (!isInitialized) {
        MW_Extensions::LogDebug("Applovin : Not Initialized");
        return;
    }
    if (MaxSdk::IsAppOpenAdReady(_appOpenID)) {
        MW_Extensions::LogDebug("Applovin: Showing App open");
        // Banners are cleared away before the full-screen ad appears.
        m->HideAllBanners(true, true);
        MaxSdk::ShowAppOpenAd(_appOpenID);
        return;
    }
    MW_Extensions::LogDebug("Applovin: App open not ready");
    // Nothing to show now, so an ad is requested for next time; this call does not wait for it.
    LoadAppOpen();
    // AdMob stands in only when AppLovin is the chosen app-open SDK and no app-open ad is showing.
    // With another SDK chosen, the request ends here.
    if (m->adsSettings->appOpenSdkType == AdSdkType::Applovin && !m->ShowingAppOpen && m->admob)
        m->admob->ShowAppOpen();
}

// ---------------------------------------------------------------- rewarded

void AdNetworkAppLovin::PrepareRewarded() {
    Ref<AdNetworkAppLovin> self(this);
    auto& e = MaxSdkCallbacks::Rewarded();
    // The reward and the closing are separate events: an ad that earned its reward and is then
    // closed brings a call with true from here and one with false from the hidden handler.
    handlers_.push_back(
        e.OnAdReceivedRewardEvent.Subscribe([self](const std::string&, const MaxSdkBase::Reward&, const AdInfo&) {
            if (!self) return;
            if (AdsManager* m = self->Manager()) m->OnRewardedAdDismissed(true);
        }));
    handlers_.push_back(e.OnAdRevenuePaidEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        const MaxRevenueInfo revenue = RevenueOf(info);
        RevenueManager::ReportRevenue_Applovin(&revenue, AdType::Rewarded);
    }));
    handlers_.push_back(e.OnAdClickedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (self) self->Report(AdsImpressionStatusType::Click, AdType::Rewarded, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdHiddenEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        self->Report(AdsImpressionStatusType::Close, AdType::Rewarded, info.NetworkName);
        MaxSdk::LoadRewardedAd(self->_rewardedID);
        if (AdsManager* m = self->Manager()) m->OnRewardedAdDismissed(false);
    }));
    // Rewarded ads have no loaded handler here, so Loaded is reported together with Show at
    // display time. An ad that loads but is never displayed produces neither.
    handlers_.push_back(e.OnAdDisplayedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        self->Report(AdsImpressionStatusType::Loaded, AdType::Rewarded, info.NetworkName);
        self->Report(AdsImpressionStatusType::Show, AdType::Rewarded, info.NetworkName);
    }));
    // A failed load is only reported; the next request from this class comes through
    // HasRewarded(true).
    handlers_.push_back(e.OnAdLoadFailedEvent.Subscribe([self](const std::string&, const ErrorInfo& error) {
        if (self) self->Report(AdsImpressionStatusType::NoInventory, AdType::Rewarded, error.AdLoadFailureInfo);
    }));
    // A failed show is settled as dismissed without reward, and the next one loads.
    handlers_.push_back(e.OnAdDisplayFailedEvent.Subscribe([self](const std::string&, const ErrorInfo&, const AdInfo&) {
        if (!self) return;
        MaxSdk::LoadRewardedAd(self->_rewardedID);
        if (AdsManager* m = self->Manager()) m->OnRewardedAdDismissed(false);
    }));
    MaxSdk::LoadRewardedAd(_rewardedID);
}

// Before start-up this answers false and requests nothing. Later, doRequest starts a load when no
// ad is ready, but the answer for this call is still false; the caller has to ask again once the
// load is done.
bool AdNetworkAppLovin::HasRewarded(bool doRequest) {
    if (!isInitialized) return false;
    const bool ready = MaxSdk::IsRewardedAdReady(_rewardedID);
    if (!ready && doRequest) MaxSdk::LoadRewardedAd(_rewardedID);
    return ready;
}

void AdNetworkAppLovin::ShowRewardedAd() {
    if (!HasRewarded(true)) MW_Extensions::LogError("Rewarded Ad is not available");
    MaxSdk::ShowRewardedAd(_rewardedID);
}

// ---------------------------------------------------------------- interstitial

void AdNetworkAppLovin::PrepareInterstitial() {
    Ref<AdNetworkAppLovin> self(this);
    auto& e = MaxSdkCallbacks::Interstitial();
    handlers_.push_back(e.OnAdHiddenEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        // The manager handles the dismissal before the Close report, so the report reads the call
        // location after that work. The reload comes last.
        if (AdsManager* m = self->Manager()) m->InterstitialDismissed();
        self->Report(AdsImpressionStatusType::Close, AdType::Interstitial, info.NetworkName);
        MaxSdk::LoadInterstitial(self->_interstitialID);
    }));
    handlers_.push_back(e.OnAdRevenuePaidEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        Log::Error("Entering Function Interstitial_OnAdRevenuePaidEvent");
        MW_Extensions::LogError("Entering Function Interstitial_OnAdRevenuePaidEvent");
        Log::Error("Reporting Function Interstitial_OnAdRevenuePaidEvent");
        const MaxRevenueInfo revenue = RevenueOf(info);
        RevenueManager::ReportRevenue_Applovin(&revenue, AdType::Interstitial);
    }));
    // As with rewarded ads, Loaded is reported at display time along with Show, so the two counts
    // match for interstitials.
    handlers_.push_back(e.OnAdDisplayedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (!self) return;
        self->Report(AdsImpressionStatusType::Loaded, AdType::Interstitial, info.NetworkName);
        self->Report(AdsImpressionStatusType::Show, AdType::Interstitial, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdClickedEvent.Subscribe([self](const std::string&, const AdInfo& info) {
        if (self) self->Report(AdsImpressionStatusType::Click, AdType::Interstitial, info.NetworkName);
    }));
    handlers_.push_back(e.OnAdLoadFailedEvent.Subscribe([self](const std::string&, const ErrorInfo& error) {
        if (self) self->Report(AdsImpressionStatusType::NoInventory, AdType::Interstitial, error.AdLoadFailureInfo);
    }));
    // A failed show is settled as a dismissal (the time scale comes back), and the next loads.
    handlers_.push_back(e.OnAdDisplayFailedEvent.Subscribe([self](const std::string&, const ErrorInfo&, const AdInfo&) {
        if (!self) return;
        if (AdsManager* m = self->Manager()) m->InterstitialDismissed();
        MaxSdk::LoadInterstitial(self->_interstitialID);
    }));
    // Starts the first load; later ones come from closing, a failed show or HasInterstitial(true).
    MaxSdk::LoadInterstitial(_interstitialID);
}

// Same contract as HasRewarded: a request made here helps a later call, not this one.
bool AdNetworkAppLovin::HasInterstitial(bool doRequest) {
    if (!isInitialized) return false;
    const bool ready = MaxSdk::IsInterstitialReady(_interstitialID);
    if (!ready && doRequest) MaxSdk::LoadInterstitial(_interstitialID);
    return ready;
}

// Makes no readiness test, so HasInterstitial should be asked first. The outcome arrives later
// through the hidden or display-failed handler, which tells the manager and loads the next ad.
void AdNetworkAppLovin::ShowInterstitial() { MaxSdk::ShowInterstitial(_interstitialID); }

}  // namespace fl::MirelowMonetization::AdsManagement
