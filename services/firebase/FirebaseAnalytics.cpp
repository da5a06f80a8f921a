/*
 * Turns each analytics call into one telemetry record, together with the reason the call would be
 * dropped, if there is one. The LogEvent overloads shape their arguments into one JSON value and
 * meet in Log, which tests names, limits and readiness; the user-property, user-id and consent
 * calls record directly. Helpers return an empty string for "no problem", so the first non-empty
 * reason wins and later tests are skipped. Readiness comes from the per-World SDK state, which the
 * collection switch also writes. Without a current services object a call returns and records
 * nothing.
 */
#include "services/firebase/FirebaseAnalytics.h"

#include <cctype>

#include "services/ServicesSystem.h"
#include "services/detail/SdkState.h"

namespace fl::firebase {

using Json = nlohmann::ordered_json;

std::string_view ToString(ConsentType type) {
    switch (type) {
        case ConsentType::AdStorage: return "AdStorage";
        case ConsentType::AnalyticsStorage: return "AnalyticsStorage";
        case ConsentType::AdUserData: return "AdUserData";
        case ConsentType::AdPersonalization: return "AdPersonalization";
    }
    return "AdStorage";
}

std::string_view ToString(ConsentStatus status) { return status == ConsentStatus::Granted ? "Granted" : "Denied"; }

namespace {

constexpr std::string_view kService = "FirebaseAnalytics";

// The SDK's rule for event, parameter and user-property names; empty when the name is fine.
std::string NameProblem(std::string_view name, size_t maxLength) {
    // Must come first: the letter test below reads name[0].
    if (name.empty()) return "the name is empty";
    if (name.size() > maxLength) return "the name is longer than " + std::to_string(maxLength) + " characters";
    // The cast matters: passing a negative char to isalpha or isalnum is undefined behaviour.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return "the name does not start with a letter";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return "the name has characters other than letters, digits and '_'";
    // The match is case-sensitive and needs the underscore: "ga_start" is refused, "gadget" and
    // "GA_start" pass. substr clamps its count, so a name shorter than the prefix is fine.
    for (std::string_view prefix : {"firebase_", "google_", "ga_"})
        if (name.substr(0, prefix.size()) == prefix) return "the name starts with the reserved prefix " + std::string(prefix);
    return {};
}

// Why the SDK would not act on a call now; empty when it would.
std::string Unavailable(ServicesSystem& services) {
    // The worker thread writes this atomic. One load keeps the tests and the message on the same
    // value.
    const int status = services.sdk().dependencyStatus.load();
    if (status < 0) return "the Firebase dependency check has not finished";
    if (status != static_cast<int>(DependencyStatus::Available))
        return "Firebase dependencies are not available (" +
               std::string(ToString(static_cast<DependencyStatus>(status))) + ")";
    if (!services.sdk().analyticsCollectionEnabled) return "analytics collection is disabled";
    return {};
}

// The SDK's limits on an event's parameters; empty when they hold.
std::string ParameterProblem(const Json& parameters) {
    // An event logged without parameters arrives as null JSON and has nothing to check.
    if (!parameters.is_object()) return {};
    if (parameters.size() > 25)
        return "the event has " + std::to_string(parameters.size()) + " parameters; at most 25 are allowed";
    for (const auto& [key, value] : parameters.items()) {
        if (std::string why = NameProblem(key, 40); !why.empty())
            return "invalid parameter name \"" + key.substr(0, 60) + "\": " + why;
        // Only text has a length limit; numbers skip this test. size() counts bytes, and exactly
        // 100 still passes.
        if (value.is_string() && value.get<std::string>().size() > 100)
            return "the value of parameter " + key + " is longer than 100 characters";
    }
    return {};
}

// Keeps the variant's type, so an integer stays an integer in the JSON and a double stays a
// double.
Json ValueJson(const Parameter::Value& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

void Log(std::string_view name, Json parameters) {
    ServicesSystem* services = ServicesSystem::Current("FirebaseAnalytics.LogEvent");
    if (!services) return;
    Json args;
    args["name"] = name;
    // Null leaves the "parameters" key out of the record, while an empty parameter list is kept as
    // an empty object.
    if (!parameters.is_null()) args["parameters"] = std::move(parameters);
    std::string dropped = NameProblem(name, 40);
    if (!dropped.empty()) dropped = "invalid event name: " + dropped;
    if (dropped.empty()) dropped = ParameterProblem(args.contains("parameters") ? args["parameters"] : Json());
    if (dropped.empty()) dropped = Unavailable(*services);
    // args is moved only here, after ParameterProblem has read the parameters from it.
    services->Record(kService, "LogEvent", std::move(args), dropped);
}

Json One(std::string_view parameterName, Json value) {
    Json parameters = Json::object();
    parameters[std::string(parameterName)] = std::move(value);
    return parameters;
}

}  // namespace

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    ServicesSystem* services = ServicesSystem::Current("FirebaseAnalytics.SetAnalyticsCollectionEnabled");
    if (!services) return;
    // Set without asking Unavailable, so collection can be switched back on while disabled and
    // before the dependency check ends.
    services->sdk().analyticsCollectionEnabled = enabled;
    services->Record(kService, "SetAnalyticsCollectionEnabled", Json{{"enabled", enabled}});
}

void FirebaseAnalytics::LogEvent(std::string_view name) { Log(name, Json()); }
void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue) {
    Log(name, One(parameterName, parameterValue));
}
void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName, double parameterValue) {
    Log(name, One(parameterName, parameterValue));
}
void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                                 std::string_view parameterValue) {
    Log(name, One(parameterName, parameterValue));
}
void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName, const char* parameterValue) {
    // Null becomes empty text, since building a string_view from a null pointer is undefined.
    Log(name, One(parameterName, std::string_view(parameterValue ? parameterValue : "")));
}
void FirebaseAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Json list = Json::object();
    // A repeated name keeps its first position and takes the last value: a=1, b=2, a=3 gives a=3,
    // b=2. The limit of 25 therefore counts distinct names.
    for (const auto& p : parameters) list[p.Name()] = ValueJson(p.GetValue());
    Log(name, std::move(list));
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view property) {
    ServicesSystem* services = ServicesSystem::Current("FirebaseAnalytics.SetUserProperty");
    if (!services) return;
    // The naming rule is the one for events, with a limit of 24 instead of 40.
    std::string dropped = NameProblem(name, 24);
    if (!dropped.empty()) dropped = "invalid user property name: " + dropped;
    if (dropped.empty() && property.size() > 36) dropped = "the user property value is longer than 36 characters";
    if (dropped.empty()) dropped = Unavailable(*services);
    services->Record(kService, "SetUserProperty", Json{{"name", name}, {"property", property}}, dropped);
}

void FirebaseAnalytics::SetUserId(std::string_view userId) {
    ServicesSystem* services = ServicesSystem::Current("FirebaseAnalytics.SetUserId");
    if (!services) return;
    services->Record(kService, "SetUserId", Json{{"userId", userId}}, Unavailable(*services));
}

void FirebaseAnalytics::SetConsent(const std::map<ConsentType, ConsentStatus>& consentSettings) {
    ServicesSystem* services = ServicesSystem::Current("FirebaseAnalytics.SetConsent");
    if (!services) return;
    Json consent = Json::object();
    // The map iterates in enumeration order, whatever order the caller filled it in; types not
    // given stay out of the record.
    for (const auto& [type, status] : consentSettings) consent[std::string(ToString(type))] = ToString(status);
    services->Record(kService, "SetConsent", Json{{"consentSettings", consent}}, Unavailable(*services));
}

}  // namespace fl::firebase
