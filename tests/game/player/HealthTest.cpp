// Health: damage, hit and death reactions, the blood splash, and the player's eased bar.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/kits/Haptics.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/screen/FadeInOutUI.h"
#include "game/mission/level/GameManager.h"
#include "game/player/GlobalHealth.h"
#include "game/player/PlayerHealth.h"

namespace fl {
namespace {

// Replaces both reactions with counters and does not call the base versions. The blood splash and
// the vibration still appear in tests that use this class, so they come from TakeDamage itself and
// not from HitEffect or Die.
class CountingHealth : public GlobalHealth {
public:
    int hits = 0;
    int deaths = 0;
    void HitEffect() override { ++hits; }
    void Die() override { ++deaths; }
};

class HealthTest : public ::testing::Test {
protected:
    // Leaves the object active or hidden as asked, which lets a test show that a hit switched the
    // image on.
    Image* MakeImage(const char* name, bool active = true) {
        GameObject* go = world.CreateGameObjectWith<RectTransform>(name);
        auto* image = go->AddComponent<Image>();
        go->SetActive(active);
        return image;
    }

    World world;
};

// Health runs 100, 40, 0, -5: it is not clamped, zero already counts as dead, and no guard stops
// Die from running a second time. An override of Die must therefore cope with repeated calls.
TEST_F(HealthTest, EveryHitReactsAndEveryHitAtOrBelowZeroDiesAgain) {
    auto* health = world.CreateGameObject("enemy")->AddComponent<CountingHealth>();
    health->TakeDamage(60);
    EXPECT_FLOAT_EQ(health->health, 40);
    EXPECT_EQ(health->deaths, 0);
    health->TakeDamage(40);
    EXPECT_EQ(health->deaths, 1);
    health->TakeDamage(5);
    EXPECT_FLOAT_EQ(health->health, -5);
    EXPECT_EQ(health->hits, 3);
    EXPECT_EQ(health->deaths, 2);
}

TEST_F(HealthTest, BloodSplashOnlyOnThePlayerAndLongerForHeavyHits) {
    struct Case {
        const char* tag;
        float damage;
        bool splash;
        float fade;
    };
    // 50 gets the short fade and 60 the long one, so a hit of exactly 50 is not yet heavy. The
    // enemy's image stays hidden and its fade time stays at 0, although the same heavy damage is
    // dealt.
    for (const Case c : {Case{"Player", 60, true, 1.5f}, Case{"Player", 50, true, 0.5f}, Case{"Enemy", 60, false, 0}}) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.damage));
        Image* blood = MakeImage("blood", false);
        GameObject* go = world.CreateGameObject("target");
        go->tag = c.tag;
        auto* health = go->AddComponent<CountingHealth>();
        health->bloodImage = blood;
        health->TakeDamage(c.damage);
        EXPECT_EQ(blood->gameObject().activeSelf(), c.splash);
        EXPECT_FLOAT_EQ(health->bloodFadeOutDuration, c.fade);
    }
}

TEST_F(HealthTest, TheBloodSplashFadesOutOverTheTimeTheHitAsks) {
    for (const auto [damage, fadeOut] : {std::pair{60.f, 1.5f}, std::pair{50.f, 0.5f}}) {
        SCOPED_TRACE(damage);
        // Built anew in each round so that the fade component and its image are wired before they
        // start; the start is what hides the image that MakeImage left active.
        world.BeginBuild();
        Image* blood = MakeImage("blood");
        blood->gameObject().AddComponent<CanvasGroup>();
        auto* fade = blood->gameObject().AddComponent<FadeInOutUI>();
        fade->fadeInDuration = 0.1f;
        fade->displayDuration = 0.2f;
        GameObject* go = world.CreateGameObject("player");
        go->tag = "Player";
        auto* health = go->AddComponent<CountingHealth>();
        health->bloodImage = blood;
        world.EndBuild();
        ASSERT_FALSE(blood->gameObject().activeSelf()) << "hidden until a hit";
        health->TakeDamage(damage);
        // The hit passes its own fade time on to the component, replacing the one set there.
        EXPECT_FLOAT_EQ(fade->fadeOutDuration, fadeOut);
        // Fading in and showing take 0.1 + 0.2 = 0.3 s. For the heavy hit the whole splash lasts
        // 1.8 s and is looked at after 1.7 s and 1.85 s; for the light one it lasts 0.8 s, looked
        // at after 0.7 s and 0.85 s.
        world.StepSeconds(0.3 + fadeOut - 0.1);
        EXPECT_TRUE(blood->gameObject().activeSelf());
        world.StepSeconds(0.15);
        EXPECT_FALSE(blood->gameObject().activeSelf()) << "the splash does not stay for the rest of the level";
    }
}

