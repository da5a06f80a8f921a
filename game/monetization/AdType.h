#pragma once
// The ad formats and the AdMob banner width, shared by the ads manager, the network
// adapters, revenue reporting and the event tracker.
#include <array>
#include <cstdint>

#include "game/monetization/EnumInfo.h"

namespace fl {

// NativeAd is declared for analytics and revenue mapping; no native ad is ever loaded.
enum class AdType : int32_t { Banner = 0, Mrec = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5 };

constexpr auto DescribeEnum(AdType) {
    using E = EnumEntry<AdType>;
    return std::array{
        E{AdType::Banner, "Banner"},     E{AdType::Mrec, "Mrec"},       E{AdType::Interstitial, "Interstitial"},
        E{AdType::Rewarded, "Rewarded"}, E{AdType::AppOpen, "AppOpen"}, E{AdType::NativeAd, "NativeAd"}};
}

// Full: an anchored adaptive banner as wide as the screen; Half: one 320 wide.
enum class BannerWidth : int32_t { Full = 0, Half = 1 };

constexpr auto DescribeEnum(BannerWidth) {
    using E = EnumEntry<BannerWidth>;
    return std::array{E{BannerWidth::Full, "Full"}, E{BannerWidth::Half, "Half"}};
}

}  // namespace fl
