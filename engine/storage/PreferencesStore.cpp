/*
 * Holds preferences in a map, backed by an SQLite database when one could be opened. Open prepares
 * the folder, opens the database, sets a damaged one aside and tries once more, then copies its
 * rows into the map; if that fails, the store runs in memory. Reads use the map alone. Writes go
 * to the database first and then into the map even when the database failed, so the running game
 * sees its own values. database_, fellBack_ and closed_ decide how a write that cannot be saved is
 * reported.
 */
#include "engine/storage/PreferencesStore.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/PrefsDatabase.h"

namespace fl {
namespace {

// A key fit for a log line: control bytes escaped, long keys cut.
std::string Printable(std::string_view key) { return Log::Printable(key, 64); }

// The form has no colons or spaces, which suits a file name, and its 16 characters fit the buffer
// with room to spare.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Renames the database and its log files to "<name>.corrupt-<UTC time>" (plus "-N" when a
// previous one took that name), so nothing is lost and a fresh file can take the name.
bool MoveAside(const std::filesystem::path& file, std::string& moved, std::string& error) {
    namespace fs = std::filesystem;
    // The empty part is the database itself; the others are SQLite's write-ahead log and
    // shared-memory file, which belong to it and must move with it.
    static constexpr const char* kParts[] = {"", "-wal", "-shm"};
    const std::string base = file.string();
    std::string suffix = ".corrupt-" + UtcStamp();
    std::error_code ec;
    // All parts share one suffix, so it must be free for each of them. A clash with any tries
    // "-1", then "-2", with a new time stamp each round.
    for (int n = 1; std::any_of(std::begin(kParts), std::end(kParts),
                                [&](const char* part) { return fs::exists(base + part + suffix, ec); });
         ++n)
        suffix = ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    for (const char* part : kParts) {
        const fs::path from = base + part;
        // A log file may be absent and is skipped; a missing database is not, so its rename
        // reports the error.
        if (*part && !fs::exists(from, ec)) continue;
        fs::rename(from, base + part + suffix, ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            return false;
        }
    }
    moved = base + suffix;
    return true;
}

// The prefix keeps types apart: the int 5 gives "int:5" and the string "5" gives "string:5". Both
// the wrong-type warning and Snapshot use this form.
std::string Render(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "int:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char text[32];
        // to_chars adds no terminating NUL, so the text is built from the range up to the returned
        // end.
        const auto end = std::to_chars(text, text + sizeof text, *f).ptr;  // shortest exact form
        return "float:" + std::string(text, end);
    }
    return "string:" + std::get<std::string>(value);
}

}  // namespace

PreferencesStore::PreferencesStore() = default;
PreferencesStore::~PreferencesStore() = default;

// A store without a database. Open builds both of its outcomes on it, then sets either fellBack_
// or database_.
std::unique_ptr<PreferencesStore> PreferencesStore::InMemory() {
    return std::unique_ptr<PreferencesStore>(new PreferencesStore());
}

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const std::filesystem::path& folder) {
    return Open(folder, Options{});
}

// Every path returns a store, so a caller learns of trouble from problems_ and fellBack_, not from
// a null pointer.
std::unique_ptr<PreferencesStore> PreferencesStore::Open(const std::filesystem::path& folder, const Options& options) {
    const std::string inMemory = "; preferences stay in memory for this run and will not be saved";
    // The run goes on in memory, and says so to whoever runs it.
    auto fallBack = [](std::string message) {
        Log::Error(message);
        auto store = InMemory();
        store->problems_.push_back(std::move(message));
        store->fellBack_ = true;
        return store;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        return fallBack("Preferences: cannot use the folder " + folder.string() + ": " +
                        (ec ? ec.message() : std::string("not a directory")) + inMemory);
    }
    const std::filesystem::path file = folder / kFileName;
    auto result = PrefsDatabase::Open(file, options.checkpointFrames);
    std::string setAside;
    // Only a damaged file is moved. With any other failure it stays where it is and the run falls
    // back to memory.
    if (result.status == PrefsDatabase::OpenStatus::Damaged) {
        std::string moved, moveError;
        if (!MoveAside(file, moved, moveError)) {
            return fallBack("Preferences: " + file.string() + " is unusable (" + result.error +
                            ") and cannot be set aside (" + moveError + ")" + inMemory);
        }
        setAside = "Preferences: " + file.string() + " is unusable (" + result.error + "); moved it to " + moved +
                   " and started a fresh store";
        Log::Error(setAside);
        // The name is free now, so this starts a fresh file. There is no third try: any status but
        // Ok falls back below, even Damaged.
        result = PrefsDatabase::Open(file, options.checkpointFrames);
    }
    if (result.status != PrefsDatabase::OpenStatus::Ok)
        return fallBack("Preferences: cannot use " + file.string() + " (" + result.error + ")" + inMemory);
    auto store = InMemory();
    // The loss is reported, but fellBack_ is not set, because this store does save.
    if (!setAside.empty()) store->problems_.push_back(std::move(setAside));
    store->database_ = std::move(result.database);
    store->file_ = file;
    for (auto& [key, value] : result.rows) store->values_.insert_or_assign(std::move(key), std::move(value));
    return store;
}

