/*
 * Drives the boss through one state value, currentState, and coroutines that move the agent or
 * fire. Update tests sight each frame and picks the next routine, while the routines and the
 * public operations write the state and pass it on through UpdateAnimator or animator triggers.
 * Patrol, run and shoot routines normally share the tracked slot currentRoutine, so starting one
 * stops the one before. Cover runs outside that slot and checks the state itself before it ends.
 * Start must run first, because it fills the health, the references and the cover flags the
 * routines index.
 */
#include "game/enemies/BossAI.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"

namespace fl {

namespace {

// Draws evenly from both sides of zero, so a spread of 15 gives an angle from -15 to 15 degrees.
// With no current World the result is 0 and the pellets fly straight along the muzzle.
float SpreadDegrees(float spread) {
    World* world = World::Current();
    return world ? world->random().Range(-spread, spread) : 0.f;
}

}  // namespace

const char* BossAI::StateName(AIState state) {
    switch (state) {
        case AIState::Idle: return "Idle";
        case AIState::Patrolling: return "Patrolling";
        case AIState::TakingCover: return "TakingCover";
        case AIState::Shooting: return "Shooting";
        case AIState::Running: return "Running";
        case AIState::Dead: return "Dead";
    }
    // Reached only by a number outside the enum, for instance one cast from scene data.
    return "Unknown";
}

void BossAI::Start() {
    currentHealth = maxHealth;
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (NavMeshAgent* a = agent.get()) {
        a->speed(moveSpeed);
        a->acceleration(8);
        a->angularSpeed(120);
        // Arrived compares against this same agent value, so the designer's distance decides both
        // where the agent halts and when a routine's wait ends.
        a->stoppingDistance(stoppingDistance);
    }
    if (!animator) animator = GetComponent<Animator>();
    if (!player)
        if (GameObject* tagged = GameObject::FindWithTag("Player")) player = &tagged->transform();

    // Without designer flags the second and third waypoints are where it hides.
    if (isCoverWaypoint.size() != waypoints.size()) {
        // A list of the wrong length is discarded whole, not padded. Four waypoints give false,
        // true, true, false; a ring of two marks just its second.
        isCoverWaypoint.assign(waypoints.size(), false);
        for (size_t i = 1; i <= 2 && i < isCoverWaypoint.size(); ++i) isCoverWaypoint[i] = true;
    }
    // Padding with empty references lets a cover waypoint without a spot be looked up by index;
    // the boss then hides where it stands.
    if (!isCoverWaypoint.empty() && coverSpots.size() < isCoverWaypoint.size())
        coverSpots.resize(isCoverWaypoint.size());

    currentState = AIState::Shooting;
    UpdateAnimator();
}

void BossAI::Update() {
    if (currentState == AIState::Dead) return;
    if (Input::GetKeyDown(KeyCode::F)) {
        Log::Info("Force shooting triggered.", this);
        StartTracked(ShootRoutine());
    }
    const bool visible = CanSeePlayer();
    // A boss in cover stays there even with the player in plain sight. TakingCover and Running
    // match no case below, so their routines carry on undisturbed.
    if (!visible || currentState == AIState::TakingCover) {
        Log::Error(std::string("currentState: ") + StateName(currentState), this);
        switch (currentState) {
            case AIState::Idle: TurnTowardPlayer(); break;
            case AIState::Patrolling: StartPatrolling(); break;
            case AIState::Shooting: StartRoutine(ShootRoutine()); break;
            default: break;
        }
    } else if (currentState != AIState::Shooting) {
        // A running boss breaks off its run to fire, keeping its run speed and destination.
        StartTracked(ShootRoutine());
    }
    if (Animator* anim = animator.get()) {
        if (NavMeshAgent* a = agent.get()) anim->SetFloat("Speed", a->velocity().magnitude());
        UpdateAnimator();
    }
}

// The ray starts 1.5 units above the boss but keeps the direction between the two positions, so it
// runs parallel to that line. Just the Default layer counts, and the first thing struck must
// itself carry the tag: a wall on that layer hides the player, and so does a distance beyond
// shootingRange.
bool BossAI::CanSeePlayer() const {
    if (!player) return false;
    const Vector3 from = transform().position();
    const Vector3 origin = from + Vector3::up * 1.5f;
    const Vector3 direction = (player->position() - from).normalized();
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, shootingRange, LayerMask::GetMask("Default"))) return false;
    GameObject* struck = hit.gameObject();
    return struck && struck->CompareTag("Player");
}

