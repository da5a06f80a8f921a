// Scripted level props: barrels and their blast, car alarms, doors, security cameras, the
// boss cut scene, costumes, the canvas hook, the test menu, and shots reaching props.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/kits/TweenAnimation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/level/BossCutScene.h"
#include "game/mission/level/CarAlarm.h"
#include "game/mission/level/Costumes.h"
#include "game/mission/level/DoorOpening.h"
#include "game/mission/level/InteractableProps.h"
#include "game/mission/level/RemoveHat.h"
#include "game/mission/level/ShotHitBinding.h"
#include "game/mission/level/TestMenu.h"
#include "game/mission/level/VirtualCameraManager.h"
#include "game/player/Pistol.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

class PropsTest : public MissionScene {
protected:
    // The barrel starts tagged "Destructable" with its fire object inactive, so a test can tell
    // that it went off by the tag turning "Untagged" and the fire becoming active. The radius of
    // 10 takes in the neighbours the blast tests place 1 to 4 units away.
    InteractableProps* Barrel(const std::string& name, Vector3 at) {
        GameObject* go = Object(name);
        go->tag = "Destructable";
        go->transform().position(at);
        go->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        auto* barrel = go->AddComponent<InteractableProps>();
        barrel->oilBarrel = true;
        barrel->explosionRadius = 10;
        barrel->layerMask = LayerMask::Everything;
        barrel->explosionParticle = Object(name + "/fire", false);
        return barrel;
    }
    // Returns the animator rather than the door, because an opened door is recognised by the
    // trigger fired on it.
    Animator* Door(Vector3 at) {
        GameObject* go = Object("Door");
        go->transform().position(at);
        go->AddComponent<BoxCollider>(Vector3{2, 3, 0.2f});
        auto* animator = go->AddComponent<Animator>();
        go->AddComponent<DoorOpening>();
        return animator;
    }
    // Counts the firings of one trigger instead of asking whether it fired, so that one blast and
    // two can be told apart: a list holding "Door" twice gives 2. The comparison adds 0 or 1 per
    // name.
    static int Fired(const Animator& animator, std::string_view trigger) {
        int n = 0;
        for (const auto& name : animator.FiredTriggers()) n += name == trigger;
        return n;
    }
};

// Each barrel names the other as its neighbour, so the chain runs back to where it started. It has
// to stop there, since a barrel that could go off again would pass the blast back and forth
// without end.
TEST_F(PropsTest, TwoBarrelsThatListEachOtherGoOffOnceEach) {
    InteractableProps* a = Barrel("A", {0, 0, 0});
    InteractableProps* b = Barrel("B", {2, 0, 0});
    a->surroundingBarrels = {b};
    b->surroundingBarrels = {a};
    // The door stands 4 units from A and about 4.5 from B, inside both radii, so its trigger count
    // equals the number of blasts.
    Animator* door = Door({0, 0, 4});
    // No step runs between placing the colliders and the hit, so the new positions are handed to
    // physics explicitly before the blast looks for what is near.
    Physics::SyncTransforms();

    a->OnHit();
    EXPECT_EQ(a->gameObject().tag, "Untagged");
    EXPECT_EQ(b->gameObject().tag, "Untagged");
    EXPECT_TRUE(a->explosionParticle->activeSelf());
    EXPECT_TRUE(b->explosionParticle->activeSelf());
    EXPECT_EQ(Fired(*door, "Door"), 2) << "one blast per barrel reaches the door";

    // The raw pointers dangle once the barrels are destroyed; a Ref turns false instead and can
    // still be asked. The checks at 1.4 s and 1.6 s bracket the removal, which comes 1.5 s after
    // the hit.
    Ref<InteractableProps> aRef(a), bRef(b);
    world.StepSeconds(1.4);
    EXPECT_TRUE(aRef);
    world.StepSeconds(0.2);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
}

// The lid hangs one unit along x from a barrel at the origin, so a push away from the barrel must
// show as positive x velocity.
TEST_F(PropsTest, TheBlastFreesAndPushesTheBarrelsOwnPieces) {
    InteractableProps* barrel = Barrel("A", {0, 0, 0});
    GameObject* piece = Object("A/lid");
    piece->transform().SetParent(&barrel->transform(), false);
    piece->transform().localPosition({1, 0, 0});
    piece->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
    auto* body = piece->AddComponent<Rigidbody>();
    // A kinematic body ignores forces, so the blast has to clear this flag before its push can
    // have an effect. With gravity off, the blast is the one thing that sets the lid moving.
    body->isKinematic(true);
    body->useGravity(false);
    Physics::SyncTransforms();

    barrel->OnHit();
    EXPECT_FALSE(body->isKinematic());
    world.StepFrames(3);  // a force acts over the next fixed step
    EXPECT_GT(body->velocity().x, 0) << "pushed away from the barrel";
}

