#pragma once
// Google Mobile Ads (AdMob) behind the ads manager, with the consent platform in front of it.
// It runs the consent check at every launch, starts the SDK only when ads may be requested,
// loads every format walking its list of ad units on failure, shows and hides on the
// manager's request, reports every ad event to the tracker and every paid event to the
// revenue reporter, and forwards the consent to Adjust and Firebase.
//
// SDK events arrive on SDK threads: each handler only posts its work to the main thread
// through the SDK's executor. The SDK's start-up completion comes on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/analytics/TrackingEnums.h"
#include "game/monetization/AdNetworkBase.h"
#include "game/monetization/AdType.h"
#include "game/monetization/AdmobImpressionData.h"
#include "services/admob/BannerView.h"
#include "services/admob/FullScreenAds.h"

namespace fl::MirelowMonetization::AdsManagement {

class AdsManager;
class AdsSetting;

class AdNetworkAdmob : public AdNetworkBase {
public:
    using BannerView = GoogleMobileAds::Api::BannerView;

    // The consent platform's hashed test-device id (a deployment value), used only with test ads.
    std::string consentTestDeviceHashedId;

    std::unique_ptr<BannerView> _bannerView;
    std::unique_ptr<BannerView> _collapsableBannerView;
    std::unique_ptr<BannerView> _mrecView;
    std::shared_ptr<GoogleMobileAds::Api::InterstitialAd> _interstitialAd;
    std::shared_ptr<GoogleMobileAds::Api::RewardedAd> _rewardedAd;
    std::shared_ptr<GoogleMobileAds::Api::AppOpenAd> _appOpenAd;
    int _bannerIndex = 0, _mrecIndex = 0, _interIndex = 0, _rewardIndex = 0, _appOpenIndex = 0;
    bool _bannerStatus = false;
    bool _mrecStatus = false;
    bool _loadingAppOpen = false;
    bool _mIsShowingAppOpenAd = false;
    AdmobImpressionData _bannerImp{{}, AdType::Banner}, _mrecImp{{}, AdType::Mrec}, _interImp{{}, AdType::Interstitial},
        _rewardedImp{{}, AdType::Rewarded}, _appOpenImp{{}, AdType::AppOpen};
    uint8_t maxAppOpenLoadingTries = 10;
    uint8_t currentAppOpenLoadingTry = 0;

    // After a whole round of collapsible-banner units fails, the next round waits this long
    // (real time) or for the next show request.
    static constexpr float kCollapsibleRoundPause = 30.f;

    void Update() override;
    void OnDestroy() override;

    void ShowConsentAndInitialize() override;
    void Initialize() override;
    bool HasInterstitial(bool doRequest) override;
    bool HasRewarded(bool doRequest) override;
    void ShowInterstitial() override;
    void ShowRewardedAd() override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void DestroyCollapibleBanner() override;
    void ShowMrec() override;
    void HideMrec() override;
    void DestroyMrec() override;
    void ShowAppOpen() override;

    void RequestBanner();
    void RequestCollapibleBanner();
    void RequestMrec();
    void RequestInterstitial();
    void RequestRewarded();
    void RequestAppOpenAd();

    // The medium rectangle's size in the SDK's units for a screen of `dpi`: 300 x 250 at 480 dpi.
    // A density that is not above 0 (unknown) gives 300 x 250.
    static GoogleMobileAds::Api::AdSize MrecSizeFor(float dpi);
    // '1' when the IAB purpose-consent string grants purposes 1-4, 7, 9 and 10, else '0'.
    static char PersonalisedFrom(const std::string& purposeConsents);

    // A collapsible-banner load is on its way.
    bool collapsibleInFlight() const { return collapsibleInFlight_; }

private:
    AdsManager* Manager() const;
    AdsSetting* Settings() const;
    std::string UnitFor(AdType type, const std::vector<std::string>& ids, int index) const;
    void Report(AdsImpressionStatusType status, AdType type, std::string_view network = "Simple_Admob") const;
    // Runs `work` on the main thread in the next frame update, if the adapter is still there.
    // Called from SDK threads: it touches nothing but the handle.
    template <class F>
    static void PostTo(Ref<AdNetworkAdmob> self, F work);

    void OnConsentInfoUpdated(const std::string* error);
    void AfterConsent();
    Routine FirebaseAndAdjustInitialized();

    void ReleaseView(std::unique_ptr<BannerView>& view, std::vector<Connection>& handlers);
    void LoadNextAppOpen();
    void OnAppOpenClosed();

    // Handlers attached per view and ad, detached when it is released.
    std::vector<Connection> bannerHandlers_, collapsibleHandlers_, mrecHandlers_, interHandlers_, rewardedHandlers_,
        appOpenHandlers_;
    // Each load's generation: work posted for a view or ad that has since been replaced is dropped.
    uint32_t bannerGen_ = 0, collapsibleGen_ = 0, mrecGen_ = 0, interGen_ = 0, rewardedGen_ = 0, appOpenGen_ = 0;
    bool interLoading_ = false;
    bool rewardedLoading_ = false;
    bool collapsibleInFlight_ = false;
    bool collapsibleWanted_ = false;  // shown or asked for, and not destroyed since
    float collapsibleRoundAt_ = -1;   // real time of the next automatic round; -1: none waiting
};

}  // namespace fl::MirelowMonetization::AdsManagement
