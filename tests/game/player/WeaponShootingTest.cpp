// Press, slide and release: aiming, the shot, the fire-rate cooldown, the automatic reload,
// the level-10 rules and the visual bullets.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/player/Bullet.h"
#include "tests/game/player/PlayerFixture.h"

namespace fl {
namespace {

using test::PlayerRig;

// Tests call Build, then change the scene if they need to, then call Begin to start play. The raw
// pointers refer to objects in the fixture's world and are good only while those objects live.
class WeaponTest : public test::PlayerWorld {
protected:
    // The director's HUD, a fire button routed by the UI, an enemy 8 m ahead whose chest
    // the shot ray crosses, and the visual bullet template.
    void Build(float magazine = 3, float fireRate = 0.1f) {
        Floor();
        player = MakePlayer("player1", WeaponType::Pistol, 1, magazine);
        player.object->SetActive(false);
        skin = world.CreateGameObject("body", &player.object->transform())->AddComponent<MeshRenderer>();
        player.controller->playerSkins = {skin};
        pistol = player.weapons[0];
        pistol->fireRate = fireRate;
        gm = Director(player, {});

        GameObject* canvas = world.CreateGameObjectWith<RectTransform>("controls");
        canvas->AddComponent<Canvas>();
        GameObject* button = world.CreateGameObjectWith<RectTransform>("shootBtn", &canvas->transform());
        // Anchors and pivot are zero, so the position is the button's corner: it covers x 1600 to
        // 1800 and y 100 to 300. The touch at {1700, 200} is its middle.
        static_cast<RectTransform&>(button->transform())
            .Set(Vector2::zero, Vector2::zero, Vector2::zero, {1600, 100}, {200, 200});
        fireImage = button->AddComponent<Image>();
        auto* trigger = button->AddComponent<EventTrigger>();
        // Touches go through the event trigger and GameManager, so tests using Touch cover the
        // whole path. Tests that call OnPointerDown on the controller skip the UI.
        trigger->pointerDown.AddPersistentListener([this](const PointerEventData&) { gm->OnShootButtonDown(); });
        trigger->pointerUp.AddPersistentListener([this](const PointerEventData&) { gm->OnShootButtonUp(); });
        gm->shootBtn = button;
        gm->reloadBtn = world.CreateGameObject("reloadBtn");
        gm->ammoText = world.CreateGameObjectWith<RectTransform>("ammo", &canvas->transform())->AddComponent<Text>();

        GameObject* enemy = world.CreateGameObject("enemy");
        enemy->tag = "Enemy";
        enemy->transform().position({0, 0, 8});
        enemyHealth = enemy->AddComponent<EnemyHealth>();
        // High enough to outlast the shots in these tests: at 37 damage each, 27 hits still leave
        // the enemy alive.
        enemyHealth->health = enemyHealth->maxHealth = 1000;
        brain = enemy->AddComponent<EnemyAI>();
        brain->pathPoints.emplace_back(&enemy->transform());
        GameObject* chest = world.CreateGameObject("chest", &enemy->transform());
        chest->tag = "Enemy";
        // The unit box is centred 1.5 m up, so it spans heights 1 to 2 and, with the enemy at z 8,
        // depths 7.5 to 8.5.
        chest->transform().localPosition({0, 1.5f, 0});
        chestCollider = chest->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        chest->AddComponent<BodyPartHit>()->bodyPart = BodyParts::Spine;

        player.controller->bulletTemplate = Prefab("bullet", [](World& w) {
            GameObject* b = w.CreateGameObject("bullet");
            auto* body = b->AddComponent<Rigidbody>();
            // Without gravity the bullet keeps the straight path and the speed the flight tests
            // measure.
            body->useGravity(false);
            b->AddComponent<SphereCollider>(0.05f);
            b->AddComponent<Bullet>();
            return b;
        });
        // The connection is kept in a member so the subscription lasts for the test. It counts
        // shots fired, including those inside the cooldown that deal no damage.
        shots = ThirdPersonController::PlayerShot().Subscribe([this] { ++shotCount; });
    }

