#pragma once
// The SDK side of Google Mobile Ads and of the consent platform, per World. Internal to
// services/.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "services/admob/AdTypes.h"
#include "services/admob/ump/Consent.h"
#include "services/ads/AdBackend.h"

namespace fl {
class ServicesSystem;
}

namespace fl::GoogleMobileAds::Api::detail {

// A banner view as the SDK holds it; jobs on their way keep it alive.
struct ViewAd {
    ServicesSystem* services = nullptr;
    std::string unitId;
    AdSize size{0, 0};
    AdPosition position = AdPosition::Bottom;
    AdFormat format = AdFormat::Banner;

    Event<> loaded;
    Event<const LoadAdError&> loadFailed;
    Event<const AdValue&> paid;
    Event<> clicked, impression, opened, closed;

    mutable std::mutex mutex;
    bool visible = true;  // a new view is on screen until hidden
    bool hasAd = false;
    bool destroyed = false;
    bool collapsible = false;
    bool impressed = false;  // this load's impression has been recorded
    uint64_t loadToken = 0;  // the latest load; older completions are ignored
    uint64_t visibleToken = 0;
    std::shared_ptr<ResponseInfo> response;
};

struct FullScreenAd {
    ServicesSystem* services = nullptr;
    std::string unitId;
    AdFormat format = AdFormat::Interstitial;
    double loadedAt = 0;

    Event<const AdValue&> paid;
    Event<> clicked, impression, opened, closed;
    Event<const AdError&> failedToShow;

    mutable std::mutex mutex;
    bool shown = false;
    bool destroyed = false;
    std::function<void(const Reward&)> rewardCallback;
    std::shared_ptr<ResponseInfo> response;
};

}  // namespace fl::GoogleMobileAds::Api::detail

namespace fl::services_detail {

struct AdMobState {
    std::atomic<bool> initialized{false};
    std::atomic<bool> raiseOnMainThread{false};
    bool initializing = false;
    uint64_t responses = 0;  // numbers the response ids
};

struct UmpState {
    // Before the first update of a run: what the device keeps from an earlier one.
    bool loadedFromDevice = false;
    GoogleMobileAds::Ump::Api::ConsentStatus status = GoogleMobileAds::Ump::Api::ConsentStatus::Unknown;
    bool formAvailable = false;
    GoogleMobileAds::Ump::Api::PrivacyOptionsRequirementStatus privacyOptions =
        GoogleMobileAds::Ump::Api::PrivacyOptionsRequirementStatus::Unknown;
    bool formShowing = false;
};

}  // namespace fl::services_detail
