// A run of the real game from a fresh data folder starts at the splash: the scene lines show
// it and then the gameplay scene, the autopilot does not touch the splash, every design event
// reaches GameAnalytics, and each launch is counted.
#include <gmock/gmock.h>

#include "app/fieldline/play/Recording.h"
#include "app/host/GameScenes.h"
#include "game/mission/GlobalValue.h"
#include "tests/app/RunFixture.h"

namespace fl::app_test {
namespace {

using app::kExitOk;

class StartUpRunTest : public RunTest {};

TEST_F(StartUpRunTest, TheRunOpensOnTheSplashAndTheServicesAreUpForTheLevel) {
    options.levels = 1;
    options.record = folder / "run.recording";
    const app::PlayResult r = Play(app::RegisterGameScenes);
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    ASSERT_GE(r.events.size(), 4u);
    EXPECT_EQ(r.events[0].data["scene"], "Splash");
    EXPECT_EQ(r.events[1].data["scene"], "Menu");
    EXPECT_GE(r.events[1].t, 5.0);
    EXPECT_EQ(r.events[2].data["scene"], "Vantorq");  // the first launch goes straight in
    EXPECT_EQ(r.events[3].kind, "level");

    const auto& ga = r.summary.services.at("GameAnalytics");
    EXPECT_GT(ga.eventsSent, 0);
    EXPECT_EQ(ga.eventsDropped, 0) << "none dropped as not initialised";
    EXPECT_EQ(Stored()->GetInt(GlobalValue::SessionCountString), 1);

    std::string error;
    const auto recording = app::Recording::Read(*options.record, error);
    ASSERT_TRUE(recording) << error;
    ASSERT_FALSE(recording->events.empty());
    EXPECT_GT(recording->events.front().frame, r.events[1].frame) << "no touch before the gameplay scene";

    options.record.reset();
    ASSERT_EQ(Play(app::RegisterGameScenes).exitCode, kExitOk);
    EXPECT_EQ(Stored()->GetInt(GlobalValue::SessionCountString), 2);
}

}  // namespace
}  // namespace fl::app_test
