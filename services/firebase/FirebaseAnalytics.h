#pragma once
// Firebase Analytics: events with typed parameters, user properties, the collection switch and
// consent. Every call is one telemetry record (service "FirebaseAnalytics"). As the SDK does,
// an event with an invalid name (empty, over 40 characters, not a letter first, characters
// other than letters, digits and '_', or a reserved prefix "firebase_", "google_", "ga_") is
// dropped, and so is an event with more than 25 parameters, a parameter name that breaks the
// same rule, or a text value over 100 characters; so is everything while collection is
// disabled, before the dependency check has finished, or after it failed. A dropped call is
// still recorded, with the reason in `dropped`.
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fl::firebase {

// One typed event parameter: integer (long), double or string.
class Parameter {
public:
    using Value = std::variant<int64_t, double, std::string>;

    // Any whole number becomes a long parameter (bool is refused, as in C#).
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Parameter(std::string_view name, I value) : name_(name), value_(static_cast<int64_t>(value)) {}
    Parameter(std::string_view name, double value) : name_(name), value_(value) {}
    Parameter(std::string_view name, std::string_view value) : name_(name), value_(std::string(value)) {}
    Parameter(std::string_view name, const std::string& value) : name_(name), value_(value) {}
    Parameter(std::string_view name, const char* value) : name_(name), value_(std::string(value)) {}

    const std::string& Name() const { return name_; }
    const Value& GetValue() const { return value_; }

private:
    std::string name_;
    Value value_;
};

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };
std::string_view ToString(ConsentType type);
std::string_view ToString(ConsentStatus status);

class FirebaseAnalytics {
public:
    // On by default, as in the SDK.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue);
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, int64_t>)
    static void LogEvent(std::string_view name, std::string_view parameterName, I parameterValue) {
        LogEvent(name, parameterName, static_cast<int64_t>(parameterValue));
    }
    static void LogEvent(std::string_view name, std::string_view parameterName, double parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName, const char* parameterValue);
    // Parameters in the order given (the telemetry keeps that order).
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    static void SetUserProperty(std::string_view name, std::string_view property);
    static void SetUserId(std::string_view userId);
    static void SetConsent(const std::map<ConsentType, ConsentStatus>& consentSettings);
};

}  // namespace fl::firebase
