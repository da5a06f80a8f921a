#pragma once
// The parts of a soldier that both flows' scenes build alike: its root components, its
// skeleton with the hit colliders, the gun in its hand, the bars over its head, and its health
// and brain. Each builder calls them in this order around the parts of its own (looks, the
// ragdoll, the bullets it sees), so both build their objects in the order they always have.
#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Vector3.h"
#include "scenes/content/EnemyTuning.h"

namespace fl {

class Animator;
class AssetCatalog;
class AudioSource;
class Canvas;
class EnemyAI;
class GameObject;
class Image;
class NavMeshAgent;
class SkinnedMeshRenderer;
class Text;
class Transform;
class World;
namespace ui {
class Factory;
}

namespace gameplay {

// A bone of the animator's skeleton: an object of the bone's name at `local` under `parent`.
Transform* Bone(World& world, Animator& animator, HumanBodyBones bone, Transform& parent, Vector3 local);

// The brain's animation parameters (the boss's cut scene also plays "shooting").
void DeclareEnemyAnimator(Animator& animator);

struct SoldierRoot {
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    AudioSource* source = nullptr;
};
// A kinematic body (the agent moves it and it carries the hit colliders), the agent, the
// animator and the voice.
SoldierRoot AddSoldierRoot(GameObject& root, const content::EnemyTuning& tuning);

struct SoldierSkeleton {
    Transform* hips = nullptr;
    Transform* spine = nullptr;
    Transform* head = nullptr;
    Transform* hand = nullptr;
};
// The bones under the model, the skin bound to them, the hit colliders of the body parts and
// the off-screen marker on the head.
SoldierSkeleton BuildSoldierSkeleton(World& world, Animator& animator, SkinnedMeshRenderer& skin, Transform& model,
                                     const content::EnemyTuning& tuning);

struct SoldierGun {
    GameObject* gun = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* flash = nullptr;
};
// The rifle in the hand: it stays put until the enemy drops it at death.
SoldierGun BuildSoldierGun(World& world, Transform& hand);

struct SoldierHud {
    Canvas* canvas = nullptr;
    Image* bar = nullptr;
    Image* trail = nullptr;
    Text* damage = nullptr;
};
// The small canvas over the head: two health bars and the damage number.
SoldierHud BuildSoldierHud(World& world, ui::Factory& ui, Transform& root, bool shown);

// The health and the brain, with what both flows give the brain; the cover and path points,
// looked up by each builder, are its own to set.
EnemyAI* AddSoldierBrain(GameObject& root, const content::EnemyTuning& tuning, AssetCatalog& assets,
                         const SoldierRoot& parts, SkinnedMeshRenderer& skin, const SoldierGun& gun,
                         const SoldierHud& hud);

}  // namespace gameplay
}  // namespace fl
