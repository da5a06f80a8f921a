#pragma once
// AppLovin MAX behind the ads manager: starts MAX with the deployer's SDK key, creates the
// banner and the medium rectangle, loads the full-screen formats, shows and hides on the
// manager's request, reports every ad event to the tracker and every revenue event to the
// revenue reporter. One ad unit per format; MAX retries its own loads. MAX raises its events on
// the main thread, so they are handled where they arrive.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/analytics/TrackingEnums.h"
#include "game/monetization/AdNetworkBase.h"
#include "game/monetization/AdType.h"
#include "services/applovin/MaxSdk.h"

namespace fl::MirelowMonetization::AdsManagement {

class AdsManager;
class AdsSetting;

class AdNetworkAppLovin : public AdNetworkBase {
public:
    std::string _interstitialID, _rewardedID, _bannerID, _appOpenID, _mrecID;
    bool _bannerStatus = false;
    bool _mrecStatus = false;
    std::string _lastBannerLoadedNetwork = "Undefined";
    std::string _lastMrecLoadedNetwork = "Undefined";

    void OnDisable() override;
    void OnDestroy() override;

    void Initialize() override;
    bool HasInterstitial(bool doRequest) override;
    bool HasRewarded(bool doRequest) override;
    void ShowInterstitial() override;
    void ShowRewardedAd() override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void ShowMrec() override;
    void HideMrec() override;
    void DestroyMrec() override;
    void ShowAppOpen() override;
    void LoadAppOpen();

    // The custom medium-rectangle point (density-independent pixels from the top left) that keeps
    // the whole 300 x 250 view on screen: the anchor fractions place its centre, clamped.
    static void CustomMrecPoint(float px, float py, float density, int widthPx, int heightPx, float& x, float& y);

private:
    AdsManager* Manager() const;
    AdsSetting* Settings() const;
    void Report(AdsImpressionStatusType status, AdType type, std::string_view network) const;
    void OnSdkInitialized();
    void CreateBanner();
    void CreateMrec();
    void PrepareAppOpen();
    void PrepareRewarded();
    void PrepareInterstitial();

    Connection sdkInitialized_;
    std::vector<Connection> handlers_;
    bool started_ = false;  // Initialize was called
};

}  // namespace fl::MirelowMonetization::AdsManagement
