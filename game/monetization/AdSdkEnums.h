#pragma once
// The ad SDKs' own placement and consent enumerations that the ads settings name, with the
// values the SDKs declare. They sit here until the ad networks' stand-ins carry them.
#include <array>
#include <cstdint>

#include "game/monetization/EnumInfo.h"

namespace fl::admob {

// Where AdMob places a banner or medium rectangle.
enum class AdPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

constexpr auto DescribeEnum(AdPosition) {
    using E = EnumEntry<AdPosition>;
    return std::array{E{AdPosition::Top, "Top"},
                      E{AdPosition::Bottom, "Bottom"},
                      E{AdPosition::TopLeft, "TopLeft"},
                      E{AdPosition::TopRight, "TopRight"},
                      E{AdPosition::BottomLeft, "BottomLeft"},
                      E{AdPosition::BottomRight, "BottomRight"},
                      E{AdPosition::Center, "Center"}};
}

// The region the consent form pretends the device is in, for testing.
enum class DebugGeography : int32_t { Disabled = 0, EEA = 1, NotEEA = 2 };

constexpr auto DescribeEnum(DebugGeography) {
    using E = EnumEntry<DebugGeography>;
    return std::array{E{DebugGeography::Disabled, "Disabled"}, E{DebugGeography::EEA, "EEA"},
                      E{DebugGeography::NotEEA, "NotEEA"}};
}

}  // namespace fl::admob

namespace fl::max {

// Where MAX places a banner.
enum class BannerPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

constexpr auto DescribeEnum(BannerPosition) {
    using E = EnumEntry<BannerPosition>;
    using P = BannerPosition;
    return std::array{
        E{P::TopLeft, "TopLeft"},       E{P::TopCenter, "TopCenter"},       E{P::TopRight, "TopRight"},
        E{P::Centered, "Centered"},     E{P::CenterLeft, "CenterLeft"},     E{P::CenterRight, "CenterRight"},
        E{P::BottomLeft, "BottomLeft"}, E{P::BottomCenter, "BottomCenter"}, E{P::BottomRight, "BottomRight"}};
}

// Where MAX places an ad view (the medium rectangle).
enum class AdViewPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

constexpr auto DescribeEnum(AdViewPosition) {
    using E = EnumEntry<AdViewPosition>;
    using P = AdViewPosition;
    return std::array{
        E{P::TopLeft, "TopLeft"},       E{P::TopCenter, "TopCenter"},       E{P::TopRight, "TopRight"},
        E{P::Centered, "Centered"},     E{P::CenterLeft, "CenterLeft"},     E{P::CenterRight, "CenterRight"},
        E{P::BottomLeft, "BottomLeft"}, E{P::BottomCenter, "BottomCenter"}, E{P::BottomRight, "BottomRight"}};
}

}  // namespace fl::max
