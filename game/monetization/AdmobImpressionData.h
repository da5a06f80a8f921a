#pragma once
// What the AdMob adapter remembers per format so a paid event can name the unit it came from.
#include <string>

#include "game/monetization/AdType.h"

namespace fl {

struct AdmobImpressionData {
    std::string adUnit;  // the AdMob ad unit identifier that was requested
    AdType adType = AdType::Banner;
};

}  // namespace fl