// The clip lasts 3 s and the second blast comes 1 s in. An undisturbed alarm is still on at 2.9 s
// and off at 3.1 s, while one restarted by the second blast would run until 4 s and fail the last
// checks.
TEST_F(PropsTest, ACarAlarmSoundsForItsClipAndASecondBlastDoesNotRestartIt) {
    GameObject* car = Object("Car");
    car->tag = "Car";
    car->transform().position({0, 0, 3});
    car->AddComponent<BoxCollider>(Vector3{2, 1, 4});
    auto* siren = car->AddComponent<fl::AudioSource>();
    siren->playOnAwake = false;
    siren->clip = std::make_shared<AudioClip>("alarm", 3.f);
    GameObject* lights = Object("Car/lights", false);
    auto* alarm = car->AddComponent<CarAlarm>();
    alarm->carLights = lights;
    // The test never assigns the sound, so the alarm has to have picked up the audio source on its
    // own object. Hence the source is added before the alarm.
    ASSERT_EQ(alarm->alarmSound.get(), siren);

    InteractableProps* first = Barrel("A", {0, 0, 0});
    InteractableProps* second = Barrel("B", {1, 0, 0});
    second->gameObject().tag = "Untagged";  // not chained: it goes off on its own later
    Physics::SyncTransforms();

    // Being damaged is not enough to set the alarm off: a hit reported as "Bullet" leaves the
    // siren silent, and the blast further down starts it.
    alarm->CarDamaged("Bullet");
    EXPECT_FALSE(siren->isPlaying());

    first->OnHit();
    EXPECT_TRUE(siren->isPlaying());
    EXPECT_TRUE(lights->activeSelf());
    world.StepSeconds(1);
    // No step separates this reading from the second blast, so the playing time can only stay
    // equal or fall back to the start.
    const float into = siren->time();
    second->OnHit();
    EXPECT_GE(siren->time(), into) << "the alarm was not restarted";
    world.StepSeconds(1.9);
    EXPECT_TRUE(lights->activeSelf());
    world.StepSeconds(0.2);
    EXPECT_FALSE(lights->activeSelf());
    EXPECT_FALSE(siren->isPlaying());
    EXPECT_EQ(car->tag, "Untagged");
}

// The zone carries the same animator and door script as a real door and lies 2 units from the
// barrel, so the trigger flag on its collider is what keeps the blast from opening it.
TEST_F(PropsTest, TriggerCollidersInTheBlastAreNotDamaged) {
    GameObject* zone = Object("Zone");
    auto* collider = zone->AddComponent<BoxCollider>(Vector3{2, 2, 2});
    collider->isTrigger(true);
    auto* animator = zone->AddComponent<Animator>();
    zone->AddComponent<DoorOpening>();
    InteractableProps* barrel = Barrel("A", {0, 0, 2});
    Physics::SyncTransforms();
    barrel->OnHit();
    EXPECT_EQ(Fired(*animator, "Door"), 0);
}

TEST_F(PropsTest, ASecurityCameraBreaks) {
    GameObject* cam = Object("SecurityCam");
    cam->tag = "Destructable";
    auto* prop = cam->AddComponent<InteractableProps>();
    prop->securityCamera = true;
    prop->explosionParticle = Object("sparks", false);
    // The canvas sits on a child of the camera, so breaking the prop has to reach below its own
    // object to switch it off.
    GameObject* hud = world.CreateGameObjectWith<RectTransform>("SecurityCam/canvas", &cam->transform());
    auto* canvas = hud->AddComponent<Canvas>();
    AuthoredTween sweep;
    sweep.id = "sweep";
    sweep.type = TweenAnimationType::LocalRotate;
    sweep.endValue = {0, 60, 0};
    // A loop count of -1 repeats without end, so the sweep cannot finish by itself and its
    // stopping has to come from the hit.
    sweep.loops = -1;
    sweep.loopType = LoopType::Yoyo;
    auto* anim = cam->AddComponent<TweenAnimation>(std::vector<AuthoredTween>{sweep});
    world.Step();
    // Without this check, the later expectation that the sweep is not playing would also pass for
    // a tween that never started.
    ASSERT_TRUE(anim->IsPlaying("sweep"));

    prop->OnHit();
    EXPECT_EQ(cam->tag, "Untagged");
    EXPECT_TRUE(prop->explosionParticle->activeSelf());
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FALSE(anim->IsPlaying("sweep"));
    // Two seconds is longer than the 1.5 s after which a barrel is removed.
    world.StepSeconds(2);
    EXPECT_TRUE(world.Find("SecurityCam")) << "only barrels are removed";
}

