// The runner on the shipped content: the autopilot wins every level of the chapter from a
// fresh data folder, the stored progress and coins match the level's result, and the level's
// design events reach the telemetry file in order. At low skill it loses.
#include <gmock/gmock.h>

#include <algorithm>

#include "app/host/GameScenes.h"
#include "engine/core/Log.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/RewardLedger.h"
#include "scenes/content/GameContent.h"
#include "tests/app/RunFixture.h"

namespace fl::app_test {
namespace {

using app::kExitOk;

// Plays the shipped chapter with the real game scenes and takes the expected values from the same
// content, so added waves need no change here. A test stores a start level with StartAt, or keeps
// the fixture's, then calls Play and compares the result, the preferences and the telemetry file.
// Level indexes count from 0 in the store and in these helpers, but from 1 in event data and
// design event names.
int ShippedLevels() {
    LogCapture quiet;
    const auto content = content::LoadContent(ContentPaths::At(FIELDLINE_CONTENT_DIR));
    return content.chapters.empty() ? 0 : static_cast<int>(content.chapters[0].levels.size());
}

// Expects an index that exists, since neither the chapter nor the level is checked here; the
// caller skips indexes beyond ShippedLevels first.
int WavesOf(int level) {
    LogCapture quiet;
    const auto content = content::LoadContent(ContentPaths::At(FIELDLINE_CONTENT_DIR));
    return static_cast<int>(content.chapters[0].levels[static_cast<size_t>(level)].waves.size());
}

// The level holds a key lock.
bool HasLock(int level) {
    LogCapture quiet;
    const auto content = content::LoadContent(ContentPaths::At(FIELDLINE_CONTENT_DIR));
    for (const auto& prop : content.chapters[0].levels[static_cast<size_t>(level)].props)
        if (prop.kind == content::PropKind::Lock) return true;
    return false;
}

// RunTest already brings the gtest base, so only the parameter interface is added. Tests declared
// with TEST_F on this fixture have no parameter and must not call GetParam.
class ContentLevelTest : public RunTest, public ::testing::WithParamInterface<int> {
protected:
    // Call it before Play. The store is local, so it is gone again by the time the run opens the
    // same folder.
    void StartAt(int level) {
        auto store = PreferencesStore::Open(*options.dataDir);
        store->SetInt(GlobalValue::CurrentLevelString, level);
    }
};

TEST_P(ContentLevelTest, TheAutopilotWinsItAndTheProgressFollows) {
    const int level = GetParam();
    const int levels = ShippedLevels();
    if (level >= levels) GTEST_SKIP() << "chapter 1 has " << levels << " levels";
    StartAt(level);
    options.levels = 1;
    options.shop = app::ShopPolicy::Never;  // the coins stay the level's reward
    const app::PlayResult r = Play(app::RegisterGameScenes);
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    ASSERT_EQ(r.summary.won, 1) << "lost level " << level + 1;

    const auto won =
        std::find_if(r.events.begin(), r.events.end(), [](const app::RunEvent& e) { return e.kind == "won"; });
    ASSERT_NE(won, r.events.end());
    const int reward = won->data["reward"];
    EXPECT_GT(reward, 0);
    // The autopilot stops the spinner once; it shoots a key lock it sees and opens a box with
    // the key. The spinner multiplies the reward once; the boxes add their coins.
    EXPECT_EQ(r.summary.afterLevel.spins, 1);
    if (HasLock(level)) {
        EXPECT_EQ(r.summary.afterLevel.keysGained, 1);
        EXPECT_EQ(r.summary.afterLevel.boxesOpened, 1);
    }
    // The spun reward, doubled by the claim's rewarded advert the autopilot watches, and the
    // boxes' coins.
    int64_t coins = reward;
    if (const app::RunEvent* spin = Nth(r, "spin", 0)) coins = spin->data["reward"].get<int64_t>();
    coins = 2 * coins + r.summary.afterLevel.boxCoins;
    auto stored = Stored();
    EXPECT_EQ(stored->GetInt(GlobalValue::CurrentLevelString), level + 1 < levels ? level + 1 : 0);
    EXPECT_EQ(stored->GetInt(GlobalValue::TotalCoinsString), coins);
    EXPECT_EQ(stored->GetInt(RewardLedger::kEarnedKey), coins);
    EXPECT_EQ(stored->GetInt(RewardLedger::kOwedKey), 0);
    EXPECT_EQ(r.summary.coinsEarned, coins);

    const std::string tag = "MainMenu:Play:Level" + std::to_string(level + 1);
    std::vector<std::string> expected = {tag + ":Start", tag + ":Wave1:Begin"};
    const int waves = WavesOf(level);
    for (int w = 1; w <= waves; ++w) {
        expected.push_back(tag + ":Wave" + std::to_string(w) + ":End");
        if (w < waves) expected.push_back(tag + ":Wave" + std::to_string(w + 1) + ":Begin");
    }
    expected.push_back(tag + ":Complete");
    expected.push_back(tag + ":Complete:Claim");
    expected.push_back(tag + ":Complete:ClaimClaimed");
    // The level's own events, in order; the adverts' and the menu's interleave with them.
    std::vector<std::string> own;
    for (const std::string& e : DesignEvents(r.summary.telemetryFile))
        if (e.starts_with(tag + ":")) own.push_back(e);
    EXPECT_THAT(own, ::testing::ElementsAreArray(expected));
    const auto all = DesignEvents(r.summary.telemetryFile);
    EXPECT_NE(std::find(all.begin(), all.end(), "Applovin:Rewarded:Show"), all.end()) << "the doubled reward's advert";
}

// From a fresh folder the first level teaches aiming: the autopilot presses, slides and lifts
// when the prompts say so, the lesson is stored as done, and aiming at heads scores head shots.
TEST_F(ContentLevelTest, FreshFirstLevelFollowsTheTutorialAndHeadAimScoresHeadShots) {
    options.levels = 1;
    options.skill.aim = app::AutopilotSkill::Aim::Head;
    const app::PlayResult r = Play(app::RegisterGameScenes);
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    ASSERT_EQ(r.summary.won, 1);
    EXPECT_GE(r.summary.autopilot.tutorialCues, 2) << "a press and a release when told";
    EXPECT_EQ(Stored()->GetInt("tutorialFirstStep"), 1);
    EXPECT_GT(r.summary.headshots, 0);
}

INSTANTIATE_TEST_SUITE_P(Chapter1, ContentLevelTest, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

class ContentLowSkillTest : public ContentLevelTest {};

TEST_F(ContentLowSkillTest, AtLowSkillTheAutopilotLosesALevelAndRetriesIt) {
    // The second level: from there on the enemies' shots hurt.
    StartAt(1);
    options.levels = 2;
    options.skill = app::AutopilotSkill::Low();
    const app::PlayResult r = Play(app::RegisterGameScenes);
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    // The splash, the menu, then the gameplay scene; the retry wins, its reward in the ledger
    // with the level advance, then spun.
    EXPECT_THAT(Kinds(r, false), ::testing::ElementsAre("scene", "scene", "scene", "level", "lost", "left", "scene",
                                                        "level", "ledger", "won", "spin", "left", "scene"));
    const app::RunEvent* retried = Nth(r, "level", 1);
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->data["level"], 2) << "the retry reloads the same level";
    EXPECT_GE(r.summary.lost, 1);
    const auto design = DesignEvents(r.summary.telemetryFile);
    EXPECT_GE(std::count(design.begin(), design.end(), "MainMenu:Play:Level2:Fail"), 1);
    EXPECT_GE(std::count(design.begin(), design.end(), "MainMenu:Play:Level2:Fail:Retry"), 1);
}

TEST_F(ContentLevelTest, ARecordedRunOfTheRealSceneReplaysToTheSameState) {
    options.levels = 1;
    options.record = folder / "level1.recording";
    const app::PlayResult recorded = Play(app::RegisterGameScenes);
    ASSERT_EQ(recorded.exitCode, kExitOk) << recorded.error;

    app::PlayOptions again = options;
    again.record.reset();
    // Without a folder of its own to use, the replay cannot lean on the progress the recorded run
    // left behind.
    again.dataDir.reset();
    again.replay = folder / "level1.recording";
    app::PlaySession session(again, app::RegisterGameScenes);
    std::ostringstream out;
    const app::PlayResult replayed = session.Run(out);
    // Removed before the assertion, which would leave the test on failure and keep the folder on
    // disk.
    std::filesystem::remove_all(replayed.summary.dataFolder);  // the replay's own temporary folder
    ASSERT_EQ(replayed.exitCode, kExitOk) << replayed.error;
    EXPECT_EQ(replayed.summary.worldHash, recorded.summary.worldHash);
    EXPECT_EQ(replayed.summary.prefsHash, recorded.summary.prefsHash);
    EXPECT_EQ(replayed.summary.won, 1);
}

}  // namespace
}  // namespace fl::app_test
