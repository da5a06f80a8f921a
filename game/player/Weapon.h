#pragma once
// A gun object of a character. Firing is the controller's; the weapon keeps the magazine and
// casts the damaging ray. Pistol and Sniper differ only in how long an impact effect stays.
// The designer values are its WeaponDesign.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"
#include "game/mission/level/LevelTypes.h"
#include "engine/physics/Layers.h"
#include "game/player/WeaponDesign.h"

namespace fl {

class Collider;
class GunData;

class Weapon : public Behaviour, public WeaponDesign {
public:
    WeaponType type = WeaponType::Pistol;
    std::string weaponName;  // for log lines
    float damage = 0;        // replaced on equip
    int ammo = 0;
    int maxAmmo = 0;         // both replaced on equip
    float nextTimeToFire = 0;  // scaled game time
    bool isReloading = false;
    Ref<GameObject> muzzleFlash;  // optional
    Prefab impactEffect;          // optional
    LayerMask ignoreLayer;         // layers the hit ray ignores
    std::shared_ptr<GunData> gunDetails;

    // The collider the last damaging Shoot ray hit (a body part, a prop, scenery); empty when
    // it hit nothing or the shot fell in the fire-rate cooldown. Scene bindings that react to
    // the player's shot read it from the PlayerShot event.
    Ref<Collider> lastHitCollider;
    Vector3 lastHitPoint;  // where that ray hit, in the world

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