// All three flags derive from the one state, so at most one is true. Idle, Patrolling and Running
// leave them all false and differ by the Speed value that Update sets.
void BossAI::UpdateAnimator() {
    Animator* anim = animator.get();
    if (!anim) return;
    anim->SetBool("IsDead", currentState == AIState::Dead);
    anim->SetBool("IsInCover", currentState == AIState::TakingCover);
    anim->SetBool("IsShooting", currentState == AIState::Shooting);
}

// Makes one frame's share of the turn: a frame of 0.02 s covers a tenth of the remaining angle. A
// full turn needs repeated calls, as Update makes while the boss is idle and the player is out of
// sight.
void BossAI::TurnTowardPlayer() {
    if (!player) return;
    Vector3 toPlayer = (player->position() - transform().position()).normalized();
    // Dropping the height keeps the boss upright. A player straight above or below then leaves a
    // zero vector, which gives no facing, hence the test that follows.
    toPlayer.y = 0;
    if (toPlayer.sqrMagnitude() <= 0) return;
    transform().rotation(
        Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(toPlayer), Time::deltaTime() * 5));
}

// Must not be called from inside the tracked routine, since it would stop its own caller before
// starting the new one.
void BossAI::StartTracked(Routine routine) {
    StopRoutine(currentRoutine);
    currentRoutine = StartRoutine(std::move(routine));
}

// Null stands both for an index outside the ring and for an empty slot, so callers need a single
// test.
Transform* BossAI::Waypoint(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[static_cast<size_t>(index)].get();
}

// Without an agent this is true at once, so waits on it cannot hang. A path still being computed
// counts as not arrived, whatever distance the agent reports.
bool BossAI::Arrived() const {
    const NavMeshAgent* a = agent.get();
    return !a || (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance());
}

// Takes effect from Idle or Patrolling only, so a call cannot break off a shot, a run or a stay in
// cover, nor revive a dead boss.
void BossAI::StartPatrolling() {
    if (currentState != AIState::Idle && currentState != AIState::Patrolling) return;
    StartTracked(PatrolRoutine());
}

void BossAI::TriggerRun(int waypointIndex) {
    if (waypointIndex < 0 || waypointIndex >= static_cast<int>(waypoints.size())) return;
    if (currentState == AIState::Dead) return;
    // Passing false leaves currentWaypointIndex alone, so a later patrol resumes at the waypoint
    // it was heading for before this forced run.
    StartTracked(RunRoutine(waypointIndex, false));
}

void BossAI::StopAndFacePlayer() {
    if (currentState == AIState::Dead) return;
    StopRoutine(currentRoutine);
    if (NavMeshAgent* a = agent.get()) a->isStopped(true);
    currentState = AIState::Idle;
    UpdateAnimator();
    TurnTowardPlayer();
}

// With maxHealth 100 and four waypoints, 80 health gives index 1, 60 gives 2 and 20 gives 3. A
// ring too short for its band falls through: at 60 health with two waypoints the current index is
// kept.
int BossAI::RunTargetIndex() const {
    const size_t count = waypoints.size();
    if (currentHealth > maxHealth * 0.66 && count >= 2) return 1;
    if (currentHealth > maxHealth * 0.33 && count >= 3) return 2;
    if (count >= 4) return 3;
    return currentWaypointIndex;
}

