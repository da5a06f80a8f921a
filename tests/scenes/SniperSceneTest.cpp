// The sniper scene as built from the shipped content: the level it opens on and its chapter
// come from the flow's own progress, and the opening cut scene hands over to play once.
#include <gtest/gtest.h>

#include "engine/core/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/sniper/EnemyManager.h"
#include "game/mission/sniper/GameManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/sniper/SniperScene.h"
#include "tests/scenarios/GameplayWorld.h"

namespace fl::scene_test {
namespace {

// Opening the scene is a separate call, not SetUp, so that a test can first store the progress the
// scene will read; the World member already exists by then.
class SniperSceneTest : public ::testing::Test {
protected:
    void Open() {
        LogCapture quiet;
        const ContentPaths paths = scenarios::ShippedContent();
        // The sniper scene is registered with the base content that the game's own registration
        // returns, so this call comes first.
        auto base = RegisterGameScenes(world, paths);
        ASSERT_TRUE(RegisterSniperScene(world, paths, base));
        world.scenes().LoadNow(kSniperSceneName);
        // The managers come into being with the scene, so they are looked up after the load. The
        // pointers own nothing and hold only while that scene stays loaded.
        scene = VQ::GameManager::Instance.get();
        enemies = VQ::EnemyManager::Instance.get();
        ASSERT_TRUE(scene && enemies);
    }
    World world;
    VQ::GameManager* scene = nullptr;
    VQ::EnemyManager* enemies = nullptr;
};

TEST_F(SniperSceneTest, ItOpensOnTheFlowsOwnLevelAndChapterWhateverTheMenuLeft) {
    prefs::Set(prefs::kStartCutScene, prefs::kStartCutSceneShown);
    // Level 6 and chapter 0 disagree on purpose: the second chapter starts at index 5, so the
    // scene has to correct the stored chapter to 1.
    prefs::Set(prefs::kUnlockedLevels, 6);
    GlobalValue::CurrentChapter(0);  // as the other flow's menu leaves it at its level 0
    Open();
    world.Step();
    EXPECT_EQ(enemies->levelNumber, 6);
    EXPECT_EQ(GlobalValue::CurrentChapter(), 1) << "level 6 lies in the second chapter";
    ASSERT_EQ(enemies->Level.size(), 10u);
    EXPECT_TRUE(enemies->Level[6].levelObject->activeSelf());
    EXPECT_FALSE(enemies->Level[5].levelObject->activeSelf());
    EXPECT_TRUE(scene->CF2->activeSelf());
}

TEST_F(SniperSceneTest, TheCutScenePlaysOnceThenHandsOverToPlay) {
    Open();
    // Set after the load but before the first frame, which is when the cut scene starts.
    scene->showCutScene = true;  // the remote "CutScene" switch
    world.Step();
    ASSERT_TRUE(scene->CutScene->activeSelf());
    EXPECT_FALSE(scene->Player->gameObject().activeSelf());
    EXPECT_FALSE(scene->CF2->activeSelf());
    // Checked through the hierarchy, because a wave can be active itself while a parent keeps it
    // hidden.
    GameObject* wave = enemies->Level[0].wavesObject[0].get();
    EXPECT_FALSE(wave->activeInHierarchy()) << "the level waits, unseen, until the flight ends";
    world.StepSeconds(3);
    EXPECT_TRUE(scene->CutScene->activeSelf()) << "still flying";
    EXPECT_FALSE(scene->CF2->activeSelf());
    // Ten seconds in all since the first frame, by which time the flight has ended and play has
    // begun.
    world.StepSeconds(7);
    EXPECT_FALSE(scene->CutScene->activeSelf());
    EXPECT_TRUE(scene->Player->gameObject().activeSelf());
    EXPECT_TRUE(scene->CF2->activeSelf());
    EXPECT_TRUE(wave->activeInHierarchy());
    EXPECT_EQ(prefs::Get(prefs::kStartCutScene), prefs::kStartCutSceneShown) << "never again";
}

}  // namespace
}  // namespace fl::scene_test
