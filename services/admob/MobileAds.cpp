/*
 * Starts the ads SDK, holds its global switches and runs game work on the main thread. Initialize
 * waits out the start-up latency on the scheduler, then posts the completion to the world's
 * dispatcher, where the adapter status is built and the initialized flag set. The MobileAds calls
 * do nothing without current services; ExecuteInUpdate needs just a current World.
 */
#include "services/admob/MobileAds.h"

#include "engine/core/Guarded.h"
#include "engine/core/World.h"
#include "services/ServicesSystem.h"
#include "services/admob/detail/AdMobCommon.h"
#include "services/detail/SdkState.h"

namespace fl::GoogleMobileAds::Api {

using Json = nlohmann::ordered_json;

// The pointer refers into this object's map, so it must not outlive the status, which Initialize
// destroys once the completion callback returns. An unknown class name gives null.
const AdapterStatus* InitializationStatus::getAdapterStatusForClassName(const std::string& className) const {
    auto it = adapters_.find(className);
    return it == adapters_.end() ? nullptr : &it->second;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> initCompleteAction) {
    ServicesSystem* services = ServicesSystem::Current("MobileAds.Initialize");
    if (!services) return;
    detail::Record(*services, "MobileAds.Initialize", Json::object());
    const int latency = services->backend().ads.admob.initMs;
    // The lambda is mutable so that the action can be moved on into the posted job; in a const
    // closure the move would be a copy.
    services->Schedule(latency, [services, latency, action = std::move(initCompleteAction)]() mutable {
        // The game handles the completion directly, so it comes on the main thread.
        services->world().dispatcher().Post([services, latency, action = std::move(action)] {
            // Read at completion, so a connection gained during the latency counts.
            const bool online = services->sdk().ads.Online();
            AdapterStatus status;
            status.InitializationState = online ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady;
            status.Description = online ? "Ready" : "Network is unavailable; the SDK starts without its adapters";
            status.Latency = latency;
            // Set even when offline, and before the action runs, so IsInitialized is already true
            // inside the callback.
            services->sdk().admob.initialized = true;
            detail::Record(
                *services, "MobileAds.OnInitializationComplete",
                Json{{"adapters", Json{{"com.google.android.gms.ads.MobileAds", online ? "Ready" : "NotReady"}}}});
            if (action) {
                InitializationStatus init({{"com.google.android.gms.ads.MobileAds", status}});
                GuardedCall("MobileAds.Initialize completion", [&] { action(init); });
            }
        });
    });
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& requestConfiguration) {
    ServicesSystem* services = ServicesSystem::Current("MobileAds.SetRequestConfiguration");
    if (!services) return;
    // Ids are registered as secrets before the call is recorded, and the record holds their number
    // instead of their text.
    for (const auto& id : requestConfiguration.TestDeviceIds) services->AddSecret(id);
    detail::Record(*services, "MobileAds.SetRequestConfiguration",
                   Json{{"testDeviceIds", requestConfiguration.TestDeviceIds.size()}});
}

bool MobileAds::IsInitialized() {
    ServicesSystem* services = ServicesSystem::Current("MobileAds.IsInitialized");
    return services && services->sdk().admob.initialized;
}

void MobileAds::SetRaiseAdEventsOnUnityMainThread(bool value) {
    ServicesSystem* services = ServicesSystem::Current("MobileAds.SetRaiseAdEventsOnUnityMainThread");
    if (!services) return;
    services->sdk().admob.raiseOnMainThread = value;
    detail::Record(*services, "MobileAds.SetRaiseAdEventsOnUnityMainThread", Json{{"value", value}});
}

}  // namespace fl::GoogleMobileAds::Api

namespace fl::GoogleMobileAds::Common {

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    World* world = World::Current();
    // Without a current World, or with an empty action, the work is dropped with no report to the
    // caller.
    if (!world || !action) return;
    world->dispatcher().Post([action = std::move(action)] { GuardedCall("MobileAdsEventExecutor action", action); });
}

}  // namespace fl::GoogleMobileAds::Common
