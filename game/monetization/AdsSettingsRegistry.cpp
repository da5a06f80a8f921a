/*
 * Leads from the current World to the ads settings: Current finds the registry, and Settings asks
 * the registered owner for them. Either step can give null, so callers check both.
 */
#include "game/monetization/AdsSettingsRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace fl::MirelowMonetization::AdsManagement {

void AdsSettingsRegistry::Register(Behaviour& owner) {
    if (!FL_EXPECT(dynamic_cast<AdsSettingsOwner*>(&owner), "register a behaviour that implements AdsSettingsOwner"))
        return;
    // Tests for a live owner, so a new behaviour can register once the former one has gone.
    if (Owner()) return;
    owner_ = Ref<Behaviour>(&owner);
}

AdsSettingsOwner* AdsSettingsRegistry::Owner() const {
    Behaviour* b = owner_.get();
    return b ? dynamic_cast<AdsSettingsOwner*>(b) : nullptr;
}

AdsSetting* AdsSettingsRegistry::Settings() const {
    AdsSettingsOwner* owner = Owner();
    return owner ? owner->OwnedAdsSettings() : nullptr;
}

AdsSettingsRegistry* AdsSettingsRegistry::Current() {
    World* world = World::Current();
    return world ? world->FindSystem<AdsSettingsRegistry>() : nullptr;
}

}  // namespace fl::MirelowMonetization::AdsManagement
