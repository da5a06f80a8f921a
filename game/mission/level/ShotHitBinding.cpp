#include "game/mission/level/ShotHitBinding.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/mission/level/MissionDirector.h"
#include "game/player/CrosshairController.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"

namespace fl {

namespace {

// The weapon that fired: the director's controlled player, else the crosshair's target.
Weapon* ShootingWeapon() {
    ThirdPersonController* shooter = nullptr;
    if (MissionDirector::Instance)
        if (GameObject* player = MissionDirector::Instance->ActivePlayer())
            shooter = player->GetComponent<ThirdPersonController>();
    if (!shooter && CrosshairController::Instance) shooter = CrosshairController::Instance->target.get();
    return shooter ? shooter->currentWeapon.get() : nullptr;
}

}  // namespace

void ShotHitBinding::Awake() {
    if (!target) target = GetComponent<Collider>();
}

void ShotHitBinding::OnEnable() {
    subscription_ = ThirdPersonController::PlayerShot().Subscribe([this] {
        Weapon* weapon = ShootingWeapon();
        OnPlayerShot(weapon ? weapon->lastHitCollider.get() : nullptr);
    });
}

void ShotHitBinding::OnDisable() { subscription_.Disconnect(); }

void ShotHitBinding::OnPlayerShot(Collider* hit) {
    if (!hit || !target || hit != target.get() || !onShotHit) return;
    // A prop is set off by the first hit only: a barrel waiting out its 1.5 s must not blow again.
    if (onlyOnce) enabled(false);
    onShotHit();
}

}  // namespace fl