// One row of the table: the level and the two permissions go in, the expected visibility of helmet
// and vest comes out.
struct CostumeCase {
    int level;
    bool canWearHelmet, canWearVest;
    bool helmetShown, vestShown;
};

class CostumesTest : public PropsTest, public ::testing::WithParamInterface<CostumeCase> {};

TEST_P(CostumesTest, HelmetAndVestByLevel) {
    const CostumeCase c = GetParam();
    // The level is set before the enemy is built, and visibility is read straight after EndBuild
    // without a step, so the choice must be made by the time the build ends.
    GlobalValue::CurrentLevel(c.level);
    world.BeginBuild();
    GameObject* enemy = Object("Enemy");
    auto* costumes = enemy->AddComponent<Costumes>();
    costumes->Helmet = Object("Helmet", false);
    costumes->Vest = Object("Vest", false);
    costumes->canWearHelmet = c.canWearHelmet;
    costumes->canWearVest = c.canWearVest;
    world.EndBuild();
    EXPECT_EQ(costumes->Helmet->activeSelf(), c.helmetShown);
    EXPECT_EQ(costumes->Vest->activeSelf(), c.vestShown);
}

// The rows at 11 and 12 bracket the change of rule. Up to 11 the permissions decide: level 0 shows
// just the helmet and level 11 just the vest. From 12 on both pieces show whatever the flags say,
// as at level 12 with neither allowed and at level 30 without the vest flag.
INSTANTIATE_TEST_SUITE_P(Levels, CostumesTest,
                         ::testing::Values(CostumeCase{0, true, false, true, false},
                                           CostumeCase{11, false, true, false, true},
                                           CostumeCase{12, false, false, true, true},
                                           CostumeCase{30, true, false, true, true}));

// Level 20 would show both pieces if both were set, as the table above has it for 12 and 30. With
// no vest assigned, the helmet stays hidden as well.
TEST_F(PropsTest, CostumesWithoutAVestLeaveTheHelmetAlone) {
    GlobalValue::CurrentLevel(20);
    world.BeginBuild();
    auto* costumes = Object("Enemy")->AddComponent<Costumes>();
    costumes->Helmet = Object("Helmet", false);
    world.EndBuild();
    EXPECT_FALSE(costumes->Helmet->activeSelf());
}

TEST_F(PropsTest, RemoveHatHidesTheHatWheneverEnabled) {
    GameObject* hat = Object("Hat");
    auto* remover = Object("Enemy")->AddComponent<RemoveHat>();
    // The component is switched off before it gets its hat, so that the later enabling is the
    // event that hides it.
    remover->enabled(false);
    remover->hat = hat;
    EXPECT_TRUE(hat->activeSelf());
    remover->enabled(true);
    EXPECT_FALSE(hat->activeSelf());
}

// One level with two waves: both have a dolly camera, but the second turns its controls off. The
// hook is called by hand here, standing in for the end of the camera move.
TEST_F(PropsTest, TheCameraSequenceTurnsTheCanvasesOnForWavesWithControls) {
    Build([&](GameManager& gm) {
        auto level = Level("L0", 2, 1);
        level.waves[0].virtualDollyCam = Point("Dolly", {});
        level.waves[1].virtualDollyCam = Point("Dolly2", {});
        level.waves[1].showControls = false;
        // With no delay between waves, half a second after the kill is enough for the second wave
        // to begin.
        level.waves[0].nextWaveDelayTime = 0;
        gm.chapters.push_back({{level}});
        mainCanvas->SetActive(false);
        controlsCanvas->SetActive(false);
    });
    auto* hook = Object("DollyEnd")->AddComponent<VirtualCameraManager>();
    world.Step();
    EXPECT_FALSE(controlsCanvas->activeSelf()) << "the dolly sequence turns them on";
    hook->ActiveCanvases();
    EXPECT_TRUE(controlsCanvas->activeSelf());
    EXPECT_TRUE(mainCanvas->activeSelf());
    EXPECT_TRUE(Controller(player1).allowDrag);

    director->EnemyKilled();
    world.StepSeconds(0.5);
    ASSERT_EQ(director->currentWave, 1);
    // The first call left the controls on, so finding them off here means that they went off with
    // the new wave or in this call, and that the hook did not bring them back.
    hook->ActiveCanvases();
    EXPECT_FALSE(controlsCanvas->activeSelf()) << "a wave without controls never shows them";
}

