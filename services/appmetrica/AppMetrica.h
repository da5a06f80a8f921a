#pragma once
// AppMetrica. The activated instance is there or not as the backend says
// (ServiceBackend::appMetrica.present); Instance() is nullptr when it is not, and callers skip
// their report. The JSON text of an event is recorded as given; the record also carries the
// parsed value, or `jsonError` when the text is not valid JSON. Reports made before Activate
// (with a key) are dropped, as the SDK does. Every call is one telemetry record (service
// "AppMetrica").
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fl {
class ServicesSystem;
}

namespace fl::appmetrica {

enum class AdType { Native, Banner, Rewarded, Interstitial, Mrec, Other };
std::string_view ToString(AdType type);

struct AdRevenue {
    AdRevenue() = default;
    AdRevenue(double revenue, std::string_view currencyCode, std::optional<AdType> type = std::nullopt,
              std::string_view network = {}, std::string_view unitId = {})
        : adRevenue(revenue), currency(currencyCode), adType(type), adNetwork(network), adUnitId(unitId) {}

    double adRevenue = 0;
    std::string currency;
    std::optional<AdType> adType;
    std::string adNetwork;
    std::string adUnitId;
    std::string adUnitName;
    std::string adPlacementId;
    std::string adPlacementName;
    std::string precision;
    std::map<std::string, std::string> payload;
};

struct AppMetricaConfig {
    AppMetricaConfig() = default;
    explicit AppMetricaConfig(std::string_view key) : apiKey(key) {}

    std::string apiKey;  // the deployer's; never recorded
    bool sessionsAutoTracking = true;
    bool logs = false;
};

class AppMetrica {
public:
    // The activated instance of the current World; nullptr when the backend has none or
    // there is no World.
    static AppMetrica* Instance();
    // Recorded with the key replaced by "***"; the key becomes a telemetry secret.
    static void Activate(const AppMetricaConfig& config);

    void ReportEvent(std::string_view message);
    void ReportEvent(std::string_view message, std::string_view json);
    void ReportAdRevenue(const AdRevenue& adRevenue);

    explicit AppMetrica(ServicesSystem& services) : services_(&services) {}

private:
    ServicesSystem* services_;
};

}  // namespace fl::appmetrica
