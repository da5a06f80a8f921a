// The two agents: body, physics, navigation, skeleton, camera target and virtual camera, the
// weapon objects of their family in catalogue order, health with its HUD bar, and the hints.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/kits/MultiAimConstraint.h"
#include "engine/kits/TweenAnimation.h"
#include "engine/kits/TwoBoneIKConstraint.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/screen/FadeInOutUI.h"
#include "game/player/Bullet.h"
#include "game/player/Pistol.h"
#include "game/player/PlayerHealth.h"
#include "game/player/Sniper.h"
#include "game/player/ThirdPersonController.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/PlayerParts.h"
#include "scenes/gameplay/SceneBuilder.h"
#include "scenes/gameplay/SoldierParts.h"

namespace fl::gameplay {

using ui::At;
using ui::Fill;

namespace {

void DeclarePlayerAnimator(Animator& a) {
    for (const char* b :
         {"run", "sprint", "Cover", "coverright", "coverleft", "covertallright", "covertallleft", "crouch"})
        a.AddParameter(b, AnimatorParameterType::Bool);
    for (const char* t : {"Help", "Reload", "Die"}) a.AddParameter(t, AnimatorParameterType::Trigger);
    for (const char* s : {"Idle", "BombDiffuse"}) a.AddState(s);
}

// The visual bullet: a small body that flies along the shot and goes on any contact.
Prefab BulletPrefab(const char* name, int layer) {
    // The prefab keeps this lambda after the function has returned, so both values are captured by
    // copy. For `name` that copies the pointer and not the text: callers must pass a string that
    // outlives the prefab, such as a literal.
    return Prefab(name, [name, layer](World& world) -> GameObject* {
        GameObject* go = world.CreateGameObject(name);
        go->layer = layer;
        // Four times as long along z as it is wide, so the body reads as a streak in its direction
        // of flight.
        go->transform().localScale({0.05f, 0.05f, 0.2f});
        go->AddComponent<SphereCollider>(0.5f);
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity(false);
        // Something this small and fast could step right over a thin wall between two physics
        // steps; continuous detection tests the path between them, so the contact is still found.
        body->collisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        go->AddComponent<Bullet>();
        return go;
    });
}

// A short burst of particles where a shot lands.
Prefab ImpactPrefab(const char* name) {
    return Prefab(name, [name](World& world) -> GameObject* {
        GameObject* go = world.CreateGameObject(name);
        auto* particles = go->AddComponent<ParticleSystem>();
        // With looping off the burst ends by itself after its 0.4 seconds.
        particles->main.loop = false;
        particles->main.duration = 0.4f;
        return go;
    });
}

}  // namespace

GameObject* SceneBuilder::BuildPlayer(const std::string& name, WeaponType type, const content::PlayerContent& s,
                                      VirtualCamera*& camera) {
    const bool female = type == WeaponType::Pistol;
    GameObject* root = Object(name);
    root->tag = "Player";
    root->layer = layers::kPlayer;
    Transform& t = root->transform();

    NavMeshAgent* agent = AddPlayerBody(*root, s);
    agent->angularSpeed(720);
    agent->acceleration(20);
    auto* animator = root->AddComponent<Animator>();
    DeclarePlayerAnimator(*animator);
    auto* source = root->AddComponent<fl::AudioSource>();
    source->playOnAwake = false;

    // The body: the skinned mesh the director skins, and the arms shown only while aiming.
    GameObject* model = Object("Model", &t);
    auto* skin = Object("Body", &model->transform())->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = s.build.mesh;
    const auto& skins = female ? director_->femaleMaterial : director_->maleMaterial;
    if (!skins.empty()) skin->sharedMaterial(skins.front());
    auto* arms = Object("Arms", &model->transform())->AddComponent<SkinnedMeshRenderer>();
    arms->sharedMesh = s.build.mesh + "_arms";
    (female ? director_->femaleMesh : director_->maleMesh) = skin;

    Transform* hips = Bone(world_, *animator, HumanBodyBones::Hips, t, {0, 0.95f, 0});
    Transform* spine = Bone(world_, *animator, HumanBodyBones::Spine, *hips, {0, 0.35f, 0});
    Bone(world_, *animator, HumanBodyBones::Head, *spine, {0, 0.35f, 0});
    Transform* hand = Bone(world_, *animator, HumanBodyBones::RightHand, *spine, {0.3f, -0.1f, 0.3f});
    skin->rootBone = hips;

    // The look: the camera target turns with the drag and the camera, over the shoulder, looks
    // at a point ahead of it.
    GameObject* cameraTarget = Object("CameraTarget", &t);
    cameraTarget->transform().localPosition({0, 1.5f, 0});
    GameObject* lookAt = Object("LookAt", &cameraTarget->transform());
    lookAt->transform().localPosition({0, 0, 10});

    GameObject* camObject = Object(female ? "Female Camera" : "Male Camera");
    camera = camObject->AddComponent<VirtualCamera>();
    camera->follow = &cameraTarget->transform();
    camera->lookAt = &lookAt->transform();
    camera->body = VirtualCameraBody::ThirdPersonFollow;
    camera->aim = VirtualCameraAim::HardLookAt;
    camera->thirdPersonFollow = s.camera;
    camObject->SetActive(false);  // the director makes the controlled player's camera live
    // The shot leaves from the camera the player looks through, along its centre line, so it
    // lands on whatever the reticle (or the scope's dot) covers at any range, with any wave's
    // camera angles and during a blend between cameras. From the character it would cross the
    // centre line at one distance only.
    GameObject* shootOrigin = Object("ShootOrigin (" + name + ")", &cameraObject_->transform());

    // First-person hands, raised with the weapon.
    GameObject* hands = Object("FPS Hands", &cameraTarget->transform());
    hands->transform().localPosition({0.2f, -0.3f, 0.4f});
    hands->AddComponent<MeshRenderer>();
    auto* handTweens = hands->AddComponent<TweenAnimation>();
    AuthoredTween load;
    load.id = "load";
    load.type = TweenAnimationType::LocalMove;
    load.endValue = {0.2f, -0.2f, 0.4f};
    load.duration = 0.25f;
    load.autoPlay = false;
    handTweens->Add(load);
    AuthoredTween kick;
    kick.id = "shoot";
    kick.type = TweenAnimationType::LocalRotate;
    kick.endValue = {-8, 0, 0};
    kick.duration = 0.08f;
    kick.loops = 2;
    kick.loopType = LoopType::Yoyo;
    kick.autoPlay = false;
    handTweens->Add(kick);
    hands->SetActive(false);

    // Rig constraints: the left hand on the gun, the upper body and the gun on the aim.
    const PlayerRig rig = BuildPlayerRig(world_, t, *spine, *hand, lookAt->transform());

    auto* controller = root->AddComponent<ThirdPersonController>();
    static_cast<ThirdPersonControllerDesign&>(*controller) = s.controller;
    controller->agent = agent;
    controller->playerWeaponType = type;
    controller->playerSkins.emplace_back(skin);
    controller->skinsToShowOnAim.emplace_back(arms);
    controller->fpsHandsWithGun = hands;
    controller->leftHandIk = rig.leftHand;
    controller->bodyAimIk = rig.bodyAim;
    controller->aimIk = rig.weaponAim;
    controller->virtualCamera = camera;
    controller->cameraTarget = cameraTarget;
    controller->lookAtTarget = lookAt;
    controller->shootOrigin = &shootOrigin->transform();
    GameObject* bulletSpawn = Object("BulletSpawn", hand);
    bulletSpawn->transform().localPosition({0, 0.05f, 0.35f});
    controller->bulletSpawn = &bulletSpawn->transform();
    controller->bulletTemplate = BulletPrefab("Player Bullet", layers::kBullets);
    controller->coverLayer = layers::Mask(layers::kCover);
    controller->layermaskForShooting = layers::kPlayerShotIgnore;
    BuildWeapons(*controller, type, *hand);

    // Health, its bar on the HUD, the blood splash and the exposure meter.
    auto* health = root->AddComponent<PlayerHealth>();
    static_cast<GlobalHealthDesign&>(*health) = s.health;
    static_cast<PlayerHealthDesign&>(*health) = s.playerHealth;
    Transform& hud = mainCanvas_->transform();
    Image* bar = nullptr;
    Text* label = nullptr;
    BuildHealthBar(name, hud, female ? -200.0f : -250.0f, bar, label);
    health->HealthImage = bar;
    health->healthText = label;
    // The splash flashes in and fades out over the time each hit asks; its fade hides it at start.
    Image* blood = ui_.MakeImage("Blood (" + name + ")", hud, Fill(), "spr_blood", Color{1, 1, 1, 0.6f});
    blood->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* bloodFade = blood->gameObject().AddComponent<FadeInOutUI>();
    bloodFade->fadeInDuration = 0.1f;
    bloodFade->displayDuration = 0.2f;
    health->bloodImage = blood;
    Image* alert = ui_.MakeImage("Alert (" + name + ")", hud, At({0.5f, 0}, {0, 240}, {300, 24}), "spr_alert_meter",
                                 Color{0.2f, 0.2f, 0.2f, 0.8f});
    Image* alertFill =
        ui_.MakeImage("Alert Fill", alert->transform(), Fill(), "spr_alert_meter", Color{1, 0.3f, 0.2f, 1});
    alertFill->type = Image::Type::Filled;
    alertFill->fillMethod = Image::FillMethod::Horizontal;
    alertFill->fillAmount(0);
    alert->gameObject().SetActive(false);
    health->alert = alert;
    health->alertFill = alertFill;
    if (director_->targetImage) health->targetImage = &director_->targetImage->gameObject();
    if (director_->txtLevelNo) health->lvlImage = &director_->txtLevelNo->gameObject();

    GameObject* help =
        &ui_.MakeImage("Help Hint (" + name + ")", hud, At({0.5f, 0.6f}, {0, 0}, {300, 120}), "spr_help")->gameObject();
    help->SetActive(false);
    controller->helpImage = help;
    return root;
}

// Walks the family once and adds one entry per gun to each list, so index i means the same gun in
// the gun data, in the pistol or sniper list and, for pistols, among the models in hand. Skipping
// a gun in only one of them would shift every later index.
void SceneBuilder::BuildWeapons(ThirdPersonController& controller, WeaponType type, Transform& hand) {
    const bool pistols = type == WeaponType::Pistol;
    const GunDataList& family = pistols ? content_.guns.pistols : content_.guns.snipers;
    const WeaponDesign& authored = pistols ? content_.gameplay.pistol : content_.gameplay.sniper;
    controller.gunData = family;
    GameObject* rack = Object("Weapons", &hand);
    for (const auto& gun : family) {
        GameObject* go = Object(gun->gunName, &rack->transform());
        go->AddComponent<MeshRenderer>();
        Weapon* weapon = nullptr;
        if (pistols) {
            auto* p = go->AddComponent<Pistol>();
            controller.pistol.emplace_back(p);
            // The typed pointer went into its own list; from here on the shared base pointer
            // serves both families.
            weapon = p;
        } else {
            auto* r = go->AddComponent<Sniper>();
            controller.sniper.emplace_back(r);
            weapon = r;
        }
        weapon->type = type;
        weapon->weaponName = gun->gunName;
        // Afresh per load: play writes the weapon (a level may narrow its zoom), not the record.
        static_cast<WeaponDesign&>(*weapon) = authored;
        // Has to follow the assignment, which would otherwise overwrite the resolved assets with
        // the record's unresolved ones.
        design::ResolveAssets<WeaponDesign>(*weapon, WeaponDesign::Fields(), assets_);
        weapon->ignoreLayer = layers::kPlayerShotIgnore;
        weapon->gunDetails = gun;
        weapon->impactEffect = ImpactPrefab("Impact");
        GameObject* flash = Object("Muzzle Flash", &go->transform());
        flash->transform().localPosition({0, 0.05f, 0.3f});
        auto* particles = flash->AddComponent<ParticleSystem>();
        particles->main.loop = false;
        particles->main.duration = 0.1f;
        // The flash starts switched off, so none shows before a shot.
        flash->SetActive(false);
        weapon->muzzleFlash = flash;
        // The pistol character also carries each pistol's model in its third-person hand.
        if (pistols) {
            // Parented to the hand and not to the rack, so switching the rack off would not hide
            // it.
            GameObject* held = Object(gun->gunName + " (in hand)", &hand);
            held->AddComponent<MeshRenderer>();
            controller.pistolInHand.emplace_back(held);
        }
    }
}

}  // namespace fl::gameplay
