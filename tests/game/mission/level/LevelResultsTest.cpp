// The end of a level: count-up and payment, the reward ledger over every exit, the stored
// level's advance and wrap with the progress bar, the loss sequence and the exits.
#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/Haptics.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/PrefsKeys.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

// Adds to the mission scene what the end of a level needs: a catalogue of small levels, a reward,
// sounds to count and the coin widget.
class LevelResultsTest : public MissionScene {
protected:
    // One chapter of `levels` one-wave levels with one enemy each; the stored level picks one.
    void BuildLevels(int levels, int reward) {
        Build([&](GameManager& gm) {
            GameManager::Chapters chapter;
            for (int i = 0; i < levels; ++i) chapter.levels.push_back(Level("L" + std::to_string(i), 1, 1));
            gm.chapters.push_back(chapter);
            gm.reward = reward;
            // The director and the fixture share this source.
            gm.AudioSource = sounds = Object("Sounds")->AddComponent<fl::AudioSource>();
            sounds->playOnAwake = false;
            // The clip names are what PlaysOf counts, so the tests depend on these spellings.
            gm.rewardCoinsClip = std::make_shared<AudioClip>("tick", 0.1f);
            gm.MissionCompleteClip = std::make_shared<AudioClip>("won", 1.f);
            gm.MissionFailClip = std::make_shared<AudioClip>("lost", 1.f);
            gm.coins = {Label("ShopCoins")};
            // The coin widget with three icons.
            gm.coinParent = Object("CoinWidget");
            for (int i = 0; i < 3; ++i) Object("Coin" + std::to_string(i))->transform().SetParent(&gm.coinParent->transform(), false);
            gm.coinsTarget = Point("CoinCounter", {0, 10, 0});
        });
    }
    // Wins the level as play does: the last enemy falls.
    void Win() {
        world.Step();
        director->EnemyKilled();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(director->levelCompleteStarted());
    }
    int PlaysOf(std::string_view clip) { return world.GetSystem<AudioSystem>().CountPlayed(clip); }

    fl::AudioSource* sounds = nullptr;

public:
    // Public because the route lambdas below are not members and reach the fixture through a
    // reference.
    void Wait(double seconds) { world.StepSeconds(seconds); }
};

TEST_F(LevelResultsTest, AReward95CountsUpTo90AndPays95) {
    GlobalValue::TotalCoins(1000);
    prefs::Set(prefs::kSfxVolume, 1.f);
    prefs::Set(prefs::kHapticsStatus, 1);
    BuildLevels(2, 95);
    Win();
    EXPECT_EQ(rewardText->text, "");

    std::vector<std::string> shown;
    // Four seconds of frames. A text is recorded only when it differs from the last one, so the
    // list shows the order of changes and not how long each stayed.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        world.Step();
        if (shown.empty() || shown.back() != rewardText->text) shown.push_back(rewardText->text);
    }
    // The label steps by ten and waits a frame only at each fifty, so a frame sees 40, then 90.
    const std::vector<std::string> expected = {"", "40", "90"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(PlaysOf("tick"), 2) << "one tick at 0 and one at 50";
    EXPECT_EQ(PlaysOf("won"), 1);
    EXPECT_TRUE(levelComplete->activeSelf());
    // The count-up is only display. Stored coins stay at 1000 until the icons arrive, then rise by
    // the full 95 and not by the 90 on the label.
    EXPECT_EQ(GlobalValue::TotalCoins(), 1000) << "not paid before the coins land";

    world.StepSeconds(2);
    EXPECT_EQ(GlobalValue::TotalCoins(), 1095);
    EXPECT_EQ(txtCoins->text, "1095");
    EXPECT_EQ(director->coins[0]->text, "1095");
    EXPECT_EQ(rewardText->text, "90");

    int success = 0, selection = 0;
    // Each comparison adds 0 or 1. The two selection pulses match the two ticks, and the single
    // success pulse matches the win.
    for (const auto& h : world.GetSystem<HapticsSystem>().played()) {
        success += h.preset == HapticPreset::Success;
        selection += h.preset == HapticPreset::Selection;
    }
    EXPECT_EQ(success, 1);
    EXPECT_EQ(selection, 2);
}

// One way to leave the end screens. `act` runs right after the win or loss, and `rewards` is the
// number of times the reward must have been added in the end.
struct Route {
    const char* name;
    bool win;
    std::function<void(LevelResultsTest&, GameManager&)> act;
    int rewards;  // what the balance gains, in rewards
};

class LedgerTest : public LevelResultsTest, public ::testing::WithParamInterface<Route> {};

