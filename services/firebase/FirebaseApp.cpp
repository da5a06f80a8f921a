/*
 * Runs the dependency check and converts its status to and from text. The check records the call,
 * then schedules a job that stores the backend's status in SdkState and completes the returned
 * task. Analytics later reads that stored status.
 */
#include "services/firebase/FirebaseApp.h"

#include "engine/core/World.h"
#include "services/ServicesSystem.h"
#include "services/detail/SdkState.h"

namespace fl::firebase {

namespace {
// Indexed by the numeric value of DependencyStatus, so the order must match the enum.
constexpr std::string_view kStatusNames[] = {
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther",
};
}

std::string_view ToString(DependencyStatus status) {
    // A negative value becomes a huge size_t, so one bound check covers both ends.
    const auto i = static_cast<size_t>(status);
    return i < std::size(kStatusNames) ? kStatusNames[i] : "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    // The match is exact and case-sensitive.
    for (size_t i = 0; i < std::size(kStatusNames); ++i)
        if (kStatusNames[i] == name) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    ServicesSystem* services = ServicesSystem::Current("FirebaseApp.CheckAndFixDependenciesAsync");
    if (!services) return {};
    services->Record("FirebaseApp", "CheckAndFixDependenciesAsync", nlohmann::ordered_json::object());
    TaskCompletionSource<DependencyStatus> source(services->world().dispatcher());
    // Copied now, so the job delivers the status as it was at the call.
    const DependencyStatus status = services->backend().firebase.dependencyStatus;
    services->Schedule(services->backend().firebase.checkDependenciesMs, [services, source, status]() mutable {
        // Stored before the task completes, so code that runs on completion already sees the new
        // status.
        services->sdk().dependencyStatus = static_cast<int>(status);
        source.SetResult(status);
    });
    return source.GetTask();
}

FirebaseApp* FirebaseApp::DefaultInstance() {
    ServicesSystem* services = ServicesSystem::Current("FirebaseApp.DefaultInstance");
    return services ? &services->sdk().app : nullptr;
}

}  // namespace fl::firebase
