// The level's end as the player lives it: the first result latches, a loss stops the next
// wave, late kills only count, the level-end sounds are the effects', the count-up shows while
// it counts, the spinner multiplies once, and a kill of the process at any frame of the win
// sequence loses and doubles nothing.
#include <climits>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/storage/WorldStores.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/Spinner.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/RewardLedger.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

class LevelEndScene : public MissionScene {
public:
    void TestBody() override {}
    using MissionScene::director;
    using MissionScene::world;

    // One chapter of `levels` levels of `waves` one-enemy waves; the level-complete screen
    // holds the reward label and (optionally) the spinner.
    void BuildLevelEnd(int levels, int waves, int reward, bool withSpinner = false) {
        Build([&](GameManager& gm) {
            GameManager::Chapters chapter;
            for (int i = 0; i < levels; ++i) chapter.levels.push_back(Level("L" + std::to_string(i), waves, 1));
            gm.chapters.push_back(chapter);
            gm.reward = reward;
            gm.gameplayAudioSource = music = Object("Music")->AddComponent<fl::AudioSource>();
            gm.AudioSource = effects = Object("Effects")->AddComponent<fl::AudioSource>();
            effects->playOnAwake = false;
            gm.rewardCoinsClip = std::make_shared<AudioClip>("tick", 0.1f);
            gm.MissionCompleteClip = std::make_shared<AudioClip>("won", 1.f);
            gm.MissionFailClip = std::make_shared<AudioClip>("lost", 1.f);
            rewardText->transform().SetParent(&levelComplete->transform(), false);
            if (withSpinner) {
                GameObject* root = world.CreateGameObjectWith<RectTransform>("Spinner");
                root->transform().SetParent(&levelComplete->transform(), false);
                spinner = root->AddComponent<Spinner>();
                auto* bar = world.CreateGameObjectWith<RectTransform>("Bar");
                bar->transform().SetParent(&root->transform(), false);
                spinner->barTransform = dynamic_cast<RectTransform*>(&bar->transform());
                spinner->barTransform->sizeDelta({700, 50});
                auto* needle = world.CreateGameObjectWith<RectTransform>("Needle");
                needle->transform().SetParent(&root->transform(), false);
                spinner->needleTransform = dynamic_cast<RectTransform*>(&needle->transform());
            }
        });
        world.Step();
    }
    // The last enemy of the level falls.
    void KillLastEnemy() { director->EnemyKilled(); }

    fl::AudioSource* music = nullptr;
    fl::AudioSource* effects = nullptr;
    Spinner* spinner = nullptr;
};

class LevelEndTest : public LevelEndScene {};

TEST_F(LevelEndTest, ADeathAfterTheWinChangesNothing) {
    GlobalValue::TotalCoins(1000);
    BuildLevelEnd(2, 1, 240);
    KillLastEnemy();
    world.StepSeconds(1);
    director->LevelFail();  // a late shot, or a bomb, after the last wave
    world.StepSeconds(10);
    EXPECT_FALSE(levelFail->activeSelf()) << "the fail screen must not cover the complete screen";
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_EQ(GlobalValue::TotalCoins(), 1240);
    EXPECT_EQ(GlobalValue::CurrentLevel(), 1);
}

TEST_F(LevelEndTest, AWinAfterTheLossIsIgnored) {
    BuildLevelEnd(2, 1, 240);
    director->LevelFail();
    LogCapture log;
    director->LevelCompleteAfterKeyPanel();  // the key panel closing over the fail screen
    world.StepSeconds(10);
    EXPECT_TRUE(log.Contains("already lost"));
    EXPECT_FALSE(levelComplete->activeSelf());
    EXPECT_EQ(GlobalValue::CurrentLevel(), 0) << "the lost level is replayed, not skipped";
    EXPECT_EQ(GlobalValue::TotalCoins(), 0);
}

TEST_F(LevelEndTest, RetryPaysWhatIsStillOwedBeforeReloading) {
    world.scenes().Register("Vantorq", [](World&) {});
    BuildLevelEnd(2, 1, 240);
    KillLastEnemy();
    director->Retry();
    EXPECT_EQ(GlobalValue::TotalCoins(), 240);
    world.StepSeconds(10);
    EXPECT_EQ(GlobalValue::TotalCoins(), 240) << "paid once";
}