    // The step after the injection lets the event be handled before the caller checks its effects.
    void Touch(InputEventKind kind, Vector2 p) {
        world.input().Inject({0, kind, 0, p});
        world.Step();
    }
    // Counts the bullets that still exist, not all that were fired.
    int Bullets() { return static_cast<int>(world.FindObjectsOfType<Bullet>().size()); }
    float EnemyHealthLeft() const { return enemyHealth->health; }

    PlayerRig player;
    MeshRenderer* skin = nullptr;
    Weapon* pistol = nullptr;
    GameManager* gm = nullptr;
    Image* fireImage = nullptr;
    EnemyHealth* enemyHealth = nullptr;
    EnemyAI* brain = nullptr;
    BoxCollider* chestCollider = nullptr;
    ScopedConnection shots;
    int shotCount = 0;
};

// Follows one touch from start to end: the press aims, the slide turns the look, the release
// fires, and the weapon comes down later by itself.
TEST_F(WeaponTest, PressSlideAndReleaseFireOneShotAndLowerTheWeaponASecondLater) {
    Build();
    Begin();
    ThirdPersonController& c = *player.controller;
    ASSERT_TRUE(c.canControl);
    ASSERT_EQ(c.currentWeapon.get(), pistol);
    EXPECT_EQ(pistol->ammo, 3);
    EXPECT_FLOAT_EQ(pistol->damage, 37);  // 37.9 in the catalogue, truncated
    EXPECT_EQ(gm->ammoText->text, "3");

    Touch(InputEventKind::TouchDown, {1700, 200});
    EXPECT_TRUE(c.IsAiming);
    EXPECT_TRUE(c.shootPressed);
    EXPECT_TRUE(c.isTouching);  // the pressing finger is the drag finger
    EXPECT_FLOAT_EQ(c.targetFOV, pistol->aimFOV);
    EXPECT_FLOAT_EQ(fireImage->color.a, 0);
    EXPECT_FALSE(skin->enabled());

    // Two moves of 50 units to the left, with the finger still down. Neither the press nor the
    // slide may fire.
    Touch(InputEventKind::TouchMove, {1650, 200});
    Touch(InputEventKind::TouchMove, {1600, 200});
    EXPECT_LT(c.currentHorizontalAngle, 0);  // the slide to the left turned the look
    EXPECT_EQ(shotCount, 0);

    // The shot belongs to the release: ammo goes from 3 to 2 and the enemy from 1000 to 963.
    Touch(InputEventKind::TouchUp, {1600, 200});
    EXPECT_EQ(shotCount, 1);
    EXPECT_EQ(pistol->ammo, 2);
    EXPECT_EQ(gm->ammoText->text, "2");
    EXPECT_FLOAT_EQ(EnemyHealthLeft(), 1000 - 37);
    EXPECT_EQ(pistol->lastHitCollider.get(), chestCollider);
    EXPECT_TRUE(brain->isAlerted);
    EXPECT_EQ(Bullets(), 1);

    // The two waits bracket the one-second delay: still aiming at 0.9 s, lowered at 1.1 s.
    world.StepSeconds(0.9);
    EXPECT_TRUE(c.IsAiming);
    world.StepSeconds(0.2);
    EXPECT_FALSE(c.IsAiming);
    EXPECT_FALSE(c.shootPressed);
    EXPECT_TRUE(c.IsInCover);  // until the next walk
    EXPECT_FLOAT_EQ(c.targetFOV, 55);  // the level's default
    EXPECT_FLOAT_EQ(fireImage->color.a, 1);
    EXPECT_TRUE(skin->enabled());
    EXPECT_EQ(shotCount, 1);
    // The health is unchanged a second later, so the visual bullet has added no damage to that of
    // the ray.
    EXPECT_FLOAT_EQ(EnemyHealthLeft(), 1000 - 37);
}

// The cooldown limits damage and not firing. The first release takes ammo to 2 and health to 963,
// while the second takes ammo to 1 and leaves the health alone.
TEST_F(WeaponTest, AReleaseInsideTheCooldownSpendsAShotButDealsNoDamage) {
    Build(3, /*fireRate=*/5);
    Begin();
    ThirdPersonController& c = *player.controller;
    // The second release comes six frames after the first, far inside the 5 s cooldown.
    for (int i = 0; i < 2; ++i) {
        c.OnPointerDown();
        world.StepFrames(3);
        c.OnPointerUp();
        world.StepFrames(3);
    }
    EXPECT_EQ(shotCount, 2);
    EXPECT_EQ(pistol->ammo, 1);
    EXPECT_EQ(Bullets(), 2);
    EXPECT_FLOAT_EQ(EnemyHealthLeft(), 1000 - 37);
    // The first shot had set this to the chest, so an empty value also shows that the old hit is
    // not carried over to the next shot.
    EXPECT_FALSE(pistol->lastHitCollider);  // the second ray was never cast
    // Once the cooldown is over the next shot deals damage again.
    world.StepSeconds(5);
    c.OnPointerDown();
    world.Step();
    c.OnPointerUp();
    // Checked without a step after the release, so the damage must be dealt inside OnPointerUp
    // itself. Two damaging shots make 74.
    EXPECT_FLOAT_EQ(EnemyHealthLeft(), 1000 - 74);
}

TEST_F(WeaponTest, ReleaseWithoutAPressOrWithoutAimDoesNothing) {
    Build();
    Begin();
    ThirdPersonController& c = *player.controller;
    c.OnPointerUp();
    // The step gives a shot put off to the next frame the chance to show up before the checks.
    world.Step();
    EXPECT_EQ(shotCount, 0);
    EXPECT_EQ(pistol->ammo, 3);
}

// With a magazine of one, the first shot empties it and starts the reload without a call from the
// test.
TEST_F(WeaponTest, TheLastShotReloadsAndAPressDoesNotCutTheReloadShort) {
    Build(/*magazine=*/1);
    Begin();
    ThirdPersonController& c = *player.controller;
    c.OnPointerDown();
    world.Step();
    c.OnPointerUp();
    EXPECT_EQ(pistol->ammo, 0);
    EXPECT_TRUE(c.IsReloading);
    // Compares the whole list of triggers, so a reload started twice would fail here.
    EXPECT_EQ(player.animator->FiredTriggers(), std::vector<std::string>{"Reload"});
    // The left hand's weight is 0 while reloading and must be back at 1 when the reload ends. The
    // two buttons swap and swap back in the same way.
    EXPECT_FLOAT_EQ(player.leftHand->weight(), 0);
    EXPECT_FALSE(gm->shootBtn->activeSelf());
    EXPECT_TRUE(gm->reloadBtn->activeSelf());
    EXPECT_EQ(gm->ammoText->text, "0");

    // The timing matters. A lowering one second after this second release would fall near 2.2 s,
    // so the check at 2.3 s would catch it ending the reload early.
    world.StepSeconds(1.2);
    c.OnPointerDown();  // a press mid-reload (through code: the button is hidden)
    world.Step();
    c.OnPointerUp();  // an empty magazine fires nothing
    EXPECT_EQ(shotCount, 1);

    world.StepSeconds(1.1);  // 2.3 s after the shot: still reloading
    EXPECT_TRUE(c.IsReloading);
    // About 2.6 s after the shot, which puts the end of the reload between 2.3 s and 2.6 s.
    world.StepSeconds(0.3);
    EXPECT_FALSE(c.IsReloading);
    EXPECT_EQ(pistol->ammo, 1);
    EXPECT_EQ(gm->ammoText->text, "1");
    EXPECT_FLOAT_EQ(player.leftHand->weight(), 1);
    EXPECT_TRUE(gm->shootBtn->activeSelf());
    EXPECT_FALSE(gm->reloadBtn->activeSelf());
}

TEST_F(WeaponTest, ImpactEffectOnlyOnABodyPartAndGoneAfterItsLifetime) {
    Build();
    int impacts = 0;
    // Counts effects as they are created, so one that has already expired still counts.
    pistol->impactEffect = Prefab("impact", [&impacts](World& w) {
        ++impacts;
        return w.CreateGameObject("impact");
    });
    Begin();
    ThirdPersonController& c = *player.controller;
    c.OnPointerDown();
    world.Step();
    c.OnPointerUp();
    ASSERT_EQ(impacts, 1);
    GameObject* impact = world.Find("impact");
    ASSERT_NE(impact, nullptr);
    // The Ref turns false once the object is destroyed, whereas the raw pointer would be left
    // dangling after the wait.
    Ref<GameObject> impactRef = impact;
    world.StepSeconds(1.9);
    EXPECT_TRUE(impactRef);
    world.StepSeconds(0.2);
    EXPECT_FALSE(impactRef);  // a pistol's impact lasts 2 s

    // Scenery in front of the enemy: the ray stops there, no damage and no impact.
    GameObject* wall = world.CreateGameObject("wall");
    // Stands halfway to the enemy and covers heights 0 to 3, so the ray to the chest at 1 to 2 has
    // to meet it first.
    wall->transform().position({0, 1.5f, 4});
    auto* wallCollider = wall->AddComponent<BoxCollider>(Vector3{3, 3, 0.2f});
    // Far longer than the 0.1 s cooldown, so a missing hit on the enemy can only be due to the
    // wall. The health is read after the wait so the comparison covers this shot alone.
    world.StepSeconds(5);
    const float before = EnemyHealthLeft();
    c.OnPointerDown();
    world.Step();
    c.OnPointerUp();
    EXPECT_EQ(pistol->lastHitCollider.get(), wallCollider);
    EXPECT_EQ(impacts, 1);
    EXPECT_FLOAT_EQ(EnemyHealthLeft(), before);
}

TEST_F(WeaponTest, VisualBulletsFlyForwardAndAreGoneAfterHalfASecond) {
    Build();
    // Nothing ahead: the enemy stands aside, so the bullet meets nothing.
    brain->gameObject().transform().position({20, 0, 8});
    Begin();
    ThirdPersonController& c = *player.controller;
    c.OnPointerDown();
    world.Step();
    c.OnPointerUp();
    // No step has run since the release, so the velocity read below is still the one the impulse
    // gave.
    auto bullets = world.FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), 1u);
    Ref<GameObject> bullet = &bullets[0]->gameObject();
    auto* body = bullet->GetComponent<Rigidbody>();
    EXPECT_NEAR(body->velocity().z, c.bulletForce, 1e-3);  // impulse on a 1 kg body
    world.StepSeconds(0.3);
    ASSERT_TRUE(bullet);
    // At 10 m/s the bullet is about 3 m out after 0.3 s, so 1 m leaves a wide margin. The next
    // wait brings the total to 0.55 s, just past its lifetime.
    EXPECT_GT(bullet->transform().position().z, 1);
    world.StepSeconds(0.25);
    EXPECT_FALSE(bullet);
}