// Health may end below zero: 15 less a hit of 20 is -5, which counts as death. Later hits return
// at the top, so the death trigger is set once.
void BossAI::TakeDamage(int damage) {
    if (currentState == AIState::Dead) return;
    currentHealth -= damage;
    if (Animator* anim = animator.get()) anim->SetTrigger("Hit");
    if (hitAudioSource && hitSound) hitAudioSource->PlayOneShot(hitSound);
    if (currentHealth <= 0) {
        currentState = AIState::Dead;
        // Its routines would otherwise carry on and bring a dead boss back to shooting or idling.
        StopRoutine(currentRoutine);
        if (NavMeshAgent* a = agent.get()) a->isStopped(true);
        if (Animator* anim = animator.get()) anim->SetTrigger("Die");
        return;
    }
    // The target is chosen after the subtraction, so the hit that crosses a threshold already
    // sends the boss to the further waypoint.
    StartTracked(RunRoutine(RunTargetIndex(), true));
}

Routine BossAI::PatrolRoutine() {
    currentState = AIState::Patrolling;
    UpdateAnimator();
    while (currentState == AIState::Patrolling && !waypoints.empty()) {
        // The index is a public field, so it is brought back into range before it is used on the
        // ring.
        if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size()))
            currentWaypointIndex = 0;
        if (Transform* target = Waypoint(currentWaypointIndex))
            if (NavMeshAgent* a = agent.get()) a->SetDestination(target->position());
        co_await WaitUntil{[this] { return Arrived(); }};
        if (currentState != AIState::Patrolling) co_return;
        // Relies on Start having given the flags the ring's length; waypoints added afterwards
        // would have no flag to read.
        if (isCoverWaypoint[static_cast<size_t>(currentWaypointIndex)]) {
            // StartTracked here would stop the very routine making the call. The index is not
            // advanced either, because TakeCoverRoutine uses it to find the matching cover spot.
            StartRoutine(TakeCoverRoutine());
            co_return;
        }
        // Wraps round the ring: after index 3 of four waypoints comes 0.
        currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<int>(waypoints.size());
    }
}

Routine BossAI::TakeCoverRoutine() {
    currentState = AIState::TakingCover;
    UpdateAnimator();
    const size_t index = static_cast<size_t>(currentWaypointIndex);
    if (index < coverSpots.size())
        if (Transform* spot = coverSpots[index].get()) {
            if (NavMeshAgent* a = agent.get()) a->SetDestination(spot->position());
            co_await WaitUntil{[this] { return Arrived(); }};
        }
    TurnTowardPlayer();
    co_await WaitForSeconds{coverDuration};
    // Dead or sent running meanwhile: that state stands.
    if (currentState != AIState::TakingCover) co_return;
    currentState = AIState::Idle;
    UpdateAnimator();
}

Routine BossAI::ShootRoutine() {
    Log::Info("Shoot routine started.", this);
    currentState = AIState::Shooting;
    UpdateAnimator();
    while (true) {
        // Both conditions are tested again before each blast, so a state changed during the wait,
        // or a lost line of sight, ends the routine without another shot.
        if (currentState != AIState::Shooting || !CanSeePlayer()) {
            Log::Info("Shoot routine ended.", this);
            // Has to come before the branches below, as both lead to a living state.
            if (currentState == AIState::Dead) co_return;
            if (CanSeePlayer()) {
                Log::Info("Player still visible. Continuing to shoot.", this);
                // This routine ends right here, so the new one takes the tracked slot without
                // stopping it.
                currentRoutine = StartRoutine(ShootRoutine());
            } else {
                Log::Info("Player not visible. Transitioning to Patrolling.", this);
                // Only the state changes here; on a later frame without sight, Update finds
                // Patrolling and starts the patrol routine.
                currentState = AIState::Patrolling;
                UpdateAnimator();
            }
            co_return;
        }
        Log::Info("Boss is shooting.", this);
        if (Animator* anim = animator.get()) anim->SetTrigger("Shoot");
        if (shootAudioSource && shootSound) {
            shootAudioSource->PlayOneShot(shootSound);
            Log::Info("Playing shoot sound.", this);
        }
        if (ParticleSystem* flash = muzzleFlash.get()) {
            flash->Play();
            Log::Info("Playing muzzle flash.", this);
        }
        InstantiateShotgunPellets();
        Log::Info("Shotgun pellets instantiated.", this);
        co_await WaitForSeconds{shootingInterval};
    }
}

