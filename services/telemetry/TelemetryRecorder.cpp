/*
 * Takes records of service calls, blanks the secrets in them and passes each one, under a single
 * lock, to the per-service counts, the file if one is open, the sinks and the list in memory. The
 * queries copy from that list under the same lock, so they see only what is still held, while the
 * counts also cover records already let go. A secret has to be registered before the calls that
 * may carry it, because redaction happens once, as the record is made. After a file fails to open
 * or write, no other is tried and recording goes on in memory.
 */
#include "services/telemetry/TelemetryRecorder.h"

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <sstream>

#include "engine/core/Log.h"

namespace fl {

nlohmann::ordered_json TelemetryRecord::ToJson() const {
    nlohmann::ordered_json out;
    out["frame"] = frame;
    out["t"] = t;
    out["service"] = service;
    out["call"] = call;
    out["args"] = args;
    if (!dropped.empty()) out["dropped"] = dropped;
    return out;
}

// Compares the whole name, lower-cased: "maxSDKKey" becomes "maxsdkkey" and matches, while
// "apiKeyId" does not.
bool TelemetryRecorder::IsSecretName(std::string_view name) {
    static constexpr std::string_view kSecretNames[] = {"apikey",    "sdkkey",   "gamekey",
                                                        "secretkey", "apptoken", "maxsdkkey"};
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char outside ASCII can have.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(std::begin(kSecretNames), std::end(kSecretNames), lower) != std::end(kSecretNames);
}

void TelemetryRecorder::AddSecret(std::string_view value) {
    // An empty secret would be found in every string, and all text arguments would turn into
    // "***".
    if (value.empty()) return;
    std::lock_guard lock(mutex_);
    if (std::find(secrets_.begin(), secrets_.end(), value) == secrets_.end()) secrets_.emplace_back(value);
}

// Walks the JSON tree in place. The caller holds mutex_, since secrets_ is read here.
void TelemetryRecorder::Redact(nlohmann::ordered_json& value) const {
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            // A match on the name replaces the whole value, even an object or a number. Null stays
            // null, so the record still shows that no key was given.
            if (IsSecretName(key) && !item.is_null())
                item = "***";
            else
                Redact(item);
        }
    } else if (value.is_array()) {
        for (auto& item : value) Redact(item);
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (const auto& secret : secrets_)
            if (text.find(secret) != std::string::npos) {
                // The whole text goes, not just the secret: with "abc" registered, "id=abc;x"
                // becomes "***". The assignment destroys the string that text refers to, so the
                // loop has to end here.
                value = "***";
                return;
            }
    }
}

void TelemetryRecorder::Record(TelemetryRecord record) {
    std::lock_guard lock(mutex_);
    // Comes before every consumer below, so the file, the sinks and the list get the same redacted
    // arguments.
    Redact(record.args);
    ++counts_[record.service];
    ++made_;
    WriteLine(record);
    for (const Sink& sink : sinks_) sink(record);
    // The move comes last because the file and the sinks read the record first.
    records_.push_back(std::move(record));
    // One removal is enough: the list was within the limit before this record. With a limit of 3,
    // the fourth record pushes out the first.
    if (limit_ > 0 && records_.size() > limit_) records_.pop_front();
}

void TelemetryRecorder::KeepInMemory(size_t maxRecords) {
    std::lock_guard lock(mutex_);
    limit_ = maxRecords;
    while (limit_ > 0 && records_.size() > limit_) records_.pop_front();
}

void TelemetryRecorder::AddSink(Sink sink) {
    if (!sink) return;
    std::lock_guard lock(mutex_);
    // Replay and registration share one lock, so a record made on another thread is neither missed
    // nor passed twice.
    for (const auto& record : records_) sink(record);
    sinks_.push_back(std::move(sink));
}

// The caller holds mutex_. Without an open file this does nothing, which lets Record call it
// unconditionally.
void TelemetryRecorder::WriteLine(const TelemetryRecord& record) {
    if (!file_.is_open()) return;
    // Text from the game may be invalid UTF-8: replace it rather than fail the call.
    file_ << record.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushing before the check brings a buffered write error to light on this record and not on a
    // later one.
    file_.flush();
    if (!file_) {
        Log::Error("Telemetry: writing " + filePath_.string() + " failed; recording in memory only");
        file_.close();
        fileFailed_ = true;
    }
}

