#pragma once
// The ordinary enemy brain: patrols, is alerted by the player's shots, by hits and by its
// neighbours, walks into cover, waits, shoots bursts at the player and goes back to cover.
// Mini-bosses run from point to point when hit; the boss variant switches between two cover
// spots and taunts as its health falls. Hits arrive through BodyPartHit. The designer's
// values are its EnemyAIDesign.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/kits/ObjectPool.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Prefab.h"
#include "game/enemies/BaseCustomAI.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/EnemyAIDesign.h"
#include "game/enemies/State.h"

namespace fl {

class Collider;
class Rigidbody;

class EnemyAI : public BaseCustomAI, public EnemyAIDesign {
public:
    using BulletPool = ObjectPool<Ref<GameObject>>;

    EnemyAI();
    ~EnemyAI() override;

    Ref<Transform> coverPoint;  // its rotation is the facing in cover
    std::vector<Ref<Transform>> miniBossCovers;  // per run point (by currentPatrolIndex)
    Ref<Transform> secondCoverPoint;  // boss variant's other cover
    float coverTime = 1;  // replaced by 2 or 3 when created
    float inCoverTimer = 0;
    float shootTimer = 0;
    float shootStateTimer = 0;
    float shootDuration = 0;
    int currentPatrolIndex = 0;
    bool isTakingCover = false;  // a move to cover is under way
    Vector3 targetPosition;
    Quaternion targetRotation;
    Ref<Transform> bulletSpawn;
    Ref<GameObject> gunMuzzleFlash;
    Prefab bulletTemplate;  // optional visible bullet
    Ref<GameObject> _ragdoll;  // inactive while alive
    Ref<GameObject> _player;   // the animated body
    std::unique_ptr<BulletPool> bulletPool;  // made on the first frame
    std::vector<Ref<Rigidbody>> ragdollRigidbodies;
    bool shootByPlayer = false;  // mini-boss: hit, runs to its next point
    LayerMask bulletLayers;
    State currentState = State::Patrolling;
    // Raised every frame while any enemy is shooting. One per World.
    static Event<>& EnemyShot();
    Prefab impactEffect;  // optional, where a shot hits the player
    Ref<AudioSource> voiceOver;  // optional mini-boss voice

    // ---- called by the directors, props, keys and the player's shot ----
    void AlertEnemy();
    void SetEnemyIdle();

    // ---- hits (from BodyPartHit) ----
    void OnHit(float damageAmount, BodyParts bodyPart);
    void CheckHealth(float damageAmount);
    // Death without damage, for scene calls.
    void CheckHealthBoss();

    // ---- the state handlers ----
    void Patrol();
    void TurnWithSlerp();
    void TakeCover();
    void Cover();
    void Shoot();
    void ShootAtPlayer();
    void Dead();
    void SwitchingCover();
    void IdleCall();

    // ---- engine callbacks ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Die();
    void AddKillReward();
    void CountHeadshot();
    void PlayTaunt(AssetRef<AudioClip>& taunt);
    bool ArrivedWithin(float distance) const;

    Routine StartDelay();
    Routine Cooldown();
    Routine ResumeAgent();

    ScopedConnection playerShot_;
};

}  // namespace fl
