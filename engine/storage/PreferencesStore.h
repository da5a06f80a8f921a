#pragma once
// The durable preferences store: one flat map from text keys to int, float or string values
// that survives restarts. Reads come from memory (loaded at open); every write is committed to
// an SQLite file in the given folder before it returns.
//
// What a Set* guarantees on return: the value is committed to the write-ahead log, so it
// survives a crash or kill of the process. It survives a power cut or an OS crash once the next
// checkpoint (Checkpoint(), or the background one) has synced the log.
//
// Failures never reach the game: a damaged file is moved aside and a fresh one is used, a folder
// that cannot hold the file runs the store in memory, and both log an error. Nothing stored is
// ever deleted. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/storage/PrefValue.h"

namespace fl {

class PrefsDatabase;

class PreferencesStore {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    struct Options {
        // Write-ahead log frames (about one per write) after which a background checkpoint runs.
        int checkpointFrames = 1000;
    };

    // Opens or creates `folder`/prefs.sqlite3. Never null: on failure it logs and falls back.
    static std::unique_ptr<PreferencesStore> Open(const std::filesystem::path& folder);
    static std::unique_ptr<PreferencesStore> Open(const std::filesystem::path& folder, const Options& options);
    // A store that forgets everything when it goes away.
    static std::unique_ptr<PreferencesStore> InMemory();

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Absent keys, keys holding another type and refused keys read as `def`; a key read as
    // another type than it holds is logged as a warning, once per key.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;

    // A set replaces the key's value and its type. A refused key (empty, over 256 bytes, with
    // a NUL) or a NaN is logged and skipped.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Several keys in one transaction: after a crash either every one of them holds its new
    // value or none does (a level advance and the reward it owes, say). One refused key or NaN
    // refuses the whole write, logged.
    using Entries = std::vector<std::pair<std::string, PrefValue>>;
    void SetAll(const Entries& entries);

    // Copies the log into the database file and syncs it; may take milliseconds. The engine
    // calls it at scene loads, pause and quit. No-op in memory.
    void Checkpoint();
    // Checkpoints and closes the file; the values stay readable, later writes stay in memory.
    void Close();

    // Every entry sorted by key, the value rendered with its type ("int:3", "float:0.25",
    // "string:abc"): for state hashes and tests.
    std::vector<std::pair<std::string, std::string>> Snapshot() const;

    // False when the store runs in memory (by choice or after a failure) or was closed.
    bool IsPersistent() const { return database_ != nullptr; }
    // What went wrong with the file (could not be opened, set aside, a write that failed), as
    // logged: a front end shows these whatever its verbosity.
    const std::vector<std::string>& Problems() const { return problems_; }
    // True when a value was written that did not reach the file (the store fell back to memory,
    // or a write failed): the progress of the run is not saved.
    bool LostWrites() const { return unsavedWrites_ > 0; }
    // True when the file could not be used at all and the store runs in memory.
    bool FellBack() const { return fellBack_; }

    // The database file; empty in memory.
    std::filesystem::path File() const { return file_; }
    // Background checkpoints completed so far (diagnostics, benchmarks).
    int BackgroundCheckpoints() const;

private:
    PreferencesStore();
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    static constexpr size_t kMaxProblems = 8;
    const PrefValue* Find(std::string_view key) const;
    void WarnWrongType(std::string_view key, const char* wanted) const;
    void NoteUnsaved(std::string message);
    void Set(std::string_view key, PrefValue value);

    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values_;
    std::unique_ptr<PrefsDatabase> database_;
    std::filesystem::path file_;
    bool closed_ = false;
    bool fellBack_ = false;
    int unsavedWrites_ = 0;
    std::vector<std::string> problems_;
    mutable std::unordered_set<std::string> wrongTypeWarned_;
};

}  // namespace fl
