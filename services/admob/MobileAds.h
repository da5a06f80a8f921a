#pragma once
// Google Mobile Ads start-up and the SDK's main-thread executor.
//
// Threads, as in the SDK: ad events and load callbacks come from the stand-in's worker thread
// (an SDK thread) unless RaiseAdEventsOnUnityMainThread is set; game code that touches its
// own state posts the work with MobileAdsEventExecutor::ExecuteInUpdate. The initialisation
// completion callback is delivered on the main thread. Every call and every callback is a
// telemetry record (service "GoogleMobileAds").
#include <functional>
#include <map>
#include <string>

#include "services/admob/AdTypes.h"

namespace fl::GoogleMobileAds::Api {

class AdapterStatus {
public:
    enum class State { NotReady = 0, Ready = 1 };
    State InitializationState = State::NotReady;
    std::string Description;
    int Latency = 0;  // milliseconds
};

class InitializationStatus {
public:
    explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters) : adapters_(std::move(adapters)) {}
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters_; }
    const AdapterStatus* getAdapterStatusForClassName(const std::string& className) const;

private:
    std::map<std::string, AdapterStatus> adapters_;
};

class MobileAds {
public:
    // Completes once after the backend's start-up latency, on the main thread.
    static void Initialize(std::function<void(const InitializationStatus&)> initCompleteAction);
    static void SetRequestConfiguration(const RequestConfiguration& requestConfiguration);
    static bool IsInitialized();
    // When set, ad events and load callbacks are posted to the main thread before they are
    // raised (the SDK's switch of the same name). Off by default, as in the SDK.
    static void SetRaiseAdEventsOnUnityMainThread(bool value);
};

}  // namespace fl::GoogleMobileAds::Api

namespace fl::GoogleMobileAds::Common {

class MobileAdsEventExecutor {
public:
    // Runs `action` on the main thread during the next frame update; callable from any thread.
    static void ExecuteInUpdate(std::function<void()> action);
};

}  // namespace fl::GoogleMobileAds::Common
