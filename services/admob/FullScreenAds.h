#pragma once
// The full-screen formats: interstitial, rewarded and app-open ads. Load gives an ad or an
// error to its callback (an SDK thread, see MobileAds.h); an ad shows once. While it shows,
// the person watching decides when it closes (services/ads/AdViewer.h). Events: opened,
// impression, paid, clicked, failed to show, closed; a rewarded ad also calls the reward
// callback given to Show, once the video has been watched to its end.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/admob/AdTypes.h"

namespace fl::GoogleMobileAds::Api {

namespace detail {
struct FullScreenAd;
}

// The events every full-screen ad has.
class FullScreenAdBase {
public:
    virtual ~FullScreenAdBase();
    FullScreenAdBase(const FullScreenAdBase&) = delete;
    FullScreenAdBase& operator=(const FullScreenAdBase&) = delete;

    // False once shown, destroyed, or when the ad has expired.
    bool CanShowAd() const;
    void Destroy();
    std::shared_ptr<ResponseInfo> GetResponseInfo() const;
    std::string GetAdUnitID() const;

    // Subscribe to attach, Disconnect the Connection to detach.
    Event<const AdValue&>& OnAdPaid;
    Event<>& OnAdClicked;
    Event<>& OnAdImpressionRecorded;
    Event<>& OnAdFullScreenContentOpened;
    Event<>& OnAdFullScreenContentClosed;
    Event<const AdError&>& OnAdFullScreenContentFailed;

protected:
    explicit FullScreenAdBase(std::shared_ptr<detail::FullScreenAd> impl);
    std::shared_ptr<detail::FullScreenAd> impl_;
};

class InterstitialAd : public FullScreenAdBase {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::shared_ptr<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback adLoadCallback);
    void Show();

    explicit InterstitialAd(std::shared_ptr<detail::FullScreenAd> impl) : FullScreenAdBase(std::move(impl)) {}
};

class RewardedAd : public FullScreenAdBase {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::shared_ptr<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback adLoadCallback);
    // `userRewardEarnedCallback` is called (on an SDK thread, like the events) when the
    // person has watched to the end.
    void Show(std::function<void(const Reward&)> userRewardEarnedCallback);
    Reward GetRewardItem() const;

    explicit RewardedAd(std::shared_ptr<detail::FullScreenAd> impl) : FullScreenAdBase(std::move(impl)) {}
};

class AppOpenAd : public FullScreenAdBase {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::shared_ptr<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback adLoadCallback);
    void Show();

    explicit AppOpenAd(std::shared_ptr<detail::FullScreenAd> impl) : FullScreenAdBase(std::move(impl)) {}
};

}  // namespace fl::GoogleMobileAds::Api
