// The runner on the sniper flow's shipped content. In a later playthrough a won level's Next
// leads to the following level inside the same scene, with no scene load between them: the
// run still sees each one as a level of its own, with its own waves, and stops at its limit.
#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <sstream>

#include "app/host/GameScenes.h"
#include "game/mission/PrefsKeys.h"
#include "tests/app/RunFixture.h"

namespace fl::app_test {
namespace {

using app::kExitOk;

class SniperRunTest : public RunTest {
protected:
    // The second playthrough, the cut scene seen: level ends show the level-complete screen.
    void SecondPlaythrough() {
        options.flow = app::PlayFlow::Sniper;
        options.shop = app::ShopPolicy::Never;
        auto store = PreferencesStore::Open(*options.dataDir);
        store->SetInt(prefs::kPlaythroughNumber.name, 1);
        store->SetInt(prefs::kStartCutScene.name, prefs::kStartCutSceneShown);
    }
};

TEST_F(SniperRunTest, LevelsThatFollowInTheSceneAreEachALevelOfTheRun) {
    SecondPlaythrough();
    options.levels = 3;
    const app::PlayResult r = Play(app::RegisterGameScenes);
    ASSERT_EQ(r.exitCode, kExitOk) << r.error << "\n" << lines;
    EXPECT_EQ(r.summary.won, 3);
    const auto kinds = Kinds(r, false);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "scene"), 1) << "one scene load: no trip to the menu";

    std::vector<int> started, left;
    for (const app::RunEvent& e : r.events) {
        if (e.kind == "level") started.push_back(e.data["level"]);
        if (e.kind == "left") left.push_back(e.data["level"]);
    }
    EXPECT_THAT(started, ::testing::ElementsAre(1, 2, 3));
    EXPECT_THAT(left, ::testing::ElementsAre(1, 2, 3)) << "the run stops at its limit";
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        const app::RunEvent* start = Nth(r, "level", n);
        const app::RunEvent* won = Nth(r, "won", n);
        const app::RunEvent* gone = Nth(r, "left", n);
        ASSERT_TRUE(start && won && gone);
        EXPECT_EQ(won->data["level"], n + 1);
        EXPECT_EQ(gone->data["reason"], "on to sniper level " + std::to_string(n + 2) + " in the scene");
        EXPECT_LT(gone->t - won->t, 10) << "left when Next was tapped, not at some later level's end";
        // Its waves are its own: numbered 1 to its count, each once.
        std::vector<int> waves;
        for (const app::RunEvent& e : r.events)
            if (e.kind == "wave" && e.t > start->t && e.t < gone->t) waves.push_back(e.data["wave"]);
        std::vector<int> expected(static_cast<size_t>(start->data["waves"].get<int>()));
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(waves, expected);
    }
    EXPECT_EQ(Stored()->GetInt(prefs::kUnlockedLevels.name), 3);
}

// A recording names its flow: the replay starts in the sniper scene, as the run did, and the
// replay's own options (main flow by default) do not decide it.
TEST_F(SniperRunTest, ARecordedSniperRunReplaysToTheSameState) {
    options.flow = app::PlayFlow::Sniper;
    options.levels = 1;
    options.record = folder / "sniper.recording";
    const app::PlayResult recorded = Play(app::RegisterGameScenes);
    ASSERT_EQ(recorded.exitCode, kExitOk) << recorded.error;

    app::PlayOptions again;
    again.contentDir = options.contentDir;
    again.quiet = true;
    again.replay = folder / "sniper.recording";
    app::PlaySession session(again, app::RegisterGameScenes);
    std::ostringstream out;
    const app::PlayResult replayed = session.Run(out);
    std::filesystem::remove_all(replayed.summary.dataFolder);
    ASSERT_EQ(replayed.exitCode, kExitOk) << replayed.error;
    EXPECT_EQ(replayed.summary.worldHash, recorded.summary.worldHash);
    EXPECT_EQ(replayed.summary.prefsHash, recorded.summary.prefsHash);
}

}  // namespace
}  // namespace fl::app_test
