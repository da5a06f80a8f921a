// A recorded run plays again to the same end: the same world and the same stored preferences,
// from the progress it started with, whatever the data folder holds by the time of the replay.
#include <gmock/gmock.h>

#include <fstream>

#include "app/fieldline/play/Recording.h"
#include "game/mission/GlobalValue.h"
#include "tests/scenarios/Arena.h"
#include "tests/app/RunFixture.h"

namespace fl::app_test {
using namespace ::fl::scenarios;
namespace {

using app::kExitOk;

// Records a run to a file, plays that file again through a second session and compares the end
// states by their hashes of the world and the preferences. SetUp seeds the player's folder with
// progress that differs from a new game, so a replay that ignored the recorded start would show.
// Replay works in a temporary folder and leaves the player's alone. The final test needs no run
// and feeds damaged text straight to Recording::Read.
class RecordReplayTest : public RunTest {
protected:
    // The base class goes first, because both folder and options.dataDir are used right after it.
    void SetUp() override {
        RunTest::SetUp();
        recording = folder / "run.recording";
        // A run from the middle of the game, so the replay has progress to start from.
        auto store = PreferencesStore::Open(*options.dataDir);
        store->SetInt(GlobalValue::CurrentLevelString, 1);
        store->SetInt(GlobalValue::TotalCoinsString, 50);
        // A float beside the two ints, so that a recording has to carry both types of value.
        store->SetFloat("sfxVolume", 0.3f);
    }

    // Copies the current options, so a test's settings apply here too, but clears the data folder:
    // the start state has to come from the file. It also uses the current layout, which must be
    // the one the recording was made with.
    app::PlayResult Replay(const std::filesystem::path& file) {
        app::PlayOptions replay = options;
        replay.dataDir.reset();
        replay.replay = file;
        app::PlaySession session(replay, ArenaScenes(layout));
        std::ostringstream out;
        app::PlayResult r = session.Run(out);
        // Done before returning, so a failing assertion in the caller cannot leave the folder
        // behind. The path in the summary stays readable for comparisons.
        std::filesystem::remove_all(r.summary.dataFolder);  // the replay's own temporary folder
        return r;
    }

