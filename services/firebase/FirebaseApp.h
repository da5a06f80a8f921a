#pragma once
// Firebase App: the dependency check that must succeed before the other Firebase services are
// used. The status comes from the backend (ServiceBackend::firebase) after its latency.
#include <optional>
#include <string>
#include <string_view>

#include "services/firebase/Task.h"

namespace fl {
class ServicesSystem;
}

namespace fl::firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The enumeration name, as C# prints it ("Available", "UnavailableMissing", ...).
std::string_view ToString(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

class FirebaseApp {
public:
    // Completes on the stand-in's worker thread after the backend's latency, with the
    // backend's status. Once a check has ended with a status other than Available, Analytics
    // drops what it is given (the SDK cannot run).
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // The default app of the current World; nullptr (logged) without a World.
    static FirebaseApp* DefaultInstance();

    const std::string& Name() const { return name_; }  // "[DEFAULT]"

    explicit FirebaseApp(ServicesSystem& services) : services_(&services) {}

private:
    ServicesSystem* services_;
    std::string name_ = "[DEFAULT]";
};

}  // namespace fl::firebase
