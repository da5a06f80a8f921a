// Hits on enemies: damage by body part, head shots, the damage label, neighbours' alerts,
// death by animation and by ragdoll, the weapon drop, the grey-out, removal, the boss
// variant's cover switch and taunts, and the health bars.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/analytics/RemoteData.h"
#include "tests/game/enemies/EnemyScene.h"

namespace fl::enemy_test {
namespace {

using EnemyDamage = EnemyScene;

// Follows a hit from the body part's hit component through the enemy's health, label, alerts and
// death, and on to the wave director's totals. Hits are applied directly, so most effects are
// checked without a step in between; stepping is used where a timer or the first frame after death
// matters. Many checks come in pairs placed just before and just after a deadline, which pins the
// delay from both sides. The death and boss fixtures add the materials, ragdoll, second cover and
// voice clips that those paths use.
TEST_F(EnemyDamage, HitsTakeTheWeaponsDamageAndOnlyTheHeadCountsAsAHeadShot) {
    EnemyRig e = MakeEnemy("target", {0, 0, 0});
    Settle();
    // Health starts at 100, so this leaves 87.5 and the head hit below leaves 67.5.
    e.spine->TakeDamage(12.5f);
    EXPECT_FLOAT_EQ(e.health->health, 87.5f);
    EXPECT_EQ(e.ai->headshots, 0);
    EXPECT_FALSE(headshotBanner->activeSelf());
    EXPECT_TRUE(e.hud->activeSelf());
    EXPECT_TRUE(e.damageLabel->gameObject().activeSelf());
    EXPECT_EQ(e.damageLabel->text, "12.5");
    EXPECT_TRUE(e.ai->isAlerted) << "a hit alerts an ordinary enemy";

    e.head->TakeDamage(20);
    EXPECT_FLOAT_EQ(e.health->health, 67.5f) << "a head hit takes the same damage";
    EXPECT_EQ(e.ai->headshots, 1);
    EXPECT_TRUE(headshotBanner->activeSelf());
    EXPECT_EQ(audio().CountPlayed("headshot"), 1);
}

TEST_F(EnemyDamage, EveryHitHidesTheLabelOnItsOwnTimerAndAPausedGameKeepsIt) {
    EnemyRig e = MakeEnemy("target", {0, 0, 0});
    Settle();
    e.spine->TakeDamage(5);
    // The first hit's timer is due at about 3 seconds. The second hit lands at 2, the label is
    // still up at 2.9 and gone at 3.1, although the second hit's own timer would run until 5.
    world.StepSeconds(2);
    e.spine->TakeDamage(7);
    EXPECT_EQ(e.damageLabel->text, "7");
    world.StepSeconds(0.9);
    EXPECT_TRUE(e.damageLabel->gameObject().activeSelf());
    world.StepSeconds(0.2);
    EXPECT_FALSE(e.damageLabel->gameObject().activeSelf()) << "the first hit's timer hides the second's label";

    e.spine->TakeDamage(3);
    // The label's timer runs on scaled time, so five seconds of stepping at scale zero do not
    // bring it any closer.
    Time::timeScale(0);
    world.StepSeconds(5);
    EXPECT_TRUE(e.damageLabel->gameObject().activeSelf());
    // The scale is global state, so it is put back before the test ends.
    Time::timeScale(1);
}

TEST_F(EnemyDamage, TwoHeadShotsPayTheRewardPlusFortyAndCountOneHeadShotKill) {
    // The fraction shows how the reward becomes a whole number: 100.9 is cut to 100, giving 140 in
    // total, where rounding would give 141.
    EnemyRig e = MakeEnemy("target", {0, 0, 0}, [](EnemyRig& r) { r.ai->killReward = 100.9f; });
    Settle();
    e.head->TakeDamage(50);
    e.head->TakeDamage(50);
    EXPECT_TRUE(e.ai->isDead);
    EXPECT_EQ(e.ai->currentState, State::Dead);
    EXPECT_EQ(director->reward, 100 + 40);
    // The director counts kills that involved a head shot, while the enemy's own counter holds the
    // number of head hits, which is 2 here.
    EXPECT_EQ(director->totalHeadshots, 1);
    EXPECT_EQ(director->totalKills, 1);

    // A hit on the dead does nothing at all.
    const int played = audio().CountPlayed("headshot");
    // Hidden by hand, because the banner is still up from the earlier hits and could not otherwise
    // show whether this one raised it again.
    headshotBanner->SetActive(false);
    e.head->TakeDamage(50);
    EXPECT_EQ(audio().CountPlayed("headshot"), played);
    EXPECT_FALSE(headshotBanner->activeSelf());
    EXPECT_EQ(e.ai->headshots, 2);
    EXPECT_EQ(director->reward, 140);
    EXPECT_EQ(director->totalKills, 1);
    EXPECT_FLOAT_EQ(e.health->health, 0);
}

TEST_F(EnemyDamage, AHitAlertsTheEnemiesWithinItsRadiusOnly) {
    EnemyRig hit = MakeEnemy("hit", {0, 0, 0}, [](EnemyRig& r) { r.ai->alertRadius = 10; });
    EnemyRig close = MakeEnemy("close", {8, 0, 0});
    EnemyRig distant = MakeEnemy("distant", {0, 0, -25});
    Settle();
    // With a radius of 10, the neighbour 8 m away is alerted and the one 25 m away is not. Any
    // damage will do, since the alert comes from the hit and not from its size.
    hit.spine->TakeDamage(1);
    EXPECT_TRUE(close.ai->isAlerted);
    EXPECT_EQ(close.ai->currentState, State::TakingCover);
    EXPECT_FALSE(distant.ai->isAlerted);
    EXPECT_EQ(distant.ai->currentState, State::Patrolling);
}

// Grey materials and the timeline of a death.
class EnemyDeath : public EnemyScene {
protected:
    // Builds an enemy with everything a death touches. The parts are attached in the setup
    // callback, and the animation variant returns early, leaving the ragdoll fields unset.
    EnemyRig Victim(bool ragdoll) {
        return MakeEnemy("victim", {0, 0, 0}, [&](EnemyRig& r) {
            r.ai->deadMat = deadMat;
            r.ai->deadFaceMat = deadFace;
            r.face = world.CreateGameObject("victim/Face", &r.object->transform())->AddComponent<SkinnedMeshRenderer>();
            // Two material slots are needed because the second one, the face, gets its own dead
            // texture while the first only turns grey.
            r.face->sharedMaterials({std::make_shared<Material>("faceSkin"), std::make_shared<Material>("face")});
            r.ai->forFace = r.face;
            // A single clip in the list makes the dying sound predictable.
            r.ai->DeadClip = {Clip("dying")};
            if (!ragdoll) return;
            r.ai->deathByRagdoll = true;
            r.ai->_player = world.CreateGameObject("victim/Animated", &r.object->transform());
            GameObject* doll = world.CreateGameObject("victim/Ragdoll", &r.object->transform());
            GameObject* limb = world.CreateGameObject("victim/Ragdoll/Chest", &doll->transform());
            limb->transform().localPosition({0, 0.6f, -0.8f});  // clear of the hit colliders
            limb->AddComponent<BoxCollider>(Vector3{0.4f, 0.6f, 0.3f});
            limb->AddComponent<Rigidbody>()->useGravity(false);
            // Hidden only after its limb is in place, so that death has an inactive body to swap
            // in.
            doll->SetActive(false);
            r.ai->_ragdoll = doll;
        });
    }

