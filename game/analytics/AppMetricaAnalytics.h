#pragma once
// The event wrapper every game Part calls: a short path of names becomes one AppMetrica event
// whose JSON nests the names, [a, b, c] giving {"a":{"b":"c"}}.
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/TrackingEnums.h"

namespace fl::EventsTracking::ApMetrica {

class AppMetricaAnalytics {
public:
    // Reports event name(type) with the nested JSON; an empty path is ignored, and so is the
    // report when AppMetrica has no activated instance.
    static void ReportMetricaEvent(AnalyticsType type, const std::vector<std::string>& data);
    // The JSON text ReportMetricaEvent sends for `data` (empty for an empty path).
    static std::string BuildJson(const std::vector<std::string>& data);
};

}  // namespace fl::EventsTracking::ApMetrica
