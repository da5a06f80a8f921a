/*
 * Turns each Adjust call into one telemetry record on the current World's ServicesSystem. The
 * calls share a pattern: look up the system, return if there is none, copy the argument into
 * ordered JSON and pass it to Record. Nothing is scheduled, so the record is made before the call
 * returns. A call whose token or source is empty is still recorded, with the reason passed as the
 * dropped text.
 */
#include "services/adjust/Adjust.h"

#include "services/ServicesSystem.h"

namespace fl::adjust {

using Json = nlohmann::ordered_json;

namespace {
constexpr std::string_view kService = "Adjust";

// Gives JSON null for an unset value, so the key stays in the record and no revenue can be told
// from a revenue of 0.
Json Optional(const std::optional<double>& value) { return value ? Json(*value) : Json(); }

// An array of key/value objects, not one object keyed by name: repeated keys all survive, in the
// order they were added. No pairs gives [].
Json Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    Json out = Json::array();
    for (const auto& [key, value] : pairs) out.push_back(Json{{"key", key}, {"value", value}});
    return out;
}
}  // namespace

void Adjust::InitSdk(const AdjustConfig& config) {
    ServicesSystem* services = ServicesSystem::Current("Adjust.InitSdk");
    if (!services) return;
    services->AddSecret(config.appToken);
    // The mask still shows whether a token was set: "abc" is recorded as "***", an empty token as
    // "".
    services->Record(kService, "InitSdk",
                     Json{{"appToken", config.appToken.empty() ? "" : "***"},
                          {"environment", config.environment == AdjustEnvironment::Sandbox ? "Sandbox" : "Production"}},
                     config.appToken.empty() ? "the app token is empty" : "");
}

void Adjust::TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) {
    ServicesSystem* services = ServicesSystem::Current("Adjust.TrackThirdPartySharing");
    if (!services) return;
    Json options = Json::array();
    for (const auto& o : sharing.granularOptions)
        options.push_back(Json{{"partnerName", o.partnerName}, {"key", o.key}, {"value", o.value}});
    Json settings = Json::array();
    for (const auto& s : sharing.partnerSharingSettings)
        settings.push_back(Json{{"partnerName", s.partnerName}, {"key", s.key}, {"value", s.value}});
    Json args;
    // The test asks whether a value is present, not whether it is true: an explicit false is
    // recorded as false, and unset becomes null.
    args["isEnabled"] = sharing.isEnabled ? Json(*sharing.isEnabled) : Json();
    args["granularOptions"] = std::move(options);
    args["partnerSharingSettings"] = std::move(settings);
    services->Record(kService, "TrackThirdPartySharing", std::move(args));
}

void Adjust::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
    ServicesSystem* services = ServicesSystem::Current("Adjust.TrackAdRevenue");
    if (!services) return;
    Json args;
    args["source"] = adRevenue.source;
    args["revenue"] = Optional(adRevenue.revenue);
    args["currency"] = adRevenue.currency;
    args["adRevenueNetwork"] = adRevenue.adRevenueNetwork;
    args["adRevenueUnit"] = adRevenue.adRevenueUnit;
    // Placement and impression count are left out when not given, unlike currency, network and
    // unit, which are recorded even when empty. A count of 0 is present and so is recorded.
    if (!adRevenue.adRevenuePlacement.empty()) args["adRevenuePlacement"] = adRevenue.adRevenuePlacement;
    if (adRevenue.adImpressionsCount) args["adImpressionsCount"] = *adRevenue.adImpressionsCount;
    services->Record(kService, "TrackAdRevenue", std::move(args),
                     adRevenue.source.empty() ? "the ad revenue source is empty" : "");
}

void Adjust::TrackEvent(const AdjustEvent& adjustEvent) {
    ServicesSystem* services = ServicesSystem::Current("Adjust.TrackEvent");
    if (!services) return;
    Json args;
    args["eventToken"] = adjustEvent.eventToken;
    args["revenue"] = Optional(adjustEvent.revenue);
    args["currency"] = adjustEvent.currency;
    // An empty transaction id leaves the key out, while the two parameter lists below are recorded
    // even when empty.
    if (!adjustEvent.transactionId.empty()) args["transactionId"] = adjustEvent.transactionId;
    args["callbackParameters"] = Pairs(adjustEvent.callbackParameters);
    args["partnerParameters"] = Pairs(adjustEvent.partnerParameters);
    services->Record(kService, "TrackEvent", std::move(args),
                     adjustEvent.eventToken.empty() ? "the event token is empty" : "");
}

}  // namespace fl::adjust
