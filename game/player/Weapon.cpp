/*
 * Casts a weapon's damaging ray and refills its magazine after a timed wait. The ray hurts
 * whatever body part it meets, and its result stays in lastHitCollider and lastHitPoint for others
 * to read. Reload starts the coroutine, and isReloading, held through the wait, keeps a second one
 * from overlapping it.
 */
#include "game/player/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/BodyPartHit.h"
#include "game/mission/level/MissionDirector.h"
#include "game/monetization/GameLog.h"

namespace fl {

void Weapon::CastDamagingRay(Transform& shootOrigin) {
    // Cleared before the cooldown test, so a refused shot cannot report the previous target.
    // lastHitPoint is not cleared and means something only while the collider is set.
    lastHitCollider.Reset();
    if (Time::time() < nextTimeToFire) return;  // inside the fire-rate cooldown
    // A miss uses up the cooldown too.
    nextTimeToFire = Time::time() + fireRate;
    RaycastHit hit;
    if (!Physics::Raycast(shootOrigin.position(), shootOrigin.forward(), hit, bulletRange,
                          LayerMask::EverythingExcept(ignoreLayer)))
        return;
    lastHitCollider = hit.collider;
    lastHitPoint = hit.point;
    auto* part = hit.collider ? hit.collider->GetComponent<BodyPartHit>() : nullptr;
    if (!part) return;  // scenery: no damage, no impact effect
    part->TakeDamage(damage);
    if (impactEffect) {
        if (GameObject* effect = Instantiate(impactEffect, hit.point, Quaternion::LookRotation(hit.normal)))
            Destroy(effect, ImpactLifetime());
    }
}

// With maxAmmo 10, a magazine at 9 stays as it is and one at 8 reloads.
void Weapon::Reload() {
    // At least two shots missing, not one.
    if (ammo < maxAmmo - 1 && !isReloading) StartRoutine(ReloadRoutine());
}

Routine Weapon::ReloadRoutine() {
    isReloading = true;
    Debugger::GameLog::LogError(weaponName + " is reloading...", this);
    co_await WaitForSeconds{reloadTime};
    Debugger::GameLog::Log("reloadTime: " + FormatNumber(reloadTime), this);
    ammo = maxAmmo;
    Debugger::GameLog::Log(weaponName + " reloaded.", this);
    if (MissionDirector* gm = MissionDirector::Instance.get()) gm->UpdateAmmo(ammo);
    isReloading = false;
}

}  // namespace fl
