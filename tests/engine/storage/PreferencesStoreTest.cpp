/*
 * Exercises the preference store through its public calls, with the in-memory form for type and
 * key rules and real files in a TempFolder for everything about disk. The disk cases write through
 * one store, let it go out of use, then open the same folder again and compare what comes back. A
 * LogCapture placed around a call lets refusals and fallbacks be checked by error count and text
 * as well as by value. The kill case puts the writer in a forked child, so the writing process can
 * end without a destructor running.
 */
#include "engine/storage/PreferencesStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <limits>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/storage/TempFolder.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, not as
// an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Matches by name prefix, since the rest of the name varies. The order of the result is whatever
// the directory gives, so callers check the size before taking an element.
std::vector<fs::path> SetAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) found.push_back(entry.path());
    return found;
}

TEST(PreferencesStore, ValuesAndTypesSurviveReopen) {
    TempFolder folder;
    // The explicit length keeps the zero byte: without it the string would stop after "a". The
    // last byte, 0xff, is not valid UTF-8, so the value must be stored as raw bytes.
    const std::string bytes("a\0b\xff", 4);
    std::vector<std::pair<std::string, std::string>> written;
    {
        auto store = PreferencesStore::Open(folder.Path());
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Coins", 120);
        store->SetInt("Coins", 150);
        store->SetInt("Min", INT_MIN);
        store->SetInt("Max", INT_MAX);
        store->SetFloat("MusicVolume", 0.1f);
        store->SetFloat("Inf", std::numeric_limits<float>::infinity());
        store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
        store->SetString("InstallSource", "store");
        store->SetString("Empty", "");
        store->SetString("Bytes", bytes);
        store->SetInt("Retyped", 1);
        store->SetString("Retyped", "now text");
        store->SetInt(std::string(kMaxPrefKeyLength, 'k'), 9);
        // Taken while the store is still open. The same expected list is checked against this and
        // against the reopened store, so a difference tells memory and disk apart.
        written = store->Snapshot();
    }
    // In byte order of the keys, so the run of 'k' comes after the capitals. Each value is its
    // type, a colon and its text. Coins and Retyped appear once, with their last write: 150
    // replaces 120, and the text replaces the int 1 along with its type.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Bytes", "string:" + bytes},
        {"Coins", "int:150"},
        {"Empty", "string:"},
        {"Inf", "float:inf"},
        {"InstallSource", "string:store"},
        {"Max", "int:2147483647"},
        {"Min", "int:-2147483648"},
        {"MusicVolume", "float:0.1"},
        {"Retyped", "string:now text"},
        {"Tiny", "float:1e-45"},
        {std::string(kMaxPrefKeyLength, 'k'), "int:9"},
    };
    EXPECT_EQ(written, expected);

    auto store = PreferencesStore::Open(folder.Path());
    EXPECT_EQ(store->Snapshot(), expected);
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.1f);
    EXPECT_EQ(store->GetString("Bytes"), bytes);

    // After Close the values stay readable; a later write is refused a place on disk, loudly.
    store->Close();
    EXPECT_EQ(store->GetInt("Coins"), 150);
    LogCapture log;
    store->SetInt("AfterClose", 1);
    EXPECT_TRUE(log.Contains("after the store was closed"));
    EXPECT_FALSE(PreferencesStore::Open(folder.Path())->HasKey("AfterClose"));
}

TEST(PreferencesStore, ReadOfAnotherTypeOrAbsentKeyReturnsCallersDefault) {
    // Nothing is converted between types: the int 7 read as a float gives the caller's -1, not
    // 7.0. The mismatched reads also leave the stored values in place, which HasKey confirms at
    // the end.
    auto store = PreferencesStore::InMemory();
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "x");

    EXPECT_EQ(store->GetInt("i", -1), 7);
    EXPECT_EQ(store->GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store->GetString("i", "def"), "def");
    EXPECT_EQ(store->GetFloat("f", -1.f), 2.5f);
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "def"), "def");
    EXPECT_EQ(store->GetString("s", "def"), "x");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.f), -1.f);
    EXPECT_EQ(store->GetInt("absent", 5), 5);
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetString("absent"), "");
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_FALSE(store->HasKey("absent"));
}

TEST(PreferencesStore, RefusesBadKeysAndNaNWithAnError) {
    auto store = PreferencesStore::InMemory();
    // Empty, with a zero byte inside (the length 6 keeps it), and one character past the limit. A
    // key of exactly kMaxPrefKeyLength is accepted in the reopen test, so together they fix the
    // boundary.
    const std::string badKeys[] = {"", std::string("Coi\0ns", 6), std::string(kMaxPrefKeyLength + 1, 'k')};
    for (const std::string& key : badKeys) {
        LogCapture log;
        store->SetInt(key, 1);
        store->SetFloat(key, 1.f);
        store->SetString(key, "v");
        // One error from each of the three setters. The capture is made anew for each key, so
        // counts do not add up across the loop.
        EXPECT_EQ(log.Count(LogLevel::Error), 3u) << key.size();
        EXPECT_TRUE(log.Contains("refused to write key")) << key.size();
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, 4), 4);
    }
    LogCapture log;
    store->SetFloat("MusicVolume", 0.5f);
    store->SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("NaN"));
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.5f);
    // MusicVolume is the sole entry, so the refused keys left nothing behind in the snapshot
    // either.
    EXPECT_EQ(store->Snapshot().size(), 1u);
}