TEST_F(WeaponTest, AVisualBulletGoesAtOnceWhenItHitsSomething) {
    Build();
    brain->gameObject().transform().position({20, 0, 8});
    GameObject* wall = world.CreateGameObject("wall");
    // The near face is at z 1.4, which a bullet at 10 m/s reaches in about 0.15 s. It must be gone
    // at 0.25 s, half its normal lifetime, so expiry cannot explain it.
    wall->transform().position({0, 1.5f, 1.5f});
    wall->AddComponent<BoxCollider>(Vector3{3, 3, 0.2f});
    Begin();
    ThirdPersonController& c = *player.controller;
    c.OnPointerDown();
    world.Step();
    c.OnPointerUp();
    auto bullets = world.FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), 1u);
    Ref<GameObject> bullet = &bullets[0]->gameObject();
    world.StepSeconds(0.25);  // 1.5 m at 10 m/s
    EXPECT_FALSE(bullet);
}

// This rule belongs to Weapon::Reload. The automatic reload after the last shot does not follow
// it: with a magazine of one it starts with a single shot missing.
TEST_F(WeaponTest, TheWeaponsOwnReloadNeedsTwoMissingShots) {
    Build(/*magazine=*/3);
    Begin();
    LogCapture log;
    // Ammo is set by hand to stand on each side of the limit: 3 - 2 = 1 missing is refused, 3 - 1
    // = 2 missing is accepted.
    pistol->ammo = 2;
    pistol->Reload();
    EXPECT_FALSE(pistol->isReloading);  // one shot missing is not enough
    pistol->ammo = 1;
    pistol->Reload();
    EXPECT_TRUE(pistol->isReloading);
    EXPECT_TRUE(log.Contains("player1Gun0 is reloading..."));
    // The waits bracket the 2 s reload. Ammo stays at 1 until the end and then jumps to the full
    // 3, so shots are not added one by one.
    world.StepSeconds(1.9);
    EXPECT_EQ(pistol->ammo, 1);
    world.StepSeconds(0.2);
    EXPECT_FALSE(pistol->isReloading);
    EXPECT_EQ(pistol->ammo, 3);
    EXPECT_EQ(gm->ammoText->text, "3");
    EXPECT_TRUE(log.Contains("player1Gun0 reloaded."));
}

