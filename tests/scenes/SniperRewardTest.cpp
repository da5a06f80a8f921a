// The sniper flow's level reward in the reward ledger: the level's end owes it in the same
// store transaction as the level advance, every way of paying it takes from what is owed, and a
// kill of the process at any frame of the win sequence neither loses nor doubles it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/storage/PreferencesStore.h"
#include "engine/storage/WorldStores.h"
#include "game/mission/level/RewardLedger.h"
#include "scenes/sniper/SniperDirector.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/game/mission/sniper/SniperFlowScene.h"

namespace fl::sniper_test {
namespace {

constexpr int kStart = 1000;
constexpr int kFirst = 100;  // the first enemy's coins
constexpr int kLast = 140;   // the last one's, added after it reported its death
constexpr int kReward = kFirst + kLast;

class SniperWin : public SniperScene {
public:
    void TestBody() override {}
    using SniperScene::ads;
    using SniperScene::enemies;
    using SniperScene::scene;
    using SniperScene::world;

    // A later playthrough (the level-complete screen and its coin flight), two levels in two
    // chapters, one wave of two enemies; the level ends with the last enemy's death.
    void Win(const std::shared_ptr<PreferencesStore>& store) {
        FirstDown(store);
        EnemyDies(kLast);
    }
    void FirstDown(const std::shared_ptr<PreferencesStore>& store) {
        world.GetSystem<WorldStores>().SetPreferences(store);
        prefs::Set(prefs::kStartCutScene, prefs::kStartCutSceneShown);
        prefs::Set(prefs::kTutorialFirstStep, 1);
        prefs::Set(prefs::kPlaythroughNumber, 1);
        GlobalValue::TotalCoins(kStart);
        Build(2, 1, 2, 1, [&](VQ::EnemyManager&, VQ::GameManager&) {
            auto* director = Object("Director")->AddComponent<VQ::SniperDirector>();
            director->player = player;
        });
        EnemyDies(kFirst);
        world.Step();
    }
    // As an enemy dies: it reports the kill, then adds its coins.
    static void EnemyDies(int coins) {
        MissionDirector::Instance->EnemyKilled();
        MissionDirector::Instance->reward += coins;
    }
};

// What the store holds, checked as the next run finds it: the coins are what was earned less
// what is owed and spent (the start balance aside).
void ExpectBalanced(const PreferencesStore& store, const std::string& when) {
    EXPECT_EQ(store.GetInt(GlobalValue::TotalCoinsString) - kStart,
              RewardLedger::Earned(store) - RewardLedger::Owed(store) - RewardLedger::Spent(store))
        << when;
}

// The process killed after each frame of the win sequence (the World abandoned, the store
// reopened from disk and what is owed paid, as the next run does). The level's end and the
// last enemy's coins fall within one frame, so the kills start after that frame's end; killed
// before the level's end, the level is still to play and nothing is earned.
TEST(SniperRewardKillTest, AKillAtAnyFrameOfTheWinSequenceLosesAndDoublesNothing) {
    test::TempFolder folder;
    int lastFrame = 0;
    {
        SniperWin run;
        run.Win(std::shared_ptr<PreferencesStore>(PreferencesStore::InMemory()));
        for (lastFrame = 1; lastFrame < 60 * 30; ++lastFrame) {
            run.world.Step();
            if (run.enemies->reward == 0 && run.enemies->owed() == 0) break;
        }
        ASSERT_EQ(GlobalValue::TotalCoins(), kStart + kReward) << "the coin flight pays the reward";
        ASSERT_GT(lastFrame, 60 * 4) << "the flight lands seconds after the level's end";
    }
    for (int kill = -1; kill <= lastFrame + 1; ++kill) {
        const std::string when = "killed after frame " + std::to_string(kill);
        const std::filesystem::path dir = folder.Path() / std::to_string(kill + 1);
        {
            SniperWin run;
            auto store = std::shared_ptr<PreferencesStore>(PreferencesStore::Open(dir));
            if (kill < 0) {
                run.FirstDown(store);  // before the last enemy falls
            } else {
                run.Win(store);
                for (int frame = 0; frame <= kill; ++frame) run.world.Step();
            }
            ExpectBalanced(*store, when);
        }  // killed: the World and the run's store are gone
        auto next = PreferencesStore::Open(dir);
        RewardLedger::SettleOwed(*next);
        const bool won = kill >= 0;
        EXPECT_EQ(next->GetInt(prefs::kUnlockedLevels.name), won ? 1 : 0) << when;
        EXPECT_EQ(next->GetInt(GlobalValue::CurrentChapterString), won ? 1 : 0) << when;
        EXPECT_EQ(next->GetInt(GlobalValue::TotalCoinsString), kStart + (won ? kReward : 0)) << when;
        EXPECT_EQ(RewardLedger::Earned(*next), won ? kReward : 0) << when;
        EXPECT_EQ(RewardLedger::Owed(*next), 0) << when;
        if (HasFailure()) break;
    }
}

// Each way on from the level-complete screen pays the level's reward once (twice with the
// claim's advert), wherever the coin flight is, and leaves nothing owed.
struct WayOut {
    const char* what;
    double secondsBefore;  // after the level's end
    bool landed;           // the flight has paid by then
    enum { Claim, Home, Next } how;
    int coins;  // paid, over the start balance
};

class SniperWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(SniperWayOut, PaysTheRewardOnceThroughTheLedger) {
    const WayOut& w = GetParam();
    SniperWin run;
    run.Win(std::shared_ptr<PreferencesStore>(PreferencesStore::InMemory()));
    run.world.StepSeconds(w.secondsBefore);
    ASSERT_TRUE(run.enemies->levelComplete->activeSelf());
    ASSERT_EQ(GlobalValue::TotalCoins(), kStart + (w.landed ? kReward : 0));
    switch (w.how) {
        case WayOut::Claim:
            run.scene->ClaimRewardAdButton();
            run.ads->Answer(true);
            break;
        case WayOut::Home: run.scene->GoHome("Complete"); break;
        case WayOut::Next: run.scene->OnNextClick(true); break;
    }
    run.world.StepSeconds(8);
    const PreferencesStore& store = *PlayerPrefs::ActiveStore();
    EXPECT_EQ(GlobalValue::TotalCoins(), kStart + w.coins);
    EXPECT_EQ(RewardLedger::Owed(store), 0);
    ExpectBalanced(store, w.what);
}

INSTANTIATE_TEST_SUITE_P(Ways, SniperWayOut,
                         ::testing::Values(WayOut{"claim before the flight lands", 3, false, WayOut::Claim,
                                                  2 * kReward},
                                           WayOut{"claim after the flight landed", 9, true, WayOut::Claim, 2 * kReward},
                                           WayOut{"home before the flight lands", 3, false, WayOut::Home, kReward},
                                           WayOut{"next before the flight lands", 3, false, WayOut::Next, kReward}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace fl::sniper_test
