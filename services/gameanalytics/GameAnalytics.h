#pragma once
// GameAnalytics. Initialize sets the "initialisation has been called" flag at once (this
// platform is Android: the iOS tracking-authorisation request is present but answers nothing
// here, so game code must not wait on it). The SDK's rules are applied and a breach drops the
// event (still recorded, with the reason in `dropped`): any event before Initialize; a design
// event id of 1 to 5 parts separated by ':', each 1 to 64 characters of letters, digits,
// spaces and - _ . ( ) ! ?; a resource flow type of Source or Sink. Every call is one
// telemetry record (service "GameAnalytics").
//
// The game and secret keys are the deployer's, from the deployment settings file: no default
// in code, never recorded.
#include <map>
#include <string>
#include <string_view>

#include "services/ServiceValue.h"

namespace fl::ga {

enum class GAResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };
std::string_view ToString(GAResourceFlowType flowType);

// The answers of the iOS tracking-authorisation prompt.
class IGameAnalyticsATTListener {
public:
    virtual ~IGameAnalyticsATTListener() = default;
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    virtual void GameAnalyticsATTListenerRestricted() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

// What the SDK's settings asset holds for a build.
struct GameAnalyticsSettings {
    std::string gameKey;
    std::string secretKey;
    std::string build;
};

class GameAnalytics {
public:
    // The deployer's keys (registered as telemetry secrets). Initialize without them logs a
    // warning and still initialises the stand-in.
    static void SetSettings(const GameAnalyticsSettings& settings);
    static void Initialize();
    // True once Initialize has been called.
    static bool IsInitialized();
    // iOS only: recorded and logged as unavailable on this platform; no listener call.
    static void RequestTrackingAuthorization(IGameAnalyticsATTListener& listener);

    static void NewDesignEvent(std::string_view eventName);
    static void NewDesignEvent(std::string_view eventName, float eventValue);
    static void NewDesignEvent(std::string_view eventName, const std::map<std::string, ServiceValue>& customFields);
    static void NewResourceEvent(GAResourceFlowType flowType, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId);
    static void SetCustomId(std::string_view customId);
    // Fields attached to every later event (a place for user properties).
    static void SetGlobalCustomEventFields(const std::map<std::string, ServiceValue>& customFields);
};

}  // namespace fl::ga
