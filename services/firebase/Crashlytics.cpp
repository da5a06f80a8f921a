/*
 * Records crash-reporting calls as telemetry and keeps one piece of state, the crashlyticsFatal
 * switch in SdkState. Each method looks up the current ServicesSystem and does nothing when there
 * is none. The setter changes the switch, and RecordUncaughtException reads it later to mark its
 * record.
 */
#include "services/firebase/Crashlytics.h"

#include "services/ServicesSystem.h"
#include "services/detail/SdkState.h"

namespace fl::firebase {

using Json = nlohmann::ordered_json;
namespace {
constexpr std::string_view kService = "Crashlytics";
}

void Crashlytics::ReportUncaughtExceptionsAsFatal(bool value) {
    ServicesSystem* services = ServicesSystem::Current("Crashlytics.ReportUncaughtExceptionsAsFatal");
    if (!services) return;
    services->sdk().crashlyticsFatal = value;
    services->Record(kService, "ReportUncaughtExceptionsAsFatal", Json{{"value", value}});
}

// Reads the switch without adding a record. The result is false without a current ServicesSystem,
// the same as when the switch is off.
bool Crashlytics::ReportUncaughtExceptionsAsFatal() {
    ServicesSystem* services = ServicesSystem::Current("Crashlytics.ReportUncaughtExceptionsAsFatal");
    return services && services->sdk().crashlyticsFatal;
}

void Crashlytics::Log(std::string_view message) {
    if (ServicesSystem* services = ServicesSystem::Current("Crashlytics.Log"))
        services->Record(kService, "Log", Json{{"message", message}});
}

// The fatal mark is fixed at false here, whatever the switch says, because the caller handled the
// exception.
void Crashlytics::LogException(const std::exception& exception) {
    if (ServicesSystem* services = ServicesSystem::Current("Crashlytics.LogException"))
        services->Record(kService, "LogException", Json{{"message", exception.what()}, {"fatal", false}});
}

void Crashlytics::SetCustomKey(std::string_view key, std::string_view value) {
    if (ServicesSystem* services = ServicesSystem::Current("Crashlytics.SetCustomKey"))
        services->Record(kService, "SetCustomKey", Json{{"key", key}, {"value", value}});
}

void Crashlytics::SetUserId(std::string_view identifier) {
    if (ServicesSystem* services = ServicesSystem::Current("Crashlytics.SetUserId"))
        services->Record(kService, "SetUserId", Json{{"identifier", identifier}});
}

// The switch is read when the exception is recorded, so changing it later does not alter earlier
// records.
void Crashlytics::RecordUncaughtException(std::string_view message) {
    if (ServicesSystem* services = ServicesSystem::Current("Crashlytics.RecordUncaughtException"))
        services->Record(kService, "UncaughtException",
                         Json{{"message", message}, {"fatal", services->sdk().crashlyticsFatal}});
}

}  // namespace fl::firebase