TEST_F(LevelEndTest, ALossStopsThePendingNextWave) {
    BuildLevelEnd(1, 2, 0);
    director->EnemyKilled();  // wave 1 is over; wave 2 would start in 1.7 s
    world.StepSeconds(0.5);
    director->LevelFail();  // a bomb goes off
    world.StepSeconds(4);
    EXPECT_FALSE(WaveData(0, 1).waveObject->activeSelf());
    EXPECT_FALSE(controlsCanvas->activeSelf()) << "the HUD stays off under the fail screen";
    EXPECT_TRUE(levelFail->activeSelf());
}

// The kill that ends the level may add its reward after it reports the kill; that reward
// belongs to the level. Kills in later frames only count.
TEST_F(LevelEndTest, TheLastKillsRewardCountsAndLaterKillsOnlyCount) {
    BuildLevelEnd(2, 1, 200);
    KillLastEnemy();
    director->reward += 30;  // the ending kill's own reward, added after it reported
    world.Step();
    const int kills = director->totalKills;
    director->reward += 50;  // another enemy falls after the level's end
    director->EnemyKilled();
    EXPECT_EQ(director->totalKills, kills + 1);
    EXPECT_EQ(director->reward, 230);
    world.StepSeconds(10);
    EXPECT_EQ(GlobalValue::TotalCoins(), 230);
    EXPECT_EQ(PlayerPrefs::GetInt(RewardLedger::kEarnedKey), 230);
    EXPECT_EQ(PlayerPrefs::GetInt(RewardLedger::kOwedKey), 0);
}

TEST_F(LevelEndTest, TheLevelEndSoundsPlayOnTheirOwnSourceAtTheEffectsVolume) {
    prefs::Set(prefs::kMusicVolume, 0.8f);
    prefs::Set(prefs::kSfxVolume, 0.6f);
    BuildLevelEnd(2, 1, 20);
    EXPECT_LE(music->volume, 0.1f) << "the music keeps its cap";
    KillLastEnemy();
    world.StepSeconds(3);
    int seen = 0;
    for (const AudioPlayRecord& play : world.GetSystem<AudioSystem>().played()) {
        if (play.clip != "won" && play.clip != "tick") continue;
        ++seen;
        EXPECT_EQ(play.source, "Effects") << play.clip;
        EXPECT_FLOAT_EQ(play.volume, 0.6f) << play.clip;
    }
    EXPECT_EQ(seen, 2) << "one tick and the win";
}

TEST_F(LevelEndTest, TheCountUpShowsWhileItCounts) {
    BuildLevelEnd(2, 1, 95);
    KillLastEnemy();
    bool shownCounting = false;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        world.Step();
        if (rewardText->text == "40") shownCounting = shownCounting || rewardText->gameObject().activeInHierarchy();
    }
    EXPECT_TRUE(shownCounting) << "the label counted on a hidden screen";
    EXPECT_EQ(rewardText->text, "90");
}

struct Spin {
    const char* name;
    int reward;
    double multiplier;
    int stored;  // the reward after the spin
};

class SpinResultTest : public LevelEndScene, public ::testing::WithParamInterface<Spin> {};

// After the coin flight has paid the reward, the spin pays the difference; a second spin of
// the same level result changes nothing.
TEST_P(SpinResultTest, MultipliesTheRewardOncePerLevelResult) {
    const Spin& spin = GetParam();
    BuildLevelEnd(2, 1, spin.reward);
    KillLastEnemy();
    world.StepSeconds(10);
    ASSERT_EQ(GlobalValue::TotalCoins(), spin.reward);
    EXPECT_TRUE(director->MultiplyReward(spin.multiplier));
    EXPECT_EQ(director->reward, spin.stored);
    EXPECT_EQ(GlobalValue::TotalCoins(), spin.stored);
    EXPECT_FALSE(director->MultiplyReward(5));
    EXPECT_EQ(director->reward, spin.stored);
    EXPECT_EQ(GlobalValue::TotalCoins(), spin.stored);
}

