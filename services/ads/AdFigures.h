#pragma once
// The run's advertising figures, counted from the telemetry records of the ad stand-ins and of
// the analytics services' revenue calls: what was requested, filled, shown and failed per
// network and format, what the networks paid, and what revenue reached each analytics service.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/telemetry/TelemetryRecorder.h"

namespace fl {

struct AdCounts {
    int requested = 0;   // load calls (an ad view's own load and refresh included)
    int filled = 0;      // loads that gave an ad
    int loadFailed = 0;  // loads that did not
    int shown = 0;       // impressions
    int showFailed = 0;  // shows that failed to present
    friend bool operator==(const AdCounts&, const AdCounts&) = default;
};

struct AdFigures {
    // (network, format) -> counts; network "AdMob" or "AppLovin MAX", format as DisplayName.
    std::map<std::pair<std::string, std::string>, AdCounts> counts;
    // network -> currency -> revenue the network reported paid.
    std::map<std::string, std::map<std::string, double>> networkRevenue;
    // analytics service ("Firebase", "Adjust", "AppMetrica") -> currency -> revenue it took.
    std::map<std::string, std::map<std::string, double>> serviceRevenue;

    static AdFigures From(const TelemetryRecorder& telemetry);
    // Counts one record in (what From does for each of the records held).
    void Add(const TelemetryRecord& record);
    // The telemetry services of the ad stand-ins (networks, consent, the viewer, outages).
    static bool IsAdService(std::string_view service);
    bool Empty() const { return counts.empty() && networkRevenue.empty() && serviceRevenue.empty(); }
    nlohmann::ordered_json ToJson() const;
    // The run summary's rows: (label, value), labels of detail rows start with two spaces.
    std::vector<std::pair<std::string, std::string>> Rows() const;
};

}  // namespace fl
