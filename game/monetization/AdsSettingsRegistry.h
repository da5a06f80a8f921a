#pragma once
// Where the package's shared code (debug output, remote-value seeding) finds the settings the
// ads manager holds, without depending on the manager's class. The manager registers itself
// when it is created; when its object goes, the registry reads empty again.
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "game/monetization/AdsSetting.h"

namespace fl {
class Behaviour;
class World;
}  // namespace fl

namespace fl::MirelowMonetization::AdsManagement {

// What the ads manager offers the rest of the package.
class AdsSettingsOwner {
public:
    virtual ~AdsSettingsOwner() = default;
    // The settings asset it holds (adsSettings); may be null when none was wired.
    virtual AdsSetting* OwnedAdsSettings() = 0;
    // Its own copy of AdsSetting::showAppOpenOnLoad, the default of the remote "AppOpenPlace".
    virtual bool OwnShowAppOpenOnLoad() const = 0;
};

class AdsSettingsRegistry : public WorldSystem {
public:
    explicit AdsSettingsRegistry(World&) {}

    // `owner` must be a behaviour that is also an AdsSettingsOwner. The first live one wins.
    void Register(Behaviour& owner);
    // The live owner, or null before one registered and after it went.
    AdsSettingsOwner* Owner() const;
    // The owner's settings, or null.
    AdsSetting* Settings() const;

    // The registry of the current World, or null when there is none or nobody registered.
    static AdsSettingsRegistry* Current();

private:
    Ref<Behaviour> owner_;
};

}  // namespace fl::MirelowMonetization::AdsManagement