bool TelemetryRecorder::OpenFile(const std::filesystem::path& dataFolder) {
    std::lock_guard lock(mutex_);
    if (file_.is_open()) return true;
    // The flag is also set when a write fails, so a file lost in mid-run is not replaced by a new
    // one.
    if (fileFailed_) return false;  // one error per run is enough
    const std::filesystem::path folder = dataFolder / "telemetry";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Telemetry: cannot create " + folder.string() + " (" + ec.message() + "); recording in memory only");
        fileFailed_ = true;
        return false;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // Claim the name with an exclusive create, so two runs starting in the same second in
    // one folder (two processes, say) never write into one file.
    std::filesystem::path path;
    // The first try has no suffix, the second ends in "-2". Only an existing name leads to another
    // try; any other error leaves the loop, and the open below reports it.
    for (int n = 1; n < 1000; ++n) {
        path = folder / ("run-" + std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)) + ".jsonl");
        if (std::FILE* claimed = std::fopen(path.c_str(), "wx")) {
            std::fclose(claimed);
            break;
        }
        if (errno != EEXIST) break;
    }
    file_.open(path, std::ios::out | std::ios::app);
    if (!file_) {
        Log::Error("Telemetry: cannot write " + path.string() + "; recording in memory only");
        fileFailed_ = true;
        return false;
    }
    // Set before the backlog is written, because WriteLine names this path if it fails.
    filePath_ = path;
    for (const auto& record : records_) WriteLine(record);
    // Writing the backlog may itself have failed and closed the file, so the answer is read from
    // the stream.
    return file_.is_open();
}

std::vector<TelemetryRecord> TelemetryRecorder::Records() const {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
}

size_t TelemetryRecorder::Count() const {
    std::lock_guard lock(mutex_);
    return made_;
}

std::vector<TelemetryRecord> TelemetryRecorder::Calls(std::string_view service, std::string_view call) const {
    std::lock_guard lock(mutex_);
    std::vector<TelemetryRecord> out;
    for (const auto& r : records_)
        if (r.service == service && (call.empty() || r.call == call)) out.push_back(r);
    return out;
}

namespace {
// A missing or non-text argument gives an empty string, so the typed queries keep one entry per
// call.
std::string TextArg(const nlohmann::ordered_json& args, const char* name) {
    auto it = args.find(name);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::vector<std::string> TelemetryRecorder::DesignEvents() const {
    std::vector<std::string> out;
    for (const auto& r : Calls("GameAnalytics", "NewDesignEvent")) out.push_back(TextArg(r.args, "eventName"));
    return out;
}

std::vector<AppMetricaEventRecord> TelemetryRecorder::AppMetricaEvents() const {
    std::vector<AppMetricaEventRecord> out;
    for (const auto& r : Calls("AppMetrica", "ReportEvent"))
        out.push_back({TextArg(r.args, "message"), TextArg(r.args, "json")});
    return out;
}

std::vector<TelemetryRecord> TelemetryRecorder::FirebaseEvents(std::string_view name) const {
    std::vector<TelemetryRecord> out;
    // Calls returns copies, so moving out of r leaves the stored records as they are.
    for (auto& r : Calls("FirebaseAnalytics", "LogEvent"))
        if (name.empty() || TextArg(r.args, "name") == name) out.push_back(std::move(r));
    return out;
}

std::map<std::string, int> TelemetryRecorder::CountsByService() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

std::string TelemetryRecorder::Summary() const {
    // CountsByService takes the lock itself. Holding the mutex here as well would deadlock, as it
    // is not recursive.
    const auto counts = CountsByService();
    // Starts at the length of "total", so the padding below cannot go negative. With
    // "GameAnalytics" (13) as the longest name, "total" gets 13 - 5 + 2 = 10 spaces.
    size_t width = 5;
    int total = 0;
    for (const auto& [service, n] : counts) {
        width = std::max(width, service.size());
        total += n;
    }
    std::ostringstream out;
    auto line = [&](const std::string& name, int n) {
        out << "  " << name << std::string(width - name.size() + 2, ' ') << n << '\n';
    };
    for (const auto& [service, n] : counts) line(service, n);
    line("total", total);
    return out.str();
}

// The limit, the sinks and the registered secrets stay in force.
void TelemetryRecorder::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
    made_ = 0;
    counts_.clear();
}

}  // namespace fl