// The pointer leads into values_, so callers read it at once and do not keep it. nullptr means the
// key is absent.
const PrefValue* PreferencesStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// An absent key gives the default silently; a key of another type gives it with a warning. Values
// are not converted: a stored float 2.0 does not read as 2.
int PreferencesStore::GetInt(std::string_view key, int def) const {
    const PrefValue* value = Find(key);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    if (value && !i) WarnWrongType(key, "an int");
    return i ? *i : def;
}

// As strict as GetInt: a stored int 3 gives the default, not 3.0.
float PreferencesStore::GetFloat(std::string_view key, float def) const {
    const PrefValue* value = Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    if (value && !f) WarnWrongType(key, "a float");
    return f ? *f : def;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view def) const {
    const PrefValue* value = Find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    if (value && !s) WarnWrongType(key, "a string");
    return s ? *s : std::string(def);
}

// The key must be present, since Find's result is dereferenced; the getters call this only after
// finding a value. The set holds keys alone, so a key warned about as an int stays quiet when
// later read as a string.
void PreferencesStore::WarnWrongType(std::string_view key, const char* wanted) const {
    // Once per key: a game reads its keys every frame.
    if (!wrongTypeWarned_.insert(std::string(key)).second) return;
    Log::Warning("Preferences: key '" + Printable(key) + "' holds " + Render(*Find(key)) + ", read as " + wanted +
                 "; the caller's default is used");
}

bool PreferencesStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferencesStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PreferencesStore::SetFloat(std::string_view key, float value) {
    // The refusal comes before Set, so the key keeps its earlier value in the map and on disk.
    if (std::isnan(value)) {  // SQLite would store it as NULL
        Log::Error("Preferences: refused to write NaN under key '" + Printable(key) + "'");
        return;
    }
    Set(key, value);
}

// The explicit std::string is needed because a string_view does not convert to PrefValue by
// itself.
void PreferencesStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PreferencesStore::Set(std::string_view key, PrefValue value) {
    if (const char* problem = PrefKeyProblem(key)) {
        Log::Error("Preferences: refused to write key '" + Printable(key) + "': " + problem);
        return;
    }
    // A plain in-memory store matches none of these branches and writes to the map without a word.
    if (database_) {
        std::string error;
        if (!database_->Put(key, value, error)) {
            NoteUnsaved("Preferences: " + error + " key '" + Printable(key) + "' to " + file_.string() +
                        "; the value holds for this run only");
        }
    } else if (fellBack_) {
        // Only counted, as Open has already logged why nothing is saved.
        ++unsavedWrites_;
    } else if (closed_) {
        Log::Error("Preferences: key '" + Printable(key) +
                   "' written after the store was closed; it will not be saved");
    }
    // Looking the key up first avoids building a std::string when it already exists, the usual
    // case for a repeated write.
    if (const auto it = values_.find(key); it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

// All or nothing: every entry is checked before the first is written, so one bad key among three
// leaves all three unchanged.
void PreferencesStore::SetAll(const Entries& entries) {
    for (const auto& [key, value] : entries) {
        const char* problem = PrefKeyProblem(key);
        const float* f = std::get_if<float>(&value);
        if (!problem && f && std::isnan(*f)) problem = "the value is NaN";
        if (problem) {
            Log::Error("Preferences: refused a write of " + std::to_string(entries.size()) + " keys: key '" +
                       Printable(key) + "': " + problem);
            return;
        }
    }
    // Must come before the failure message, which reads the first entry.
    if (entries.empty()) return;
    if (database_) {
        std::string error;
        // A failed call counts as one unsaved write, however many keys it carried.
        if (!database_->PutAll(entries, error))
            NoteUnsaved("Preferences: " + error + " " + std::to_string(entries.size()) + " keys (first '" +
                        Printable(entries.front().first) + "') to " + file_.string() +
                        "; the values hold for this run only");
    } else if (fellBack_) {
        ++unsavedWrites_;
    } else if (closed_) {
        Log::Error("Preferences: " + std::to_string(entries.size()) +
                   " keys written after the store was closed; they will not be saved");
    }
    // Entries are applied in order, so when a key appears twice its last value stays.
    for (const auto& [key, value] : entries) values_.insert_or_assign(key, value);
}

// Logged before the message is moved into problems_. The counter goes on rising after that list is
// full.
void PreferencesStore::NoteUnsaved(std::string message) {
    Log::Error(message);
    ++unsavedWrites_;
    // The first few say what went wrong; a failing disk would repeat the same for every write.
    if (problems_.size() < kMaxProblems) problems_.push_back(std::move(message));
}

void PreferencesStore::Checkpoint() {
    if (database_) database_->Checkpoint();
}

// A second call does nothing. Without a database closed_ stays unset, so later writes to such a
// store are not logged as lost. Reads still work afterwards, as values_ is kept.
void PreferencesStore::Close() {
    if (!database_) return;
    database_.reset();  // checkpoints, then closes
    closed_ = true;
}

int PreferencesStore::BackgroundCheckpoints() const { return database_ ? database_->BackgroundCheckpoints() : 0; }

// Sorted by key, so two stores with the same content give equal lists whatever the order of their
// writes. The result is a copy that later writes do not change.
std::vector<std::pair<std::string, std::string>> PreferencesStore::Snapshot() const {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.emplace_back(key, Render(value));
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace fl
