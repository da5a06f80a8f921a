#pragma once
// A banner view (also the medium rectangle: a view of about 300 x 250). A loaded view is
// visible unless hidden; it records an impression (and a paid event) once per load while it
// is on screen. A request whose extras hold "collapsible" is a collapsible banner.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/admob/AdTypes.h"

namespace fl::GoogleMobileAds::Api {

namespace detail {
struct ViewAd;
}

class BannerView {
public:
    BannerView(const std::string& adUnitId, const AdSize& adSize, AdPosition position);
    BannerView(const std::string& adUnitId, const AdSize& adSize, int x, int y);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(AdPosition position);
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    bool IsCollapsible() const;
    std::shared_ptr<ResponseInfo> GetResponseInfo() const;
    std::string GetAdUnitID() const;

    // The view's events (they live with the SDK's side of the view, so a callback already
    // on its way never outlives them). Subscribe to attach, Disconnect the Connection to detach.
    Event<>& OnBannerAdLoaded;
    Event<const LoadAdError&>& OnBannerAdLoadFailed;
    Event<const AdValue&>& OnAdPaid;
    Event<>& OnAdClicked;
    Event<>& OnAdImpressionRecorded;
    Event<>& OnAdFullScreenContentOpened;
    Event<>& OnAdFullScreenContentClosed;

    // ---- for tests and the front end ----
    bool IsVisible() const;  // loaded, shown and not destroyed
    AdPosition Position() const;
    AdSize Size() const;

private:
    explicit BannerView(std::shared_ptr<detail::ViewAd> impl);
    std::shared_ptr<detail::ViewAd> impl_;
};

}  // namespace fl::GoogleMobileAds::Api
