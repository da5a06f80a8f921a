/*
 * Builds a running world for tests that watch an enemy act. The constructor bakes the ground
 * first, then creates the director, the player and the wave parent in one build batch, so their
 * wiring is complete before they wake. A test then calls MakeEnemy, which does the same for an
 * enemy in a batch of its own, and moves time on with Settle or StepUntil. The fixture and the
 * returned rigs hold raw pointers into the world, which owns the objects.
 */
#pragma once
// A small yard for the enemy tests: walkable ground with a floor collider, the director with
// an empty catalogue (kills then only add to totalKills), one player standing still with its
// health and a spine bone, the HUD's damage indicator, and enemies built with every part the
// brain drives (agent, animator, audio, head and spine hit colliders, HUD canvas with a damage
// label, a gun to drop, a muzzle, skins).
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/DamageIndicatorManager.h"
#include "engine/kits/OffScreenIndicatorTarget.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/GameManager.h"
#include "game/player/PlayerHealth.h"

namespace fl::enemy_test {

inline constexpr int kPlayerLayer = 10;
// Layers are bit positions. The mask below is 1024 | 1 = 1025, and bit 11 is not in it, which is
// what keeps bullets off the hit colliders.
inline constexpr int kEnemyLayer = 11;
// Enemy shots hit the player and scenery, never their own hit colliders.
inline constexpr int kBulletLayers = (1 << kPlayerLayer) | 1;

// Handles to the parts of one enemy. They own nothing and are good only while the world keeps the
// objects.
struct EnemyRig {
    GameObject* object = nullptr;
    EnemyAI* ai = nullptr;
    EnemyHealth* health = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    AudioSource* audio = nullptr;
    BodyPartHit* head = nullptr;
    BodyPartHit* spine = nullptr;
    GameObject* hud = nullptr;
    Text* damageLabel = nullptr;
    GameObject* gun = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    // MakeEnemy leaves this null. An `author` callback can fill it, since it gets the rig by
    // reference before the rig is returned.
    SkinnedMeshRenderer* face = nullptr;
    OffScreenIndicatorTarget* marker = nullptr;
};

class EnemyScene : public ::testing::Test {
protected:
    EnemyScene() {
        // The world member already exists when this body runs, so there is a preference store to
        // take the level.
        GlobalValue::CurrentLevel(1);
        GameObject* ground = world.CreateGameObject("ground");
        // The slab is 1 high, so a centre at -0.5 puts its top at y = 0, the height at which the
        // player and the points stand.
        ground->transform().position({0, -0.5f, 0});
        ground->AddComponent<NavMeshSource>(Vector3::zero, Vector3{80, 1, 80}, true);
        ground->AddComponent<BoxCollider>(Vector3{80, 1, 80});
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(world.GetSystem<NavMeshSystem>().Bake());

        // Components added from here on wake at EndBuild, so the references set in between are in
        // place by then.
        world.BeginBuild();
        director = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        player = world.CreateGameObject("Female");
        player->tag = "Player";
        player->layer = kPlayerLayer;
        player->transform().position({0, 0, 20});
        // A height of 1.8 centred at 0.9 reaches from the feet at 0 to 1.8.
        player->AddComponent<CapsuleCollider>(0.4f, 1.8f, 1, Vector3{0, 0.9f, 0});
        playerHealth = player->AddComponent<PlayerHealth>();
        auto* body = player->AddComponent<Animator>();
        GameObject* spine = world.CreateGameObject("Female/Spine", &player->transform());
        spine->transform().localPosition({0, 1.2f, 0});
        body->BindBone(HumanBodyBones::Spine, &spine->transform());
        director->player1 = player;
        // The director and the fixture share one banner. It starts hidden, so a test can see a
        // headshot turn it on.
        director->headshotFeedback = headshotBanner = world.CreateGameObject("HeadshotBanner");
        headshotBanner->SetActive(false);
        director->AudioSource = world.CreateGameObject("DirectorAudio")->AddComponent<AudioSource>();
        director->AudioSource->playOnAwake = false;
        director->HeadShotClip = Clip("headshot");
        indicators = world.CreateGameObject("DamageIndicators")->AddComponent<DamageIndicatorManager>();
        indicators->localPlayer = &player->transform();
        director->damageIndicatorManager = indicators;
        wave = world.CreateGameObject("Wave");
        {
            // Captures only while this block lasts; later messages are logged as usual.
            LogCapture quiet;  // the director complains about its empty catalogue
            world.EndBuild();
        }
        // The director hides its players until a wave shows them; this yard has no waves.
        player->SetActive(true);
    }

    static std::shared_ptr<AudioClip> Clip(const std::string& name) { return std::make_shared<AudioClip>(name, 0.5f); }

    // The object has no parent, so patrol and cover points stay where they are while the enemy
    // walks.
    Transform* Point(const std::string& name, Vector3 position, Quaternion rotation = Quaternion::identity) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPositionAndRotation(position, rotation);
        return &go->transform();
    }

