/*
 * Checks a small store of named files that works either in a folder or in memory. The same round
 * trip runs against both kinds, so they must behave alike. The other tests cover what is special
 * to a folder: names that could leave it are refused, a process killed while writing leaves one
 * whole content behind, and no temporary files stay. The last test follows the store that belongs
 * to the current World, which is in memory until a folder is set.
 */
#include "engine/storage/DataFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/WorldStores.h"
#include "tests/engine/storage/TempFolder.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Returns a set because directory order is unspecified. Subfolders are listed too, which lets a
// test check a parent folder for strays.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Expects a store without guns.json and leaves that one file behind, which the folder listing
// afterwards relies on.
void ExpectRoundTrip(DataFiles& files) {
    // The length is given because the literal holds a zero byte, at which the string would
    // otherwise end after one character.
    const std::string binary("{\0\xff}", 4);
    EXPECT_FALSE(files.Exists("guns.json"));
    EXPECT_EQ(files.Read("guns.json"), std::nullopt);
    ASSERT_TRUE(files.Write("guns.json", "[1, 2]"));
    EXPECT_TRUE(files.Exists("guns.json"));
    EXPECT_EQ(files.Read("guns.json"), "[1, 2]");
    ASSERT_TRUE(files.Write("guns.json", binary));
    EXPECT_EQ(files.Read("guns.json"), binary);
    ASSERT_TRUE(files.Write("empty.json", ""));
    // An empty file reads as an empty string, unlike a missing one, which reads as nullopt.
    EXPECT_EQ(files.Read("empty.json"), "");
    EXPECT_TRUE(files.Delete("empty.json"));
    EXPECT_FALSE(files.Delete("empty.json"));
    EXPECT_FALSE(files.Exists("empty.json"));
    EXPECT_EQ(files.Read("empty.json"), std::nullopt);
}

TEST(DataFiles, WritesReadsAndDeletes) {
    TempFolder temp;
    const fs::path folder = temp.Path() / "data";  // made on the first write
    DataFiles disk(folder);
    {
        LogCapture log;
        ExpectRoundTrip(disk);
        // Reading or deleting a missing file is a normal answer, not an error to log.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    EXPECT_EQ(Listing(folder), std::set<std::string>{"guns.json"});  // no temporary left over

    DataFiles memory = DataFiles::InMemory();
    ExpectRoundTrip(memory);
    EXPECT_TRUE(memory.Folder().empty());
}

TEST(DataFiles, RefusesUnsafeNamesWithAnErrorNamingThem) {
    // The name with an embedded zero needs its length of 5, or it would shrink to a harmless
    // "nul". The last entry is one character over the limit.
    const std::string unsafe[] = {
        "", ".", "..", "../escape", "a/b", "/etc/passwd", "a\\b", "..\\escape", ".hidden", "x..y",
        "line\nbreak", std::string("nul\0x", 5), "tab\tname", "C:escape", std::string(DataFiles::kMaxNameLength + 1, 'a'),
    };
    TempFolder temp;
    const fs::path folder = temp.Path() / "data";
    DataFiles files(folder);
    ASSERT_TRUE(files.Write("keep.json", "x"));
    for (const std::string& name : unsafe) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DataFiles::SafeName(name), std::nullopt);
        LogCapture log;
        EXPECT_FALSE(files.Write(name, "payload"));
        EXPECT_EQ(files.Read(name), std::nullopt);
        EXPECT_FALSE(files.Exists(name));
        EXPECT_FALSE(files.Delete(name));
        const auto errors = log.Messages(LogLevel::Error);
        // One error from each of the four calls, in call order, so Exists and Delete must report a
        // bad name as well.
        ASSERT_EQ(errors.size(), 4u);
        EXPECT_NE(errors[0].find("refused to write '"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("refused to read '"), std::string::npos) << errors[1];
        // Names with control characters are left out, as the message need not repeat those as they
        // are.
        if (std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; })) {
            EXPECT_NE(errors[0].find("'" + name + "'"), std::string::npos) << errors[0];
        }
    }
    EXPECT_EQ(Listing(folder), std::set<std::string>{"keep.json"});
    // The parent holds nothing but the data folder, so "../escape" did not land beside it.
    EXPECT_EQ(Listing(temp.Path()), std::set<std::string>{"data"});

    // The length limit is inclusive, and spaces, inner dots and non-ASCII letters are allowed.
    const std::string safe[] = {"Character_3.json", "a.b.c", "with space", "ünïcode.json",
                                std::string(DataFiles::kMaxNameLength, 'a')};
    for (const std::string& name : safe)
        EXPECT_EQ(DataFiles::SafeName(name), name);
}

// A child rewrites one file in a loop with two large contents and is killed at varying
// moments: the file always holds one whole content, never a mix or a truncation.
TEST(DataFiles, WriteKilledAtAnyMomentLeavesOldOrNewContent) {
    TempFolder temp;
    DataFiles files(temp.Path());
    // The three contents differ in both letter and length, so a cut or mixed file cannot equal any
    // of them.
    const std::string old(1 << 20, 'o');
    const std::string a(4 << 20, 'a');
    const std::string b(3 << 20, 'b');
    ASSERT_TRUE(files.Write("state.bin", old));
    for (int delayMs : {0, 1, 2, 4, 7, 11, 16, 23, 30, 45}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never return into the test runner: it loops until killed, and _exit skips
        // the destructors and exit handlers it shares with the parent, such as the one for the
        // temporary folder.
        if (child == 0) {
            DataFiles mine(temp.Path());
            for (int i = 0;; ++i)
                if (!mine.Write("state.bin", i % 2 ? b : a)) ::_exit(1);
        }
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing writes while the file is read and no
        // zombie is left.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ended through _exit(1) had a write fail, and the round would then prove
        // nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";

        const auto content = files.Read("state.bin");
        ASSERT_TRUE(content.has_value());
        ASSERT_TRUE(*content == old || *content == a || *content == b)
            << "after " << delayMs << " ms: " << content->size() << " bytes starting with '" << content->substr(0, 1)
            << "'";
    }
    // The next write goes through, whatever temporary a kill left behind.
    ASSERT_TRUE(files.Write("state.bin", "final"));
    EXPECT_EQ(files.Read("state.bin"), "final");
    EXPECT_EQ(Listing(temp.Path()), std::set<std::string>{"state.bin"});
}

TEST(DataFiles, ActiveIsTheWorldsInMemoryUntilItsFolderIsSet) {
    World world;
    ASSERT_TRUE(DataFiles::Active().Write("telemetry.jsonl", "{}"));
    EXPECT_TRUE(DataFiles::Active().Folder().empty());

    TempFolder temp;
    world.GetSystem<WorldStores>().SetDataFolder(temp.Path());
    // Setting the folder does not carry over what was written in memory.
    EXPECT_FALSE(DataFiles::Active().Exists("telemetry.jsonl"));
    ASSERT_TRUE(DataFiles::Active().Write("telemetry.jsonl", "{}"));
    EXPECT_TRUE(fs::is_regular_file(temp.Path() / "telemetry.jsonl"));

    // The first World is still alive here, but the newest one is current, so Active() now means
    // its store.
    World next;
    EXPECT_FALSE(DataFiles::Active().Exists("telemetry.jsonl")) << "a new World starts in memory";
}

}  // namespace
}  // namespace fl