// Whatever the player does on the end screens, the level's reward reaches the balance once
// (twice for the doubled claim), and a loss pays only through a shop exit.
TEST_P(LedgerTest, PaysTheRewardExactlyOnce) {
    const Route& route = GetParam();
    // With 240 the possible balances are 1000, 1240 and 1480, so a missing or repeated payment
    // cannot pass for the right one.
    constexpr int kReward = 240;
    GlobalValue::TotalCoins(1000);
    BuildLevels(2, kReward);
    world.Step();
    if (route.win) {
        director->EnemyKilled();
    } else {
        director->LevelFail();
    }
    route.act(*this, *director);
    // Time goes on after the exit, so a coin flight still under way would have its chance to pay a
    // second time.
    world.StepSeconds(12);
    EXPECT_EQ(GlobalValue::TotalCoins(), 1000 + route.rewards * kReward) << route.name;
}

// Ten seconds, so that the reward has been paid before the route goes on.
void WaitForFlight(LevelResultsTest& t) { t.Wait(10); }

// Several routes come in pairs around the coin flight. Leaving before it must pay the reward at
// once, and leaving after it must add nothing.
INSTANTIATE_TEST_SUITE_P(
    Routes, LedgerTest,
    ::testing::Values(
        Route{"the coin flight", true, [](LevelResultsTest&, GameManager&) {}, 1},
        Route{"the flight, then the shop", true,
              [](LevelResultsTest& t, GameManager& gm) {
                  WaitForFlight(t);
                  gm.GoToShop("Complete");
              },
              1},
        Route{"the shop before the flight", true,
              [](LevelResultsTest& t, GameManager& gm) {
                  t.Wait(1);
                  gm.GoToShopDirect("Complete");
              },
              1},
        Route{"no thanks at once", true, [](LevelResultsTest&, GameManager& gm) { gm.NextLevel(true); }, 1},
        Route{"home at once", true, [](LevelResultsTest&, GameManager& gm) { gm.GoHome("Complete"); }, 1},
        Route{"the doubled claim before the flight", true,
              [](LevelResultsTest&, GameManager& gm) { gm.HandleRewardResult(true); }, 2},
        Route{"the doubled claim after the flight", true,
              [](LevelResultsTest& t, GameManager& gm) {
                  // The balance is already 1240 here, so the doubled claim may add only the other
                  // 240 to reach 1480.
                  WaitForFlight(t);
                  gm.HandleRewardResult(true);
              },
              2},
        Route{"a declined advert, then the flight", true,
              [](LevelResultsTest&, GameManager& gm) { gm.HandleRewardResult(false); }, 1},
        Route{"home after a loss", false, [](LevelResultsTest&, GameManager& gm) { gm.GoHome("Fail"); }, 0},
        Route{"the shop after a loss", false, [](LevelResultsTest&, GameManager& gm) { gm.GoToShop("Fail"); },
              1}),
    [](const ::testing::TestParamInfo<Route>& info) {
        // gtest accepts only letters, digits and underscores in these names, so "the flight, then
        // the shop" becomes "the_flight__then_the_shop". Route names must still differ after this
        // change. The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(LevelResultsTest, CoinSumsSaturateInsteadOfWrapping) {
    GlobalValue::TotalCoins(1000);
    BuildLevels(1, INT_MAX - 5);
    world.Step();
    // The reward is 2147483642, and twice that is 4294967284. The balance stops at INT_MAX, while
    // rewardPaid keeps the full sum in 64 bits.
    director->HandleRewardResult(true);  // 2 x reward is past what an int holds
    EXPECT_EQ(GlobalValue::TotalCoins(), INT_MAX);
    // The cast comes before the multiplication, which would overflow as an int.
    EXPECT_EQ(director->rewardPaid(), 2 * static_cast<int64_t>(INT_MAX - 5));
}

// A stored level and the one expected after a win, with three levels numbered 0 to 2. The stored
// value is clamped first, then raised by one and wrapped: 9 is played as 2 and gives 0, -4 is
// played as 0 and gives 1.
struct Advance {
    int stored;
    int expectedNext;
};

class AdvanceTest : public LevelResultsTest, public ::testing::WithParamInterface<Advance> {};

TEST_P(AdvanceTest, TheStoredLevelAdvancesFromThePlayedLevelAndWraps) {
    // Must be stored before the build, since the director picks its level from it.
    GlobalValue::CurrentLevel(GetParam().stored);
    BuildLevels(3, 0);
    Win();
    EXPECT_EQ(GlobalValue::CurrentLevel(), GetParam().expectedNext);
}

INSTANTIATE_TEST_SUITE_P(Levels, AdvanceTest,
                         ::testing::Values(Advance{0, 1}, Advance{1, 2}, Advance{2, 0},
                                           Advance{9, 0} /* clamped to the last level */,
                                           Advance{-4, 1} /* clamped to the first */));

TEST_F(LevelResultsTest, ASecondLevelCompleteIsIgnored) {
    BuildLevels(3, 50);
    LogCapture log;
    Win();
    // The win has already moved the stored level from 0 to 1. A second completion that counted
    // would make it 2 and the coins 100.
    director->LevelComplete();  // a complete trigger after the last wave
    EXPECT_EQ(GlobalValue::CurrentLevel(), 1);
    EXPECT_TRUE(log.Contains("already complete"));
    world.StepSeconds(12);
    EXPECT_EQ(GlobalValue::TotalCoins(), 50);
}

class ProgressBarTest : public LevelResultsTest {
protected:
    // `stored` is the index of the level that gets won. The bar needs a parent and a mark
    // template, which BuildLevels does not set, so this does its own build.
    void BuildBar(int levels, int stored) {
        GlobalValue::CurrentLevel(stored);
        Build([&](GameManager& gm) {
            GameManager::Chapters chapter;
            for (int i = 0; i < levels; ++i) chapter.levels.push_back(Level("L" + std::to_string(i), 1, 1));
            gm.chapters.push_back(chapter);
            gm.levelProgressParent = Point("Bar", {});
            // A mark: its tick starts hidden, its highlight at scale 1.
            gm.levelProgressTemplate = Prefab("Mark", [](World& w) {
                GameObject* mark = w.CreateGameObject("Mark");
                // Child order matters: Tick() reads child 0 and Highlight() reads child 1.
                GameObject* tick = w.CreateGameObject("Tick", &mark->transform());
                tick->SetActive(false);
                w.CreateGameObject("Highlight", &mark->transform());
                return mark;
            });
        });
        Win();
        // The tests read the marks two seconds after the win, once their scales have settled.
        world.StepSeconds(2);
    }
    bool Tick(int mark) { return director->chapterLevelBarObj[mark]->transform().GetChild(0)->gameObject().activeSelf(); }
    float Highlight(int mark) { return director->chapterLevelBarObj[mark]->transform().GetChild(1)->localScale().y; }
};

TEST_F(ProgressBarTest, MarksTheLevelsDoneAndHighlightsTheNext) {
    BuildBar(4, 2);  // level 3 of 4 won: "CurrentLevel" is now 3
    ASSERT_EQ(director->chapterLevelBarObj.size(), 4u);
    EXPECT_EQ(director->levelProgressParent->childCount(), 4);
    // Marks 0 to 2 are done: their tick is on and their highlight shrunk to 0. Mark 3 is next,
    // with no tick and a highlight grown to 1.3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Tick(i)) << i;
        EXPECT_FLOAT_EQ(Highlight(i), 0) << i;
    }
    EXPECT_FALSE(Tick(3));
    EXPECT_FLOAT_EQ(Highlight(3), 1.3f);
}