TEST_F(WeaponTest, AnUnsupportedWeaponTypeIsLoggedAndThePreviousWeaponStays) {
    Build();
    Begin();
    LogCapture log;
    // The cast makes a value the controller does not support. It must leave the current weapon in
    // place and not clear it.
    player.controller->EquipWeapon(static_cast<WeaponType>(7));
    EXPECT_TRUE(log.Contains("Unsupported weapon type"));
    EXPECT_EQ(player.controller->currentWeapon.get(), pistol);
}

// ---- level 10, by the stored level ----

class WeaponLevelRulesTest : public test::PlayerWorld {};

TEST_F(WeaponLevelRulesTest, SniperAimsAtFieldOfViewTenOnlyInLevelTen) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        // Set before the player is made, so the rig is built and activated under the level being
        // tested.
        GlobalValue::CurrentLevel(level);
        PlayerRig sniper = MakePlayer("player2_" + std::to_string(level), WeaponType::Sniper);
        // Closing and reopening the build inside the loop lets the second pass add its player to
        // the same world.
        world.EndBuild();
        world.BeginBuild();
        sniper.controller->ActivateControl(true);
        sniper.controller->OnPointerDown();
        // Read straight after the press with no step, so OnPointerDown must choose the field of
        // view itself: 40 in level 9, 10 in level 10.
        EXPECT_FLOAT_EQ(sniper.controller->targetFOV, level == 10 ? 10 : 40);
    }
}

