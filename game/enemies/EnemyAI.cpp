/*
 * Runs an enemy as a state machine: Update calls the handler of currentState once a frame, and the
 * handlers, hits, triggers and timed routines change that state. An ordinary enemy patrols until a
 * shot or a hit alerts it, then cycles through TakingCover, Cover and Shooting. OnHit is the way
 * in for damage and leads through CheckHealth to Die, which sets isDead and pays the reward; the
 * next Update then shuts the component down. A mini-boss instead runs to its next path point when
 * hit, and the boss variant changes cover and taunts as its health falls.
 */
#include "game/enemies/EnemyAI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldStatic.h"
#include "engine/kits/DamageIndicatorManager.h"
#include "engine/kits/OffScreenIndicatorTarget.h"
#include "engine/math/Format.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/MissionDirector.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"

namespace fl {

namespace {

void SetObjectActive(Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// Path calls go through this check because the agent may be missing, or already disabled by Dead
// or GreyScale.
bool Usable(const NavMeshAgent* agent) { return agent && agent->isActiveAndEnabled(); }

Random* Rng() {
    World* world = World::Current();
    return world ? &world->random() : nullptr;
}

float RandomRange(float min, float max) {
    Random* random = Rng();
    return random ? random->Range(min, max) : min;
}

// The upper bound is excluded, unlike a range of floats: (2, 4) gives 2 or 3. Without a world the
// minimum is returned.
int RandomRange(int min, int maxExclusive) {
    Random* random = Rng();
    return random ? random->Range(min, maxExclusive) : min;
}

// Coins are whole numbers: the reward is truncated toward zero and saturates rather than
// wrapping when a designer value is absurd.
int SaturatingAdd(int total, double add) {
    // Adding in double cannot overflow the way int would: 2147483647 plus 20 is held exactly and
    // then capped. The negated comparison below also catches NaN, which fails every ordering test,
    // before the cast could see it.
    const double sum = static_cast<double>(total) + add;
    if (!(sum >= static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (sum > static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(sum);
}

}  // namespace

// The tag type gives this event its own slot, apart from other per-world events of the same type.
Event<>& EnemyAI::EnemyShot() { return PerWorld<struct EnemyShotTag, Event<>>(); }

EnemyAI::EnemyAI() = default;
EnemyAI::~EnemyAI() = default;

// ------------------------------------------------------------------ lifecycle

void EnemyAI::Awake() {
    // The base fills the part references first. The cover time is then drawn once per enemy, 2 or
    // 3 seconds, so a group does not leave cover in step.
    BaseCustomAI::Awake();
    coverTime = static_cast<float>(RandomRange(2, 4));
    // A mini-boss holds at its point until a hit sets this flag in CheckHealth.
    if (isMiniBoss) shootByPlayer = false;
}

void EnemyAI::OnEnable() {
    BaseCustomAI::OnEnable();
    // Every enabled enemy hears every shot of the player, wherever it stands.
    playerShot_ = ThirdPersonController::PlayerShot().Subscribe([this] { AlertEnemy(); });
}

void EnemyAI::OnDisable() { playerShot_.Disconnect(); }

void EnemyAI::Start() {
    if (Text* label = damageTaken.get()) label->gameObject().SetActive(false);
    SetObjectActive(hudCanvas.get(), false);

    currentPatrolIndex = 0;
    currentState = State::Patrolling;
    if (!pathPoints.empty() && pathPoints[0]) {
        targetPosition = pathPoints[0]->position();
        if (NavMeshAgent* legs = agent.get(); Usable(legs)) legs->SetDestination(targetPosition);
    } else {
        Log::Error("EnemyAI on '" + std::string(GetName()) + "': pathPoints needs at least one point; it stands still",
                   this);
        targetPosition = transform().position();
    }
    // While alive the agent moves the body, so the animation must not move it too; Die turns root
    // motion on again for the death animation.
    if (Animator* body = animator.get()) body->applyRootMotion = false;

    StartRoutine(StartDelay());

    // The ragdoll is switched on only in Die, so the search includes inactive objects. Its bodies
    // are kept for the push given there.
    if (deathByRagdoll)
        if (GameObject* ragdoll = _ragdoll.get())
            for (Rigidbody* body : ragdoll->GetComponentsInChildren<Rigidbody>(true)) ragdollRigidbodies.emplace_back(body);

    // The copy lets the factory below work without capturing this enemy. An empty template makes
    // it return null, which the other callbacks and ShootAtPlayer test for.
    Prefab bulletRecipe = bulletTemplate;
    bulletPool = std::make_unique<BulletPool>(
        [bulletRecipe]() -> Ref<GameObject> { return bulletRecipe ? Instantiate(bulletRecipe) : nullptr; },
        [](Ref<GameObject>& bullet) {
            if (bullet) bullet->SetActive(true);
        },
        [](Ref<GameObject>& bullet) {
            if (bullet) bullet->SetActive(false);
        },
        [](Ref<GameObject>& bullet) {
            if (bullet) fl::Destroy(bullet);
        },
        false, 10, 100);
}

void EnemyAI::Update() {
    // Tested before the state, because StartDelay or Cooldown may still write another state after
    // the enemy has died; the flag keeps such a late write from bringing it back.
    if (isDead) {
        Dead();
        return;
    }
    switch (currentState) {
        case State::Patrolling: Patrol(); break;
        case State::Turning: TurnWithSlerp(); break;
        case State::TakingCover: TakeCover(); break;
        case State::Cover: Cover(); break;
        case State::Shooting: Shoot(); break;
        case State::Dead: Dead(); break;
        case State::SwitchingCover: SwitchingCover(); break;
        case State::Idle: IdleCall(); break;
    }
    if (Animator* body = animator.get()) {
        // Read after the state handler has run; without an agent the animation gets speed 0.
        const NavMeshAgent* legs = agent.get();
        body->SetFloat("Speed", legs ? legs->velocity().magnitude() : 0.0f);
    }
}

void EnemyAI::OnTriggerEnter(Collider& other) {
    // A dead body lying in a zone must not use up the mini-boss's trigger.
    if (isDead) return;
    if (other.CompareTag("MiniBoss")) {
        // Switching the zone's collider off makes it fire once. The state goes straight to
        // Shooting, skipping Cover, so the burst length is the one already held rather than a new
        // draw.
        other.enabled(false);
        currentState = State::Shooting;
    } else if (other.CompareTag("MiniBossVoice")) {
        other.enabled(false);
        if (AudioSource* voice = voiceOver.get()) voice->Play();
    }
}

Routine EnemyAI::StartDelay() {
    // The random delay keeps enemies from starting in step. The alert flag is read after the wait,
    // so an alert that arrives meanwhile still leads to cover.
    co_await WaitForSeconds{RandomRange(0.0f, 1.5f)};
    currentState = isAlerted ? State::TakingCover : State::Patrolling;
}

Routine EnemyAI::Cooldown() {
    co_await WaitForSeconds{shootingCooldown};
    currentState = State::TakingCover;
}

Routine EnemyAI::ResumeAgent() {
    // Real time: a hit during a pause still lets the enemy walk on once the second is over.
    co_await WaitForSecondsRealtime{1};
    // The enemy may have died during the second, which leaves the agent disabled.
    if (currentState != State::Dead)
        if (NavMeshAgent* legs = agent.get(); Usable(legs)) legs->isStopped(false);
}

// ------------------------------------------------------------------ alerts

void EnemyAI::AlertEnemy() {
    // A dead enemy stays dead whatever it hears.
    if (isDead) return;
    // An enemy already alerted keeps its state, so later shots do not pull it out of Cover or
    // Shooting.
    if (currentState == State::TakingCover || isAlerted) return;
    isAlerted = true;
    currentState = State::TakingCover;
    if (isBoss && oneTimeVoiceover) {
        if (AudioSource* source = enemyAudioSource.get()) source->PlayOneShot(oneTimeVoiceover, SfxVolume());
        // The line is used up even when there is no audio source. OnHit plays the same clip, so
        // whichever comes first is the one heard.
        oneTimeVoiceover = AssetRef<AudioClip>{};
    }
}

void EnemyAI::SetEnemyIdle() {
    if (currentState != State::Dead) currentState = State::Idle;
}

// ------------------------------------------------------------------ state handlers

bool EnemyAI::ArrivedWithin(float distance) const {
    // While a path is still being computed the remaining distance does not describe it yet, and a
    // destination just set could pass for an arrival.
    const NavMeshAgent* legs = agent.get();
    return Usable(legs) && !legs->pathPending() && legs->remainingDistance() < distance;
}

void EnemyAI::Patrol() {
    NavMeshAgent* legs = agent.get();
    if (pathPoints.empty() || !Usable(legs)) return;
    const int count = static_cast<int>(pathPoints.size());

    // Ordinary enemies walk their points in a loop: with three points, index 2 is followed by (2 +
    // 1) % 3 = 0. An empty point is stepped over, because the agent still counts as arrived on the
    // next frame and the index moves on again.
    if (!isMiniBoss) {
        if (!ArrivedWithin(0.5f)) return;
        currentPatrolIndex = (currentPatrolIndex + 1) % count;
        if (Transform* point = pathPoints[static_cast<size_t>(currentPatrolIndex)].get()) {
            targetPosition = point->position();
            legs->SetDestination(targetPosition);
        }
        // The next destination is already set, but IdleCall stops the agent, so the enemy stands
        // at the point it has just reached.
        if (isStopable) currentState = State::Idle;
        return;
    }

    if (!ArrivedWithin(legs->stoppingDistance())) return;
    currentPatrolIndex = std::clamp(currentPatrolIndex, 0, count - 1);
    if (Transform* point = pathPoints[static_cast<size_t>(currentPatrolIndex)].get()) targetPosition = point->position();
    // Past this line a mini-boss starts one run per hit, as the flag is cleared at once.
    if (!shootByPlayer) return;
    shootByPlayer = false;
    // The last point is the end of the path, not a loop: with four points the index stops at 3.
    currentPatrolIndex = std::min(currentPatrolIndex + 1, count - 1);
    MissionDirector* director = MissionDirector::Instance.get();
    if (director && director->PistolPlayer()) playerObject = director->PistolPlayer();
    if (Transform* point = pathPoints[static_cast<size_t>(currentPatrolIndex)].get()) targetPosition = point->position();
    legs->speed(5);
    legs->SetDestination(targetPosition);
    // Each run counts toward the wave's kills.
    if (director) director->EnemyKilled();
}

void EnemyAI::IdleCall() {
    // For an ordinary enemy TakeCover lifts this stop again when an alert ends the idling.
    if (NavMeshAgent* legs = agent.get(); Usable(legs)) legs->isStopped(true);
    if (Animator* body = animator.get()) {
        body->SetBool("isTakingCover", false);
        body->SetBool("isShooting", false);
    }
}

void EnemyAI::TakeCover() {
    NavMeshAgent* legs = agent.get();
    Animator* body = animator.get();
    float arrival = 0.1f;
    if (!isMiniBoss) {
        // The flag makes this a one-time setup per trip: destination and speed are set on the
        // first frame and left alone until arrival clears it.
        if (!isTakingCover) {
            if (Usable(legs)) legs->isStopped(false);
            if (body) body->SetBool("isTakingCover", false);
            // Without a cover spot the enemy takes cover where it stands.
            targetPosition = coverPoint ? coverPoint->position() : transform().position();
            if (Usable(legs)) legs->SetDestination(targetPosition);
            isTakingCover = true;
            if (legs) legs->speed(3);
        }
    } else {
        if (!isTakingCover) {
            if (body) body->SetBool("isTakingCover", false);
            // The covers run parallel to the path points, so a mini-boss at point 2 uses cover 2.
            // A short list or an empty entry falls back to the current position.
            const bool known = currentPatrolIndex >= 0 && currentPatrolIndex < static_cast<int>(miniBossCovers.size()) &&
                               miniBossCovers[static_cast<size_t>(currentPatrolIndex)];
            if (!known)
                Log::Error("EnemyAI on '" + std::string(GetName()) + "': no miniBossCovers entry for run point " +
                               std::to_string(currentPatrolIndex) + "; it takes cover where it stands",
                           this);
            targetPosition = known ? miniBossCovers[static_cast<size_t>(currentPatrolIndex)]->position()
                                   : transform().position();
            if (Usable(legs)) legs->SetDestination(targetPosition);
            isTakingCover = true;
            if (legs) legs->speed(5);
        }
        // A mini-boss arrives at the agent's own stopping distance, an ordinary enemy within 0.1.
        // Without an agent ArrivedWithin is false and the state does not advance.
        arrival = legs ? legs->stoppingDistance() : 0;
    }

    if (!ArrivedWithin(arrival)) return;
    const EnemyHealth* pool = health.get();
    // An enemy with no health left must not go back to Cover, from where it would start shooting.
    if (pool && pool->health <= 0) return;
    if (coverPoint) transform().rotation(coverPoint->rotation());
    currentState = State::Cover;
    inCoverTimer = 0;
    isTakingCover = false;
    if (allowCover && body) body->SetBool("isTakingCover", true);
}

void EnemyAI::Cover() {
    Animator* body = animator.get();
    // A sniper waits out its cover time even when cover is not allowed; other enemies without
    // cover go on to shoot in the same frame.
    if (allowCover || isSniper) {
        if (body) body->SetBool("isTakingCover", true);
        inCoverTimer += Time::deltaTime();
        if (inCoverTimer < coverTime) return;
    }
    inCoverTimer = 0;
    if (body) body->SetBool("isTakingCover", false);

    currentState = State::Shooting;
    if (body) body->SetTrigger("Shoot");
    // Drawn anew for each burst that starts from cover, so bursts differ in length.
    shootDuration = RandomRange(minShootDuration, maxShootDuration);
}

void EnemyAI::Shoot() {
    if (EnemyShot().HandlerCount() > 0) EnemyShot().Raise();
    Animator* body = animator.get();
    if (body) body->SetBool("isShooting", true);

    if (GameObject* player = playerObject.get()) {
        const Vector3 toPlayer = (player->transform().position() - transform().position()).normalized();
        // At the player's exact position there is no direction to look in, so the old rotation is
        // kept.
        if (toPlayer.sqrMagnitude() > 0) {
            targetRotation = Quaternion::LookRotation(toPlayer);
            transform().rotation(
                Quaternion::Slerp(transform().rotation(), targetRotation, Time::deltaTime() * rotateSpeed));
        }
    }

    const float dt = Time::deltaTime();
    // Two timers run side by side: shootTimer spaces the shots and shootStateTimer ends the burst.
    // With an interval of 0.5 and a duration of 2, a burst has about four shots. The shot timer
    // goes back to zero instead of keeping the remainder, so one frame fires at most one shot,
    // however long it took.
    shootTimer += dt;
    if (shootTimer >= shootInterval) {
        shootTimer = 0;
        ShootAtPlayer();
        if (AudioSource* source = enemyAudioSource.get(); source && ShootClip) {
            source->clip = ShootClip;
            source->Play();
        }
        if (GameObject* flash = gunMuzzleFlash.get()) {
            // Switching the object off first restarts the effect when it is still on from the last
            // shot.
            flash->SetActive(false);
            flash->SetActive(true);
        }
    }

    shootStateTimer += dt;
    if (shootStateTimer >= shootDuration) {
        shootStateTimer = 0;
        if (body) body->SetBool("isShooting", false);
        currentState = State::TakingCover;
        StartRoutine(Cooldown());
    }
}

void EnemyAI::ShootAtPlayer() {
    // The damage dealt here comes from the ray cast below, not from the bullet object, which is
    // launched along the same scattered direction. With neither a spine nor a player to aim at,
    // nothing is fired.
    const Vector3 origin = bulletSpawn ? bulletSpawn->position() : transform().position();
    Vector3 aim;
    if (Transform* spine = playerHitPoint.get())
        aim = spine->position();
    else if (GameObject* player = playerObject.get())
        aim = player->transform().position();
    else
        return;

    Vector3 direction = (aim - origin).normalized();
    // The scatter is added per axis to a direction of length 1: with an inaccuracy of 0.1, an x of
    // 0.6 ends up between 0.5 and 0.7. The length changes a little too, so the ray normalises it
    // again.
    direction.x += RandomRange(-gunInaccuracy, gunInaccuracy);
    direction.y += RandomRange(-gunInaccuracy, gunInaccuracy);
    direction.z += RandomRange(-gunInaccuracy, gunInaccuracy);
    if (direction.sqrMagnitude() <= 0) return;

    if (bulletTemplate && bulletPool) {
        Ref<GameObject> bullet = bulletPool->Get();
        if (GameObject* shot = bullet.get()) {
            shot->transform().position(origin);
            shot->transform().rotation(Quaternion::LookRotation(direction));
            if (auto* rb = shot->GetComponent<Rigidbody>()) {
                rb->velocity(Vector3::zero);
                rb->angularVelocity(Vector3::zero);
                rb->AddForce(direction * bulletForce, ForceMode::Impulse);
            }
            // Destroyed, not returned: the pool only ever makes new ones. The world's timer
            // outlives the enemy, so a bullet fired just before a wave is hidden still goes.
            fl::Destroy(bullet, 1.5f);
        }
    }

    RaycastHit hit;
    // What the ray meets first decides: a wall in front of the player, if its layer is in the
    // mask, takes the shot.
    if (!Physics::Raycast(origin, direction.normalized(), hit, shootingRange, bulletLayers)) return;
    if (!hit.collider || !hit.collider->CompareTag(playerTag)) return;
    GameObject* target = hit.gameObject();

    // Without a controller above the struck collider the factor is 1; a default damage of 5 and a
    // multiplier of 2 give 10.
    const ThirdPersonController* controller = target->GetComponentInParent<ThirdPersonController>(true);
    const float damage = defaultDamageValue * static_cast<float>(controller ? controller->DamageMultiplier : 1);

    // The first level teaches the controls: its enemies hit but do no harm.
    if (GlobalValue::CurrentLevel() >= 1) {
        if (PlayerHealth* victim = target->GetComponentInParent<PlayerHealth>(true)) {
            victim->TakeDamage(damage);
            if (impactEffect) {
                // A zero normal gives no direction to face, so the effect is then left unrotated.
                const Quaternion facing = hit.normal.sqrMagnitude() > 0 ? Quaternion::LookRotation(hit.normal)
                                                                        : Quaternion::identity;
                if (GameObject* spark = Instantiate(impactEffect, hit.point, facing)) fl::Destroy(spark, 0.5f);
            }
        }
    }

    // The director's reference is tried before the search through the world, which costs more. The
    // indicator is also made when the level rule above withheld the damage.
    DamageIndicatorManager* indicators = nullptr;
    if (MissionDirector* director = MissionDirector::Instance.get()) indicators = director->DamageIndicators();
    if (!indicators)
        if (World* world = World::Current()) indicators = world->FindObjectOfType<DamageIndicatorManager>();
    if (indicators) indicators->CreateIndicator(&gameObject());
}

void EnemyAI::SwitchingCover() {
    // Only the boss variant knows a second cover spot.
    if (!isBoss) return;
    NavMeshAgent* legs = agent.get();
    if (legs) legs->speed(1.5f);
    if (Animator* body = animator.get()) {
        body->SetBool("isTakingCover", false);
        body->SetBool("isShooting", false);
    }
    // TakeCover stored the cover position in targetPosition, so a match means the boss was using
    // its first spot and should go to the second. The comparison is squared: 1e-10 is a distance
    // of 0.00001. Nothing here changes targetPosition, so the choice stays the same on later
    // frames.
    const bool atFirst = coverPoint && (targetPosition - coverPoint->position()).sqrMagnitude() < 1e-10f;
    Transform* destination = atFirst ? secondCoverPoint.get() : coverPoint.get();
    // If the chosen spot is not set, the other one is used.
    if (!destination) destination = atFirst ? coverPoint.get() : secondCoverPoint.get();
    if (destination && Usable(legs)) legs->SetDestination(destination->position());

    if (!ArrivedWithin(0.5f)) return;
    if (coverPoint) transform().rotation(coverPoint->rotation());
    currentState = State::Cover;
    inCoverTimer = 0;
}

void EnemyAI::TurnWithSlerp() {
    Vector3 flat = targetPosition - transform().position();
    // Dropping the height keeps the turn level, so the body does not tilt toward a higher or lower
    // target. A target straight above, below or at the enemy leaves no direction and counts as
    // done; otherwise less than 5 degrees is close enough.
    flat.y = 0;
    bool done = flat.sqrMagnitude() <= 0;
    if (!done) {
        const Quaternion look = Quaternion::LookRotation(flat.normalized());
        transform().rotation(Quaternion::Slerp(transform().rotation(), look, Time::deltaTime() * rotateSpeed));
        done = Quaternion::Angle(transform().rotation(), look) < 5;
    }
    if (!done) return;
    currentState = State::Patrolling;
    if (NavMeshAgent* legs = agent.get(); Usable(legs)) legs->SetDestination(targetPosition);
}

void EnemyAI::Dead() {
    NavMeshAgent* legs = agent.get();
    // Runs once, since the component disables itself at the end. The ten seconds before the object
    // is destroyed leave room for the grey-out, which starts one second after death.
    if (legs) {
        legs->speed(0);
        legs->enabled(false);
    }
    SetObjectActive(hudCanvas.get(), false);
    // Only colliders tagged Enemy go, so a dropped gun with another tag can still land on the
    // ground.
    for (Collider* collider : GetComponentsInChildren<Collider>(true))
        if (collider->CompareTag("Enemy")) collider->enabled(false);
    // Disabling also drops the player's shot subscription; the grey-out goes on.
    enabled(false);
    fl::Destroy(&gameObject(), 10);
}

// ------------------------------------------------------------------ hits

void EnemyAI::OnHit(float damageAmount, BodyParts bodyPart) {
    if (isDead) return;
    MissionDirector* director = MissionDirector::Instance.get();

    if (bodyPart == BodyParts::Head) {
        if (director) director->ShowHeadshotFeedback();
        // Counted before the damage is applied, so a killing head hit is already part of the
        // reward that Die pays.
        headshots += 1;
    }

    if (!isBoss) AlertEnemy();
    if (currentState == State::Dead) return;

    SetObjectActive(hudCanvas.get(), true);

    // An ordinary enemy not yet alerted was moved to TakingCover by the call above, so this branch
    // is for the boss variant, which hits do not alert, and for enemies patrolling although
    // alerted, such as a mini-boss on its run.
    if (currentState == State::Patrolling) {
        Log::Info("Being called?", this);
        if (NavMeshAgent* legs = agent.get(); Usable(legs)) legs->isStopped(true);
        StartRoutine(ResumeAgent());
        if (Animator* body = animator.get()) body->SetTrigger("OnHit");
    }

    if (currentState != State::Dead) CheckHealth(damageAmount);

    // The boss changes cover below roughly three quarters of its health: with a maximum of 133 the
    // limit is 100.
    EnemyHealth* pool = health.get();
    // A boss variant killed by this hit stays dead rather than walking to its other cover.
    if (isBoss && !isDead && pool && pool->health < pool->maxHealth / 1.33f) currentState = State::SwitchingCover;

    if (oneTimeVoiceover) {
        if (AudioSource* source = enemyAudioSource.get()) source->PlayOneShot(oneTimeVoiceover);
        oneTimeVoiceover = AssetRef<AudioClip>{};
    }

    AlertNearbyEnemies();

    if (isBoss && pool) {
        // Only the deepest threshold passed speaks; a taunt once skipped is never heard.
        const float h = pool->health;
        // With a maximum of 400 the limits are 100, 200 and about 301. They are tested from the
        // lowest up, so a hit that drops health from 350 to 150 plays the second taunt and passes
        // over the third.
        const float max = pool->maxHealth;
        if (h < max * 0.25f)
            PlayTaunt(bossTauntOne);
        else if (h < max * 0.5f)
            PlayTaunt(bossTauntTwo);
        else if (h < max / 1.33f)
            PlayTaunt(bossTauntThree);
    }
}

void EnemyAI::PlayTaunt(AssetRef<AudioClip>& taunt) {
    // The clip is taken by reference so that clearing it empties the member itself; later hits in
    // the same health band then stay silent.
    if (!taunt) return;
    if (AudioSource* source = enemyAudioSource.get()) source->PlayOneShot(taunt, SfxVolume());
    taunt = AssetRef<AudioClip>{};
}

void EnemyAI::CheckHealth(float damageAmount) {
    EnemyHealth* pool = health.get();
    if (!pool) {
        Log::Error("EnemyAI on '" + std::string(GetName()) + "': no EnemyHealth; hit skipped", this);
        return;
    }
    // Health before the hit is kept, since both the new value and the death test below are worked
    // out from it.
    const float h = pool->health;

    if (Text* label = damageTaken.get()) {
        label->gameObject().SetActive(true);
        label->text = FormatNumber(damageAmount);
    }
    // Each hit hides the label on its own timer; none is cancelled by a later hit.
    Invoke("DisableDamage", [this] { DisableDamage(); }, 3);

    // A mini-boss's health is counted in hits, whatever the weapon.
    const float damage = isMiniBoss ? static_cast<float>(RandomRange(25, 30)) : damageAmount;
    // A mini-boss loses 25 to 29 per hit, as the range leaves out 30. With 100 health that means
    // four hits: three take at most 87, and four take at least 100.
    pool->health = h - damage;

    PlayRandomClip(GetMeleeHitClip);

    // While points remain, a hit sends the mini-boss back to Patrol, which picks up the flag and
    // starts the run. This stands before the death test so that a killing hit overwrites the state
    // with Dead.
    if (isMiniBoss && currentPatrolIndex < static_cast<int>(pathPoints.size()) - 1) {
        if (Animator* body = animator.get()) body->SetBool("isShooting", false);
        shootByPlayer = true;
        currentState = State::Patrolling;
    }

    if (h - damage <= 0) Die();
}

void EnemyAI::Die() {
    MissionDirector* director = MissionDirector::Instance.get();
    // A kinematic body is no longer pushed around by physics while the death animation moves it.
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic(true);
    Animator* body = animator.get();
    if (body) body->applyRootMotion = true;

    currentState = State::Dead;
    // Set before the director and the routines are called: OnHit, AlertEnemy and CheckHealthBoss
    // all return on it, so a hit arriving during these calls cannot kill the enemy twice.
    isDead = true;
    if (body) body->SetBool("isDead", true);
    CountHeadshot();
    if (director) director->EnemyKilled();

    if (deathByRagdoll) {
        if (GameObject* animated = _player.get()) animated->SetActive(false);
        // The ragdoll takes the animated body's place before the push, because forces on inactive
        // bodies have no effect. Each limb gets the full force, not a share of it.
        if (GameObject* ragdoll = _ragdoll.get()) ragdoll->SetActive(true);
        const Vector3 push = forceDirection * forceMagnitude;
        for (const Ref<Rigidbody>& limb : ragdollRigidbodies)
            if (Rigidbody* rb = limb.get()) rb->AddForce(push, ForceMode::Force);
    } else if (body) {
        body->SetTrigger("Dead");
    }

    // Started while the component is still enabled; Dead disables it on the next Update.
    StartRoutine(GreyScale());
    AddKillReward();
    PlayRandomClip(DeadClip);
    if (OffScreenIndicatorTarget* marker = targetHud.get()) marker->enabled(false);
}

void EnemyAI::CheckHealthBoss() {
    // A second call on a dead enemy would report a second kill.
    if (isDead) return;
    // Takes no health away itself: it finishes off an enemy whose health has already reached zero
    // by other means. It ends in the death animation even when deathByRagdoll is set.
    const EnemyHealth* pool = health.get();
    if (!pool || pool->health > 0) return;
    Animator* body = animator.get();
    if (body) body->applyRootMotion = true;
    currentState = State::Dead;
    isDead = true;
    if (body) body->SetBool("isDead", true);
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic(true);
    if (NavMeshAgent* legs = agent.get()) legs->enabled(false);
    if (body) body->SetTrigger("Dead");
    StartRoutine(GreyScale());
    AddKillReward();
    PlayRandomClip(DeadClip);
    if (OffScreenIndicatorTarget* marker = targetHud.get()) marker->enabled(false);
    CountHeadshot();
    if (MissionDirector* director = MissionDirector::Instance.get()) director->EnemyKilled();
}

void EnemyAI::AddKillReward() {
    MissionDirector* director = MissionDirector::Instance.get();
    if (!director) return;
    // The base reward loses its fraction and each head hit adds 20: a reward of 100.7 with two
    // head hits gives 100 + 40 = 140. A result that is not finite adds nothing.
    const double coins = std::trunc(static_cast<double>(killReward)) + 20.0 * headshots;
    director->reward = SaturatingAdd(director->reward, std::isfinite(coins) ? coins : 0.0);
}

void EnemyAI::CountHeadshot() {
    MissionDirector* director = MissionDirector::Instance.get();
    // Counts enemies killed after at least one head hit, not the hits: three head hits on one
    // enemy still add 1.
    if (director && headshots > 0) director->totalHeadshots += 1;
}

}  // namespace fl
