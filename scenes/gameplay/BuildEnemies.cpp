// An enemy: a kinematic body whose hit colliders are the body parts, a navigation agent, an
// animation controller with the brain's parameters, health with its bar over the head, the
// gun it drops, its looks (skin, face, helmet and vest by level), and the brain itself.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/kits/OffScreenIndicatorTarget.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/level/Costumes.h"
#include "game/mission/level/RemoveHat.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/SceneBuilder.h"

namespace fl::gameplay {

namespace {

// Parameters are looked up by these strings, so a changed spelling has to be changed where they
// are set too. Bools hold a state until it is changed, while triggers mark a single event such as
// a shot or a hit.
void DeclareEnemyAnimator(Animator& a) {
    a.AddParameter("Speed", AnimatorParameterType::Float);
    for (const char* b : {"isTakingCover", "isShooting", "isDead"}) a.AddParameter(b, AnimatorParameterType::Bool);
    // "shooting" is the boss's line in its cut scene.
    for (const char* t : {"Shoot", "OnHit", "Dead", "shooting"}) a.AddParameter(t, AnimatorParameterType::Trigger);
    a.AddState("Idle");
}

// Returns a recipe, not an object: the body runs when a bullet is made, in the world it is given.
// The lambda captures nothing, so it can outlive the builder. Gravity is off to keep the shot on a
// straight line.
Prefab EnemyBullet() {
    return Prefab("Enemy Bullet", [](World& world) -> GameObject* {
        GameObject* go = world.CreateGameObject("Enemy Bullet");
        go->layer = layers::kBullets;
        go->transform().localScale({0.05f, 0.05f, 0.2f});
        go->AddComponent<SphereCollider>(0.5f);
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity(false);
        return go;
    });
}

Prefab Impact() {
    return Prefab("Enemy Impact", [](World& world) -> GameObject* {
        GameObject* go = world.CreateGameObject("Enemy Impact");
        auto* particles = go->AddComponent<ParticleSystem>();
        particles->main.loop = false;
        particles->main.duration = 0.3f;
        return go;
    });
}

// Makes a bone as a child object and binds it to the animator. `local` is relative to the parent
// bone, so a parent has to be built before its children and moving one shifts all below it.
Transform* BoneAt(World& world, Animator& animator, HumanBodyBones bone, Transform& parent, Vector3 local) {
    GameObject* go = world.CreateGameObject(std::string(BoneName(bone)), &parent);
    go->transform().localPosition(local);
    animator.BindBone(bone, &go->transform());
    return &go->transform();
}

}  // namespace

// Builds the enemy from the inside out: body and agent, model and bones, costume, gun, ragdoll,
// canvas, health and finally the brain. The brain comes late because it is handed pointers to
// nearly all the others. The returned root is already placed and registered under its level name,
// and is inactive if the record says so.
GameObject* SceneBuilder::BuildEnemy(const content::EnemyData& e, Transform& parent) {
    // Built from the loaded records afresh: play writes the components, never the records.
    const content::EnemyTuning& t = e.tuning;
    // A copy, since the next line writes the resolved assets into it and the loaded record must
    // stay as it was. The skin material is usable only after that step.
    content::EnemyBuild build = t.build;
    design::ResolveAssets(build, content::EnemyBuild::Fields(), assets_);
    GameObject* root = Object(e.name, &parent);
    root->transform().SetPositionAndRotation(e.pose.position, Quaternion::Euler(e.pose.rotation));
    root->tag = "Enemy";
    root->layer = layers::kEnemy;
    Transform& r = root->transform();
    Register(e.name, root);

    // The agent moves it; the body is kinematic and carries the hit colliders along.
    root->AddComponent<Rigidbody>()->isKinematic(true);
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->design(t.agent);
    auto* animator = root->AddComponent<Animator>();
    DeclareEnemyAnimator(*animator);
    auto* source = root->AddComponent<fl::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1;

    // The animated body and its skeleton; the hit colliders ride on it.
    GameObject* model = Object("Model", &r);
    auto* skin = Object("Body", &model->transform())->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = std::string("enemy_") + content::ToString(t.kind);
    skin->sharedMaterial(build.skinMaterial);
    SkinnedMeshRenderer* face = nullptr;
    if (build.faceRenderer) {
        face = Object("Face", &model->transform())->AddComponent<SkinnedMeshRenderer>();
        face->sharedMesh = "enemy_face";
        // A new material for each enemy, so changing the face of one leaves the others alone. With
        // no face textures on the director it has no main texture. The face mesh takes two
        // materials in a fixed order: the skin first, the face second.
        auto faceMaterial = std::make_shared<Material>("Face");
        if (!director_->textureForFace.empty()) faceMaterial->mainTexture = director_->textureForFace.front();
        face->sharedMaterials({build.skinMaterial, faceMaterial});
    }
    // The offsets add up along the chain: hips at 0.95, spine at 0.95 + 0.35 = 1.30 and head at
    // 1.30 + 0.36 = 1.66 above the model. The hand hangs from the spine at 1.30 - 0.20 = 1.10.
    Transform* hips = BoneAt(world_, *animator, HumanBodyBones::Hips, model->transform(), {0, 0.95f, 0});
    Transform* spine = BoneAt(world_, *animator, HumanBodyBones::Spine, *hips, {0, 0.35f, 0});
    Transform* head = BoneAt(world_, *animator, HumanBodyBones::Head, *spine, {0, 0.36f, 0});
    Transform* hand = BoneAt(world_, *animator, HumanBodyBones::RightHand, *spine, {0.3f, -0.2f, 0.3f});
    skin->rootBone = hips;
    // Each body part is a box placed relative to the model and not to a bone. It has the root's
    // tag and layer itself, and its BodyPartHit knows which part was struck.
    for (const auto& part : t.bodyParts) {
        GameObject* go = Object(ToString(part.part), &model->transform());
        go->tag = "Enemy";
        go->layer = layers::kEnemy;
        go->transform().localPosition(part.center);
        go->AddComponent<BoxCollider>(part.size);
        go->AddComponent<BodyPartHit>()->bodyPart = part.part;
    }
    auto* marker = Object("Target Marker", head)->AddComponent<OffScreenIndicatorTarget>();
    (void)marker;

    // Looks by level: helmet and vest.
    GameObject* helmet = Object("Helmet", head);
    helmet->AddComponent<MeshRenderer>()->mesh = "helmet";
    GameObject* vest = Object("Vest", spine);
    vest->AddComponent<MeshRenderer>()->mesh = "vest";
    auto* costume = root->AddComponent<Costumes>();
    costume->Helmet = helmet;
    costume->Vest = vest;
    costume->canWearHelmet = build.helmet;
    costume->canWearVest = build.vest;
    if (build.removeHat) {
        GameObject* hat = Object("Hat", head);
        hat->AddComponent<MeshRenderer>()->mesh = "cap";
        root->AddComponent<RemoveHat>()->hat = hat;
    }

    // The gun in the hand: it stays put until the enemy drops it at death.
    GameObject* gun = Object("Gun", hand);
    gun->layer = layers::kProps;
    gun->AddComponent<MeshRenderer>()->mesh = "rifle";
    gun->AddComponent<BoxCollider>(Vector3{0.08f, 0.15f, 0.6f});
    gun->AddComponent<Rigidbody>()->isKinematic(true);
    GameObject* muzzle = Object("Muzzle", &gun->transform());
    // The gun's box is 0.6 long and reaches 0.3 forward from its centre, so at 0.35 the muzzle
    // lies 0.05 in front of it and a bullet starts outside the gun's own collider.
    muzzle->transform().localPosition({0, 0.05f, 0.35f});
    GameObject* flash = Object("Muzzle Flash", &muzzle->transform());
    auto* flashParticles = flash->AddComponent<ParticleSystem>();
    flashParticles->main.loop = false;
    flashParticles->main.duration = 0.1f;
    flash->SetActive(false);

    // The ragdoll that takes over from the animated body at a ragdoll death.
    GameObject* ragdoll = nullptr;
    if (t.ai.deathByRagdoll) {
        ragdoll = Object("Ragdoll", &r);
        // The heights repeat those of the bones above (0.95, 1.30, 1.66), so the pieces appear
        // where the animated body was standing. If the skeleton changes, these have to follow.
        const std::pair<const char*, float> pieces[] = {{"Hips", 0.95f}, {"Spine", 1.3f}, {"Head", 1.66f}};
        for (const auto& [bone, height] : pieces) {
            GameObject* piece = Object(std::string("Ragdoll ") + bone, &ragdoll->transform());
            piece->transform().localPosition({0, height, 0});
            piece->AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 0.3f});
            piece->AddComponent<Rigidbody>()->mass(10);
        }
        // Built in advance but inactive, so its bodies stay out of play until the death. For an
        // enemy that does not die by ragdoll the pointer stays null, and the brain receives that
        // null.
        ragdoll->SetActive(false);
    }

    // The small canvas over the head: two health bars and the damage number.
    GameObject* hudObject = world_.CreateGameObjectWith<RectTransform>("Enemy HUD", &r);
    hudObject->transform().localPosition({0, 2.1f, 0});
    // The canvas is laid out in units of its own and shrunk: 120 by 40 at a scale of 0.01 is 1.2
    // by 0.4 in the world.
    hudObject->transform().localScale({0.01f, 0.01f, 0.01f});
    auto* canvas = hudObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    if (auto* rect = dynamic_cast<RectTransform*>(&hudObject->transform())) rect->sizeDelta({120, 40});
    Image* slowBar = ui_.MakeImage("Health Trail", hudObject->transform(), ui::Fill(), "spr_health_bar",
                                   Color{1, 0.9f, 0.2f, 1});
    Image* bar = ui_.MakeImage("Health Bar", hudObject->transform(), ui::Fill(), "spr_health_bar", Color{0.9f, 0.1f, 0.1f, 1});
    for (Image* i : {slowBar, bar}) {
        i->type = Image::Type::Filled;
        i->fillMethod = Image::FillMethod::Horizontal;
    }
    Text* damage = ui_.MakeLabel("Damage", hudObject->transform(), ui::At({0.5f, 1}, {0, 30}, {120, 40}), "", 30);
    // Hides the canvas without leaving it out, so the bars and the damage text that health and
    // brain point to exist for enemies with no visible bar as well.
    if (!build.healthBar) hudObject->SetActive(false);

    auto* health = root->AddComponent<EnemyHealth>();
    // Assigns just the design part of the component, through its base class; the rest of
    // EnemyHealth is not touched.
    static_cast<GlobalHealthDesign&>(*health) = t.health;
    health->HealthImage = bar;
    health->healthImageTwo = slowBar;

    auto* brain = root->AddComponent<EnemyAI>();
    // Both design parts are copied first and their assets resolved afterwards, in the component's
    // own copy. The other way round, the assignment would overwrite the resolved assets with
    // unresolved ones.
    static_cast<BaseCustomAIDesign&>(*brain) = t.baseAI;
    static_cast<EnemyAIDesign&>(*brain) = t.ai;
    design::ResolveAssets<BaseCustomAIDesign>(*brain, BaseCustomAIDesign::Fields(), assets_);
    design::ResolveAssets<EnemyAIDesign>(*brain, EnemyAIDesign::Fields(), assets_);
    brain->pathPoints = PointsNamed(e.path, e.pointer + " path");
    // At most one of the three flags is true; for any other kind all three stay false.
    brain->isBoss = t.kind == content::EnemyKind::Boss;
    brain->isMiniBoss = t.kind == content::EnemyKind::MiniBoss;
    brain->isSniper = t.kind == content::EnemyKind::Sniper;
    brain->agent = agent;
    brain->animator = animator;
    brain->health = health;
    brain->weaponToDrop = &gun->transform();
    brain->hudCanvas = canvas;
    brain->damageTaken = damage;
    brain->forSkin = skin;
    brain->forFace = face;
    brain->enemyAudioSource = source;
    brain->coverPoint = PointNamed(e.cover, e.pointer + " cover");
    brain->miniBossCovers = PointsNamed(e.covers, e.pointer + " covers");
    brain->secondCoverPoint = PointNamed(e.secondCover, e.pointer + " secondCover");
    brain->bulletSpawn = &muzzle->transform();
    brain->gunMuzzleFlash = flash;
    // Without visible bullets the template keeps its default value.
    if (build.visibleBullets) brain->bulletTemplate = EnemyBullet();
    brain->_ragdoll = ragdoll;
    // Despite its name, _player gets this enemy's own animated model, the counterpart of _ragdoll,
    // and not the player's object.
    brain->_player = model;
    brain->bulletLayers = layers::kEnemyShotHits;
    brain->impactEffect = Impact();
    // A mini boss speaks through a second source, so its voice and the sounds of enemyAudioSource
    // do not share one. The clip comes from the brain, so this has to follow the copying and
    // resolving of its design.
    if (brain->isMiniBoss) {
        auto* voice = Object("Voice", &r)->AddComponent<fl::AudioSource>();
        voice->playOnAwake = false;
        voice->clip = brain->oneTimeVoiceover;
        brain->voiceOver = voice;
    }
    if (!e.active) root->SetActive(false);  // a cut scene brings it in
    return root;
}

}  // namespace fl::gameplay
