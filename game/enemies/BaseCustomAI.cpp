/*
 * Wires an enemy's parts when it wakes and carries out the steps that enemy brains share. Awake
 * finds the player through the mission director and fills the part references the scene left
 * empty; the other methods read those references and skip whatever is missing. At death GreyScale
 * leads the sequence: it drops and throws the weapon, stops the agent, waits, then swaps the
 * materials. AlertNearbyEnemies passes an alert to neighbours through their own AlertEnemy, and
 * ChangeHealth replaces health and reward with values from the remote store.
 */
#include "game/enemies/BaseCustomAI.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/OffScreenIndicatorTarget.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/analytics/RemoteData.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/MissionDirector.h"

namespace fl {

namespace {

// Switches the whole object the component sits on, not just the component; a null component is
// ignored.
void SetObjectActive(Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

void BaseCustomAI::Awake() {
    // The gun stays in the hand until it is dropped at death.
    if (Transform* gun = weaponToDrop.get())
        if (auto* collider = gun->gameObject().GetComponent<Collider>()) collider->enabled(false);

    // Without a director or a current player both player references stay as they were, and later
    // code has to check them.
    if (MissionDirector* director = MissionDirector::Instance.get()) {
        if (GameObject* player = director->GetCurrentPlayer()) {
            playerObject = player;
            Animator* body = player->GetComponent<Animator>();
            if (!body) body = player->GetComponentInChildren<Animator>(true);
            if (body) playerHitPoint = body->GetBoneTransform(HumanBodyBones::Spine);
        }
    }

    // Own parts the scene did not wire already.
    if (!forSkin) forSkin = GetComponentInChildren<SkinnedMeshRenderer>();
    // Only empty references are filled, so a part wired in the scene wins over one found on this
    // object.
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!animator) animator = GetComponent<Animator>();
    if (!health) health = GetComponent<EnemyHealth>();
    if (!enemyAudioSource) enemyAudioSource = GetComponent<AudioSource>();
    if (!damageTaken)
        if (Canvas* canvas = hudCanvas.get()) damageTaken = canvas->gameObject().GetComponentInChildren<Text>(true);
    if (!targetHud) {
        // The marker belongs under the head bone; a body without a humanoid head is searched
        // whole, so the marker still goes away at death.
        Transform* head = animator ? animator->GetBoneTransform(HumanBodyBones::Head) : nullptr;
        const GameObject& under = head ? head->gameObject() : gameObject();
        targetHud = under.GetComponentInChildren<OffScreenIndicatorTarget>(true);
    }
}

// The count feeds the kill reward, so an enemy that is enabled again starts without the head hits
// of its earlier life.
void BaseCustomAI::OnEnable() { headshots = 0; }

void BaseCustomAI::AlertNearbyEnemies() {
    const Vector3 centre = transform().position();
    // The sphere returns colliders, so one enemy with several of them can turn up repeatedly; the
    // isAlerted test below skips it once its alert has been taken. AlertEnemy does not call back
    // into this method, so an alert does not spread from neighbour to neighbour.
    for (Collider* collider : Physics::OverlapSphere(centre, alertRadius)) {
        if (!collider) continue;
        GameObject& object = collider->gameObject();
        if (!object.CompareTag("Enemy") || &object == &gameObject() || !object.activeInHierarchy()) continue;
        EnemyAI* other = object.GetComponentInParent<EnemyAI>();
        // Its own hit colliders lead back to this brain: a boss variant, which hits do not
        // alert, must not alert itself through them.
        if (!other || other == this || other->isAlerted) continue;
        other->AlertEnemy();
    }
}

void BaseCustomAI::DisableDamage() {
    SetObjectActive(damageTaken.get(), false);
}

// The weapon and agent are dealt with before the wait, the looks after it. The renderers are
// looked up again after the second has passed, because they may be gone by then.
Routine BaseCustomAI::GreyScale() {
    DropWeapon();
    if (NavMeshAgent* legs = agent.get()) legs->enabled(false);
    co_await WaitForSeconds{1};
    if (SkinnedMeshRenderer* body = forSkin.get(); body && deadMat) body->material(deadMat);
    if (SkinnedMeshRenderer* face = forFace.get()) {
        // Slot 0 gets another material, while slot 1 keeps its material and has its texture
        // changed. The edited list must be handed back at the end for the slot change to reach the
        // renderer.
        Renderer::MaterialList list = face->materials();
        if (!list.empty() && deadMat) list[0] = deadMat;
        if (list.size() > 1 && list[1] && deadFaceMat) list[1]->mainTexture = deadFaceMat;
        face->materials(std::move(list));
    }
    SetObjectActive(hudCanvas.get(), false);
}

void BaseCustomAI::DropWeapon() {
    Transform* gun = weaponToDrop.get();
    if (!gun) return;
    // Taken off the hand bone, the gun no longer follows the death animation but stays in the
    // enemy's hierarchy.
    gun->SetParent(&transform().root(), true);
    if (auto* collider = gun->gameObject().GetComponent<Collider>()) collider->enabled(true);
    ApplyShotForce(Vector3::up, 5);
}

void BaseCustomAI::ApplyShotForce(const Vector3& shotDirection, float upwardForce) {
    // The gun is thrown straight up with a fixed impulse whatever the shot was; the arguments
    // are part of the call the scene makes.
    (void)shotDirection;
    (void)upwardForce;
    Transform* gun = weaponToDrop.get();
    if (!gun) return;
    Rigidbody* body = gun->gameObject().GetComponent<Rigidbody>();
    if (!body) return;
    // A kinematic body ignores forces, so this must come before the throw and the spin.
    body->isKinematic(false);
    body->AddForce(Vector3::up.normalized() * 5.0f, ForceMode::Impulse);
    World* world = World::Current();
    // With no current world there is no random source, and the gun goes up without spin.
    const Vector3 spin = world ? world->random().insideUnitSphere() : Vector3::zero;
    body->AddTorque(spin * 0.5f, ForceMode::Impulse);
}

void BaseCustomAI::ChangeHealth() {
    RemoteData* remote = RemoteData::Instance.get();
    if (!remote) {
        Log::Warning("ChangeHealth on '" + std::string(GetName()) + "': no remote value store; designer values kept",
                     this);
        return;
    }
    // Only isSniper chooses the key; bosses and mini-bosses that are not snipers read the Armed
    // values.
    const auto healthValue = remote->GetValue<DoubleValue>(isSniper ? "EnemyHealthSniper" : "EnemyHealthArmed");
    const auto rewardValue = remote->GetValue<DoubleValue>(isSniper ? "KillRewardSniper" : "KillRewardArmed");
    if (EnemyHealth* pool = health.get(); pool && healthValue) {
        // Sets current and maximum health together, so the enemy is at full health afterwards: a
        // healthAddOn of 20 and a remote value of 100 give 120 for both. A missing value leaves
        // health alone, independently of the reward below.
        pool->health = pool->maxHealth = static_cast<float>(healthAddOn + healthValue->value);
    }
    if (rewardValue) killReward = static_cast<float>(rewardValue->value);
}

void BaseCustomAI::PlayRandomClip(const std::vector<AssetRef<AudioClip>>& clips) {
    AudioSource* source = enemyAudioSource.get();
    World* world = World::Current();
    if (clips.empty() || !source || !world) return;
    // The upper bound is excluded, so a list of three clips yields index 0, 1 or 2. An empty slot
    // that is picked plays nothing.
    const auto& clip = clips[static_cast<size_t>(world->random().Range(0, static_cast<int>(clips.size())))];
    if (clip) source->PlayOneShot(clip);
}

float BaseCustomAI::SfxVolume() { return prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultGameplay); }

}  // namespace fl
