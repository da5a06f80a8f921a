// The services' backend file (with its remote values, read as every typed value the game asks
// for) and the two settings assets.
#include "game/analytics/GameAnalyticsManager.h"
#include "game/monetization/AdsSetting.h"
#include "services/ServiceBackend.h"
#include "services/firebase/FirebaseRemoteConfig.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fl::fuzz::Quiet();
    const std::string_view text = fl::fuzz::Text(data, size);
    fl::ServiceBackend backend;
    backend.MergeJson(text, "fuzz/services.json");
    (void)fl::MirelowMonetization::AdsManagement::AdsSetting::FromJson(text, "fuzz/ads_settings.json");
    (void)fl::GameAnalyticsManager::SettingsFromJson(text, "fuzz/analytics_settings.json");
    // A remote value is any text: each typed read either answers or raises FormatException.
    const fl::firebase::ConfigValue value{std::string(text), fl::firebase::ValueSource::RemoteValue};
    try {
        (void)value.BooleanValue();
    } catch (const fl::firebase::FormatException&) {
    }
    try {
        (void)value.DoubleValue();
    } catch (const fl::firebase::FormatException&) {
    }
    try {
        (void)value.LongValue();
    } catch (const fl::firebase::FormatException&) {
    }
    return 0;
}
