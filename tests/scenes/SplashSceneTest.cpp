// The start-up scene as the game registers it: the services that live through every load come
// up once whichever scene a run starts in, the launch is counted, and the splash hands over to
// the menu, or to the gameplay scene while there is no menu. Also the gameplay scene's fades.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/analytics/EventsTracker.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "game/analytics/RemoteData.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/GameManager.h"
#include "game/player/PlayerHealth.h"
#include "scenes/GameplayScene.h"
#include "scenes/splash/SplashScene.h"
#include "services/gameanalytics/GameAnalytics.h"
#include "tests/scenarios/GameplayWorld.h"

namespace fl::scene_test {
namespace {

using MirelowMonetization::EventsTracking::EventsTracker;

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        LogCapture quiet;
        RegisterGameScenes(world, scenarios::ShippedContent());
    }
    // How many of each service singleton the World holds, live or not.
    void ExpectOneOfEach() {
        EXPECT_EQ(world.FindObjectsOfType<RemoteData>(true).size(), 1u);
        EXPECT_EQ(world.FindObjectsOfType<GameAnalyticsManager>(true).size(), 1u);
        EXPECT_EQ(world.FindObjectsOfType<EventsTracker>(true).size(), 1u);
        ASSERT_TRUE(RemoteData::Instance);
        EXPECT_EQ(RemoteData::Instance->gameObject().sceneIndex(), -1) << "it survives scene loads";
    }
    std::string Active() { return world.scenes().GetActiveScene().name; }

    World world;
};

TEST_F(StartUp, TheSplashBringsUpTheServicesCountsTheLaunchAndHandsOverToTheMenu) {
    ASSERT_EQ(world.scenes().NameOf(0), kSplashSceneName);
    world.scenes().LoadNow(0);
    ExpectOneOfEach();
    world.StepSeconds(4.9);
    EXPECT_EQ(Active(), kSplashSceneName);
    EXPECT_EQ(GlobalValue::SessionCount(), 1);
    EXPECT_TRUE(ga::GameAnalytics::IsInitialized()) << "the tracker started GameAnalytics on its first frame";
    world.StepSeconds(0.2);
    EXPECT_EQ(Active(), kMenuSceneName);
    ExpectOneOfEach();

    // A scene loaded again adds nothing.
    world.scenes().ReloadActiveScene();
    world.StepFrames(2);
    ExpectOneOfEach();
    EXPECT_EQ(GlobalValue::SessionCount(), 1);
}

TEST_F(StartUp, TheGameplaySceneStartedOnItsOwnBringsUpTheServicesItself) {
    world.scenes().LoadNow(kGameplaySceneName);
    ExpectOneOfEach();
    world.StepFrames(2);
    EXPECT_TRUE(ga::GameAnalytics::IsInitialized());
    EXPECT_EQ(GlobalValue::SessionCount(), 0) << "only the splash counts a launch";
}

TEST_F(StartUp, TheBuildListIsSplashMenuThenTheGameplaySceneTheMenuStarts) {
    EXPECT_EQ(SceneAfterSplash(world.scenes()), kMenuSceneName);
    EXPECT_EQ(world.scenes().IndexOf(kSplashSceneName), 0);
    EXPECT_EQ(world.scenes().IndexOf(kMenuSceneName), 1);
    EXPECT_EQ(world.scenes().IndexOf(kGameplaySceneName), 2);
}

TEST(GameplayFades, TheBloodSplashAndTheHeadShotBannerFadeAway) {
    scenarios::GameplayWorld run(0);
    ASSERT_TRUE(run.WaitForControl(30));
    GameManager& g = run.director();
    auto* health = g.player1->GetComponent<PlayerHealth>();
    ASSERT_TRUE(health && health->bloodImage && g.headshotFeedback);
    GameObject& blood = health->bloodImage->gameObject();
    EXPECT_FALSE(blood.activeSelf());
    EXPECT_FALSE(g.headshotFeedback->activeSelf());

    health->TakeDamage(10);
    g.ShowHeadshotFeedback();
    EXPECT_TRUE(blood.activeSelf());
    EXPECT_TRUE(g.headshotFeedback->activeSelf());
    run.world.StepSeconds(2);
    EXPECT_FALSE(blood.activeSelf()) << "the splash no longer stays for the rest of the level";
    EXPECT_FALSE(g.headshotFeedback->activeSelf()) << "the banner hides itself";
}

}  // namespace
}  // namespace fl::scene_test
