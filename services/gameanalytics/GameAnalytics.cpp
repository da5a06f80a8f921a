/*
 * Checks analytics calls against the SDK's rules and hands them as records to the services object
 * of the moment. The static calls first ask ServicesSystem::Current for that object and give up
 * when it returns null. Event calls then work out a text saying why the event is dropped, empty
 * when it is acceptable, and pass it on with the arguments, so a rejected event still leaves a
 * record. Settings and the initialised flag live in the shared SDK state, so Initialize has to run
 * before events are accepted.
 */
#include "services/gameanalytics/GameAnalytics.h"

#include <cctype>

#include "engine/core/Log.h"
#include "services/ServicesSystem.h"
#include "services/detail/SdkState.h"

namespace fl::ga {

using Json = nlohmann::ordered_json;

std::string_view ToString(GAResourceFlowType flowType) {
    switch (flowType) {
        case GAResourceFlowType::Source: return "Source";
        case GAResourceFlowType::Sink: return "Sink";
        case GAResourceFlowType::Undefined: break;
    }
    // Also reached by a number cast to the enum that matches none of its names.
    return "Undefined";
}

namespace {

constexpr std::string_view kService = "GameAnalytics";

// The SDK's rule for design event ids; empty when the id is fine.
std::string DesignIdProblem(std::string_view id) {
    // Without this check the loop would blame part 1 for its length, which is a less helpful
    // message.
    if (id.empty()) return "the event id is empty";
    int parts = 0;
    size_t start = 0;
    // Walks the parts between colons and stops at the first bad one. "a::b" fails at part 2, and
    // so does "a:", because the start then equals the length and substr gives an empty part.
    for (;;) {
        const size_t end = id.find(':', start);
        const std::string_view part = id.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++parts;
        if (part.empty() || part.size() > 64)
            return "part " + std::to_string(parts) + " of the event id must have 1 to 64 characters";
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes. In the C locale such bytes are refused.
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view(" -_.()!?").find(c) == std::string_view::npos)
                return "part " + std::to_string(parts) + " of the event id has a character other than letters, digits, "
                       "spaces and - _ . ( ) ! ?";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Counted only after the loop, so a malformed part is reported ahead of too many parts.
    // "a:b:c:d:e:f" passes the loop and is refused here with 6.
    if (parts > 5) return "the event id has " + std::to_string(parts) + " parts; at most 5 are allowed";
    return {};
}

// Returns the reason to drop the event, or empty text when events may go through.
std::string NotInitialised(ServicesSystem& services) {
    return services.sdk().gaInitialized ? std::string() : std::string("GameAnalytics is not initialised");
}

// The visit keeps the type of each value, so a number stays a JSON number rather than text. The
// map's order makes the output sorted by key.
Json Fields(const std::map<std::string, ServiceValue>& fields) {
    Json out = Json::object();
    for (const auto& [key, value] : fields) out[key] = std::visit([](const auto& v) { return Json(v); }, value);
    return out;
}

// Shared path of the NewDesignEvent overloads. The entries of extra are copied in after eventName
// and would replace it if they used the same key, so callers must pick other names.
void Design(std::string_view eventName, Json extra) {
    ServicesSystem* services = ServicesSystem::Current("GameAnalytics.NewDesignEvent");
    if (!services) return;
    Json args{{"eventName", eventName}};
    for (auto& [key, value] : extra.items()) args[key] = value;
    // The first reason found is kept: a bad id sent before Initialize is reported as not
    // initialised.
    std::string dropped = NotInitialised(*services);
    if (dropped.empty()) dropped = DesignIdProblem(eventName);
    services->Record(kService, "NewDesignEvent", std::move(args), dropped);
}

}  // namespace

void GameAnalytics::SetSettings(const GameAnalyticsSettings& settings) {
    ServicesSystem* services = ServicesSystem::Current("GameAnalytics.SetSettings");
    if (!services) return;
    // Both keys are registered before anything is recorded here, so the recorder already knows
    // them when the arguments arrive.
    services->AddSecret(settings.gameKey);
    services->AddSecret(settings.secretKey);
    services->sdk().gaSettings = settings;
    services->Record(kService, "SetSettings",
                     Json{{"gameKey", settings.gameKey.empty() ? "" : "***"},
                          {"secretKey", settings.secretKey.empty() ? "" : "***"},
                          {"build", settings.build}});
}

void GameAnalytics::Initialize() {
    ServicesSystem* services = ServicesSystem::Current("GameAnalytics.Initialize");
    if (!services) return;
    auto& sdk = services->sdk();
    // Either key missing is enough for the warning, and the flag in the shared state keeps
    // repeated calls from logging it again.
    if ((sdk.gaSettings.gameKey.empty() || sdk.gaSettings.secretKey.empty()) && !sdk.gaKeysWarned) {
        sdk.gaKeysWarned = true;
        Log::Warning("GameAnalytics: no game key or secret key in the deployment settings; a real build would send nothing");
    }
    // Read before the flag is set, otherwise even the first call would be recorded as a repeat.
    const bool again = sdk.gaInitialized;
    sdk.gaInitialized = true;
    services->Record(kService, "Initialize", Json::object(), again ? "already initialised" : "");
}

bool GameAnalytics::IsInitialized() {
    ServicesSystem* services = ServicesSystem::Current("GameAnalytics.IsInitialized");
    return services && services->sdk().gaInitialized;
}

void GameAnalytics::RequestTrackingAuthorization(IGameAnalyticsATTListener&) {
    ServicesSystem* services = ServicesSystem::Current("GameAnalytics.RequestTrackingAuthorization");
    if (!services) return;
    Log::Warning("GameAnalytics: tracking authorisation exists only on iOS; this platform never answers");
    services->Record(kService, "RequestTrackingAuthorization", Json::object(), "only available on iOS");
}

void GameAnalytics::NewDesignEvent(std::string_view eventName) { Design(eventName, Json::object()); }

void GameAnalytics::NewDesignEvent(std::string_view eventName, float eventValue) {
    // Widening to double is exact but shows the float's rounding: 0.1f is recorded as about
    // 0.100000001.
    Design(eventName, Json{{"eventValue", static_cast<double>(eventValue)}});
}

void GameAnalytics::NewDesignEvent(std::string_view eventName, const std::map<std::string, ServiceValue>& customFields) {
    Design(eventName, Json{{"customFields", Fields(customFields)}});
}

void GameAnalytics::NewResourceEvent(GAResourceFlowType flowType, std::string_view currency, float amount,
                                     std::string_view itemType, std::string_view itemId) {
    ServicesSystem* services = ServicesSystem::Current("GameAnalytics.NewResourceEvent");
    if (!services) return;
    std::string dropped = NotInitialised(*services);
    // Each check runs only while no reason has been found, so the order decides which is reported.
    // The amount is not checked: zero and negative values are passed on as given.
    if (dropped.empty() && flowType == GAResourceFlowType::Undefined) dropped = "the flow type must be Source or Sink";
    if (dropped.empty() && (currency.empty() || itemType.empty() || itemId.empty()))
        dropped = "currency, item type and item id must not be empty";
    services->Record(kService, "NewResourceEvent",
                     Json{{"flowType", ToString(flowType)},
                          {"currency", currency},
                          {"amount", static_cast<double>(amount)},
                          {"itemType", itemType},
                          {"itemId", itemId}},
                     dropped);
}

// Recorded whether or not Initialize has run, and an empty id is accepted.
void GameAnalytics::SetCustomId(std::string_view customId) {
    if (ServicesSystem* services = ServicesSystem::Current("GameAnalytics.SetCustomId"))
        services->Record(kService, "SetCustomId", Json{{"customId", customId}});
}

void GameAnalytics::SetGlobalCustomEventFields(const std::map<std::string, ServiceValue>& customFields) {
    if (ServicesSystem* services = ServicesSystem::Current("GameAnalytics.SetGlobalCustomEventFields"))
        services->Record(kService, "SetGlobalCustomEventFields", Json{{"customFields", Fields(customFields)}});
}

}  // namespace fl::ga