    // An armed enemy at `at` under the wave object, facing +Z, patrolling `path` (its own
    // position when empty) with cover at `cover`. `author` sets designer fields before it
    // wakes.
    EnemyRig MakeEnemy(const std::string& name, Vector3 at, const std::function<void(EnemyRig&)>& author = {},
                       std::vector<Vector3> path = {}, std::optional<Vector3> cover = std::nullopt) {
        world.BeginBuild();
        EnemyRig rig;
        rig.object = world.CreateGameObject(name, &wave->transform());
        rig.object->transform().position(at);
        rig.agent = rig.object->AddComponent<NavMeshAgent>();
        rig.animator = rig.object->AddComponent<Animator>();
        rig.audio = rig.object->AddComponent<AudioSource>();
        rig.audio->playOnAwake = false;
        rig.health = rig.object->AddComponent<EnemyHealth>();
        rig.ai = rig.object->AddComponent<EnemyAI>();
        // These are defaults. `author` runs later and may replace them.
        rig.ai->bulletLayers = kBulletLayers;
        rig.ai->gunInaccuracy = 0;
        rig.ai->ShootClip = Clip("shot");

        // Makes one hit collider as a child of the enemy, on the enemy layer, and returns its
        // BodyPartHit for the rig.
        auto part = [&](const std::string& part, BodyParts kind, Vector3 local) {
            GameObject* go = world.CreateGameObject(name + "/" + part, &rig.object->transform());
            go->transform().localPosition(local);
            go->tag = "Enemy";
            go->layer = kEnemyLayer;
            go->AddComponent<SphereCollider>(0.25f);
            auto* hit = go->AddComponent<BodyPartHit>();
            hit->bodyPart = kind;
            return hit;
        };
        // With a radius of 0.25 the spine covers heights 0.85 to 1.35 and the head 1.45 to 1.95.
        // They don't overlap, so a level shot meets one or the other.
        rig.spine = part("Spine", BodyParts::Spine, {0, 1.1f, 0});
        rig.head = part("Head", BodyParts::Head, {0, 1.7f, 0});
        // The head bone is the head collider's own transform, so code that looks up the bone finds
        // the spot a headshot must hit.
        rig.animator->BindBone(HumanBodyBones::Head, &rig.head->transform());
        rig.marker = rig.head->gameObject().AddComponent<OffScreenIndicatorTarget>();

        GameObject* muzzle = world.CreateGameObject(name + "/Muzzle", &rig.object->transform());
        muzzle->transform().localPosition({0, 1.4f, 0.6f});
        rig.ai->bulletSpawn = &muzzle->transform();

        rig.gun = world.CreateGameObject(name + "/Gun", &rig.object->transform());
        rig.gun->transform().localPosition({0.3f, 1.2f, 0.4f});
        rig.gun->AddComponent<BoxCollider>(Vector3{0.1f, 0.2f, 0.4f});
        // Kinematic, so gravity leaves the gun in place until something releases it.
        rig.gun->AddComponent<Rigidbody>()->isKinematic(true);
        rig.ai->weaponToDrop = &rig.gun->transform();

        rig.hud = world.CreateGameObjectWith<RectTransform>(name + "/Hud", &rig.object->transform());
        rig.hud->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        rig.damageLabel = world.CreateGameObjectWith<RectTransform>(name + "/Hud/Damage", &rig.hud->transform())
                              ->AddComponent<Text>();
        rig.ai->hudCanvas = rig.hud->GetComponent<Canvas>();

        rig.skin = world.CreateGameObject(name + "/Body", &rig.object->transform())->AddComponent<SkinnedMeshRenderer>();
        // A new material for each enemy, so a change to one enemy's colour does not show on
        // another.
        rig.skin->sharedMaterials({std::make_shared<Material>("skin", Color::white)});

        if (path.empty()) path.push_back(at);
        for (size_t i = 0; i < path.size(); ++i)
            rig.ai->pathPoints.emplace_back(Point(name + "/path" + std::to_string(i), path[i]));
        // Turned by 180 degrees, the cover point faces -Z, opposite to the enemy's starting
        // direction.
        rig.ai->coverPoint = Point(name + "/cover", cover.value_or(at), Quaternion::Euler(0, 180, 0));
        // Runs after the default wiring and before EndBuild, so it can override whatever was set
        // above and the enemy still wakes with the result. The check matters because calling an
        // empty std::function throws.
        if (author) author(rig);
        world.EndBuild();
        return rig;
    }

    // Steps until `done` holds; false after `seconds`.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // Counts 60 steps to the second and drops the fraction: 0.5 s gives 30 steps, 0.01 s gives
        // none and returns false at once. `done` is first asked after a step, so a condition that
        // already holds still costs one frame.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            if (done()) return true;
        }
        return false;
    }

    // Past every enemy's random start delay (at most 1.5 s).
    void Settle() { world.StepSeconds(1.6); }

    // Distance on the ground plane; a difference in height does not count.
    float Flat(Vector3 a, Vector3 b) const { return std::hypot(a.x - b.x, a.z - b.z); }

    AudioSystem& audio() { return world.GetSystem<AudioSystem>(); }

    // Declared before the pointers below, which refer to objects living in it.
    World world;
    GameManager* director = nullptr;
    GameObject* player = nullptr;
    PlayerHealth* playerHealth = nullptr;
    GameObject* headshotBanner = nullptr;
    DamageIndicatorManager* indicators = nullptr;
    GameObject* wave = nullptr;
};

}  // namespace fl::enemy_test
