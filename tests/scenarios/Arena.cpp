/*
 * Builds a complete small gameplay scene in code, so that it can be loaded without any content
 * files. A registrar hands the scene manager a callback, and each load runs a fresh builder that
 * creates the floor, camera and game manager first, then the player, the HUD, the result screens
 * and finally the levels with their waves and enemies. The helpers share the game manager pointer
 * and fill its fields as they go, so the manager must exist before any of them runs. Layout
 * numbers such as health, damage and enemy positions come from the spec, while the remaining
 * tuning values are written here.
 */
#include "tests/scenarios/Arena.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/kits/CameraBrain.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/level/GameManager.h"
#include "game/player/CrosshairController.h"
#include "game/player/GunData.h"
#include "game/player/Pistol.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"

namespace fl::scenarios {

namespace {

constexpr int kPlayerLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kUILayer = 5;
// Bits 8 and 5 give 256 + 32 = 288. This is a mask of layers to skip, so enemy layer 9 must stay
// out of it or the player's shots could not hit the body parts.
constexpr int kShotIgnores = (1 << kPlayerLayer) | (1 << kUILayer);

// Lives only for the length of one Build call. What it creates belongs to the world, so nothing
// stored in the scene may point back at the builder.
class Builder {
public:
    Builder(World& world, const ArenaSpec& layout) : world_(world), layout_(layout) {}

