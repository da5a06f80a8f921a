#pragma once
// The SDK side of AppLovin MAX, per World. Its events reach the game on the main thread, so
// this state is only touched there. Internal to services/.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/AdBackend.h"
#include "services/applovin/MaxSdkCallbacks.h"

namespace fl::services_detail {

struct MaxView {
    AdFormat format = AdFormat::Banner;
    std::string position;
    bool visible = false;
    bool hasAd = false;
    bool impressed = false;
    uint64_t loadToken = 0;
    uint64_t visibleToken = 0;
    MaxSdkBase::AdInfo info;
};

struct MaxFullScreen {
    bool loading = false;
    bool ready = false;
    MaxSdkBase::AdInfo info;
};

struct MaxState {
    bool keySet = false;
    bool initializing = false;
    bool initialized = false;
    Event<const MaxSdkBase::SdkConfiguration&> onSdkInitialized;
    MaxSdkCallbacks::ViewEvents banner, mrec;
    MaxSdkCallbacks::FullScreenEvents interstitial, appOpen;
    MaxSdkCallbacks::RewardedEvents rewarded;
    // (format, ad unit) -> the SDK's object
    std::map<std::pair<AdFormat, std::string>, MaxView> views;
    std::map<std::pair<AdFormat, std::string>, MaxFullScreen> fullScreen;
};

}  // namespace fl::services_detail