INSTANTIATE_TEST_SUITE_P(Spins, SpinResultTest,
                         ::testing::Values(Spin{"FiveTimes120", 120, 5, 600},
                                           Spin{"OneAndAHalfTimes101", 101, 1.5, 151}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, AMultipliedRewardSaturatesInsteadOfWrapping) {
    GlobalValue::TotalCoins(7);
    BuildLevelEnd(2, 1, INT_MAX / 2);
    KillLastEnemy();
    world.Step();
    EXPECT_TRUE(director->MultiplyReward(5));  // 5 x (2^30 - 1) is past what an int holds
    EXPECT_EQ(director->reward, INT_MAX);
    EXPECT_EQ(GlobalValue::TotalCoins(), INT_MAX) << "the spin pays what is owed at once";
    EXPECT_EQ(PlayerPrefs::GetInt(RewardLedger::kOwedKey), 0);
}

// The process killed at each frame of the win sequence (the World abandoned there, the store
// reopened from disk as the next run does): the level is advanced once and the coins are the
// reward before the spin or after it, never less and never both.
TEST(LevelEndKillTest, AKillAtAnyFrameOfTheWinSequenceLosesAndDoublesNothing) {
    constexpr int kReward = 300;
    constexpr int kStart = 1000;
    test::TempFolder folder;
    int multiplied = -1;  // the spin's result, the same in every World (same seed)
    int lastFrame = 0;
    {
        // The whole sequence once, uninterrupted: where it ends and what the spin gives.
        auto store = std::shared_ptr<PreferencesStore>(PreferencesStore::InMemory());
        LevelEndScene run;
        run.world.GetSystem<WorldStores>().SetPreferences(store);
        run.BuildLevelEnd(2, 1, kReward, true);
        run.KillLastEnemy();
        for (lastFrame = 0; lastFrame < 60 * 30; ++lastFrame) {
            if (run.spinner->isSpinning) run.spinner->ClaimReward();
            if (run.spinner->spinsDone > 0 && run.director->rewardPaid() >= run.director->reward) break;
            run.world.Step();
        }
        ASSERT_GT(run.spinner->spinsDone, 0);
        multiplied = run.director->reward;
        ASSERT_GT(multiplied, kReward);
    }
    int sawBefore = 0, sawAfter = 0;
    for (int kill = 0; kill <= lastFrame + 1; ++kill) {
        const std::filesystem::path dir = folder.Path() / std::to_string(kill);
        {
            auto store = std::shared_ptr<PreferencesStore>(PreferencesStore::Open(dir));
            store->SetInt(GlobalValue::TotalCoinsString, kStart);
            LevelEndScene run;
            run.world.GetSystem<WorldStores>().SetPreferences(store);
            run.BuildLevelEnd(2, 1, kReward, true);
            run.KillLastEnemy();
            for (int frame = 0; frame < kill; ++frame) {
                if (run.spinner->isSpinning) run.spinner->ClaimReward();
                run.world.Step();
            }
        }  // killed: the World and the run's store are gone
        auto next = PreferencesStore::Open(dir);
        RewardLedger::SettleOwed(*next);
        const int coins = next->GetInt(GlobalValue::TotalCoinsString);
        EXPECT_EQ(next->GetInt(GlobalValue::CurrentLevelString), 1) << "killed after frame " << kill;
        EXPECT_EQ(next->GetInt(RewardLedger::kWinsKey), 1) << "killed after frame " << kill;
        EXPECT_EQ(next->GetInt(RewardLedger::kOwedKey), 0);
        EXPECT_TRUE(coins == kStart + kReward || coins == kStart + multiplied)
            << "killed after frame " << kill << ": coins " << coins;
        EXPECT_FALSE(sawAfter > 0 && coins == kStart + kReward) << "the spin's coins came and went at frame " << kill;
        (coins == kStart + kReward ? sawBefore : sawAfter) += 1;
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

}  // namespace
}  // namespace fl::mission_test
