/*
 * Turns ad enums and errors into text, sizes adaptive banners, and holds the helpers that ad
 * formats share for a load. A load asks LoadOutcome for an error or null, takes a numbered
 * ResponseInfo on success, and reports through Record and Raise. The fill draw, the response
 * counter and the choice of callback thread live in the ServicesSystem's SDK state, so every ad of
 * one World shares them.
 */
#include "services/admob/AdTypes.h"

#include <cmath>

#include "engine/core/ApplicationState.h"
#include "engine/core/World.h"
#include "services/ServicesSystem.h"
#include "services/admob/detail/AdMobCommon.h"
#include "services/ads/detail/AdsState.h"
#include "services/detail/SdkState.h"

namespace fl::GoogleMobileAds::Api {

std::string_view ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Bottom";
}

std::string_view ToString(AdValue::PrecisionType precision) {
    switch (precision) {
        case AdValue::PrecisionType::Unknown: return "Unknown";
        case AdValue::PrecisionType::Estimated: return "Estimated";
        case AdValue::PrecisionType::PublisherProvided: return "PublisherProvided";
        case AdValue::PrecisionType::Precise: return "Precise";
    }
    return "Unknown";
}

// Works in density-independent pixels, 160 to the inch. At 400 dpi the density is 2.5, so
// FullWidth on a 1080-pixel screen gives 432 wide and lround(64.8) = 65 high. Without a World,
// FullWidth becomes 360, which gives a height of 54. The dpi is held to at least 1 so the division
// cannot be by zero.
AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    int dpWidth = width;
    float density = 2.5f;
    if (World* world = World::Current()) {
        density = std::max(world->application().device.dpi, 1.f) / 160.f;
        if (width == FullWidth) dpWidth = static_cast<int>(world->application().device.screenWidth / density);
    } else if (width == FullWidth) {
        dpWidth = 360;
    }
    dpWidth = std::max(dpWidth, 32);
    // The SDK's anchored adaptive height: about 15 % of the width, between 50 and 90.
    const int height = std::clamp(static_cast<int>(std::lround(dpWidth * 0.15)), 50, 90);
    AdSize size(dpWidth, height);
    // The flag takes part in operator==, so an adaptive 320x50 differs from Banner().
    size.adaptive_ = true;
    return size;
}

std::string ResponseInfo::ToString() const {
    return "{ \"Response ID\": \"" + responseId_ + "\", \"Mediation Adapter Class Name\": \"" + adapterClassName_ +
           "\" }";
}

std::string AdError::ToString() const {
    return "{ \"Code\": " + std::to_string(code_) + ", \"Domain\": \"" + domain_ + "\", \"Message\": \"" + message_ +
           "\" }";
}

namespace detail {

void Record(ServicesSystem& services, std::string_view call, nlohmann::ordered_json args, std::string_view dropped) {
    services.Record(kService, call, std::move(args), dropped);
}

// Either posts the callback to the World's dispatcher or runs it at once on the calling thread.
// Because of the second case, a caller must first release any lock the callback may take.
void Raise(ServicesSystem& services, std::function<void()> raise) {
    if (services.sdk().admob.raiseOnMainThread)
        services.world().dispatcher().Post(std::move(raise));
    else
        raise();
}

std::shared_ptr<ResponseInfo> NewResponse(ServicesSystem& services) {
    const uint64_t n = ++services.sdk().admob.responses;
    return std::make_shared<ResponseInfo>("fl-admob-" + std::to_string(n),
                                          "com.google.ads.mediation.admob.AdMobAdapter");
}

// Null means the ad was filled. The network is tested first, so an offline load makes no fill
// draw.
std::shared_ptr<LoadAdError> LoadOutcome(ServicesSystem& services, AdFormat format) {
    auto& ads = services.sdk().ads;
    if (!ads.Online())
        return std::make_shared<LoadAdError>(kNetworkError, "com.google.android.gms.ads", "Network Error.");
    if (!ads.DrawFill(services_detail::AdNetwork::AdMob, format))
        return std::make_shared<LoadAdError>(kNoFill, "com.google.android.gms.ads", "No fill.");
    return nullptr;
}

// Revenue is in whole currency units and becomes micros: 0.0125 gives 12500. The precision is
// matched by its text, and a name that matches none leaves Unknown.
AdValue PaidValue(const AdFormatBackend& backend) {
    AdValue value;
    value.Value = std::llround(backend.revenue * 1e6);
    value.CurrencyCode = backend.currency;
    for (auto p : {AdValue::PrecisionType::Unknown, AdValue::PrecisionType::Estimated,
                   AdValue::PrecisionType::PublisherProvided, AdValue::PrecisionType::Precise})
        if (ToString(p) == backend.precision) value.Precision = p;
    return value;
}

nlohmann::ordered_json ValueJson(const AdValue& value) {
    return {
        {"valueMicros", value.Value}, {"currencyCode", value.CurrencyCode}, {"precision", ToString(value.Precision)}};
}

}  // namespace detail

}  // namespace fl::GoogleMobileAds::Api
