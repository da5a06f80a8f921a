/*
 * Loads typed rows from an SQLite file and writes them back, while a second thread keeps the
 * write-ahead log short. Open checks the file, creates the table, reads the rows and starts the
 * thread last. Each write goes through one reused statement in Bind; its commit triggers
 * OnWalCommit, which wakes CheckpointerLoop once the log has grown enough. The two threads share
 * flags under mutex_ and hold checkpointMutex_ around a checkpoint. The destructor joins the
 * thread before it touches the main connection.
 */
#include "engine/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <system_error>

#include "engine/core/Log.h"

namespace fl {
namespace {

// These numbers are stored in the type column. Bind writes value.index() there and ReadRow
// switches on them, so they must follow the order of the alternatives in PrefValue; renumbering
// would misread existing files.
enum PrefType { kInt = 0, kFloat = 1, kString = 2 };

// Reads the connection's latest error, so call it before another SQLite call on the same
// connection can replace that error.
std::string Describe(sqlite3* db, std::string_view step) {
    const int code = sqlite3_extended_errcode(db);
    return std::string(step) + ": " + sqlite3_errmsg(db) + " (SQLite code " + std::to_string(code) + ")";
}

// Runs a statement that may return rows and hands the first column of the first row back.
int RunPragma(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && firstValue) {
        // The text belongs to the statement and is gone after the next step, so it is copied here.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        *firstValue = text ? text : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A row from the file, or the reason it is skipped.
const char* ReadRow(sqlite3_stmt* stmt, std::string& key, PrefValue& value) {
    const auto* keyText = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    key.assign(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    if (const char* problem = PrefKeyProblem(key)) return problem;
    const int valueType = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int(stmt, 1)) {
        case kInt: {
            if (valueType != SQLITE_INTEGER) return "an int row holds no integer";
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            // The column can hold 64 bits: 2147483648 is refused here instead of being cut to a
            // negative int.
            if (v < INT_MIN || v > INT_MAX) return "an int row holds a value out of range";
            value = static_cast<int>(v);
            return nullptr;
        }
        case kFloat:
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return "a float row holds no number";
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
            return nullptr;
        case kString: {
            if (valueType != SQLITE_TEXT) return "a string row holds no text";
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            return nullptr;
        }
        default: return "the row has an unknown type";
    }
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file, int checkpointFrames) {
    OpenResult result;
    std::error_code ec;
    // Asked before SQLite opens the file, since opening may create it and fail() needs to know
    // which case it was.
    const bool existed = std::filesystem::exists(file, ec);

    sqlite3* db = nullptr;
    auto fail = [&](std::string_view step) {
        // Extended codes keep the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff
        // is 5, SQLITE_BUSY, and counts as transient.
        const int code = db ? (sqlite3_errcode(db) & 0xff) : SQLITE_CANTOPEN;
        result.error = db ? Describe(db, step) : std::string(step) + ": out of memory";
        // A file held by someone else is not damaged; neither is a file we could not create.
        const bool transient = code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM;
        result.status = existed && !transient ? OpenStatus::Damaged : OpenStatus::Unavailable;
        // Closing frees the error message, so the text is built above. Statements must be
        // finalized before fail() runs, or the close is refused.
        sqlite3_close(db);
        return std::move(result);
    };

    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("cannot open the file");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    // Checks first, changes after: a file that fails a check is set aside exactly as it was.
    std::string check;
    // SQLite reads the file lazily, so content that is no database shows up here, not at the open.
    // The check stops at its first finding and answers "ok" when there is none.
    if (RunPragma(db, "PRAGMA quick_check(1)", &check) != SQLITE_OK) return fail("cannot read the file");
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        result.error = "integrity check failed: " + check;
        result.status = OpenStatus::Damaged;
        sqlite3_close(db);
        return result;
    }
    std::string tables, ours;
    if (RunPragma(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", &tables) != SQLITE_OK ||
        RunPragma(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &ours) != SQLITE_OK)
        return fail("cannot read the schema");
    // A new or empty file counts "0" tables and passes; three foreign tables and no prefs give "3"
    // and "0" and are turned down.
    if (tables != "0" && ours == "0") {
        result.error = "not a preferences database: it holds other tables";
        result.status = OpenStatus::Damaged;
        sqlite3_close(db);
        return result;
    }
    if (ours != "0" && RunPragma(db, "SELECT key, type, value FROM prefs LIMIT 0", nullptr) != SQLITE_OK)
        return fail("not a preferences database");

    std::string mode;
    // When WAL is not possible SQLite can still report success and return the mode that stays in
    // force, so the answer is compared as well.
    if (RunPragma(db, "PRAGMA journal_mode=WAL", &mode) != SQLITE_OK) return fail("cannot write the file");
    if (mode != "wal")
        Log::Warning("Preferences: " + file.string() + " cannot use a write-ahead log (journal mode '" + mode +
                     "'); writes will be slower");
    if (RunPragma(db, "PRAGMA synchronous=NORMAL", nullptr) != SQLITE_OK) return fail("cannot configure the file");
    // The value column has no declared type, so SQLite keeps each value as it was bound and
    // ReadRow can check its storage type.
    if (RunPragma(db,
                  "CREATE TABLE IF NOT EXISTS prefs("
                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                  nullptr) != SQLITE_OK)
        return fail("cannot create the preferences table");

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        return fail("cannot read the preferences table");
    int rc;
    std::string key;
    PrefValue value;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (const char* problem = ReadRow(select, key, value))
            Log::Warning("Preferences: skipped a row of " + file.string() + " (key '" + key.substr(0, 64) +
                         "'): " + problem);
        else
            result.rows.emplace_back(std::move(key), std::move(value));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        result.rows.clear();
        return fail("cannot read the preferences table");
    }

    auto database = std::unique_ptr<PrefsDatabase>(new PrefsDatabase());
    database->file_ = file;
    database->db_ = db;
    // With 0 the threshold would never move ahead of the log, and each commit would ask for a
    // checkpoint.
    database->checkpointFrames_ = std::max(1, checkpointFrames);
    database->nextCheckpointAt_ = database->checkpointFrames_;
    if (sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                           SQLITE_PREPARE_PERSISTENT, &database->put_, nullptr) != SQLITE_OK) {
        database->db_ = nullptr;  // closed by fail()
        result.rows.clear();
        return fail("cannot prepare the write statement");
    }
    // Replaces WAL's automatic checkpoint, which would run (and fsync) inside a commit.
    sqlite3_wal_hook(db, &PrefsDatabase::OnWalCommit, database.get());
    // The raw pointer stays valid when the unique_ptr is moved into the result; the destructor
    // joins the thread before the object goes.
    database->checkpointer_ = std::thread([raw = database.get()] { raw->CheckpointerLoop(); });

