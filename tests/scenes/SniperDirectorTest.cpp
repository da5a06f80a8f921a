// The sniper scene's mission director: what the player, the enemies, the panels and the
// tutorial report to it reaches the scene's own flow.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "scenes/sniper/SniperDirector.h"
#include "tests/game/mission/sniper/SniperFlowScene.h"

namespace fl::sniper_test {
namespace {

class SniperDirectorTest : public SniperScene {
protected:
    void BuildWithDirector() {
        Build(3, 1, 1, 2, [&](VQ::EnemyManager&, VQ::GameManager&) {
            director = Object("Director")->AddComponent<VQ::SniperDirector>();
            director->player = player;
        });
    }
    // What an enemy does as it dies: report the kill, then add its coins.
    void EnemyDies(int coins) {
        MissionDirector::Instance->EnemyKilled();
        MissionDirector::Instance->reward += coins;
    }
    VQ::SniperDirector* director = nullptr;
};

TEST_F(SniperDirectorTest, TheProgressionPanelsEndLeavesForTheMenuWithTheProgressKept) {
    BuildWithDirector();
    ASSERT_EQ(MissionDirector::Instance.get(), director);
    EnemyDies(30);
    world.StepSeconds(4);
    ASSERT_TRUE(enemies->progressionPanel->activeSelf());
    MissionDirector::Instance->LevelComplete();  // as the panel does when it is answered
    world.StepSeconds(1);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Menu");
    EXPECT_EQ(prefs::Get(prefs::kUnlockedLevels), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SniperDirectorTest, TheEnemiesRewardsReachTheLevelEndScreenAndArePaidOnce) {
    prefs::Set(prefs::kPlaythroughNumber, 1);
    BuildWithDirector();
    const int coins = GlobalValue::TotalCoins();
    EnemyDies(30);
    world.StepSeconds(10);
    ASSERT_TRUE(enemies->levelComplete->activeSelf());
    EXPECT_EQ(enemies->rewardText->text, "30");
    EXPECT_EQ(GlobalValue::TotalCoins(), coins + 30);
    world.StepSeconds(2);
    EXPECT_EQ(GlobalValue::TotalCoins(), coins + 30) << "handed over once";
}

TEST_F(SniperDirectorTest, AfterTheKeyPanelTheLevelCompleteScreenFollows) {
    prefs::Set(prefs::kPlaythroughNumber, 1);
    BuildWithDirector();
    // The key panel spent the keys and closed.
    GlobalValue::TotalKeysCollected(0);
    MissionDirector::Instance->LevelComplete();
    EXPECT_TRUE(enemies->levelComplete->activeSelf());
    EXPECT_NE(world.scenes().GetActiveScene().name, "Menu");
}

TEST_F(SniperDirectorTest, TheTutorialsCanvasesAreTheSceneManagersAndThePlayersDeathFailsTheLevel) {
    BuildWithDirector();
    MissionDirector::Instance->ShowCanvases(false);
    EXPECT_FALSE(cf2->activeSelf());
    EXPECT_FALSE(secondCanvas->activeSelf());
    MissionDirector::Instance->ActiveCanvases(true);
    EXPECT_TRUE(cf2->activeSelf());
    MissionDirector::Instance->LevelFail();
    world.StepSeconds(2.5);
    EXPECT_TRUE(enemies->levelFail->activeSelf());
}

}  // namespace
}  // namespace fl::sniper_test