TEST_F(ProgressBarTest, WinningTheLastLevelHighlightsMarkZeroWithNoTicks) {
    // Level 2 is the last of three, so the stored level wraps to 0. No mark lies before 0, so none
    // is ticked, and mark 1 keeps the template's scale of 1.
    BuildBar(3, 2);
    ASSERT_EQ(director->chapterLevelBarObj.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Tick(i)) << i;
    EXPECT_FLOAT_EQ(Highlight(0), 1.3f);
    EXPECT_FLOAT_EQ(Highlight(1), 1);
}

TEST_F(LevelResultsTest, TheLossFreezesTheEnemiesAndShowsTheFailScreenAfterAPause) {
    EnemyAI* enemy = nullptr;
    BuildLevels(2, 100);
    enemy = Enemy("Enemy", nullptr);
    world.Step();
    // Put into a busy state first, so that the switch to Idle is seen to come from the loss.
    enemy->currentState = State::Shooting;
    director->LevelFail();
    EXPECT_EQ(enemy->currentState, State::Idle);
    EXPECT_FALSE(controlsCanvas->activeSelf());
    // The two checks bracket the pause: the screen is still hidden after 2.0 s and visible by 2.2
    // s.
    world.StepSeconds(2.0);
    EXPECT_FALSE(levelFail->activeSelf());
    world.StepSeconds(0.2);
    EXPECT_TRUE(levelFail->activeSelf());
    EXPECT_EQ(PlaysOf("lost"), 1);
    // Event names count levels from one, so stored level 0 is logged as Level1.
    EXPECT_EQ(DesignEvents().back(), "MainMenu:Play:Level1:Fail");
    EXPECT_EQ(GameDataJson().back(), PathJson({"Level1", "Fail"}));
    // A loss stores nothing.
    EXPECT_EQ(GlobalValue::CurrentLevel(), 0);
    EXPECT_EQ(GlobalValue::TotalCoins(), 0);
}

