#pragma once
// Every call into a service stand-in becomes one record {frame, t, service, call, args}:
// `frame` and `t` (seconds of real time) are the World's at the call, `args` a JSON object in
// the order the call gives them, and `dropped` (only when not empty) says why the SDK would
// not act on the call. Records are kept in memory (queries for tests, a count per service for
// the run summary) and, once OpenFile is called, written as JSON lines to
// telemetry/run-<timestamp>.jsonl in the data folder, flushed line by line. A long run keeps
// only its latest records in memory (KeepInMemory) and reads its figures through sinks that see
// every record as it is made.
//
// Secrets never reach a record: an argument named like a key (apiKey, sdkKey, gameKey,
// secretKey, appToken, maxSDKKey, any case) and any text containing a registered secret value
// become "***".
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fl {

struct TelemetryRecord {
    int64_t frame = 0;
    double t = 0;
    std::string service;
    std::string call;
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    std::string dropped;  // empty: the SDK took the call

    bool Accepted() const { return dropped.empty(); }
    nlohmann::ordered_json ToJson() const;
};

struct AppMetricaEventRecord {
    std::string name;
    std::string json;
    friend bool operator==(const AppMetricaEventRecord&, const AppMetricaEventRecord&) = default;
};

class TelemetryRecorder {
public:
    TelemetryRecorder() = default;
    TelemetryRecorder(const TelemetryRecorder&) = delete;
    TelemetryRecorder& operator=(const TelemetryRecorder&) = delete;

    // Starts the run's file <dataFolder>/telemetry/run-<UTC yyyyMMdd-HHmmss>[-n].jsonl (the
    // folders are created when missing; an existing name gets the next free -n). Records made
    // before are written first. An unwritable folder logs one error naming it and recording
    // goes on in memory. Returns whether a file is open.
    bool OpenFile(const std::filesystem::path& dataFolder);
    const std::filesystem::path& FilePath() const { return filePath_; }  // empty: none

    void Record(TelemetryRecord record);
    // At most this many records stay in memory, the oldest let go first (0: all, the default).
    // The file, the per-service counts and the sinks still get every record. Call it after
    // OpenFile: records let go before the file opens are not in it.
    void KeepInMemory(size_t maxRecords);
    // Called with every record, as it is made (under the recorder's lock: a sink must not call
    // the recorder). The records held so far are passed to it first.
    using Sink = std::function<void(const TelemetryRecord&)>;
    void AddSink(Sink sink);
    void AddSecret(std::string_view value);  // empty values are ignored
    static bool IsSecretName(std::string_view argumentName);

    // ---- queries (copies; safe from any thread) ----
    std::vector<TelemetryRecord> Records() const;
    size_t Count() const;  // records made since the start or the last Clear, held or not
    // Calls of a service, of one call when `call` is given.
    std::vector<TelemetryRecord> Calls(std::string_view service, std::string_view call = {}) const;
    // GameAnalytics design event ids in call order (dropped ones included; see Calls).
    std::vector<std::string> DesignEvents() const;
    // AppMetrica ReportEvent calls: name and JSON text (empty for the name-only form).
    std::vector<AppMetricaEventRecord> AppMetricaEvents() const;
    // Firebase Analytics LogEvent calls, all or those named `name`.
    std::vector<TelemetryRecord> FirebaseEvents(std::string_view name = {}) const;
    // Calls per service in this run.
    std::map<std::string, int> CountsByService() const;
    // One line per service, "  <service>  <count>" sorted by name, then "  total  <n>".
    std::string Summary() const;
    void Clear();  // memory only; the file keeps what it has

private:
    void Redact(nlohmann::ordered_json& value) const;
    void WriteLine(const TelemetryRecord& record);

    mutable std::mutex mutex_;
    std::deque<TelemetryRecord> records_;
    size_t limit_ = 0;
    size_t made_ = 0;
    std::vector<Sink> sinks_;
    std::map<std::string, int> counts_;
    std::vector<std::string> secrets_;
    std::filesystem::path filePath_;
    std::ofstream file_;
    bool fileFailed_ = false;
};

}  // namespace fl
