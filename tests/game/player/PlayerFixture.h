/*
 * Builds the world for the player tests in code, without a scene asset. SetUp opens a build phase,
 * the helpers create and wire objects in it, and Begin closes it, bakes the navmesh and runs the
 * first frame. Components wake only when the phase closes, so fields assigned after AddComponent
 * are in place by then. All helpers share one World, and the pointers they return refer to objects
 * inside it. The layer numbers link the two sides of the setup: colliders are placed on them and
 * the shooting masks are built from them.
 */
#pragma once
// A small level for the player's tests: a walkable floor, the director with one level of one
// wave, and a pistol character with every part the controller drives.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/kits/MultiAimConstraint.h"
#include "engine/kits/TwoBoneIKConstraint.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/GameManager.h"
#include "game/player/CoverHandler.h"
#include "game/player/CrosshairController.h"
#include "game/player/GunData.h"
#include "game/player/Pistol.h"
#include "game/player/Sniper.h"
#include "game/player/ThirdPersonController.h"

namespace fl::test {

// These numbers double as bit positions in the masks: 8, 9 and 10 become 256, 512 and 1024, so the
// shooting mask is 1792. Two layers must not share a number, or a mask could no longer tell them
// apart.
inline constexpr int kCoverLayer = 8;
inline constexpr int kZoneLayer = 9;
inline constexpr int kPlayerLayer = 10;
// Aim rays and shots look past zones, cover spots and the player itself.
inline constexpr int kShootingIgnores = (1 << kCoverLayer) | (1 << kZoneLayer) | (1 << kPlayerLayer);

// Handles to the parts of one character, so tests can check them without searching the world. The
// pointers are plain and free nothing; they must not be used after the world is gone.
struct PlayerRig {
    GameObject* object = nullptr;
    ThirdPersonController* controller = nullptr;
    NavMeshAgent* agent = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    AudioSource* audio = nullptr;
    VirtualCamera* camera = nullptr;
    GameObject* cameraTarget = nullptr;
    GameObject* lookAtTarget = nullptr;
    MultiAimConstraint* bodyAim = nullptr;
    MultiAimConstraint* aim = nullptr;
    TwoBoneIKConstraint* leftHand = nullptr;
    // In creation order, so weapons[i] belongs to gunData[i] on the controller.
    std::vector<Weapon*> weapons;
    // Filled for pistol characters only; it stays empty for snipers.
    std::vector<GameObject*> pistolInHand;
};

// Each per-level list holds one entry, so the record describes a gun at its first level only.
// Every call makes a new record, so guns do not share upgrades or ammunition figures.
inline std::shared_ptr<GunData> MakeGun(std::string name, float magazine, float damage) {
    auto gun = std::make_shared<GunData>();
    gun->gunName = std::move(name);
    gun->gunLevels = {1};
    gun->magazineSize = {magazine};
    gun->gunDamage = {damage};
    gun->accuracyAndZoom = {1};
    gun->costToUpgrade = {0};
    return gun;
}

class PlayerWorld : public ::testing::Test {
protected:
    // A fixture that overrides SetUp has to call this one first, because objects created before
    // BeginBuild would not belong to the build phase.
    void SetUp() override {
        LayerMask::SetLayerName(kCoverLayer, "Cover");
        LayerMask::SetLayerName(kZoneLayer, "Zones");
        LayerMask::SetLayerName(kPlayerLayer, "Player");
        world.BeginBuild();
    }

    GameObject* Floor() {
        GameObject* floor = world.CreateGameObject("floor");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height where
        // characters and waypoints stand. It reaches from -20 to 20 in x and z.
        floor->transform().position({0, -0.5f, 0});
        // The navmesh source and the collider have the same size, so the area an agent can walk
        // matches the ground that physics sees.
        floor->AddComponent<NavMeshSource>(Vector3::zero, Vector3{40, 1, 40}, true);
        floor->AddComponent<BoxCollider>(Vector3{40, 1, 40});
        return floor;
    }