    // Call once per world load. The order matters: the helpers write through gm_, BuildPlayer also
    // needs the camera object, and the levels are added to the manager last.
    void Build() {
        LayerMask::SetLayerName(kPlayerLayer, "Player");
        LayerMask::SetLayerName(kEnemyLayer, "Enemy");
        GameObject* floor = world_.CreateGameObject("Floor");
        // The box is 1 high, so a centre at -0.5 puts its top face at y = 0, the height at which
        // the player and the enemies stand.
        floor->transform().position({0, -0.5f, 0});
        // The walkable source has the same 80 by 1 by 80 box as the collider below. Change both
        // together, or agents would walk on a surface that differs from the one shots hit.
        floor->AddComponent<NavMeshSource>(Vector3::zero, Vector3{80, 1, 80}, true);
        floor->AddComponent<BoxCollider>(Vector3{80, 1, 80});

        GameObject* cameraObject = world_.CreateGameObject("MainCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Camera>();
        auto* brain = cameraObject->AddComponent<CameraBrain>();

        // Must come before the three Build helpers below, which dereference gm_ without a check.
        gm_ = world_.CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm_->cameraBrain = brain;
        BuildPlayer(*cameraObject);
        BuildHud();
        BuildScreens();

        // The levels are collected in a local chapter and moved into the manager once complete, so
        // the manager never holds a half-filled chapter.
        GameManager::Chapters chapter;
        for (size_t l = 0; l < layout_.levels.size(); ++l)
            chapter.levels.push_back(BuildLevel(layout_.levels[l], static_cast<int>(l)));
        gm_->chapters.push_back(std::move(chapter));
    }

private:
    // Creates a UI element of fixed size. The one anchor is passed for both corners, so the
    // rectangle does not stretch with its parent, and position is the offset of its centre from
    // that anchor point.
    GameObject* Ui(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject* go = world_.CreateGameObjectWith<RectTransform>(name, &parent);
        go->layer = kUILayer;
        // The cast is valid because the object was created with a RectTransform as its transform
        // on the line that made it.
        static_cast<RectTransform&>(go->transform()).Set(anchor, anchor, {0.5f, 0.5f}, position, size);
        return go;
    }
    // Makes a root canvas laid out for 1920 by 1080. A higher order is drawn in front: the HUD
    // uses 0, the controls 1 and the result screens 5.
    GameObject* Canvas(const std::string& name, int order) {
        GameObject* go = world_.CreateGameObjectWith<RectTransform>(name);
        go->layer = kUILayer;
        // Inside this class the plain name Canvas means the method, so the component type needs
        // its namespace.
        auto* canvas = go->AddComponent<fl::Canvas>();
        canvas->sortingOrder = order;
        canvas->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        canvas->referenceResolution = {1920, 1080};
        // Halfway between following the screen's width and its height, so neither a wider nor a
        // taller screen alone decides the scale.
        canvas->matchWidthOrHeight = 0.5f;
        return go;
    }
    // Pass touchable as false for decoration. An image that accepts raycasts can take a touch
    // meant for the control beneath it.
    Image* Picture(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size,
                   bool touchable) {
        auto* image = Ui(name, parent, anchor, position, size)->AddComponent<Image>();
        image->raycastTarget = touchable;
        return image;
    }
    // The face is both the graphic and the touch area. Position is measured from the middle of the
    // parent, and the caption is a child of the same 360 by 120 size.
    Button* MakeButton(const std::string& name, Transform& parent, Vector2 position, const std::string& caption) {
        Image* face = Picture(name, parent, {0.5f, 0.5f}, position, {360, 120}, true);
        auto* button = face->gameObject().AddComponent<Button>();
        button->targetGraphic = face;
        auto* label = Ui(name + " Caption", face->transform(), {0.5f, 0.5f}, {}, {360, 120})->AddComponent<Text>();
        label->text = caption;
        // The caption covers the whole face, so it must let touches through to the button.
        label->raycastTarget = false;
        return button;
    }

    // Creates the character, her camera and her weapon, and links them to each other before
    // handing the player and the camera to the manager. The controller needs its camera target
    // before the virtual camera can follow it.
    void BuildPlayer(GameObject& cameraObject) {
        GameObject* player = world_.CreateGameObject("Female");
        player->tag = "Player";
        player->layer = kPlayerLayer;
        // With a height of 1.8, a centre at 0.9 puts the bottom of the capsule at the object's
        // origin, so a player placed at y = 0 stands on the floor.
        player->AddComponent<CapsuleCollider>(0.35f, 1.8f, 1, Vector3{0, 0.9f, 0});
        auto* body = player->AddComponent<Rigidbody>();
        // Kinematic, so physics forces such as gravity do not move the body; its position is set
        // by code.
        body->isKinematic(true);
        auto* animator = player->AddComponent<Animator>();
        player->AddComponent<AudioSource>()->playOnAwake = false;
        GameObject* spine = world_.CreateGameObject("Female/Spine", &player->transform());
        spine->transform().localPosition({0, 1.2f, 0});
        animator->BindBone(HumanBodyBones::Spine, &spine->transform());
        auto* health = player->AddComponent<PlayerHealth>();
        // Current and maximum health are set together, so the player starts with full health
        // whatever the spec says.
        health->health = health->maxHealth = layout_.playerHealth;

        auto* c = player->AddComponent<ThirdPersonController>();
        c->playerWeaponType = WeaponType::Pistol;
        c->DamageMultiplier = 1;
        c->cameraTarget = world_.CreateGameObject("Female/CameraTarget", &player->transform());
        c->cameraTarget->transform().localPosition({0, 1.6f, 0});
        c->lookAtTarget = world_.CreateGameObject("Female/LookAt", &player->transform());
        // The aim ray leaves from the main camera, so the screen's middle is where it points.
        c->shootOrigin = &cameraObject.transform();
        // The controller and the pistol get the same mask. If they differed, the aim and the shot
        // could disagree about what is in the way.
        c->layermaskForShooting = kShotIgnores;
        c->aimDragSensitivitySpeed = 3;
        c->dragSensitivitySpeed = 4;

        auto* cam = world_.CreateGameObject("FemaleCam")->AddComponent<VirtualCamera>();
        cam->body = VirtualCameraBody::ThirdPersonFollow;
        cam->aim = VirtualCameraAim::None;
        cam->follow = &c->cameraTarget->transform();
        // No damping, so the camera keeps up with its target without a lag that would depend on
        // how many frames have passed.
        cam->thirdPersonFollow.damping = Vector3::zero;
        c->virtualCamera = cam;

        GameObject* gun = world_.CreateGameObject("Female/Pistol", &player->transform());
        auto* pistol = gun->AddComponent<Pistol>();
        pistol->type = WeaponType::Pistol;
        pistol->weaponName = "arena pistol";
        pistol->fireRate = 0.3f;
        pistol->reloadTime = 1;
        pistol->ignoreLayer = kShotIgnores;
        pistol->aimFOV = 40;
        pistol->shotClip = std::make_shared<AudioClip>("arena shot", 0.2f);
        // One weapon here and one record in gunData below, so index 0 refers to the same pistol in
        // both lists. Add to both when adding a weapon.
        c->pistol = {pistol};
        auto record = std::make_shared<GunData>();
        // The record repeats the weapon's name; keep the two strings equal. Each list in the
        // record holds a single entry, so index 0 is the only valid one.
        record->gunName = "arena pistol";
        record->gunLevels = {1};
        record->magazineSize = {layout_.magazine};
        record->gunDamage = {layout_.gunDamage};
        record->accuracyAndZoom = {1};
        record->costToUpgrade = {0};
        c->gunData = {record};

        gm_->player1 = player;
        gm_->femaleCamera = cam;
        player_ = c;
    }

    // Builds the passive display on one canvas and the touch controls on another, and stores each
    // element in the manager field that refers to it. Only the fire button accepts touches.
    void BuildHud() {
        GameObject* main = Canvas("MainCanvas", 0);
        gm_->mainCanvas = main;
        auto* crosshair = main->AddComponent<CrosshairController>();
        // The crosshair images lie on top of each other at the centre of the screen. None takes
        // raycasts, so they cannot block a touch there.
        crosshair->idleCrosshair = Picture("Idle", main->transform(), {0.5f, 0.5f}, {}, {64, 64}, false);
        crosshair->movingCrosshair = Picture("Moving", main->transform(), {0.5f, 0.5f}, {}, {64, 64}, false);
        crosshair->aimingCrosshair = Picture("Aiming", main->transform(), {0.5f, 0.5f}, {}, {64, 64}, false);
        crosshair->shootingCrosshair = Picture("Shooting", main->transform(), {0.5f, 0.5f}, {}, {64, 64}, false);
        crosshair->shootingCrosshairAddOns = Picture("AddOns", main->transform(), {0.5f, 0.5f}, {}, {64, 64}, false);
        crosshair->sniperDot = Picture("SniperDot", main->transform(), {0.5f, 0.5f}, {}, {16, 16}, false);

        GameObject* controls = Canvas("ControlsCanvas", 1);
        gm_->controlsCanvas = controls;
        // Anchored by fraction of the screen: at 1920 by 1080 the centre is at (1632, 324).
        Image* fire = Picture("ShootBtn", controls->transform(), {0.85f, 0.3f}, {}, {220, 220}, true);
        auto* trigger = fire->gameObject().AddComponent<EventTrigger>();
        // The listeners capture this local copy of the pointer. Capturing gm_ directly would
        // capture the builder itself, which is gone long before a touch arrives.
        GameManager* gm = gm_;
        trigger->pointerDown.AddPersistentListener([gm](const PointerEventData&) { gm->OnShootButtonDown(); }, gm,
                                                   "OnShootButtonDown");
        trigger->pointerUp.AddPersistentListener([gm](const PointerEventData&) { gm->OnShootButtonUp(); }, gm,
                                                 "OnShootButtonUp");
        gm_->shootBtn = &fire->gameObject();
        gm_->shootBtnChildImage =
            &Picture("ShootIcon", fire->transform(), {0.5f, 0.5f}, {}, {100, 100}, false)->gameObject();
        // Sits exactly where the fire button is, so it starts inactive and does not take touches;
        // otherwise it could cover the button and swallow the press.
        Image* reload = Picture("ReloadBtn", controls->transform(), {0.85f, 0.3f}, {}, {220, 220}, false);
        reload->gameObject().SetActive(false);
        gm_->reloadBtn = &reload->gameObject();
        gm_->ammoText = Ui("Ammo", controls->transform(), {0.85f, 0.15f}, {}, {200, 60})->AddComponent<Text>();
        gm_->txtTotalTarget = Ui("Targets", main->transform(), {0.5f, 0.95f}, {}, {200, 60})->AddComponent<Text>();
        gm_->txtLevelNo = Ui("LevelNo", main->transform(), {0.1f, 0.95f}, {}, {200, 60})->AddComponent<Text>();
        gm_->txtCoins = Ui("Coins", main->transform(), {0.9f, 0.95f}, {}, {200, 60})->AddComponent<Text>();
    }

    // Builds the two result screens and the loading panel on the front canvas. All three start
    // inactive, and the manager receives pointers to them so that it can show them.
    void BuildScreens() {
        GameObject* screens = Canvas("ScreensCanvas", 5);
        GameObject* complete = Ui("LevelComplete", screens->transform(), {0.5f, 0.5f}, {}, {1920, 1080});
        // The backdrop fills the reference area and accepts touches, which keeps them from the
        // controls behind. It is created before the buttons so that they come later among the
        // siblings and stay in front of it.
        Picture("Backdrop", complete->transform(), {0.5f, 0.5f}, {}, {1920, 1080}, true);
        // A local copy for the listeners, for the same reason as in BuildHud: they outlive the
        // builder.
        GameManager* gm = gm_;
        MakeButton("ClaimBtn", complete->transform(), {0, -100}, "Claim x2")
            ->onClick.AddPersistentListener([gm] { gm->ClaimRewardAdButton(); }, gm, "ClaimRewardAdButton");
        // The button centres are 200 apart and each is 120 high, which leaves a gap of 80 between
        // them.
        MakeButton("NoThanksBtn", complete->transform(), {0, -300}, "No thanks")
            ->onClick.AddPersistentListener([gm] { gm->NextLevel(true); }, gm, "NextLevel");
        complete->SetActive(false);
        gm_->levelComplete = complete;
        gm_->rewardText = Ui("Reward", complete->transform(), {0.5f, 0.7f}, {}, {300, 80})->AddComponent<Text>();

        GameObject* fail = Ui("LevelFail", screens->transform(), {0.5f, 0.5f}, {}, {1920, 1080});
        Picture("Backdrop", fail->transform(), {0.5f, 0.5f}, {}, {1920, 1080}, true);
        MakeButton("RetryBtn", fail->transform(), {0, -200}, "Retry")
            ->onClick.AddPersistentListener([gm] { gm->Retry(); }, gm, "Retry");
        fail->SetActive(false);
        gm_->levelFail = fail;
        GameObject* loading = Ui("Loading", screens->transform(), {0.5f, 0.5f}, {}, {1920, 1080});
        loading->SetActive(false);
        gm_->loadingPanel = loading;
    }

    // Turns one level of the spec into the manager's form. The index counts from 0 and the names
    // from 1, so index 0 gives "Level1" with "Level1/Wave1/Enemy1" below it.
    GameManager::Levels BuildLevel(const ArenaLevel& layout, int index) {
        const std::string name = "Level" + std::to_string(index + 1);
        GameManager::Levels level;
        level.levelObject = world_.CreateGameObject(name);
        // No position is set, so the player starts at the origin. BuildEnemy relies on this when
        // it turns enemies towards that point.
        GameObject* start = world_.CreateGameObject(name + "/Start", &level.levelObject->transform());
        level.startingPosPlayer1 = &start->transform();
        level.defaultFOV = 60;
        for (size_t w = 0; w < layout.waves.size(); ++w) {
            GameManager::Waves wave;
            wave.playerType = WeaponType::Pistol;
            wave.showPlayer = PlayerMovementType::Pistol;
            // The player does not walk in any wave, which is why she is placed in cover by default
            // and no target position is given.
            wave.movePlayerInThisWave = PlayerMovementType::None;
            wave.inCoverByDefault = true;
            wave.showControls = true;
            wave.nextWaveDelayTime = 1;
            // Taken from the same list that the loop below spawns from, so the count always
            // matches the enemies that exist.
            wave.noOfEnemies = static_cast<int>(layout.waves[w].enemies.size());
            mission::CameraAnglesForPlayer angles;
            angles.playerType = WeaponType::Pistol;
            angles.startAngle = Quaternion::identity;
            angles.minVerticalCameraAngle = -30;
            angles.maxVerticalCameraAngle = 30;
            // Seen from the origin, the widest default enemy at (-8, 0, 12) is about 34 degrees
            // off straight ahead, well inside the 70 allowed to each side.
            angles.minHorizontalCameraAngle = -70;
            angles.maxHorizontalCameraAngle = 70;
            wave.cameraAngles = {angles};
            // Enemies are children of this object, so switching the wave on or off switches all of
            // them with it.
            GameObject* waveObject =
                world_.CreateGameObject(name + "/Wave" + std::to_string(w + 1), &level.levelObject->transform());
            wave.waveObject = waveObject;
            for (size_t e = 0; e < layout.waves[w].enemies.size(); ++e)
                BuildEnemy(name + "/Wave" + std::to_string(w + 1) + "/Enemy" + std::to_string(e + 1), *waveObject,
                           layout.waves[w].enemies[e]);
            level.waves.push_back(std::move(wave));
        }
        return level;
    }

    // Creates one armed enemy with hit areas, a muzzle and a home point. The position is in world
    // space, and it serves as both the patrol point and the cover point, so the enemy has nowhere
    // else to go.
    void BuildEnemy(const std::string& name, GameObject& wave, Vector3 at) {
        GameObject* go = world_.CreateGameObject(name, &wave.transform());
        // Looks at the origin, level with the ground: from (-2, 0, 14) the direction is (2, 0,
        // -14). An enemy must not stand at x = 0 and z = 0, where no direction is left.
        go->transform().SetPositionAndRotation(at, Quaternion::LookRotation(Vector3{-at.x, 0, -at.z}));
        go->AddComponent<NavMeshAgent>();
        go->AddComponent<Animator>();
        go->AddComponent<AudioSource>()->playOnAwake = false;
        auto* health = go->AddComponent<EnemyHealth>();
        health->health = health->maxHealth = layout_.enemyHealth;
        auto* ai = go->AddComponent<EnemyAI>();
        // Bit 8 is the player and bit 0 is layer 0, together 257. Enemy layer 9 is left out of the
        // mask.
        ai->bulletLayers = (1 << kPlayerLayer) | 1;
        ai->gunInaccuracy = 0;
        ai->defaultDamageValue = layout_.enemyDamage;
        ai->shootInterval = layout_.enemyShootInterval;
        ai->killReward = layout_.killReward;
        // The colliders sit on child objects, each with its own BodyPartHit, so a hit can be told
        // apart by body part. The root object has no collider of its own.
        auto part = [&](const std::string& part, BodyParts kind, Vector3 local, float radius) {
            GameObject* p = world_.CreateGameObject(name + "/" + part, &go->transform());
            p->transform().localPosition(local);
            p->tag = "Enemy";
            p->layer = kEnemyLayer;
            p->AddComponent<SphereCollider>(radius);
            p->AddComponent<BodyPartHit>()->bodyPart = kind;
        };
        // The spheres do not overlap: the spine reaches from 0.85 to 1.45 and the head from 1.55
        // to 1.85, so a point is in one part at most.
        part("Spine", BodyParts::Spine, {0, 1.15f, 0}, 0.3f);
        part("Head", BodyParts::Head, {0, 1.7f, 0}, 0.15f);
        GameObject* muzzle = world_.CreateGameObject(name + "/Muzzle", &go->transform());
        // Half a metre in front, which is outside both spheres, so a bullet does not start inside
        // the shooter's own colliders.
        muzzle->transform().localPosition({0, 1.4f, 0.5f});
        ai->bulletSpawn = &muzzle->transform();
        // A child of the wave and not of the enemy, because a child of the enemy would move along
        // with it and could never be reached or returned to.
        GameObject* home = world_.CreateGameObject(name + "/Home", &wave.transform());
        home->transform().position(at);
        ai->pathPoints = {&home->transform()};
        ai->coverPoint = &home->transform();
    }

    World& world_;
    // A reference, so the spec must outlive the builder. The scene callback's own copy does.
    const ArenaSpec& layout_;
    // Null until Build creates the manager.
    GameManager* gm_ = nullptr;
    ThirdPersonController* player_ = nullptr;
};

}  // namespace

// Sets only the levels; health, damage, magazine and the other numbers keep the defaults of
// ArenaSpec.
ArenaSpec DefaultArena() {
    ArenaSpec layout;
    // Three enemies in each level, split 2 + 1 in the first and 1 + 2 in the second, so both a
    // growing and a shrinking wave occur.
    layout.levels = {
        ArenaLevel{{ArenaWave{{{-2, 0, 14}, {3, 0, 16}}}, ArenaWave{{{-8, 0, 12}}}}},
        ArenaLevel{{ArenaWave{{{4, 0, 13}}}, ArenaWave{{{-5, 0, 15}, {9, 0, 14}}}}},
    };
    return layout;
}

namespace {

// The arena's menu: it starts the next level at once, as a player tapping Play would.
class ArenaMenu : public Behaviour {
public:
    void Start() override { SceneManager::Get().LoadScene("Arena"); }
};

}  // namespace

// The spec is copied into the registrar and again into the scene callback, because the scene is
// built later and possibly many times, after the caller's spec is gone. Registration reads no
// content, so it ignores the paths and the error string and always succeeds.
app::SceneRegistrar ArenaScenes(ArenaSpec layout) {
    return [layout](World& world, const ContentPaths&, std::string&) {
        world.scenes().Register("Arena", [layout](World& w) { Builder(w, layout).Build(); });
        world.scenes().Register("Menu", [](World& w) { w.CreateGameObject("Arena Menu")->AddComponent<ArenaMenu>(); });
        return true;
    };
}

}  // namespace fl::scenarios
