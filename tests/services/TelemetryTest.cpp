#include <fstream>

#include "../engine/storage/TempFolder.h"
#include "ServicesFixture.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl::test {
namespace {

class TelemetryTest : public ServicesFixture {};

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    // parse throws on malformed text, so a record broken over two lines or cut short fails the
    // test that reads it.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(TelemetryTest, RecordsAreWrittenAsJsonLinesWithFrameAndRealTime) {
    TempFolder data;
    Use(QuickBackend());
    ga::GameAnalytics::Initialize();  // before the file: written when it opens
    // The "nested" folder does not exist yet, so OpenFile has to create it together with the
    // telemetry folder inside.
    ASSERT_TRUE(telemetry().OpenFile(data.Path() / "nested"));
    world->StepFrames(30);
    ga::GameAnalytics::NewDesignEvent("MainMenu:Play");
    // \xff is not valid UTF-8 and the quote needs escaping; either could spoil the JSON if written
    // as it stands.
    firebase::FirebaseAnalytics::LogEvent("bad\xff\"name");  // odd text must not break the line

    const auto path = telemetry().FilePath();
    EXPECT_EQ(path.parent_path(), data.Path() / "nested" / "telemetry");
    EXPECT_EQ(path.filename().string().rfind("run-", 0), 0u);
    EXPECT_EQ(path.extension(), ".jsonl");
    const auto lines = ReadLines(path);  // read while the run goes on: flushed per line
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "Initialize");
    // Thirty frames at 60 Hz give t = 0.5. The keys are in alphabetical order because ReadLines
    // parses into nlohmann::json, which sorts them, so this says nothing about their order in the
    // file.
    EXPECT_EQ(
        lines[1].dump(),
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
    std::ofstream(blocked) << "not a folder";
    Use(QuickBackend());
    EXPECT_FALSE(telemetry().OpenFile(blocked));
    // The second attempt fails like the first but must not log again: the error count below stays
    // at 1.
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
    // Initialize counts as a call as well, so two design events make three for GameAnalytics.
    EXPECT_EQ(telemetry().CountsByService(),
              (std::map<std::string, int>{{"FirebaseAnalytics", 1}, {"GameAnalytics", 3}}));
    EXPECT_EQ(telemetry().Summary(),
              "  FirebaseAnalytics  1\n"
              "  GameAnalytics      3\n"
              "  total              4\n");
}

// A long run holds only its latest records; the file, the counts and the sinks get them all.
TEST(TelemetryMemory, ALimitKeepsTheLatestRecordsWhileSinksAndCountsSeeEveryOne) {
    TempFolder data;
    TelemetryRecorder telemetry;
    ASSERT_TRUE(telemetry.OpenFile(data.Path()));
    // Odd numbers go to service A and even ones to B, so the ten records split five and five.
    auto record = [&](int i) {
        TelemetryRecord r;
        r.service = i % 2 ? "A" : "B";
        r.call = "Call" + std::to_string(i);
        telemetry.Record(std::move(r));
    };
    record(0);
    record(1);
    std::vector<std::string> seen;
    // Added after two records exist: the sink is first handed those, which is why `seen` starts
    // with Call0.
    telemetry.AddSink([&](const TelemetryRecord& r) { seen.push_back(r.call); });
    telemetry.KeepInMemory(3);
    for (int i = 2; i < 10; ++i) record(i);

    std::vector<std::string> held;
    for (const auto& r : telemetry.Records()) held.push_back(r.call);
    EXPECT_EQ(held, (std::vector<std::string>{"Call7", "Call8", "Call9"}));
    // Count is the total ever recorded, not the number held: 10 here, while the limit of 3 leaves
    // only Call7 to Call9 in memory.
    EXPECT_EQ(telemetry.Count(), 10u);
    EXPECT_EQ(seen.size(), 10u) << "the records held when the sink came, then every new one";
    EXPECT_EQ(seen.front(), "Call0");
    EXPECT_EQ(telemetry.CountsByService(), (std::map<std::string, int>{{"A", 5}, {"B", 5}}));
    EXPECT_EQ(ReadLines(telemetry.FilePath()).size(), 10u);
}

}  // namespace
}  // namespace fl::test