    // A character of the given family with `guns` weapon objects (one gun record each).
    PlayerRig MakePlayer(const std::string& name, WeaponType type, int guns = 1, float magazine = 3,
                         float damage = 37.9f) {
        PlayerRig rig;
        rig.object = world.CreateGameObject(name);
        rig.object->tag = "Player";
        rig.object->layer = kPlayerLayer;
        rig.body = rig.object->AddComponent<Rigidbody>();
        // Upright, as the designer sets it: the walk's reset keeps these same freezes.
        rig.body->constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
        // A height of 1.8 centred at 0.9 puts the bottom of the capsule at the object's origin, so
        // position y = 0 means feet on the floor.
        rig.object->AddComponent<CapsuleCollider>(0.3f, 1.8f, 1, Vector3{0, 0.9f, 0});
        rig.agent = rig.object->AddComponent<NavMeshAgent>();
        rig.agent->speed(5);
        // At this rate the agent reaches its speed of 5 in a tenth of a second, so starting up
        // hardly affects the timing of a walk.
        rig.agent->acceleration(50);
        rig.animator = rig.object->AddComponent<Animator>();
        rig.audio = rig.object->AddComponent<AudioSource>();
        rig.audio->playOnAwake = false;
        Transform& root = rig.object->transform();
        rig.cameraTarget = world.CreateGameObject("cameraTarget", &root);
        rig.lookAtTarget = world.CreateGameObject("lookAt", &root);
        GameObject* origin = world.CreateGameObject("shootOrigin", &root);
        origin->transform().localPosition({0, 1.5f, 0});
        // The camera has no parent, unlike the camera target and the look-at target, so it does
        // not inherit the character's movement.
        GameObject* cam = world.CreateGameObject(name + "Camera");
        rig.camera = cam->AddComponent<VirtualCamera>();
        rig.bodyAim = world.CreateGameObject("spineAim", &root)->AddComponent<MultiAimConstraint>();
        rig.aim = world.CreateGameObject("gunAim", &root)->AddComponent<MultiAimConstraint>();
        rig.leftHand = world.CreateGameObject("leftHand", &root)->AddComponent<TwoBoneIKConstraint>();

        // The controller is added while the build phase is open, so it wakes only after the
        // references below have been assigned.
        auto* c = rig.controller = rig.object->AddComponent<ThirdPersonController>();
        c->playerWeaponType = type;
        c->agent = rig.agent;
        c->virtualCamera = rig.camera;
        c->cameraTarget = rig.cameraTarget;
        c->lookAtTarget = rig.lookAtTarget;
        c->shootOrigin = &origin->transform();
        // The muzzle, just outside the character's own capsule.
        GameObject* muzzle = world.CreateGameObject("bulletSpawn", &origin->transform());
        muzzle->transform().localPosition({0, 0, 0.6f});
        c->bulletSpawn = &muzzle->transform();
        c->bodyAimIk = rig.bodyAim;
        c->aimIk = rig.aim;
        c->leftHandIk = rig.leftHand;
        c->coverLayer = LayerMask::OfLayer(kCoverLayer);
        c->layermaskForShooting = kShootingIgnores;
        for (int i = 0; i < guns; ++i) {
            GameObject* gun = world.CreateGameObject(name + "Gun" + std::to_string(i), &origin->transform());
            Weapon* w = nullptr;
            if (type == WeaponType::Pistol) {
                auto* p = gun->AddComponent<Pistol>();
                c->pistol.push_back(p);
                w = p;
                // Pistol characters also get a separate hand object per gun, at the same index as
                // the gun itself.
                GameObject* hand = world.CreateGameObject(name + "Hand" + std::to_string(i), &root);
                c->pistolInHand.push_back(hand);
                rig.pistolInHand.push_back(hand);
            } else {
                auto* s = gun->AddComponent<Sniper>();
                c->sniper.push_back(s);
                w = s;
            }
            w->type = type;
            w->weaponName = gun->name;
            w->bulletRange = 100;
            // Uses the same mask as the controller's aim ray, so a shot passes through exactly the
            // layers that aiming looks past.
            w->ignoreLayer = kShootingIgnores;
            // Each further gun does one more damage, 37.9 then 38.9 by default, so a test can tell
            // from the damage which gun fired.
            c->gunData.push_back(MakeGun(gun->name, magazine, damage + static_cast<float>(i)));
            rig.weapons.push_back(w);
        }
        return rig;
    }