// Follows the scene along its timeline, counted from the player's entry: the boss's "shooting"
// trigger and voice by 2.8 s, the title by 4.1 s, the black bars gone by 6.1 s, the gameplay
// camera, the escort and the level music back by 9.1 s, and by 10.1 s the boss music stopped, the
// HUD restored and the trigger volume inactive.
TEST_F(PropsTest, TheBossCutScenePlaysOnceAndHandsBackTheLevel) {
    BossCutScene* cut = nullptr;
    EnemyAI* boss = nullptr;
    Camera* gameplayCamera = nullptr;
    GameObject* escort = nullptr;
    Build([&](GameManager& gm) {
        gm.chapters.push_back({{Level("L0", 1, 1)}});
        gm.AudioSource = Object("Music")->AddComponent<fl::AudioSource>();
        // Both music clips last 60 s, far longer than the test, so music that stops was stopped by
        // the scene and did not simply run out.
        gm.AudioSource->clip = std::make_shared<AudioClip>("level", 60.f);
        GameObject* volume = Object("BossTrigger");
        cut = volume->AddComponent<BossCutScene>();
        GameObject* mainCamera = Object("GameplayCamera");
        gameplayCamera = mainCamera->AddComponent<Camera>();
        cut->mainCamera = mainCamera;
        cut->animationCamera = Object("CutSceneCamera", false);
        boss = Enemy("Boss", nullptr);
        GameObject* bossObject = &boss->gameObject();
        cut->bossEnemy = boss;
        cut->bossAnimation = bossObject->AddComponent<Animator>();
        escort = Object("Escort", false);
        cut->enemiesToEnable = {escort};
        // The title starts active, unlike the bars, so the check after the trigger shows that it
        // is hidden until its turn comes.
        cut->bossCanvas = Object("BossTitle");
        cut->blackBarTop = Object("BarTop", false);
        cut->blackBarBottom = Object("BarBottom", false);
        cut->bossMusic = Object("BossMusic")->AddComponent<fl::AudioSource>();
        cut->bossMusic->clip = std::make_shared<AudioClip>("boss", 60.f);
        cut->bossMusic->playOnAwake = false;
        cut->bossVO = Object("BossVO")->AddComponent<fl::AudioSource>();
        cut->bossVO->clip = std::make_shared<AudioClip>("taunt", 2.f);
        cut->bossVO->playOnAwake = false;
    });
    world.Step();
    GameObject* stranger = Object("Crate");
    auto* crate = stranger->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    // The trigger handler is called directly instead of moving bodies into the volume. A collider
    // that belongs to no player must not start the scene.
    cut->OnTriggerEnter(*crate);
    EXPECT_FALSE(cut->animationCamera->activeSelf());

    auto* playerCollider = player1->AddComponent<BoxCollider>(Vector3{1, 2, 1});
    cut->OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(cut->animationCamera->activeSelf());
    EXPECT_FALSE(gameplayCamera->enabled());
    EXPECT_TRUE(cut->bossMusic->isPlaying());
    EXPECT_FALSE(director->AudioSource->isPlaying());
    EXPECT_FALSE(cut->bossCanvas->activeSelf());
    EXPECT_TRUE(cut->blackBarTop->activeSelf());
    cut->OnTriggerEnter(*playerCollider);  // the other player's collider: no second run

    world.Step();
    EXPECT_FALSE(mainCanvas->activeSelf()) << "the HUD stays hidden while the cut scene runs";
    EXPECT_FALSE(controlsCanvas->activeSelf());

    world.StepSeconds(2.8);
    // The count of exactly one also covers the repeated entry above, since a second run would fire
    // the trigger again.
    EXPECT_EQ(Fired(*cut->bossAnimation, "shooting"), 1);
    EXPECT_TRUE(cut->bossVO->isPlaying());
    world.StepSeconds(1.3);
    EXPECT_TRUE(cut->bossCanvas->activeSelf());
    world.StepSeconds(2);
    EXPECT_FALSE(cut->blackBarBottom->activeSelf());
    // The escort waits for the very end: with the bars already gone it is still inactive, and it
    // appears together with the return of the gameplay camera.
    EXPECT_FALSE(escort->activeSelf());
    world.StepSeconds(3);
    EXPECT_TRUE(escort->activeSelf());
    EXPECT_FALSE(cut->animationCamera->activeSelf());
    EXPECT_TRUE(gameplayCamera->enabled());
    EXPECT_TRUE(boss->isAlerted);
    EXPECT_TRUE(director->AudioSource->isPlaying());
    world.StepSeconds(1);
    EXPECT_FALSE(cut->bossMusic->isPlaying());
    EXPECT_FALSE(cut->gameObject().activeSelf());
    EXPECT_TRUE(mainCanvas->activeSelf());
    EXPECT_TRUE(controlsCanvas->activeSelf());
}

