/*
 * Finds the live ads manager through the settings registry and gates the settings screen's medium
 * rectangle, with showing and hiding passing the same test.
 */
#include "game/monetization/api/IAdsManager.h"

#include "game/analytics/RemoteData.h"
#include "game/monetization/AdsSettingsRegistry.h"

namespace fl::MirelowMonetization::AdsManagement {

IAdsManager* IAdsManager::Instance() {
    // The manager is the registry's settings owner; the registry forgets it when its object goes.
    auto* registry = AdsSettingsRegistry::Current();
    // Also null when the owner is not an IAdsManager.
    return registry ? dynamic_cast<IAdsManager*>(registry->Owner()) : nullptr;
}

namespace {

bool SettingsMrecAllowed(IAdsManager& ads) {
    // Missing remote data or a missing switch counts as off.
    if (!ads.mrecGapOver() || !RemoteData::Instance) return false;
    auto place = RemoteData::Instance->GetValue<BooleanValue>("ShowMREC_SettingsPlace");
    return place && place->value;
}

}  // namespace

void ShowSettingsMrec() {
    if (IAdsManager* ads = IAdsManager::Instance(); ads && SettingsMrecAllowed(*ads))
        ads->ShowMrec(AdCallLocation::Settings);
}

// While the test fails, a visible rectangle is left as it is.
void HideSettingsMrec() {
    if (IAdsManager* ads = IAdsManager::Instance(); ads && SettingsMrecAllowed(*ads)) ads->HideMrec();
}

}  // namespace fl::MirelowMonetization::AdsManagement