    // A waypoint at `position`, facing `yaw` degrees.
    Transform* Waypoint(const std::string& name, Vector3 position, float yaw = 0) {
        GameObject* go = world.CreateGameObject(name);
        // The yaw matters as well as the position: a cover slide ends on the waypoint's rotation.
        go->transform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        return &go->transform();
    }

    // A trigger zone (box) on the zone layer, or the cover layer for cover spots.
    BoxCollider* Zone(const std::string& name, Vector3 position, const std::string& tag, bool cover = false,
                      Vector3 size = {2, 2, 1}) {
        GameObject* go = world.CreateGameObject(name);
        go->tag = tag;
        go->layer = cover ? kCoverLayer : kZoneLayer;
        go->transform().position(position);
        // The centre is raised by half the height, so the box stands on `position`. A default zone
        // reaches from y = 0 to y = 2 there.
        auto* box = go->AddComponent<BoxCollider>(size, Vector3{0, size.y / 2, 0});
        // As a trigger the box reports the character without blocking its way.
        box->isTrigger(true);
        return box;
    }

    // The director with one level of one wave in which player1 (pistol) walks `waypoints`.
    GameManager* Director(PlayerRig& player1, std::vector<Transform*> waypoints, int enemies = 5) {
        GameObject* go = world.CreateGameObject("director");
        auto* gm = go->AddComponent<GameManager>();
        // Only the first player is assigned, and the wave below shows and moves the pistol
        // character alone.
        gm->player1 = player1.object;
        GameManager::Levels level;
        level.startingPosPlayer1 = Waypoint("start1", Vector3::zero);
        level.defaultFOV = 55;
        GameManager::Waves wave;
        wave.playerType = WeaponType::Pistol;
        wave.showPlayer = PlayerMovementType::Pistol;
        wave.movePlayerInThisWave = PlayerMovementType::Pistol;
        wave.noOfEnemies = enemies;
        wave.showControls = true;
        // The order of the list is the order of the walk, since the director's waypoint index
        // counts through it.
        for (Transform* w : waypoints) wave.targetPosFemaleList.emplace_back(w);
        level.waves.push_back(std::move(wave));
        GameManager::Chapters chapter;
        // Each level of the data is moved into its parent once it is complete, so the local wave,
        // level and chapter must not be read afterwards.
        chapter.levels.push_back(std::move(level));
        gm->chapters.push_back(std::move(chapter));
        return gm;
    }

    // Needs a director from Director, since nothing checks for empty lists. The reference points
    // into nested vectors and is lost if a test adds chapters, levels or waves.
    GameManager::Waves& FirstWave(GameManager* gm) { return gm->chapters[0].levels[0].waves[0]; }

    // Wakes what was built, bakes the floor into the navmesh and runs the first frame.
    void Begin() {
        world.EndBuild();
        // The bake has to follow the building of the floor and come before the first frame, so
        // that an agent sent off in that frame has ground to walk on. A floor added later would
        // not be in the navmesh.
        world.GetSystem<NavMeshSystem>().Bake();
        world.Step();
    }

    // Steps until `done` holds or `seconds` of frames have run; returns whether it held.
    template <class F>
    bool StepUntil(F done, double seconds) {
        // The condition is tested before each step, so one that already holds costs no frame. Five
        // seconds allow at most 300 steps.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            world.Step();
        }
        // Catches a condition that became true in the very last step.
        return done();
    }

    // The test framework constructs a new fixture for each test, so no objects carry over from one
    // test to the next.
    World world;
};

}  // namespace fl::test