Routine BossAI::RunRoutine(int index, bool remember) {
    currentState = AIState::Running;
    UpdateAnimator();
    if (NavMeshAgent* a = agent.get()) a->speed(runSpeed);
    if (remember) currentWaypointIndex = index;
    // With no waypoint at the index (an empty ring) it only catches its breath where it stands.
    if (Transform* target = Waypoint(index)) {
        if (NavMeshAgent* a = agent.get()) a->SetDestination(target->position());
        co_await WaitUntil{[this] { return Arrived(); }};
    }
    // The normal pace is restored before the state test, so it returns even when another state has
    // taken over during the run.
    if (NavMeshAgent* a = agent.get()) a->speed(moveSpeed);
    if (currentState != AIState::Running) co_return;
    currentState = AIState::Idle;
    UpdateAnimator();
}

// Casts one ray per pellet for effects and tracers only and hands out no damage. Outside the
// Shooting state a scene's call does nothing.
void BossAI::InstantiateShotgunPellets() {
    if (currentState != AIState::Shooting) return;
    Log::Info("Instantiating shotgun pellets.", this);
    Transform* muzzle = gunFirePoint ? gunFirePoint.get() : &transform();
    const Vector3 origin = muzzle->position();
    for (int n = 1; n <= shotgunPelletCount; ++n) {
        const float yaw = SpreadDegrees(shotgunSpreadAngle);
        const float pitch = SpreadDegrees(shotgunSpreadAngle);
        // Unit length matters for a miss, where the tracer is aimed at the point exactly
        // shootingRange along this direction.
        const Vector3 direction = (Quaternion::Euler(pitch, yaw, 0) * muzzle->forward()).normalized();
        RaycastHit hit;
        GameObject* tracer = nullptr;
        const char* tracerMessage = nullptr;
        if (Physics::Raycast(origin, direction, hit, shootingRange, Physics::DefaultRaycastLayers)) {
            GameObject* struck = hit.gameObject();
            Log::Info("Pellet " + std::to_string(n) + " hit: " + (struck ? struck->name : std::string()), this);
            if (impactEffectTemplate) {
                Instantiate(impactEffectTemplate, hit.point, Quaternion::LookRotation(hit.normal));
                Log::Info("Impact effect instantiated.", this);
            }
            if (bulletTrail) {
                tracer = Instantiate(bulletTrail, origin, Quaternion::identity);
                if (tracer) tracer->transform().LookAt(hit.point);
                tracerMessage = "Bullet trail instantiated.";
            }
        } else {
            Log::Info("Pellet " + std::to_string(n) + " did not hit anything.", this);
            if (bulletTrail) {
                tracer = Instantiate(bulletTrail, origin, Quaternion::identity);
                if (tracer) tracer->transform().LookAt(origin + direction * shootingRange);
                tracerMessage = "Bullet trail instantiated for missed pellet.";
            }
        }
        if (tracer) {
            if (auto* particles = tracer->GetComponent<ParticleSystem>()) {
                particles->Play();
                // The tracer lives as long as its particle system's duration; one without such a
                // system is removed straight away.
                Destroy(tracer, particles->main.duration);
            } else {
                Destroy(tracer);
            }
            Log::Info(tracerMessage, this);
        }
    }
}

}  // namespace fl