TEST_F(WeaponLevelRulesTest, PistolInLevelTenHidesEveryHandModelUntilTheFirstAimEnds) {
    GlobalValue::CurrentLevel(10);
    // The stored index counts from 0, so 1 picks the second of the two guns.
    GlobalValue::CurrentPistol(1);
    PlayerRig pistol = MakePlayer("player1", WeaponType::Pistol, 2);
    Begin();
    ThirdPersonController& c = *pistol.controller;
    EXPECT_TRUE(pistol.pistolInHand[1]->activeSelf());  // the equipped one, from enabling
    // Taking control is what hides the models: the equipped one was visible just before this call.
    c.ActivateControl(true);
    EXPECT_EQ(c.currentWeapon.get(), pistol.weapons[1]);
    EXPECT_FALSE(pistol.pistolInHand[0]->activeSelf());
    EXPECT_FALSE(pistol.pistolInHand[1]->activeSelf());
    c.OnPointerDown();
    world.Step();
    c.OnPointerUp();
    // Just past the one-second lowering. Only the equipped gun's model comes back and the other
    // stays hidden.
    world.StepSeconds(1.1);
    EXPECT_FALSE(pistol.pistolInHand[0]->activeSelf());
    EXPECT_TRUE(pistol.pistolInHand[1]->activeSelf());
}

// With two guns the last valid index is 1, so a stored 7 is read as 1.
TEST_F(WeaponLevelRulesTest, StoredGunIndexPastTheListUsesTheLastGunAndIsNotWrittenBack) {
    GlobalValue::CurrentPistol(7);
    PlayerRig pistol = MakePlayer("player1", WeaponType::Pistol, 2, 3, 30);
    Begin();
    pistol.controller->ActivateControl(true);
    EXPECT_EQ(pistol.controller->currentWeapon.get(), pistol.weapons[1]);
    // The two records differ in damage, so 31 shows that the gun and its data record were picked
    // with the same clamped index.
    EXPECT_FLOAT_EQ(pistol.weapons[1]->damage, 31);  // the second record
    EXPECT_TRUE(pistol.weapons[1]->gameObject().activeSelf());
    EXPECT_FALSE(pistol.weapons[0]->gameObject().activeSelf());
    // The clamp applies to the use of the index. The stored value itself stays 7.
    EXPECT_EQ(GlobalValue::CurrentPistol(), 7);
}

}  // namespace
}  // namespace fl
