/*
 * Turns analytics calls into telemetry records under one service name, with the arguments as
 * ordered JSON and a last text that names the problem, or is empty when there is none. Activation
 * with a non-empty key sets a flag in the current services' SDK state, and the reports read that
 * flag through their own services pointer. A report made before activation is still recorded, but
 * with the not-activated text.
 */
#include "services/appmetrica/AppMetrica.h"

#include "services/ServicesSystem.h"
#include "services/detail/SdkState.h"

namespace fl::appmetrica {

using Json = nlohmann::ordered_json;

std::string_view ToString(AdType type) {
    switch (type) {
        case AdType::Native: return "Native";
        case AdType::Banner: return "Banner";
        case AdType::Rewarded: return "Rewarded";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Mrec: return "Mrec";
        case AdType::Other: return "Other";
    }
    // Reached only by a value that matches no case above, such as one cast from an integer.
    return "Other";
}

namespace {
constexpr std::string_view kService = "AppMetrica";

// Reports before activation go nowhere in the SDK.
std::string NotActive(ServicesSystem& services) {
    return services.sdk().appMetricaActivated ? "" : "AppMetrica has not been activated";
}
}  // namespace

AppMetrica* AppMetrica::Instance() {
    ServicesSystem* services = ServicesSystem::Current("AppMetrica.Instance");
    return services ? services->sdk().appMetrica.get() : nullptr;
}

void AppMetrica::Activate(const AppMetricaConfig& config) {
    ServicesSystem* services = ServicesSystem::Current("AppMetrica.Activate");
    if (!services) return;
    // The key is registered as a secret before the record is written, and the record itself shows
    // only "***", or "" for an empty key.
    services->AddSecret(config.apiKey);
    services->Record(kService, "Activate",
                     Json{{"apiKey", config.apiKey.empty() ? "" : "***"},
                          {"sessionsAutoTracking", config.sessionsAutoTracking},
                          {"logs", config.logs}},
                     config.apiKey.empty() ? "the API key is empty" : "");
    // An empty key leaves the flag as it was, so it does not undo an earlier activation.
    if (!config.apiKey.empty()) services->sdk().appMetricaActivated = true;
}

void AppMetrica::ReportEvent(std::string_view message) {
    services_->Record(kService, "ReportEvent", Json{{"message", message}},
                      message.empty() ? "the event name is empty" : NotActive(*services_));
}

void AppMetrica::ReportEvent(std::string_view message, std::string_view json) {
    Json args{{"message", message}, {"json", json}};
    try {
        // Malformed text does not stop the report: the raw text stays under "json", and
        // "jsonError" takes the place of "value".
        args["value"] = Json::parse(json);
    } catch (const Json::exception& e) {
        args["jsonError"] = e.what();
    }
    services_->Record(kService, "ReportEvent", std::move(args),
                      message.empty() ? "the event name is empty" : NotActive(*services_));
}

void AppMetrica::ReportAdRevenue(const AdRevenue& adRevenue) {
    Json args{{"adRevenue", adRevenue.adRevenue}, {"currency", adRevenue.currency}};
    // Without an ad type the key stays, with a null value.
    args["adType"] = adRevenue.adType ? Json(ToString(*adRevenue.adType)) : Json();
    args["adNetwork"] = adRevenue.adNetwork;
    args["adUnitId"] = adRevenue.adUnitId;
    // Writes into args by reference, so it must run before args is moved into Record. Empty values
    // leave no key, unlike adNetwork and adUnitId above.
    auto optional = [&](const char* name, const std::string& value) {
        if (!value.empty()) args[name] = value;
    };
    optional("adUnitName", adRevenue.adUnitName);
    optional("adPlacementId", adRevenue.adPlacementId);
    optional("adPlacementName", adRevenue.adPlacementName);
    optional("precision", adRevenue.precision);
    if (!adRevenue.payload.empty()) args["payload"] = adRevenue.payload;
    services_->Record(kService, "ReportAdRevenue", std::move(args),
                      adRevenue.currency.empty() ? "the currency is empty" : NotActive(*services_));
}

}  // namespace fl::appmetrica
