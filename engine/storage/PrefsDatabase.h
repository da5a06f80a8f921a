#pragma once
// The SQLite file behind a PreferencesStore: one table of typed rows, written one committed
// transaction at a time on the caller's thread. SQLite types stay in the .cpp.
//
// Durability: the connection runs WAL with synchronous=NORMAL, so a commit has reached the
// WAL file (the OS page cache) when Put returns: it survives a crash or kill of the process.
// It survives a power cut once a checkpoint has run (a checkpoint syncs the WAL, then the
// database file).
//
// Stalls: WAL's automatic checkpoint runs inside a commit and fsyncs, which can block a frame
// for tens of milliseconds. It is off. A second connection on a background thread runs a
// passive checkpoint each time the WAL has grown by `checkpointFrames` frames (passive
// checkpoints never block the writer), and Checkpoint() runs a full one, which also truncates
// the WAL, on the caller's thread when the engine chooses (scene loads, pause, quit). The WAL
// starts over at the first write after a checkpoint has caught up, so during a long unbroken
// burst of writes it grows until the writes pause.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/storage/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fl {

class PrefsDatabase {
public:
    enum class OpenStatus {
        Ok,
        Damaged,      // the file exists but is not a readable preferences database
        Unavailable,  // no file could be opened or created here (folder not writable, locked)
    };
    struct OpenResult {
        std::unique_ptr<PrefsDatabase> database;  // set when status is Ok
        OpenStatus status = OpenStatus::Unavailable;
        std::string error;                                    // what failed, for the log
        std::vector<std::pair<std::string, PrefValue>> rows;  // every valid row, when Ok
    };

    // Opens or creates `file`, checks it and reads every row. Rows that make no sense
    // (unknown type, value of the wrong type, bad key) are logged and skipped; they stay in
    // the file untouched until the same key is written again.
    static OpenResult Open(const std::filesystem::path& file, int checkpointFrames);

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // One committed transaction. On failure returns false and fills `error`.
    bool Put(std::string_view key, const PrefValue& value, std::string& error);
    // Every row in one committed transaction: all of them reach the file, or none does.
    bool PutAll(const std::vector<std::pair<std::string, PrefValue>>& rows, std::string& error);
    // Full checkpoint on the caller's thread; truncates the WAL.
    void Checkpoint();
    // Background checkpoints completed so far (diagnostics, benchmarks).
    int BackgroundCheckpoints() const { return backgroundCheckpoints_.load(); }

    const std::filesystem::path& File() const { return file_; }

private:
    PrefsDatabase() = default;
    bool Bind(std::string_view key, const PrefValue& value, std::string& error);
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);
    void CheckpointerLoop();
    void StopCheckpointer();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    int checkpointFrames_ = 1000;
    int lastFrames_ = 0;        // writing thread only
    int nextCheckpointAt_ = 0;  // writing thread only

    // Background checkpointer: its own connection, used only on its thread.
    std::thread checkpointer_;
    std::mutex mutex_;  // guards the two flags below
    std::condition_variable wake_;
    bool checkpointRequested_ = false;
    bool stopping_ = false;
    std::mutex checkpointMutex_;  // one checkpoint at a time, whichever connection runs it
    std::atomic<int> backgroundCheckpoints_{0};
};

}  // namespace fl