TEST_F(PropsTest, TheTestMenuLoadsTheGameplayScene) {
    // Registering a builder under the scene's name gives the button something to load; the active
    // scene is then read one step after the click.
    world.scenes().Register("Vantorq", [](World& w) { w.CreateGameObject("Level"); });
    Object("TestMenu")->AddComponent<TestMenu>()->OnPlayButtonClick();
    world.Step();
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Vantorq");
}

// A player's shot reaches a prop through its binding: the weapon names the collider its ray
// hit and the binding listens to the shot event.
class ShotBindingTest : public PropsTest {
protected:
    // Lines up muzzle, collider and aim so that a plain shot hits: the muzzle is at z -5 and the
    // barrel's front face at z 9.5, 14.5 units on and well within the range of 100.
    void SetUp() override {
        Build([&](GameManager& gm) { gm.chapters.push_back({{Level("L0", 1, 1)}}); });
        world.Step();
        GameObject* gun = Object("Pistol");
        gun->transform().SetParent(&player1->transform(), false);
        pistol = gun->AddComponent<Pistol>();
        pistol->bulletRange = 100;
        pistol->damage = 10;
        Controller(player1).currentWeapon = pistol;
        origin = Point("Muzzle", {0, 1, -5});
        barrel = Barrel("Barrel", {0, 1, 10});
        auto* binding = barrel->gameObject().AddComponent<ShotHitBinding>();
        Ref<InteractableProps> target(barrel);
        // The callback asks its Ref before calling, because a barrel that has gone off is removed
        // later.
        binding->onShotHit = [target] {
            if (target) target->OnHit();
        };
        world.Step();
    }
    // The order matters. Moved colliders are synced first so the ray meets them where they now
    // are, the fire-rate wait is cleared so two shots can follow each other at once, and the
    // weapon shoots before the event is raised, because listeners go by the collider that shot has
    // named.
    void Fire() {
        Physics::SyncTransforms();
        pistol->nextTimeToFire = 0;
        pistol->Shoot(*origin);
        ThirdPersonController::PlayerShot().Raise();
    }
    Pistol* pistol = nullptr;
    Transform* origin = nullptr;
    InteractableProps* barrel = nullptr;
};

TEST_F(ShotBindingTest, AShotOnThePropsColliderSetsItOffOnce) {
    // The armed player must be the one the director treats as active; otherwise the shot would
    // belong to someone else and the checks below would say nothing about the binding.
    ASSERT_EQ(director->ActivePlayerTPC(), &Controller(player1));
    Fire();
    EXPECT_EQ(barrel->gameObject().tag, "Untagged");
    EXPECT_TRUE(barrel->explosionParticle->activeSelf());
    // Putting the fire out by hand makes a second explosion visible, as it would switch the object
    // on again.
    barrel->explosionParticle->SetActive(false);
    Fire();  // the barrel waits out its 1.5 s: a second hit does nothing
    EXPECT_FALSE(barrel->explosionParticle->activeSelf());
}

TEST_F(ShotBindingTest, AShotThatHitsSomethingElseLeavesThePropAlone) {
    GameObject* wall = Object("Wall");
    // The wall's near face is at z 2.75, in front of the barrel's at 9.5, and it covers x from -2
    // to 2, so the ray ends on it.
    wall->transform().position({0, 1, 3});
    wall->AddComponent<BoxCollider>(Vector3{4, 4, 0.5f});
    Fire();
    EXPECT_EQ(barrel->gameObject().tag, "Destructable");
    // At x 5 the ray passes beside both the wall and the barrel, which reaches only to x 0.5.
    origin->position({5, 1, -5});  // a clean miss
    Fire();
    EXPECT_EQ(barrel->gameObject().tag, "Destructable");
}

}  // namespace
}  // namespace fl::mission_test