TEST_F(HealthTest, HitsOnThePlayerVibrateOnlyWhenHapticsAreOn) {
    GameObject* go = world.CreateGameObject("player");
    go->tag = "Player";
    auto* health = go->AddComponent<CountingHealth>();
    auto& haptics = world.GetSystem<HapticsSystem>();
    health->TakeDamage(10);  // "HapticsStatus" unset reads 0
    EXPECT_TRUE(haptics.played().empty());
    PlayerPrefs::SetInt("HapticsStatus", 1);
    health->TakeDamage(10);
    ASSERT_EQ(haptics.played().size(), 1u);
    EXPECT_EQ(haptics.played()[0].preset, HapticPreset::SoftImpact);
    // The preference stays on, so only the tag can silence this hit. It also shows that the tag is
    // read at each hit and not remembered from the start.
    go->tag = "Enemy";
    health->TakeDamage(10);
    EXPECT_EQ(haptics.played().size(), 1u);
}

TEST_F(HealthTest, MissingBloodImageIsSkipped) {
    GameObject* go = world.CreateGameObject("player");
    go->tag = "Player";
    auto* health = go->AddComponent<CountingHealth>();
    // Heavy, on the player and deadly, so the call passes the splash with no image set and still
    // has to reach Die.
    health->TakeDamage(120);
    EXPECT_EQ(health->deaths, 1);
}

// Sets up a player with an animator, a bar and a number label. Bar and label are assigned before
// the first world step, so the first update can already write to them.
class PlayerHealthTest : public HealthTest {
protected:
    void SetUp() override {
        HealthTest::SetUp();
        GameObject* go = world.CreateGameObject("player1");
        go->tag = "Player";
        animator = go->AddComponent<Animator>();
        health = go->AddComponent<PlayerHealth>();
        bar = MakeImage("bar");
        label = world.CreateGameObjectWith<RectTransform>("label")->AddComponent<Text>();
        health->HealthImage = bar;
        health->healthText = label;
    }
    Animator* animator = nullptr;
    PlayerHealth* health = nullptr;
    Image* bar = nullptr;
    Text* label = nullptr;
};

TEST_F(PlayerHealthTest, BarEasesOnRealTimeEvenWhenTheGameIsPaused) {
    world.Step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    // Written directly instead of through TakeDamage, so neither hit nor death reactions mix with
    // the easing.
    health->health = 40;
    world.time().timeScale = 0;
    // The time scale is 0, so only unscaled time can move the bar in this frame.
    world.Step(1.0 / 60.0);
    // One 60 Hz frame closes 50/60 of the gap from 1 to 0.4.
    EXPECT_NEAR(bar->fillAmount(), 1 - 0.6f * 50.0f / 60.0f, 1e-4);
    // The number jumps to the new health at once, while the bar is still halfway there at 0.5.
    EXPECT_EQ(label->text, "40");
    world.StepFrames(5);
    // Each frame leaves a sixth of the gap. After six frames 0.6 / 6^6 is about 0.00001, far
    // inside the tolerance.
    EXPECT_NEAR(bar->fillAmount(), 0.4f, 1e-3);
}

TEST_F(PlayerHealthTest, DeathFiresTheAnimationFailsTheLevelAndTheEmptyBarHoldsZero) {
    auto* director = world.CreateGameObject("director")->AddComponent<GameManager>();
    GameObject* failScreen = world.CreateGameObject("levelFail");
    failScreen->SetActive(false);
    director->levelFail = failScreen;
    world.Step();
    // Takes health from 100 to -50. The trigger is checked without a step in between, so it must
    // fire within this call, whereas the fail screen follows later.
    health->TakeDamage(150);
    ASSERT_EQ(animator->FiredTriggers().size(), 1u);
    EXPECT_EQ(animator->FiredTriggers()[0], "Die");
    world.StepSeconds(2.2);
    EXPECT_TRUE(failScreen->activeSelf());
    // The bar closes 50/60 of the gap a frame; it reads empty (and the player dead) once the
    // float runs out, within about a second.
    EXPECT_TRUE(health->_isDead);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(label->text, "0");
    // A medkit after death changes nothing on the HUD: the level is already lost.
    health->health += 500;
    // Health is now -50 + 500 = 450, so a bar that still followed it would start to rise in this
    // frame.
    world.Step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
}

TEST_F(PlayerHealthTest, HealthAboveMaximumShowsAFullBarAndTheRaisedNumber) {
    world.Step();
    health->health += 500;
    // 600 of 100 would fill the bar six times over; the fill is limited to 1 but the label shows
    // the number as it is.
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    EXPECT_EQ(label->text, "600");
}

TEST_F(PlayerHealthTest, ZeroMaximumReadsAsAnEmptyBarNotNaN) {
    // Dividing by this maximum would give infinity or NaN. A NaN that got into the eased fill
    // would stay there, as each frame computes the next value from the last.
    health->maxHealth = 0;
    world.StepSeconds(1.5);
    EXPECT_FALSE(std::isnan(bar->fillAmount()));
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    // Nothing dealt damage here: the dead state follows from the bar reading empty, not from a
    // deadly hit.
    EXPECT_TRUE(health->_isDead);
}

}  // namespace
}  // namespace fl
