/*
 * Wires a boss to its level in both directions. Awake puts a ShotHitBinding on the object of each
 * collider it finds under the boss, and its callback reads ShotDamage at the moment of the hit and
 * passes it to the brain. Update watches for the brain's dead state and tells the director.
 */
#include "scenes/gameplay/BossLink.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/enemies/BossAI.h"
#include "game/mission/level/MissionDirector.h"
#include "game/mission/level/ShotHitBinding.h"
#include "game/player/CrosshairController.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"

namespace fl {

float BossLink::ShotDamage() {
    ThirdPersonController* shooter = nullptr;
    if (MissionDirector::Instance)
        if (GameObject* player = MissionDirector::Instance->ActivePlayer())
            shooter = player->GetComponent<ThirdPersonController>();
    // The crosshair's target stands in when there is no director, no active player or no
    // controller on that player.
    if (!shooter && CrosshairController::Instance) shooter = CrosshairController::Instance->target.get();
    const Weapon* weapon = shooter ? shooter->currentWeapon.get() : nullptr;
    return weapon ? weapon->damage : 0.f;
}

void BossLink::Awake() {
    if (!boss) boss = GetComponent<BossAI>();
    if (!boss) {
        Log::Error("BossLink on '" + gameObject().name + "': no BossAI to link; its hits go nowhere", this);
        return;
    }
    Ref<BossAI> target = boss;
    for (Collider* collider : GetComponentsInChildren<Collider>(true)) {
        auto* binding = collider->gameObject().AddComponent<ShotHitBinding>();
        binding->target = collider;
        binding->onlyOnce = false;
        // Damage 12.2 costs 13 points. The Ref is looked up at each hit, since the binding may
        // outlast the brain.
        binding->onShotHit = [target] {
            // Whole hit points, as the brain counts them; a graze still hurts.
            if (BossAI* b = target.get()) b->TakeDamage(static_cast<int>(std::ceil(ShotDamage())));
        };
    }
}

void BossLink::Update() {
    // Dead is a lasting state polled each frame, so the flag keeps one death from counting as
    // several kills.
    if (deathReported_ || !boss || boss->currentState != BossAI::AIState::Dead) return;
    deathReported_ = true;
    if (MissionDirector* director = MissionDirector::Instance.get()) director->EnemyKilled();
}

}  // namespace fl
