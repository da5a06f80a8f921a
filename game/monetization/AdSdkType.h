#pragma once
// The two ad networks, and the services that ad revenue is reported to.
#include <array>
#include <cstdint>

#include "game/monetization/EnumInfo.h"

namespace fl::MirelowMonetization::AdsManagement {

enum class AdSdkType : int32_t { Applovin = 0, Admob = 1 };

constexpr auto DescribeEnum(AdSdkType) {
    using E = EnumEntry<AdSdkType>;
    return std::array{E{AdSdkType::Applovin, "Applovin"}, E{AdSdkType::Admob, "Admob"}};
}

// A set of flags. AppMetrica is 6, the union of the Adjust and GameAnalytics bits, not a bit
// of its own: a set has AppMetrica exactly when bits 2 and 4 are both set (HasFlag), so
// AppMetrica reporting also reaches Adjust.
enum class PaidEventsSDKs : int32_t { None = 0, Firebase = 1, Adjust = 2, GameAnalytics = 4, AppMetrica = 6 };

constexpr auto DescribeEnum(PaidEventsSDKs) {
    using E = EnumEntry<PaidEventsSDKs>;
    return std::array{E{PaidEventsSDKs::None, "None"}, E{PaidEventsSDKs::Firebase, "Firebase"},
                      E{PaidEventsSDKs::Adjust, "Adjust"}, E{PaidEventsSDKs::GameAnalytics, "GameAnalytics"},
                      E{PaidEventsSDKs::AppMetrica, "AppMetrica"}};
}
constexpr bool IsFlagSet(PaidEventsSDKs) { return true; }
FL_FLAG_SET_OPERATORS(PaidEventsSDKs)

}  // namespace fl::MirelowMonetization::AdsManagement