// A child process writes as fast as it can and reports each value once its Set returned; it is
// killed mid-burst. Every reported value must be in the store afterwards.
TEST(PreferencesStore, KillDuringWriteBurstKeepsEveryCommittedValue) {
    TempFolder folder;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens its store after the fork, so no SQLite connection is shared between the
    // processes. It never returns to the test framework: it leaves by _exit or by the signal.
    if (child == 0) {
        ::close(pipeFds[0]);
        // Small checkpoint threshold: the kill may also land inside a background checkpoint.
        auto store = PreferencesStore::Open(folder.Path(), {.checkpointFrames = 64});
        for (int i = 0;; ++i) {
            store->SetInt("k" + std::to_string(i), i);
            store->SetString("last", std::to_string(i));
            // Reported after both Sets returned, which is what makes a reported value a promise.
            // An int is far below the size that pipes write in one piece, so the parent does not
            // see half a value.
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    std::vector<int> reported;
    // Bounds a slow run: after 60 seconds the child is killed anyway, the loop ends, and the count
    // check below fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool killed = false;
    while (true) {
        if (!killed && (reported.size() >= 1500 || std::chrono::steady_clock::now() > deadline)) {
            ::kill(child, SIGKILL);
            killed = true;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        // The one-second timeout brings the loop back to the deadline check even when the child
        // writes nothing.
        if (::poll(&p, 1, 1000) <= 0) continue;
        int value;
        // Reading goes on after the kill, because values already in the pipe were reported and
        // must be checked too. The end shows as 0 only because the parent closed its own write end
        // above.
        const ssize_t n = ::read(pipeFds[0], &value, sizeof value);
        if (n <= 0) break;  // the child is gone and the pipe drained
        ASSERT_EQ(n, static_cast<ssize_t>(sizeof value));
        reported.push_back(value);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped on its own";
    ASSERT_GE(reported.size(), 1500u);

    LogCapture log;
    auto store = PreferencesStore::Open(folder.Path());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_TRUE(store->IsPersistent());
    // The default -1 cannot pass for a stored value, since the child counts from 0.
    for (int i : reported) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i);
    // The child may have committed one more value than it managed to report.
    const int last = std::stoi(store->GetString("last", "-1"));
    // The child writes "last" before it reports. With 1499 as the last report, a kill between
    // those two steps leaves 1500 here; a kill before "last" was written leaves 1499.
    EXPECT_TRUE(last == reported.back() || last == reported.back() + 1) << last;
}

// The seed is fixed and unsigned arithmetic wraps, so every run gets the same bytes. The first is
// 211, not the 'S' that opens a SQLite header.
std::string Garbage() {
    std::string bytes(8192, '\0');
    unsigned state = 12345;
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    return bytes;
}

// A real store whose pages after the header were overwritten.
std::string DamagedPages(const fs::path& folder) {
    {
        auto store = PreferencesStore::Open(folder);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // Read after the store above is destroyed. The 400 values alone are 16000 bytes and their keys
    // add 2290, which is past the 16384 checked next.
    std::string bytes = ReadBytes(folder / PreferencesStore::kFileName);
    EXPECT_GT(bytes.size(), 4u * 4096);
    // The first 4096 bytes stay as they were, so the file still begins like a SQLite database and
    // the damage lies further in.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

// A valid SQLite file that is not ours: its "prefs" table has other columns.
std::string ForeignDatabase(const fs::path& folder) {
    // Built under another name and removed after reading, so the folder is left without it and the
    // caller decides where the bytes go.
    const fs::path file = folder / "foreign.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, payload BLOB); INSERT INTO prefs VALUES('a', x'00')", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadBytes(file);
    fs::remove(file);
    return bytes;
}

TEST(PreferencesStore, UnusableFileIsSetAsideAndAFreshStoreIsUsed) {
    struct Case {
        const char* name;
        std::string (*make)(const fs::path& folder);
    };
    const Case cases[] = {
        {"garbage bytes", [](const fs::path&) { return Garbage(); }},
        {"damaged pages", DamagedPages},
        {"foreign database", ForeignDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.Path() / PreferencesStore::kFileName;
        const std::string bytes = c.make(folder.Path());
        // DamagedPages ran a real store at this same path. A log left from it could be replayed
        // over the bytes written next; removing one that is absent is no error.
        fs::remove(file.string() + "-wal");
        WriteBytes(file, bytes);
        {
            LogCapture log;
            auto store = PreferencesStore::Open(folder.Path());
            ASSERT_EQ(log.Count(LogLevel::Error), 1u);
            const std::string error = log.Messages(LogLevel::Error)[0];
            EXPECT_NE(error.find(file.string() + " is unusable"), std::string::npos) << error;
            EXPECT_NE(error.find("moved it to"), std::string::npos) << error;
            const auto aside = SetAside(folder.Path());
            ASSERT_EQ(aside.size(), 1u);
            // Compared inside EXPECT_TRUE, so a failure prints the message and not thousands of
            // raw bytes.
            EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the set-aside file differs from the original";
            ASSERT_TRUE(store->IsPersistent());
            EXPECT_TRUE(store->Snapshot().empty());
            store->SetInt("Coins", 5);
        }
        // The second open must be quiet: the replacement is a usable file that kept Coins, and
        // nothing further was set aside.
        LogCapture log;
        auto store = PreferencesStore::Open(folder.Path());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(store->GetInt("Coins"), 5);
        EXPECT_EQ(SetAside(folder.Path()).size(), 1u);
    }
}

TEST(PreferencesStore, UnwritableFolderRunsInMemoryWithAnError) {
    TempFolder folder;
    const fs::path blocker = folder.Path() / "blocker";
    WriteBytes(blocker, "a file where a folder should be");
    // One target is itself a regular file, the other lies beneath it. Neither can become a folder
    // whatever rights the user has, so the case does not depend on permissions.
    for (const fs::path& target : {blocker, blocker / "prefs"}) {
        LogCapture log;
        auto store = PreferencesStore::Open(target);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->IsPersistent());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Messages(LogLevel::Error)[0].find(target.string()), std::string::npos);
        EXPECT_TRUE(log.Contains("stay in memory"));
        store->SetInt("Coins", 3);
        EXPECT_EQ(store->GetInt("Coins"), 3);
    }
    EXPECT_EQ(ReadBytes(blocker), "a file where a folder should be");
}

TEST(PreferencesStore, CheckpointsKeepTheLogShort) {
    TempFolder folder;
    const fs::path wal = folder.Path() / (std::string(PreferencesStore::kFileName) + "-wal");
    // With a threshold of 32 frames, 200 separate writes go well past it and should start a
    // checkpoint.
    auto store = PreferencesStore::Open(folder.Path(), {.checkpointFrames = 32});
    for (int i = 0; i < 200; ++i) store->SetInt("k" + std::to_string(i), i);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The checkpoint runs in the background, so the test polls for it, for at most 20 seconds.
    while (store->BackgroundCheckpoints() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(store->BackgroundCheckpoints(), 1);

    // A background checkpoint leaves the log file with a size; the explicit Checkpoint is what
    // cuts it to zero.
    EXPECT_GT(fs::file_size(wal), 0u);
    store->Checkpoint();
    EXPECT_EQ(fs::file_size(wal), 0u);
    store->SetInt("k0", -1);
    // Needed before the next line: an assignment alone would open the new store while the old one
    // still held the file.
    store.reset();
    store = PreferencesStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("k0"), -1);
    EXPECT_EQ(store->GetInt("k199"), 199);
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// Several keys written together reach the file together; one bad key keeps the whole write
// out, so a level advance never lands without what it owes.
TEST(PreferencesStore, AWriteOfSeveralKeysLandsWholeOrNotAtAll) {
    test::TempFolder folder;
    {
        auto store = PreferencesStore::Open(folder.Path());
        store->SetInt("CurrentLevel", 2);
        store->SetAll({{"CurrentLevel", 3}, {"RewardOwed", 500}, {"Note", std::string("won")}});
        LogCapture log;
        // The good key comes first in both refused writes, so a store that applied entries while
        // checking them would leave 4 or 5 behind.
        store->SetAll({{"CurrentLevel", 4}, {"", 1}});
        store->SetAll({{"CurrentLevel", 5}, {"Volume", std::numeric_limits<float>::quiet_NaN()}});
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
        EXPECT_EQ(store->GetInt("CurrentLevel"), 3) << "a refused write changes nothing in memory either";
    }
    auto reopened = PreferencesStore::Open(folder.Path());
    // 3 is the last accepted write: 2 was replaced by the whole group, and neither refused group
    // reached the file.
    EXPECT_EQ(reopened->GetInt("CurrentLevel"), 3);
    EXPECT_EQ(reopened->GetInt("RewardOwed"), 500);
    EXPECT_EQ(reopened->GetString("Note"), "won");
    EXPECT_FALSE(reopened->HasKey("Volume"));
}

}  // namespace
}  // namespace fl
