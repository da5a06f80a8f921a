/*
 * Turns one accepted hit into stored progress, a shattering effect and a delayed alarm. OnHit
 * saves first, does the visible work, then decides who finishes: a door with a tween leaves that
 * to DestroyAfterAnimation, otherwise OnHit schedules Remove itself. Both routes end in Remove,
 * which alerts enemies around the lock before destroying it. isShootable, set on enabling and
 * cleared by the first hit, keeps the sequence from starting twice.
 */
#include "game/mission/level/KeyDestroy.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/TweenAnimation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/GameManager.h"

namespace fl {

void KeyDestroy::OnEnable() { isShootable = true; }

void KeyDestroy::OnHit() {
    if (!isShootable) return;
    isShootable = false;
    // The key and the broken lock are stored together: a kill between the two would give
    // the key back with the lock still whole, to be shot again.
    PreferencesStore::Entries write;
    const int held = GlobalValue::TotalKeysCollected();
    // The count is written only from 2 down, so 2 becomes 3 and 3 stays 3; with a director present
    // the lock is marked broken either way.
    if (held <= 2) write.emplace_back(std::string(GlobalValue::TotalKeysCollectedString), held + 1);
    GameManager* director = GameManager::Instance.get();
    if (director) write.emplace_back(prefs::LockKey(director->currentLevel, director->currentWave), 1);
    PlayerPrefs::SetAll(write);
    if (director && director->keyPanel) director->keyPanel->SetActive(true);

    if (meshToDisable) Destroy(meshToDisable.get());
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(true)) {
        // Forces do not move a kinematic body, so each piece is released before the push. With the
        // default force of 50 it gets 5.
        body->isKinematic(false);
        body->AddExplosionForce(explosionForce / 10, transform().position(), explosionRadius);
    }
    gameObject().tag = "Untagged";
    if (explosionParticle) explosionParticle->SetActive(true);
    if (canvas) canvas->SetActive(false);
    if (cellDoor) {
        if (auto* door = cellDoor->GetComponent<TweenAnimation>()) {
            door->PlayForward();
            return;
        }
        Log::Warning("KeyDestroy: the cell door has no tween animation; the lock goes as if there were none", this);
    }
    Invoke(
        "Remove", [this] { Remove(); }, 1.5f);
}

void KeyDestroy::DestroyAfterAnimation() {
    Invoke(
        "Remove", [this] { Remove(); }, 0.5f);
}

void KeyDestroy::Remove() {
    // The overlap query reads the physics scene, so transforms moved since the last step are
    // pushed there first.
    Physics::SyncTransforms();
    for (Collider* collider : Physics::OverlapSphere(transform().position(), alertRadius)) {
        if (!collider) continue;
        GameObject& object = collider->gameObject();
        if (!object.CompareTag("Enemy") || &object == &gameObject() || !object.activeInHierarchy()) continue;
        if (auto* enemy = object.GetComponentInParent<EnemyAI>(); enemy && !enemy->isAlerted) enemy->AlertEnemy();
    }
    Destroy(&gameObject());
}

}  // namespace fl
