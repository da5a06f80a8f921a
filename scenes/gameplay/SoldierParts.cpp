/*
 * Puts a soldier together in stages and passes the results along in small structs of pointers. The
 * root stage yields the agent, animator and audio source; the skeleton stage binds its bones to
 * that animator and yields the hand; the gun hangs from that hand; and the last stage copies the
 * pointers from the root, gun and HUD structs into the health and AI components. The objects are
 * created through the World, and the structs merely point at them while the soldier is being
 * assembled.
 */
#include "scenes/gameplay/SoldierParts.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/kits/OffScreenIndicatorTarget.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/UiFactory.h"

namespace fl::gameplay {

// The object is parented at creation, so `local` is an offset in the parent's space. The returned
// transform can serve as the parent of the next bone, which is how the chain below is built.
Transform* Bone(World& world, Animator& animator, HumanBodyBones bone, Transform& parent, Vector3 local) {
    GameObject* go = world.CreateGameObject(std::string(BoneName(bone)), &parent);
    go->transform().localPosition(local);
    animator.BindBone(bone, &go->transform());
    return &go->transform();
}

void DeclareEnemyAnimator(Animator& a) {
    a.AddParameter("Speed", AnimatorParameterType::Float);
    for (const char* b : {"isTakingCover", "isShooting", "isDead"}) a.AddParameter(b, AnimatorParameterType::Bool);
    // "shooting" is the boss's line in its cut scene.
    for (const char* t : {"Shoot", "OnHit", "Dead", "shooting"}) a.AddParameter(t, AnimatorParameterType::Trigger);
    a.AddState("Idle");
}

SoldierRoot AddSoldierRoot(GameObject& root, const content::EnemyTuning& tuning) {
    SoldierRoot parts;
    root.AddComponent<Rigidbody>()->isKinematic(true);
    parts.agent = root.AddComponent<NavMeshAgent>();
    parts.agent->design(tuning.agent);
    parts.animator = root.AddComponent<Animator>();
    DeclareEnemyAnimator(*parts.animator);
    parts.source = root.AddComponent<fl::AudioSource>();
    // The source gets no clip here and is kept from starting by itself.
    parts.source->playOnAwake = false;
    parts.source->spatialBlend = 1;
    return parts;
}

SoldierSkeleton BuildSoldierSkeleton(World& world, Animator& animator, SkinnedMeshRenderer& skin, Transform& model,
                                     const content::EnemyTuning& tuning) {
    SoldierSkeleton bones;
    // Offsets add up along the chain. With no rotation or scaling, the hips are 0.95 above the
    // model's origin, the spine 1.30, the head 1.66, and the hand, which hangs from the spine,
    // 1.10.
    bones.hips = Bone(world, animator, HumanBodyBones::Hips, model, {0, 0.95f, 0});
    bones.spine = Bone(world, animator, HumanBodyBones::Spine, *bones.hips, {0, 0.35f, 0});
    bones.head = Bone(world, animator, HumanBodyBones::Head, *bones.spine, {0, 0.36f, 0});
    bones.hand = Bone(world, animator, HumanBodyBones::RightHand, *bones.spine, {0.3f, -0.2f, 0.3f});
    skin.rootBone = bones.hips;
    // The hit boxes are children of the model, not of the bones, so each `center` is measured from
    // the model's origin. Moving one bone does not carry a box along with it.
    for (const auto& part : tuning.bodyParts) {
        GameObject* go = world.CreateGameObject(ToString(part.part), &model);
        go->tag = "Enemy";
        go->layer = layers::kEnemy;
        go->transform().localPosition(part.center);
        go->AddComponent<BoxCollider>(part.size);
        go->AddComponent<BodyPartHit>()->bodyPart = part.part;
    }
    world.CreateGameObject("Target Marker", bones.head)->AddComponent<OffScreenIndicatorTarget>();
    return bones;
}

SoldierGun BuildSoldierGun(World& world, Transform& hand) {
    SoldierGun parts;
    parts.gun = world.CreateGameObject("Gun", &hand);
    // The rifle has its own layer and collider, so it is told apart from the body parts, which are
    // tagged and layered as enemy.
    parts.gun->layer = layers::kProps;
    parts.gun->AddComponent<MeshRenderer>()->mesh = "rifle";
    parts.gun->AddComponent<BoxCollider>(Vector3{0.08f, 0.15f, 0.6f});
    parts.gun->AddComponent<Rigidbody>()->isKinematic(true);
    // Muzzle hangs from gun and flash from muzzle, so both follow the rifle wherever the hand or a
    // drop takes it.
    parts.muzzle = world.CreateGameObject("Muzzle", &parts.gun->transform());
    parts.muzzle->transform().localPosition({0, 0.05f, 0.35f});
    parts.flash = world.CreateGameObject("Muzzle Flash", &parts.muzzle->transform());
    auto* flashParticles = parts.flash->AddComponent<ParticleSystem>();
    flashParticles->main.loop = false;
    flashParticles->main.duration = 0.1f;
    parts.flash->SetActive(false);
    return parts;
}

SoldierHud BuildSoldierHud(World& world, ui::Factory& ui, Transform& root, bool shown) {
    SoldierHud hud;
    GameObject* hudObject = world.CreateGameObjectWith<RectTransform>("Enemy HUD", &root);
    hudObject->transform().localPosition({0, 2.1f, 0});
    hudObject->transform().localScale({0.01f, 0.01f, 0.01f});
    hud.canvas = hudObject->AddComponent<Canvas>();
    hud.canvas->renderMode = RenderMode::WorldSpace;
    // RectTransform is the type that has a size, while transform() gives the base type, hence the
    // cast. At the 0.01 scale, 120 by 40 canvas units come to 1.2 by 0.4 units in the soldier's
    // space.
    if (auto* rect = dynamic_cast<RectTransform*>(&hudObject->transform())) rect->sizeDelta({120, 40});
    hud.trail =
        ui.MakeImage("Health Trail", hudObject->transform(), ui::Fill(), "spr_health_bar", Color{1, 0.9f, 0.2f, 1});
    hud.bar =
        ui.MakeImage("Health Bar", hudObject->transform(), ui::Fill(), "spr_health_bar", Color{0.9f, 0.1f, 0.1f, 1});
    // Both bars cover the same rectangle and need the filled type for a fill amount to shorten
    // them sideways.
    for (Image* i : {hud.trail, hud.bar}) {
        i->type = Image::Type::Filled;
        i->fillMethod = Image::FillMethod::Horizontal;
    }
    hud.damage = ui.MakeLabel("Damage", hudObject->transform(), ui::At({0.5f, 1}, {0, 30}, {120, 40}), "", 30);
    // A hidden HUD is still fully built, so the pointers handed to the brain are valid either way.
    if (!shown) hudObject->SetActive(false);
    return hud;
}

EnemyAI* AddSoldierBrain(GameObject& root, const content::EnemyTuning& tuning, AssetCatalog& assets,
                         const SoldierRoot& parts, SkinnedMeshRenderer& skin, const SoldierGun& gun,
                         const SoldierHud& hud) {
    auto* health = root.AddComponent<EnemyHealth>();
    // The cast to the design base makes the assignment copy just the tuning fields and leaves the
    // rest of the component as it was constructed. The two assignments to the brain work the same
    // way.
    static_cast<GlobalHealthDesign&>(*health) = tuning.health;
    health->HealthImage = hud.bar;
    health->healthImageTwo = hud.trail;

    auto* brain = root.AddComponent<EnemyAI>();
    static_cast<BaseCustomAIDesign&>(*brain) = tuning.baseAI;
    static_cast<EnemyAIDesign&>(*brain) = tuning.ai;
    // Assets are resolved after the tuning has been copied in, because a later copy would
    // overwrite the resolved fields.
    design::ResolveAssets<BaseCustomAIDesign>(*brain, BaseCustomAIDesign::Fields(), assets);
    design::ResolveAssets<EnemyAIDesign>(*brain, EnemyAIDesign::Fields(), assets);
    // The three flags come from one kind, so at most one is true; a kind that is none of these
    // leaves them all false.
    brain->isBoss = tuning.kind == content::EnemyKind::Boss;
    brain->isMiniBoss = tuning.kind == content::EnemyKind::MiniBoss;
    brain->isSniper = tuning.kind == content::EnemyKind::Sniper;
    brain->agent = parts.agent;
    brain->animator = parts.animator;
    brain->health = health;
    brain->weaponToDrop = &gun.gun->transform();
    brain->hudCanvas = hud.canvas;
    brain->damageTaken = hud.damage;
    brain->forSkin = &skin;
    brain->enemyAudioSource = parts.source;
    brain->bulletSpawn = &gun.muzzle->transform();
    brain->gunMuzzleFlash = gun.flash;
    brain->bulletLayers = layers::kEnemyShotHits;
    return brain;
}

}  // namespace fl::gameplay