    std::filesystem::path recording;
    // Change it before the first Play of a test; a change between recording and replay would make
    // the two worlds differ.
    ArenaSpec layout = DefaultArena();
};

TEST_F(RecordReplayTest, TheReplayEndsInTheRecordedStateAndAnotherSeedDoesNot) {
    layout.enemyDamage = 10;
    options.levels = 2;
    options.record = recording;
    const app::PlayResult recorded = Play(ArenaScenes(layout));
    ASSERT_EQ(recorded.exitCode, kExitOk) << recorded.error;
    // Two empty hashes would compare equal below and prove nothing.
    ASSERT_FALSE(recorded.summary.worldHash.empty());

    const app::PlayResult replayed = Replay(recording);
    ASSERT_EQ(replayed.exitCode, kExitOk) << replayed.error;
    EXPECT_EQ(replayed.summary.replayVerdict, "the same end state as the recording");
    EXPECT_EQ(replayed.summary.worldHash, recorded.summary.worldHash);
    EXPECT_EQ(replayed.summary.prefsHash, recorded.summary.prefsHash);
    EXPECT_EQ(replayed.summary.frames, recorded.summary.frames);
    EXPECT_EQ(replayed.summary.kills, recorded.summary.kills);
    ASSERT_GE(replayed.events.size(), 2u);
    EXPECT_EQ(replayed.events[1].data["level"], 2) << "the replay starts from the recorded run's progress";
    EXPECT_EQ(replayed.events[1].data["coins"], 50);
    EXPECT_NE(replayed.summary.dataFolder, recorded.summary.dataFolder);
    // The starting 50 plus the recorded run's earnings, once. Had the replay written here as well,
    // the balance would not match.
    EXPECT_EQ(Stored()->GetInt(GlobalValue::TotalCoinsString), 50 + recorded.summary.coinsEarned)
        << "the replay leaves the player's own folder alone";

    options.record.reset();
    options.seed = 2;
    // The same start as the recorded run had.
    {
        // The recorded run moved both values on. Putting them back leaves the seed as the reason
        // for a different world.
        auto store = PreferencesStore::Open(*options.dataDir);
        store->SetInt(GlobalValue::CurrentLevelString, 1);
        store->SetInt(GlobalValue::TotalCoinsString, 50);
    }
    const app::PlayResult reseeded = Play(ArenaScenes(layout));
    ASSERT_EQ(reseeded.exitCode, kExitOk) << reseeded.error;
    EXPECT_NE(reseeded.summary.worldHash, recorded.summary.worldHash);
}

TEST_F(RecordReplayTest, AReplayThatPartsWaysWithItsRecordingSaysSo) {
    options.levels = 1;
    options.record = recording;
    ASSERT_EQ(Play(ArenaScenes(layout)).exitCode, kExitOk);
    // The same header and end, without the player's touches.
    std::ifstream in(recording);
    const auto stripped = folder / "stripped.recording";
    std::ofstream out(stripped);
    std::string line;
    int events = 0;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test.
        if (line.rfind("event ", 0) == 0) {
            ++events;
            continue;
        }
        // Other lines are copied in their order, so the recorded end state is still there to be
        // compared with.
        out << line << "\n";
    }
    // Flushes the file; Replay opens it by name and could otherwise read a cut-off copy.
    out.close();
    // Makes sure touches were really removed, since a recording without any would replay to the
    // same end.
    ASSERT_GT(events, 10);
    const app::PlayResult r = Replay(stripped);
    // The replay itself runs through; the differing end state has an exit status of its own.
    EXPECT_EQ(r.exitCode, app::kExitReplayMismatch);
    EXPECT_THAT(r.summary.replayVerdict, ::testing::StartsWith("DIFFERS from the recording"));
    EXPECT_EQ(r.summary.won, 0);
}

TEST_F(RecordReplayTest, ARecordingKeepsWhatTheRunStartedFrom) {
    options.levels = 1;
    options.record = recording;
    options.seed = 77;
    options.device = "low";
    ASSERT_EQ(Play(ArenaScenes(layout)).exitCode, kExitOk);
    std::string error;
    const auto r = app::Recording::Read(recording, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 77u);
    EXPECT_EQ(r->levels, 1);
    EXPECT_EQ(r->device.name, "low");
    EXPECT_EQ(r->device.screenWidth, 1280);
    EXPECT_TRUE(r->backend.defaultText.has_value());
    // Preferences are kept as text with their type in front: the level index 1 becomes "int:1" and
    // 0.3f becomes "float:0.3".
    EXPECT_THAT(r->prefs, ::testing::Contains(std::pair<std::string, std::string>("CurrentLevel", "int:1")));
    EXPECT_THAT(r->prefs, ::testing::Contains(std::pair<std::string, std::string>("sfxVolume", "float:0.3")));
    ASSERT_FALSE(r->events.empty());
    EXPECT_EQ(r->events.front().kind, InputEventKind::TouchDown);
    // Checked before it is dereferenced below.
    ASSERT_TRUE(r->endFrame);
    // Events are stored in frame order, so the last one has the highest frame, and the run cannot
    // have ended before it.
    EXPECT_GE(*r->endFrame, r->events.back().frame);
}

TEST(RecordingReadTest, ABadFileIsNamedWithItsLineAndWhatWasWrong) {
    const auto file = std::filesystem::temp_directory_path() / "fieldline-bad.recording";
    struct Case {
        std::string text;
        std::string says;
    };
    const std::string header =
        "header {\"seed\":1,\"levels\":1,\"skill\":\"default\",\"device\":{\"name\":\"mid\",\"model\":\"m\","
        "\"screenWidth\":10,\"screenHeight\":10,\"dpi\":1,\"refreshRateNumerator\":60,\"refreshRateDenominator\":1,"
        "\"safeArea\":[0,0,10,10],\"systemMemoryMB\":1,\"graphicsMemoryMB\":1,\"processorCount\":1},"
        "\"backend\":{\"defaultName\":\"b\",\"defaultText\":null,\"overrideName\":null,\"overrideText\":null,"
        "\"offline\":false},\"prefs\":[],\"files\":{}}\n";
    const std::vector<Case> cases = {
        {"", "empty"},
        {"some other file\n", ":1: not a fieldline recording"},
        {"fieldline-recording 1\nevent 3 touch_down 0 1 2\n", ":2: an event before the header"},
        {"fieldline-recording 1\nheader {\"seed\":1}\n", ":2: bad header"},
        {"fieldline-recording 1\n" + header + "event 3 touch_down 0 1\n", ":3: bad event"},
        {"fieldline-recording 1\n" + header + "event 5 touch_down 0 1 2\nevent 4 touch_up 0 1 2\n", ":4: events out of frame order"},
        {"fieldline-recording 1\n" + header + "frames 12\n", ":3: unknown record 'frames'"},
        {"fieldline-recording 1\n", "no header line"},
        {"fieldline-recording 1\nheader " + std::string(100000, '[') + "\n", ":2: bad header: nested deeper than 64"},
    };
    for (const Case& c : cases) {
        {
            // The same file is rewritten for each case; the inner block closes it, and so flushes
            // it, before Read opens it.
            std::ofstream out(file, std::ios::trunc);
            out << c.text;
        }
        std::string error;
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it; the text
        // is printed to tell them apart.
        EXPECT_FALSE(app::Recording::Read(file, error)) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.says)) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(file.string()));
    }
    // With the file gone, the same path now serves as the case of a recording that does not exist.
    std::filesystem::remove(file);
    std::string error;
    EXPECT_FALSE(app::Recording::Read(file, error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot read the recording"));
}

}  // namespace
}  // namespace fl::app_test
