// The runner and the autopilot on the hand-built arena: a win stores the progress and coins
// the rewards say, the next run continues from it, a poor player loses and retries, and the
// report says what happened.
#include <algorithm>

#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "game/mission/GlobalValue.h"
#include "tests/app/RunFixture.h"
#include "tests/scenarios/Arena.h"

namespace fl::app_test {
using namespace ::fl::scenarios;
namespace {

using app::kExitOk;
using ::testing::ElementsAre;

// Adds nothing to RunTest; it gives these tests a suite name of their own.
class ArenaRunTest : public RunTest {};

TEST_F(ArenaRunTest, TheAutopilotWinsEveryLevelAndTheStoreHoldsTheRewards) {
    options.levels = 2;
    const app::PlayResult r = Play(ArenaScenes(DefaultArena()));
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    EXPECT_EQ(r.summary.levelsPlayed, 2);
    EXPECT_EQ(r.summary.won, 2);
    EXPECT_EQ(r.summary.lost, 0);
    // Three enemies in each of the two levels.
    EXPECT_EQ(r.summary.kills, 6);
    EXPECT_EQ(r.summary.coinsEarned, 600);  // 100 a kill
    EXPECT_EQ(r.summary.autopilot.taps, 2) << "one \"No thanks\" per level, never the claim";

    auto stored = Stored();
    // Two levels of two: the second win wraps to the first level.
    EXPECT_EQ(stored->GetInt(GlobalValue::CurrentLevelString), 0);
    // Equal to the coins earned, as the data folder starts without any and this run spends none.
    EXPECT_EQ(stored->GetInt(GlobalValue::TotalCoinsString), 600);

    const auto design = DesignEvents(r.summary.telemetryFile);
    // Cuts the list just before the second level starts. If that event were missing, the slice
    // would run to the end and the exact match below would fail.
    const std::vector<std::string> level1(design.begin(),
                                          std::find(design.begin(), design.end(), "MainMenu:Play:Level2:Start"));
    EXPECT_THAT(level1, ElementsAre("MainMenu:Play:Level1:Start", "MainMenu:Play:Level1:Wave1:Begin",
                                    "MainMenu:Play:Level1:Wave1:End", "MainMenu:Play:Level1:Wave2:Begin",
                                    "MainMenu:Play:Level1:Wave2:End", "MainMenu:Play:Level1:Complete",
                                    "MainMenu:Play:Level1:Complete:NoThanks"));

    // Each level's end leaves for the arena's menu, which starts the next; "ledger": the level
    // advance and the reward it owes, stored together at the win.
    EXPECT_THAT(Kinds(r), ElementsAre("scene", "level", "wave", "wave", "ledger", "won", "left", "scene", "scene",
                                      "level", "wave", "wave", "ledger", "won", "left", "scene"));
}

TEST_F(ArenaRunTest, ASecondRunContinuesWhereTheFirstStopped) {
    // The count is per run: both runs below play one level each, in the same data folder.
    options.levels = 1;
    ASSERT_EQ(Play(ArenaScenes(DefaultArena())).exitCode, kExitOk);
    const app::PlayResult second = Play(ArenaScenes(DefaultArena()));
    ASSERT_EQ(second.exitCode, kExitOk) << second.error;
    ASSERT_EQ(second.summary.won, 1);
    // Guards the fixed index below. Event 0 is the scene load and event 1 the level start.
    ASSERT_GE(second.events.size(), 2u);
    // Events number levels from 1, while the store counts from 0: the first win stored 1, which is
    // level 2 here. The 300 coins are that win's three kills at 100 each, held before this level
    // pays anything.
    EXPECT_EQ(second.events[1].data["level"], 2);
    EXPECT_EQ(second.events[1].data["coins"], 300);
    EXPECT_EQ(Stored()->GetInt(GlobalValue::TotalCoinsString), 600);
}

TEST_F(ArenaRunTest, AtLowSkillTheAutopilotLosesSeesTheFailScreenAndRetries) {
    {
        // From the second level on the enemies' shots hurt.
        auto store = PreferencesStore::Open(*options.dataDir);
        store->SetInt(GlobalValue::CurrentLevelString, 1);
    }
    ArenaSpec layout = DefaultArena();
    layout.enemyDamage = 20;
    // A lost level counts as played, so the first loss and its lost retry use up both.
    options.levels = 2;
    options.skill = app::AutopilotSkill::Low();
    const app::PlayResult r = Play(ArenaScenes(layout));
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    EXPECT_EQ(r.summary.lost, 2);
    EXPECT_EQ(r.summary.won, 0);
    // With false the list leaves out the waves, so it does not depend on how far the player got
    // before losing. A retry loads the arena directly, hence one "scene" after "left", where a win
    // passes through the menu and shows two.
    EXPECT_THAT(Kinds(r, false),
                ElementsAre("scene", "level", "lost", "left", "scene", "level", "lost", "left", "scene"));
    // Nth counts from 0, so this is the second level start.
    const app::RunEvent* retried = Nth(r, "level", 1);
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->data["level"], 2) << "the retry plays the same level";
    const auto design = DesignEvents(r.summary.telemetryFile);
    // The second loss is answered with a retry too, although the run ends there.
    EXPECT_EQ(std::count(design.begin(), design.end(), "MainMenu:Play:Level2:Fail:Retry"), 2);
    // A loss leaves the stored level where it was.
    EXPECT_EQ(Stored()->GetInt(GlobalValue::CurrentLevelString), 1);
    const app::RunEvent* lost = Nth(r, "lost", 0);
    ASSERT_TRUE(lost);
    EXPECT_THAT(lost->text, ::testing::MatchesRegex("level 2 lost: no reward, coins now 0, after [0-9.]+ s"));
}

// The counterpart of the test above: same start level and same enemy damage, with only the skill
// left at its default, so the skill alone accounts for the win.
TEST_F(ArenaRunTest, TheDefaultSkillWinsWhereTheLowOneLoses) {
    {
        // The inner block destroys this store before Play opens the same folder.
        auto store = PreferencesStore::Open(*options.dataDir);
        store->SetInt(GlobalValue::CurrentLevelString, 1);
    }
    ArenaSpec layout = DefaultArena();
    layout.enemyDamage = 20;
    options.levels = 1;
    const app::PlayResult r = Play(ArenaScenes(layout));
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    EXPECT_EQ(r.summary.won, 1);
    EXPECT_GE(r.summary.autopilot.hits, 6) << "two hits for each of the level's three enemies";
}

TEST_F(ArenaRunTest, TheJsonReportCarriesTheEventsAndTheSummary) {
    options.levels = 1;
    options.json = true;
    const app::PlayResult r = Play(ArenaScenes(DefaultArena()));
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    EXPECT_TRUE(lines.empty()) << "no event lines beside the JSON document";
    std::ostringstream out;
    app::PlaySession::PrintResult(out, r, options);
    // parse throws on anything but one complete JSON document, so stray text around the report
    // fails the test too.
    const auto doc = nlohmann::json::parse(out.str());
    EXPECT_EQ(doc["summary"]["levelsPlayed"], 1);
    EXPECT_EQ(doc["summary"]["won"], 1);
    EXPECT_EQ(doc["events"][1]["kind"], "level");
    EXPECT_EQ(doc["events"][1]["waves"], 2);
    EXPECT_EQ(doc["exitCode"], 0);
}

TEST_F(ArenaRunTest, EachNotableEventIsOneLineStampedWithTheSimulatedTime) {
    options.levels = 1;
    // Lets the event lines through to the text checked below.
    options.quiet = false;
    const app::PlayResult r = Play(ArenaScenes(DefaultArena()));
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    using ::testing::ContainsRegex;
    EXPECT_THAT(lines, ContainsRegex(R"(\[ +0\.00 s\] scene "Arena" loaded)"));
    // The level may start a few frames after the scene loads, so any time below 0.10 s passes.
    EXPECT_THAT(lines, ContainsRegex(R"(\[ +0\.0[0-9] s\] level 1 started: chapter 1, 2 waves, 3 targets)"));
    EXPECT_THAT(lines, ContainsRegex(R"(\] wave 1/2 of level 1 cleared: 2 kills, [0-9]+ head shots, [0-9.]+ s)"));
    // 300 is three kills at 100 each, and the balance equals it because the folder began empty.
    // The duration is left open.
    EXPECT_THAT(lines, ContainsRegex(R"(\] level 1 won: reward 300, coins now 300, in [0-9.]+ s)"));
    // As many line ends as events: no event is missing, split over two lines or joined by other
    // output.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), static_cast<long>(r.events.size()));
}

}  // namespace
}  // namespace fl::app_test
