// An enemy: a kinematic body whose hit colliders are the body parts, a navigation agent, an
// animation controller with the brain's parameters, health with its bar over the head, the
// gun it drops, its looks (skin, face, helmet and vest by level), and the brain itself.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/level/Costumes.h"
#include "game/mission/level/RemoveHat.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/SceneBuilder.h"
#include "scenes/gameplay/SoldierParts.h"

namespace fl::gameplay {

namespace {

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

}  // namespace

GameObject* SceneBuilder::BuildEnemy(const content::EnemyData& e, Transform& parent) {
    // Built from the loaded records afresh: play writes the components, never the records.
    const content::EnemyTuning& t = e.tuning;
    content::EnemyBuild build = t.build;
    design::ResolveAssets(build, content::EnemyBuild::Fields(), assets_);
    GameObject* root = Object(e.name, &parent);
    root->transform().SetPositionAndRotation(e.pose.position, Quaternion::Euler(e.pose.rotation));
    root->tag = "Enemy";
    root->layer = layers::kEnemy;
    Transform& r = root->transform();
    Register(e.name, root);

    const SoldierRoot parts = AddSoldierRoot(*root, t);

    // The animated body and its skeleton; the hit colliders ride on it.
    GameObject* model = Object("Model", &r);
    auto* skin = Object("Body", &model->transform())->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = std::string("enemy_") + content::ToString(t.kind);
    skin->sharedMaterial(build.skinMaterial);
    SkinnedMeshRenderer* face = nullptr;
    if (build.faceRenderer) {
        face = Object("Face", &model->transform())->AddComponent<SkinnedMeshRenderer>();
        face->sharedMesh = "enemy_face";
        auto faceMaterial = std::make_shared<Material>("Face");
        if (!director_->textureForFace.empty()) faceMaterial->mainTexture = director_->textureForFace.front();
        face->sharedMaterials({build.skinMaterial, faceMaterial});
    }
    const SoldierSkeleton bones = BuildSoldierSkeleton(world_, *parts.animator, *skin, model->transform(), t);

    // Looks by level: helmet and vest.
    GameObject* helmet = Object("Helmet", bones.head);
    helmet->AddComponent<MeshRenderer>()->mesh = "helmet";
    GameObject* vest = Object("Vest", bones.spine);
    vest->AddComponent<MeshRenderer>()->mesh = "vest";
    auto* costume = root->AddComponent<Costumes>();
    costume->Helmet = helmet;
    costume->Vest = vest;
    costume->canWearHelmet = build.helmet;
    costume->canWearVest = build.vest;
    if (build.removeHat) {
        GameObject* hat = Object("Hat", bones.head);
        hat->AddComponent<MeshRenderer>()->mesh = "cap";
        root->AddComponent<RemoveHat>()->hat = hat;
    }

    const SoldierGun gun = BuildSoldierGun(world_, *bones.hand);

    // The ragdoll that takes over from the animated body at a ragdoll death.
    GameObject* ragdoll = nullptr;
    if (t.ai.deathByRagdoll) {
        ragdoll = Object("Ragdoll", &r);
        const std::pair<const char*, float> pieces[] = {{"Hips", 0.95f}, {"Spine", 1.3f}, {"Head", 1.66f}};
        for (const auto& [bone, height] : pieces) {
            GameObject* piece = Object(std::string("Ragdoll ") + bone, &ragdoll->transform());
            piece->transform().localPosition({0, height, 0});
            piece->AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 0.3f});
            piece->AddComponent<Rigidbody>()->mass(10);
        }
        ragdoll->SetActive(false);
    }

    const SoldierHud hud = BuildSoldierHud(world_, ui_, r, build.healthBar);
    EnemyAI* brain = AddSoldierBrain(*root, t, assets_, parts, *skin, gun, hud);
    brain->pathPoints = PointsNamed(e.path, e.pointer + " path");
    brain->forFace = face;
    brain->coverPoint = PointNamed(e.cover, e.pointer + " cover");
    brain->miniBossCovers = PointsNamed(e.covers, e.pointer + " covers");
    brain->secondCoverPoint = PointNamed(e.secondCover, e.pointer + " secondCover");
    if (build.visibleBullets) brain->bulletTemplate = EnemyBullet();
    brain->_ragdoll = ragdoll;
    brain->_player = model;
    brain->impactEffect = Impact();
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
