#pragma once
// The shotgun boss: walks a ring of waypoints, hides at the cover ones, blasts a spread of
// pellets while it can see the player and, when hurt, runs to a further waypoint chosen by how
// much health it has left. It keeps its own health and reports to nobody: the scene calls its
// public operations (hits, forced runs) and watches currentState for its death.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Prefab.h"
#include "game/enemies/BossAIDesign.h"

namespace fl {

class Animator;
class AudioSource;
class NavMeshAgent;
class ParticleSystem;
class Transform;

class BossAI : public Behaviour, public BossAIDesign {
public:
    enum class AIState : int32_t { Idle = 0, Patrolling = 1, TakingCover = 2, Shooting = 3, Running = 4, Dead = 5 };

    std::vector<Ref<Transform>> waypoints;  // patrol ring and run targets
    int currentWaypointIndex = 0;
    int currentHealth = 0;
    std::vector<bool> isCoverWaypoint;       // optional, per waypoint
    std::vector<Ref<Transform>> coverSpots;  // optional, per waypoint; empty: hide where it stands
    Ref<Transform> gunFirePoint;
    Ref<Animator> animator;
    Ref<NavMeshAgent> agent;
    Ref<Transform> player;        // the object tagged "Player" when left empty
    Prefab bulletTemplate;        // kept for the designers; pellets are rays
    Prefab impactEffectTemplate;  // optional
    Ref<fl::AudioSource> shootAudioSource;
    std::shared_ptr<AudioClip> shootSound;
    Ref<fl::AudioSource> hitAudioSource;
    std::shared_ptr<AudioClip> hitSound;
    Ref<ParticleSystem> muzzleFlash;  // optional
    Prefab bulletTrail;               // optional; its object carries a ParticleSystem
    AIState currentState = AIState::Idle;
    float lastShootingTime = 0;
    RoutineHandle currentRoutine;  // the one tracked routine (patrol, run or shoot)

    void Start() override;
    void Update() override;

    // ---- entry points for the scene ----
    void StartPatrolling();
    void TakeDamage(int damage);
    void TriggerRun(int waypointIndex);
    void StopAndFacePlayer();
    void InstantiateShotgunPellets();

    // The waypoint a run after a hit heads for, by remaining health.
    int RunTargetIndex() const;
    // The sight ray of every frame: true when it reaches something tagged "Player".
    bool CanSeePlayer() const;
    static const char* StateName(AIState state);

private:
    void UpdateAnimator();
    void TurnTowardPlayer();
    void StartTracked(Routine routine);
    bool Arrived() const;
    Transform* Waypoint(int index) const;

    Routine PatrolRoutine();
    Routine TakeCoverRoutine();
    Routine ShootRoutine();
    Routine RunRoutine(int index, bool remember);
};

}  // namespace fl