    std::shared_ptr<Material> deadMat = std::make_shared<Material>("grey", Color{0.5f, 0.5f, 0.5f, 1});
    std::shared_ptr<Texture> deadFace = std::make_shared<Texture>();
};

TEST_F(EnemyDeath, ByAnimationDropsTheGunGreysOutAfterASecondAndIsGoneAfterTen) {
    EnemyRig e = Victim(false);
    Settle();
    // More damage than the full 100 health, so one body hit kills.
    e.spine->TakeDamage(150);
    EXPECT_EQ(e.animator->FiredTriggers().back(), "Dead");
    EXPECT_TRUE(e.animator->GetBool("isDead"));
    EXPECT_TRUE(e.animator->applyRootMotion);
    EXPECT_FALSE(e.marker->enabled());
    EXPECT_EQ(audio().CountPlayed("dying"), 1);
    EXPECT_EQ(director->reward, 100);

    // The gun leaves the hand and is thrown up.
    EXPECT_EQ(e.gun->transform().parent(), &wave->transform());
    // With its collider on and the body no longer kinematic, the loose gun is moved by physics
    // instead of by the hand.
    EXPECT_TRUE(e.gun->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(e.gun->GetComponent<Rigidbody>()->isKinematic());
    // This one step does two jobs: it lets the throw show up as upward speed, and it is the frame
    // in which the enemy shuts itself down.
    world.Step();
    EXPECT_GT(e.gun->GetComponent<Rigidbody>()->velocity().y, 0);

    // The first frame after death shuts the body down.
    EXPECT_FALSE(e.ai->enabled());
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_FALSE(e.hud->activeSelf());
    EXPECT_FALSE(e.head->gameObject().GetComponent<Collider>()->enabled());
    EXPECT_FALSE(e.spine->gameObject().GetComponent<Collider>()->enabled());

    // About 0.8 seconds after death the skin keeps its colour, and at 1.1 it is grey, which places
    // the change at one second.
    world.StepSeconds(0.8);
    EXPECT_NE(e.skin->materials()[0]->color, deadMat->color);
    world.StepSeconds(0.3);
    EXPECT_EQ(e.skin->materials()[0]->color, deadMat->color);
    EXPECT_EQ(e.face->materials()[0]->color, deadMat->color);
    EXPECT_EQ(e.face->materials()[1]->mainTexture, deadFace);
    EXPECT_NE(deadMat->mainTexture, deadFace) << "the shared grey material is left alone";

    // These handles turn false once their object is destroyed, so they can be tested after removal
    // where a plain pointer could not.
    Ref<GameObject> body = e.object;
    Ref<GameObject> gun = e.gun;
    // Adds up to about 9.8 seconds since death, just before removal; the next 0.3 passes the ten
    // second mark.
    world.StepSeconds(8.7);
    EXPECT_TRUE(body);
    world.StepSeconds(0.3);
    EXPECT_FALSE(body);
    EXPECT_TRUE(gun) << "the dropped gun stays in the level";
}

TEST_F(EnemyDeath, ByRagdollSwapsTheBodyAndPushesItsLimbs) {
    EnemyRig e = Victim(true);
    Settle();
    GameObject* animated = e.ai->_player.get();
    GameObject* doll = e.ai->_ragdoll.get();
    // The limb was collected although the ragdoll is inactive, so it can be pushed as soon as the
    // body is swapped.
    ASSERT_EQ(e.ai->ragdollRigidbodies.size(), 1u);
    e.spine->TakeDamage(150);
    EXPECT_FALSE(animated->activeSelf());
    EXPECT_TRUE(doll->activeSelf());
    // The swap replaces the animation, so the animator must not be told to play a death as well.
    for (const std::string& trigger : e.animator->FiredTriggers()) EXPECT_NE(trigger, "Dead");
    world.StepFrames(3);  // at least one fixed step
    // Pushed along forceDirection (0, 0, -1).
    EXPECT_LT(e.ai->ragdollRigidbodies[0]->velocity().z, 0);
    EXPECT_EQ(director->totalKills, 1);
}

// The boss variant: two cover spots and three taunts.
class BossVariant : public EnemyScene {
protected:
    // Builds a boss with a patrol, a first cover at x = -4 and a second at x = 6. The stored
    // effects volume of 0.6 is what the voice line and the taunts are later expected to play at.
    void SetUp() override {
        audio();  // the record starts before anything plays
        PlayerPrefs::SetFloat("sfxVolume", 0.6f);
        boss = MakeEnemy(
            "boss", {0, 0, 0},
            [this](EnemyRig& r) {
                r.ai->isBoss = true;
                r.ai->secondCoverPoint = Point("boss/second", {6, 0, 0});
                r.ai->bossTauntOne = Clip("taunt1");
                r.ai->bossTauntTwo = Clip("taunt2");
                r.ai->bossTauntThree = Clip("taunt3");
                r.ai->oneTimeVoiceover = Clip("boss-line");
            },
            {{0, 0, 0}, {0, 0, -6}}, Vector3{-4, 0, 0});
        Settle();
    }
    int Taunts(const char* name) { return audio().CountPlayed(name); }
    EnemyRig boss;
};

TEST_F(BossVariant, HitsDoNotAlertItAndAHitOnItsPatrolHoldsItARealSecond) {
    LogCapture log;
    // Time is stopped so that only a timer running on real time can release the boss: it is still
    // held at 0.9 seconds and moving at 1.1.
    Time::timeScale(0);
    boss.spine->TakeDamage(10);
    EXPECT_TRUE(log.Contains("Being called?"));
    EXPECT_FALSE(boss.ai->isAlerted);
    EXPECT_EQ(boss.ai->currentState, State::Patrolling);
    EXPECT_TRUE(boss.agent->isStopped());
    EXPECT_EQ(boss.animator->FiredTriggers().back(), "OnHit");
    world.StepSeconds(0.9);
    EXPECT_TRUE(boss.agent->isStopped());
    world.StepSeconds(0.2);
    EXPECT_FALSE(boss.agent->isStopped()) << "the second is real time, paused or not";
    Time::timeScale(1);
}

TEST_F(BossVariant, AlertedItSpeaksOnceAndBelowThreeQuartersItSwitchesToTheOtherCover) {
    boss.ai->AlertEnemy();
    EXPECT_EQ(Taunts("boss-line"), 1);
    EXPECT_FLOAT_EQ(audio().played().back().volume, 0.6f);
    ASSERT_TRUE(StepUntil([&] { return boss.ai->currentState == State::Cover; }, 6));
    EXPECT_LT(Flat(boss.object->transform().position(), {-4, 0, 0}), 0.1f);

    boss.spine->TakeDamage(20);  // 80: not yet below 100 / 1.33
    EXPECT_EQ(boss.ai->currentState, State::Cover);
    // The threshold is 100 / 1.33, about 75.2, so 80 stays in place and 70 triggers the switch
    // within the hit itself.
    boss.spine->TakeDamage(10);  // 70
    EXPECT_EQ(boss.ai->currentState, State::SwitchingCover);
    ASSERT_TRUE(StepUntil([&] { return boss.ai->currentState == State::Cover; }, 8));
    EXPECT_LT(Flat(boss.object->transform().position(), {6, 0, 0}), 0.5f);
    EXPECT_NEAR(boss.object->transform().eulerAngles().y, 180, 0.5f) << "it faces as the first cover does";
    EXPECT_FLOAT_EQ(boss.agent->speed(), 1.5f);
    // Two hits and a change of cover later the count is still one, so the line belongs to the
    // alert and is not repeated.
    EXPECT_EQ(Taunts("boss-line"), 1);
}

TEST_F(BossVariant, EachTauntPlaysOnceAtTheDeepestThresholdPassed) {
    struct Case {
        std::vector<float> hits;
        std::vector<int> played;  // taunt one, two, three
    };
    // Each hit is judged by the health it leaves, and the lowest level reached picks the taunt. A
    // single hit down to 20 therefore plays taunt one, and further hits at 15 and 10 do not fall
    // back to the two that were skipped.
    const std::vector<Case> cases{
        {{30, 25, 25}, {1, 1, 1}},      // 70, 45, 20: three, two, one
        {{80}, {1, 0, 0}},              // 20 at once: only one
        {{80, 5, 5}, {1, 0, 0}},        // and the others are never heard
        {{20, 10, 10}, {0, 0, 1}},      // 80, 70, 60: three once
    };
    for (const Case& c : cases) {
        boss.health->health = boss.health->maxHealth = 100;
        // The clips are assigned again because a taunt is used up once played; without this, later
        // cases would hear nothing from those already spent.
        boss.ai->bossTauntOne = Clip("taunt1");
        boss.ai->bossTauntTwo = Clip("taunt2");
        boss.ai->bossTauntThree = Clip("taunt3");
        audio().ClearRecord();
        for (float hit : c.hits) boss.spine->TakeDamage(hit);
        EXPECT_EQ((std::vector<int>{Taunts("taunt1"), Taunts("taunt2"), Taunts("taunt3")}), c.played)
            << "first hit " << c.hits[0];
    }
    EXPECT_FLOAT_EQ(audio().played().back().volume, 0.6f) << "at the effects volume";
}

TEST_F(EnemyDamage, RemoteTuningSetsHealthAndRewardByEnemyKind) {
    EnemyRig armed = MakeEnemy("armed", {0, 0, 0}, [](EnemyRig& r) { r.ai->healthAddOn = 15; });
    EnemyRig sniper = MakeEnemy("sniper", {4, 0, 0}, [](EnemyRig& r) { r.ai->isSniper = true; });
    {
        LogCapture log;
        // Without a remote store the call reports the problem and leaves the prefab's health as it
        // was.
        armed.ai->ChangeHealth();
        EXPECT_TRUE(log.Contains("no remote value store"));
        EXPECT_FLOAT_EQ(armed.health->health, 100);
    }
    auto* remote = world.CreateGameObject("Remote")->AddComponent<RemoteData>();
    remote->AddOrUpdateValue("EnemyHealthArmed", std::make_shared<DoubleValue>(60));
    remote->AddOrUpdateValue("KillRewardArmed", std::make_shared<DoubleValue>(75));
    remote->AddOrUpdateValue("EnemyHealthSniper", std::make_shared<DoubleValue>(40));
    remote->AddOrUpdateValue("KillRewardSniper", std::make_shared<DoubleValue>(150));
    // The armed enemy's remote health of 60 plus its add-on of 15 gives 75. Its reward is also 75,
    // but that comes straight from its own key.
    armed.ai->ChangeHealth();
    sniper.ai->ChangeHealth();
    EXPECT_FLOAT_EQ(armed.health->health, 75);
    // The maximum moves together with the health, so the bar starts full instead of at 75 of 100.
    EXPECT_FLOAT_EQ(armed.health->maxHealth, 75);
    EXPECT_FLOAT_EQ(armed.ai->killReward, 75);
    EXPECT_FLOAT_EQ(sniper.health->health, 40);
    EXPECT_FLOAT_EQ(sniper.ai->killReward, 150);
}

TEST_F(EnemyDamage, TheDeathCheckWithoutDamageKillsOnlyAtZeroAndOnlyOnce) {
    EnemyRig e = MakeEnemy("scripted", {0, 0, 0});
    Settle();
    // At full health the check changes nothing, which shows that it judges the health alone and
    // does not count as a hit.
    e.ai->CheckHealthBoss();
    EXPECT_FALSE(e.ai->isDead);
    e.health->health = 0;
    e.ai->CheckHealthBoss();
    // The repeated call is deliberate: the kill and the reward of 100 must not be counted a second
    // time.
    e.ai->CheckHealthBoss();
    EXPECT_TRUE(e.ai->isDead);
    EXPECT_EQ(e.ai->currentState, State::Dead);
    EXPECT_EQ(e.animator->FiredTriggers().back(), "Dead");
    // The agent is already off with no step in between, so this path does not wait for the next
    // frame.
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_EQ(director->totalKills, 1);
    EXPECT_EQ(director->reward, 100);
}

TEST_F(EnemyDamage, HealthBarsEaseTowardHealthAndAnEmptyTrailMarksTheBarDead) {
    auto* hud = world.CreateGameObjectWith<RectTransform>("bars");
    Image* bar = world.CreateGameObjectWith<RectTransform>("bar", &hud->transform())->AddComponent<Image>();
    Image* trail = world.CreateGameObjectWith<RectTransform>("trail", &hud->transform())->AddComponent<Image>();
    Text* label = world.CreateGameObjectWith<RectTransform>("label", &hud->transform())->AddComponent<Text>();
    auto* health = world.CreateGameObject("enemy")->AddComponent<EnemyHealth>();
    // The health component is set up by hand on a bare object, so the bars are tested without an
    // enemy brain or a death sequence.
    health->HealthImage = bar;
    health->healthImageTwo = trail;
    health->healthText = label;

    health->health = 50;
    world.Step();
    // One 60 Hz frame: the bar moves 5/60 of the way, the trail 50/60.
    EXPECT_NEAR(bar->fillAmount(), 1 - 0.5f * 5 / 60, 1e-4f);
    // With a target of half, one frame brings the bar to about 0.958 and the trail to about 0.583.
    // The trail moves ten times as fast.
    EXPECT_NEAR(trail->fillAmount(), 1 - 0.5f * 50 / 60, 1e-4f);
    EXPECT_EQ(label->text, "50");
    // Each frame leaves 55/60 of the gap, so after 120 frames the remainder is around 0.00002,
    // well inside the tolerance.
    world.StepSeconds(2);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-3f);

    // A designer maxHealth of 0 reads as empty, never NaN.
    LogCapture log;
    health->maxHealth = 0;
    world.StepSeconds(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_LT(bar->fillAmount(), 0.01f);
    EXPECT_TRUE(health->_isDead) << "the emptied trail marks the bar dead";
    // Once marked dead, the next frame sets the bar to exactly zero instead of easing closer, and
    // the label reads 0 even though the health field still holds 50.
    world.Step();
    EXPECT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(label->text, "0");
}

}  // namespace
}  // namespace fl::enemy_test
