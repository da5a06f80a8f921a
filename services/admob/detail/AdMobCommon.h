#pragma once
// Helpers shared by the Google Mobile Ads stand-in's files. Internal to services/.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/admob/AdTypes.h"
#include "services/ads/AdBackend.h"

namespace fl {
class ServicesSystem;
}

namespace fl::GoogleMobileAds::Api::detail {

inline constexpr std::string_view kService = "GoogleMobileAds";
inline constexpr int kInternalError = 0;
inline constexpr int kNetworkError = 2;
inline constexpr int kNoFill = 3;
inline constexpr int kShowDelayMs = 50;  // from Show to the ad on screen

void Record(ServicesSystem& services, std::string_view call, nlohmann::ordered_json args,
            std::string_view dropped = {});
// Raises an ad event as the SDK does: here, on the calling SDK thread, or posted to the main
// thread when the game asked for that (MobileAds::SetRaiseAdEventsOnUnityMainThread).
void Raise(ServicesSystem& services, std::function<void()> raise);
std::shared_ptr<ResponseInfo> NewResponse(ServicesSystem& services);
// The load outcome now: nullptr when it fills, else the error the SDK would give.
std::shared_ptr<LoadAdError> LoadOutcome(ServicesSystem& services, AdFormat format);
AdValue PaidValue(const AdFormatBackend& backend);
nlohmann::ordered_json ValueJson(const AdValue& value);

}  // namespace fl::GoogleMobileAds::Api::detail
