#pragma once
// A gun object of a character. Firing is the controller's; the weapon keeps the magazine and
// casts the damaging ray. Pistol and Sniper differ only in how long an impact effect stays.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"
#include "game/mission/level/LevelTypes.h"
#include "engine/physics/Layers.h"

namespace fl {

class AudioClip;
class Collider;
class GunData;

class Weapon : public Behaviour {
public:
    WeaponType type = WeaponType::Pistol;
    std::string weaponName;  // for log lines
    float damage = 0;        // replaced on equip
    float bulletRange = 100;
    float fireRate = 0;      // minimum seconds between two damaging shots
    int ammo = 0;
    int maxAmmo = 0;         // both replaced on equip
    float reloadTime = 2;
    float nextTimeToFire = 0;  // scaled game time
    bool isReloading = false;
    std::shared_ptr<AudioClip> shotClip;
    std::shared_ptr<AudioClip> reloadClip;
    Ref<GameObject> muzzleFlash;  // optional
    Prefab impactEffect;          // optional
    float aimFOV = 40;
    LayerMask ignoreLayer;         // layers the hit ray ignores
    std::shared_ptr<GunData> gunDetails;

    // The collider the last damaging Shoot ray hit (a body part, a prop, scenery); empty when
    // it hit nothing or the shot fell in the fire-rate cooldown. Scene bindings that react to
    // the player's shot read it from the PlayerShot event.
    Ref<Collider> lastHitCollider;

    virtual void Shoot(Transform& shootOrigin) = 0;
    virtual void Reload();
    virtual void ReduceAmmoCount() {}
    virtual Routine ReloadRoutine();

    // How long a spawned impact effect lives, seconds.
    virtual float ImpactLifetime() const = 0;

protected:
    // The shared ray of both kinds.
    void CastDamagingRay(Transform& shootOrigin);
};

}  // namespace fl
