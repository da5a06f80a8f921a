/*
 * Checks the record of service calls in both of its forms, the list in memory and the JSON-lines
 * file. Records made before a file is opened are kept and written when it opens; later ones are
 * appended as they happen. If no file can be made, recording goes on in memory, and the counts and
 * the run summary are drawn from the recorded calls.
 */
#include <fstream>

#include "../engine/storage/TempFolder.h"
#include "ServicesFixture.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl::test {
namespace {

class TelemetryTest : public ServicesFixture {};

// A malformed line makes the parser throw and so fails the test, while a file that cannot be
// opened gives an empty list, which the caller's size check catches.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(TelemetryTest, RecordsAreWrittenAsJsonLinesWithFrameAndRealTime) {
    TempFolder data;
    Use(QuickBackend());
    ga::GameAnalytics::Initialize();  // before the file: written when it opens
    ASSERT_TRUE(telemetry().OpenFile(data.Path() / "nested"));
    // 30 frames at 60 per second are half a second, which gives "frame":30 and "t":0.5 in the next
    // record.
    world->StepFrames(30);
    ga::GameAnalytics::NewDesignEvent("MainMenu:Play");
    // The name holds a byte that is not valid UTF-8 and a quote. The event is dropped, but its
    // record must still come out as one parseable line.
    firebase::FirebaseAnalytics::LogEvent("bad\xff\"name");  // odd text must not break the line

    const auto path = telemetry().FilePath();
    EXPECT_EQ(path.parent_path(), data.Path() / "nested" / "telemetry");
    EXPECT_EQ(path.filename().string().rfind("run-", 0), 0u);
    EXPECT_EQ(path.extension(), ".jsonl");
    const auto lines = ReadLines(path);  // read while the run goes on: flushed per line
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "Initialize");
    // Parsing into nlohmann::json sorts the keys, so this text shows alphabetical order, not
    // necessarily the order in the file.
    EXPECT_EQ(lines[1].dump(),
              R"({"args":{"eventName":"MainMenu:Play"},"call":"NewDesignEvent","frame":30,"service":"GameAnalytics","t":0.5})");
    EXPECT_EQ(lines[2]["service"], "FirebaseAnalytics");
    EXPECT_TRUE(lines[2].contains("dropped"));

    // A second recorder in the same second gets its own file.
    TelemetryRecorder other;
    ASSERT_TRUE(other.OpenFile(data.Path() / "nested"));
    EXPECT_NE(other.FilePath(), path);
}

TEST_F(TelemetryTest, AnUnwritableFolderLogsOneErrorAndKeepsRecordingInMemory) {
    TempFolder data;
    // A data "folder" that is a file: no telemetry folder can be made in it, even as root.
    const auto blocked = data.Path() / "occupied";
    // The temporary stream closes at the end of this statement, so the file is in place before
    // OpenFile tries the path.
    std::ofstream(blocked) << "not a folder";
    Use(QuickBackend());
    EXPECT_FALSE(telemetry().OpenFile(blocked));
    // The second attempt fails too but must not log again; the count of one error below covers
    // both.
    EXPECT_FALSE(telemetry().OpenFile(blocked));
    firebase::FirebaseAnalytics::LogEvent("kept");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Telemetry: cannot create " + (blocked / "telemetry").string()));
    EXPECT_EQ(telemetry().FirebaseEvents("kept").size(), 1u);
    EXPECT_TRUE(telemetry().FilePath().empty());
}

TEST_F(TelemetryTest, CountsPerServiceMakeTheRunSummary) {
    Use(QuickBackend());
    ga::GameAnalytics::Initialize();
    ga::GameAnalytics::NewDesignEvent("A");
    ga::GameAnalytics::NewDesignEvent("B");
    firebase::FirebaseAnalytics::LogEvent("c");
    // Initialize is counted like any other call, so GameAnalytics has three: one Initialize and
    // two design events.
    EXPECT_EQ(telemetry().CountsByService(),
              (std::map<std::string, int>{{"FirebaseAnalytics", 1}, {"GameAnalytics", 3}}));
    EXPECT_EQ(telemetry().Summary(),
              "  FirebaseAnalytics  1\n"
              "  GameAnalytics      3\n"
              "  total              4\n");
}

}  // namespace
}  // namespace fl::test