    result.database = std::move(database);
    result.status = OpenStatus::Ok;
    return result;
}

PrefsDatabase::~PrefsDatabase() {
    StopCheckpointer();
    if (!db_) return;
    Checkpoint();
    sqlite3_finalize(put_);
    if (sqlite3_close(db_) != SQLITE_OK) Log::Error("Preferences: " + Describe(db_, "cannot close " + file_.string()));
}

// Runs the one prepared statement for a row. Inside PutAll's transaction the row waits for COMMIT;
// without one, SQLite commits it as the step completes, which is all Put needs.
bool PrefsDatabase::Bind(std::string_view key, const PrefValue& value, std::string& error) {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int(put_, 3, *i);
    else if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(put_, 3, *f);
    else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(put_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(put_);
    if (rc != SQLITE_DONE) error = Describe(db_, "cannot write");
    // Needed after a failure too: the statement has to be reset before it can be bound again.
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);  // the bound text belongs to the caller
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::Put(std::string_view key, const PrefValue& value, std::string& error) {
    return Bind(key, value, error);
}

bool PrefsDatabase::PutAll(const std::vector<std::pair<std::string, PrefValue>>& rows, std::string& error) {
    // IMMEDIATE takes the write lock up front, so a busy database is reported before the first row
    // is written.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = Describe(db_, "cannot begin a write");
        return false;
    }
    for (const auto& [key, value] : rows) {
        if (!Bind(key, value, error)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = Describe(db_, "cannot commit");
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

void PrefsDatabase::Checkpoint() {
    // Waits for a background checkpoint in progress. A failure is only logged: the commits stay in
    // the log file.
    std::lock_guard lock(checkpointMutex_);
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        Log::Error("Preferences: " + Describe(db_, "checkpoint of " + file_.string() + " failed"));
}

int PrefsDatabase::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    // Runs on the writing thread after each commit. Asks again only after another
    // `checkpointFrames` frames: while writes keep coming a checkpoint cannot catch up with the
    // log's end, so the log only restarts once writes pause, and asking on every commit would
    // checkpoint back to back for nothing.
    auto* database = static_cast<PrefsDatabase*>(self);
    if (frames < database->lastFrames_) database->nextCheckpointAt_ = database->checkpointFrames_;  // restarted
    database->lastFrames_ = frames;
    if (frames < database->nextCheckpointAt_) return SQLITE_OK;
    // With 1000 frames, requests come at 1000 and 2000. A large commit that jumps from 1900 to
    // 2500 asks once and sets the next mark to 3500.
    database->nextCheckpointAt_ = frames + database->checkpointFrames_;
    {
        std::lock_guard lock(database->mutex_);
        database->checkpointRequested_ = true;
    }
    database->wake_.notify_one();
    return SQLITE_OK;
}

// If the second connection cannot be opened, the loop still runs without one, taking requests and
// doing nothing, until it is told to stop.
void PrefsDatabase::CheckpointerLoop() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Log::Warning("Preferences: " + Describe(db, "background checkpoints of " + file_.string() +
                                                        " are off, cannot open a second connection"));
        sqlite3_close(db);
        db = nullptr;
    } else {
        sqlite3_extended_result_codes(db, 1);
    }
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || checkpointRequested_; });
        if (stopping_) break;
        // Released during the checkpoint, or OnWalCommit would block the writing thread on mutex_.
        lock.unlock();
        if (db) {
            std::lock_guard checkpointLock(checkpointMutex_);
            // Passive: copies what it can without waiting for, or blocking, the writer.
            if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
                ++backgroundCheckpoints_;
            else
                Log::Warning("Preferences: " + Describe(db, "background checkpoint of " + file_.string() + " failed"));
        }
        lock.lock();
        checkpointRequested_ = false;
    }
    lock.unlock();
    sqlite3_close(db);
}

// Not joinable when Open failed before starting the thread. join() waits for a checkpoint that is
// already running.
void PrefsDatabase::StopCheckpointer() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    checkpointer_.join();
}

}  // namespace fl