TEST_F(LevelResultsTest, RetryReloadsTheGameplayScene) {
    int builds = 0;
    world.scenes().Register("Vantorq", [&](World&) { ++builds; });
    // Loaded before the level is built, so that the director belongs to this scene and goes away
    // with it. This is the first of the two builds.
    world.scenes().LoadNow("Vantorq");
    BuildLevels(1, 0);
    world.Step();
    director->LevelFail();
    world.StepSeconds(2.5);
    director->Retry();
    EXPECT_EQ(DesignEvents().back(), "MainMenu:Play:Level1:Fail:Retry");
    EXPECT_EQ(GameDataJson().back(), PathJson({"Level1", "Fail", "Retry"}));
    // The reload happens on the next step, so the log entries are checked before it and the second
    // build after it.
    world.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(GameManager::Instance) << "the old scene's director is gone";
}

TEST_F(LevelResultsTest, HomeFromTheSettingsScreenNamesTheScreenBeforeHome) {
    BuildLevels(1, 0);
    world.Step();
    // Slowed as it might be behind a settings screen. Going home has to restore the scale to 1.
    Time::timeScale(0.01f);
    director->GoHome("Settings");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(loadingPanel->activeSelf());
    // The design event joins screen and exit into "SettingsHome", while the JSON path keeps them
    // as two entries.
    EXPECT_EQ(DesignEvents().back(), "MainMenu:Play:Level1:Wave1:SettingsHome");
    EXPECT_EQ(GameDataJson().back(), PathJson({"Level1", "Wave1", "Settings", "Home"}));
    world.Step();
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Menu");
}

TEST_F(LevelResultsTest, HomeFromOtherScreensAndTheShopExits) {
    BuildLevels(1, 0);
    world.Step();
    // No step runs between these exits, so the scene has not changed yet and the same director
    // takes all three calls.
    director->GoHome("Fail");
    EXPECT_EQ(DesignEvents().back(), "MainMenu:Play:Level1:Fail:Home");
    director->GoToShop("Complete");
    EXPECT_EQ(DesignEvents().back(), "MainMenu:Play:Level1:Wave1:Complete:Shop");
    EXPECT_EQ(GameDataJson().back(), PathJson({"Level1", "Wave1", "Complete", "Home"}));
    // The two shop exits set opposite flags: GoToShop leaves the forced upgrade at 1 and
    // GoToShopDirect leaves kGoToShop at 1. Calling them in turn shows that the second also clears
    // the flag set by the first.
    EXPECT_EQ(prefs::Get(prefs::kGoToShop), 0);
    EXPECT_EQ(prefs::Get(prefs::kForcedUpgrade), 1);
    director->GoToShopDirect("Complete");
    EXPECT_EQ(prefs::Get(prefs::kGoToShop), 1);
    EXPECT_EQ(prefs::Get(prefs::kForcedUpgrade), 0);
}

TEST_F(LevelResultsTest, TheClaimButtonAndNoThanksLogTheirEvents) {
    BuildLevels(2, 10);
    Win();
    // Pressing the button logs only the request. The result is logged when HandleRewardResult
    // reports that the reward was earned.
    director->ClaimRewardAdButton();
    EXPECT_EQ(DesignEvents().back(), "MainMenu:Play:Level1:Complete:Claim");
    director->HandleRewardResult(true);
    const auto events = DesignEvents();
    EXPECT_EQ(events.back(), "MainMenu:Play:Level1:Complete:ClaimClaimed");
    EXPECT_EQ(GameDataJson().back(), PathJson({"Level1", "Complete", "ClaimClaimed"}));
    // The claim leaves through NextLevel: level and wave objects go, the loading panel comes.
    EXPECT_FALSE(LevelData(0).levelObject->activeSelf());
    // The level object is hidden at once, but the loading panel is given two frames to appear.
    world.StepFrames(2);
    EXPECT_TRUE(loadingPanel->activeSelf());
    // Called directly with true, this logs NoThanks; the claim's own way out had left ClaimClaimed
    // as the last event. The JSON path for it has no "Complete" entry, unlike the design event.
    director->NextLevel(true);
    EXPECT_EQ(DesignEvents().back(), "MainMenu:Play:Level1:Complete:NoThanks");
    EXPECT_EQ(GameDataJson().back(), PathJson({"Level1", "NoThanks"}));
}

}  // namespace
}  // namespace fl::mission_test
