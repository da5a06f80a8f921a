#pragma once
// What every ordinary enemy brain shares: who it fights, its own parts (agent, animator,
// health, audio), what it drops and how it looks once dead, its coin reward and its hit
// cries, and the alert it spreads to the enemies around it. The designer's values are its
// BaseCustomAIDesign.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/enemies/BaseCustomAIDesign.h"

namespace fl {

class Animator;
class AudioSource;
class Canvas;
class EnemyHealth;
class GameObject;
class NavMeshAgent;
class OffScreenIndicatorTarget;
class SkinnedMeshRenderer;
class Text;
class Transform;

class BaseCustomAI : public Behaviour, public BaseCustomAIDesign {
public:
    std::string playerTag = "Player";      // a shot ray must hit this tag to hurt the player
    std::vector<Ref<Transform>> pathPoints;  // patrol path; a mini-boss's run points
    // The enemy's kind, which the scene sets.
    bool isBoss = false;  // the scripted boss variant
    bool isMiniBoss = false;
    bool isDead = false;
    Ref<GameObject> playerObject;  // the player fought
    Ref<NavMeshAgent> agent;
    Ref<Animator> animator;
    Ref<Transform> playerHitPoint;  // the player's spine: what the enemy aims at
    Ref<EnemyHealth> health;
    Ref<Transform> weaponToDrop;  // gun in hand; carries a collider and a rigid body
    Ref<OffScreenIndicatorTarget> targetHud;
    Ref<Canvas> hudCanvas;  // small canvas over the enemy (bar, damage number)
    Ref<Text> damageTaken;  // first label under hudCanvas
    Ref<SkinnedMeshRenderer> forSkin;      // first skinned mesh under the enemy
    Ref<SkinnedMeshRenderer> forFace;      // optional: material 0 skin, 1 face
    Ref<AudioSource> enemyAudioSource;
    int headshots = 0;  // head hits since last enabled
    bool isSniper = false;  // the kind, too

    void Awake() override;
    void OnEnable() override;

    // Alerts every enemy within alertRadius that is not alerted yet.
    void AlertNearbyEnemies();
    // Hides the damage number (scheduled 3 s after each hit).
    void DisableDamage();
    // Drops the weapon, stops the agent and, 1 s later, greys the body out.
    Routine GreyScale();
    void DropWeapon();
    // Throws the dropped gun up and spins it; the arguments are kept for the scene's calls.
    void ApplyShotForce(const Vector3& shotDirection, float upwardForce);
    // Health and kill reward from the remote values for this kind of enemy.
    void ChangeHealth();

protected:
    // A random clip of the list, one-shot on the enemy's own source; nothing when either is
    // missing.
    void PlayRandomClip(const std::vector<AssetRef<AudioClip>>& clips);
    // "sfxVolume", 0 when absent.
    static float SfxVolume();
};

}  // namespace fl
