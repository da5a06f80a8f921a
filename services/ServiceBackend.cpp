/*
 * Fills a service backend's settings from JSON files laid over one another. ForRun merges the
 * default file, then an optional override, then the offline switch, and a later layer replaces
 * only what it names. MergeFile reads the text, MergeJson checks and parses it, and Reader walks
 * the document with a method for each section. A bad value is not fatal: it is logged, added to
 * `errors`, and the setting keeps what it held before.
 */
#include "services/ServiceBackend.h"
#include "engine/core/JsonPointer.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "services/firebase/DateTime.h"

namespace fl {

using Json = nlohmann::json;

// ParseOutcome compares against these words, so changing one also changes what the files may
// contain.
std::string_view ToString(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Success: return "success";
        case FetchOutcome::Failure: return "failure";
        case FetchOutcome::Throttled: return "throttled";
    }
    // Reached only by a value outside the enumerators; it counts as a failure.
    return "failure";
}

// Fetches count from 0 and the last entry repeats for ever: with {Failure, Success}, fetch 0 fails
// and fetches 1, 2 and later succeed. An empty list means success, and a negative index is read as
// 0.
FetchOutcome RemoteConfigBackend::OutcomeOfFetch(int index) const {
    if (fetchOutcomes.empty()) return FetchOutcome::Success;
    if (index < 0) index = 0;
    return fetchOutcomes[std::min<size_t>(static_cast<size_t>(index), fetchOutcomes.size() - 1)];
}

namespace {

// The match is exact, so "Success" with a capital is refused.
std::optional<FetchOutcome> ParseOutcome(std::string_view name) {
    for (FetchOutcome o : {FetchOutcome::Success, FetchOutcome::Failure, FetchOutcome::Throttled})
        if (ToString(o) == name) return o;
    return std::nullopt;
}

std::string PointerToken(std::string_view key) { return JsonPointerToken(key); }

std::string Shown(const Json& value) {
    // Dumped without indentation to stay on one line; the replace handler keeps text that is not
    // valid UTF-8 from throwing while an error is being reported.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // 57 characters and three dots make 60, so a huge value cannot flood the log.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Reads one file's keys over a backend, reporting each problem with the file and pointer.
class Reader {
public:
    Reader(ServiceBackend& backend, std::string file) : b_(backend), file_(std::move(file)) {}

    // Only keys present in the document are visited, so an absent one leaves its setting
    // untouched. That is what lets a short override file sit on top of a full one.
    void Root(const Json& doc) {
        if (!doc.is_object()) {
            Error("", "expected an object", doc, "nothing taken from the file");
            return;
        }
        for (const auto& [key, value] : doc.items()) {
            const std::string at = "/" + PointerToken(key);
            if (key == "internetReachable")
                Bool(at, value, b_.internetReachable);
            else if (key == "clockStart")
                Clock(at, value);
            else if (key == "latencyJitterMs")
                Int(at, value, b_.latencyJitterMs, 0, 60'000);
            else if (key == "firebase")
                Firebase(at, value);
            else if (key == "remoteConfig")
                RemoteConfig(at, value);
            else if (key == "appMetrica")
                AppMetrica(at, value);
            else
                Unknown(at);
        }
    }

private:
    // `at` is the pointer to the offending value, empty for the document itself, which is shown as
    // "/". `kept` tells the reader what stays in force instead.
    void Error(const std::string& at, const std::string& expected, const Json& got, const std::string& kept) {
        std::string message = file_ + ": " + (at.empty() ? "/" : at) + ": " + expected + "; got " + Shown(got) +
                              "; " + kept;
        Log::Error(message);
        // The message is moved into the list, so it has to be logged first.
        b_.errors.push_back(std::move(message));
    }
    // Logged only as a warning, yet it goes into `errors` too, so a non-empty list does not have
    // to mean that a value was refused.
    void Unknown(const std::string& at) {
        std::string message = file_ + ": " + at + ": unknown key, ignored";
        Log::Warning(message);
        b_.errors.push_back(std::move(message));
    }
    // Reports the mismatch itself, so a caller only has to return on false.
    bool Object(const std::string& at, const Json& value) {
        if (value.is_object()) return true;
        Error(at, "expected an object", value, "kept what it held");
        return false;
    }

    // `out` is both the target and the fallback: it is written only on a match. Numbers and quoted
    // words such as "true" are refused.
    void Bool(const std::string& at, const Json& value, bool& out) {
        if (value.is_boolean())
            out = value.get<bool>();
        else
            Error(at, "expected true or false", value, std::string("using ") + (out ? "true" : "false"));
    }
    void Int(const std::string& at, const Json& value, int& out, int min, int max) {
        // Both bounds are allowed. The comparison is made in 64 bits before narrowing, so
        // 5000000000 is reported and does not wrap into some smaller int. A number written as 3.0
        // is not an integer to the parser and is refused as well.
        if (value.is_number_integer() && value.get<int64_t>() >= min && value.get<int64_t>() <= max) {
            out = static_cast<int>(value.get<int64_t>());
            return;
        }
        Error(at, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max), value,
              "using " + std::to_string(out));
    }
    // A value that is not a string and a string that does not parse both leave `time` empty and
    // end in the same error.
    void Clock(const std::string& at, const Json& value) {
        std::optional<firebase::DateTime> time;
        if (value.is_string()) time = firebase::DateTime::ParseIso(value.get<std::string>());
        if (time) {
            b_.clockStartUnixMs = time->unixMilliseconds;
            return;
        }
        Error(at, "expected a UTC time as \"yyyy-MM-ddTHH:mm:ssZ\"", value,
              "using " + firebase::DateTime{b_.clockStartUnixMs}.ToIsoString());
    }

    // `fields` pairs each accepted key with the setting it writes, so a new latency needs only
    // another pair at the call. A key without a pair leaves the target null and is reported as
    // unknown; values may go up to 600,000 ms, ten minutes.
    void Latencies(const std::string& at, const Json& value,
                   std::initializer_list<std::pair<const char*, int*>> fields) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            int* target = nullptr;
            for (const auto& [name, field] : fields)
                if (key == name) target = field;
            if (target)
                Int(here, item, *target, 0, 600'000);
            else
                Unknown(here);
        }
    }

    void Firebase(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "dependencyStatus") {
                std::optional<firebase::DependencyStatus> status;
                if (item.is_string()) status = firebase::ParseDependencyStatus(item.get<std::string>());
                if (status) {
                    b_.firebase.dependencyStatus = *status;
                } else {
                    // The list of names is built by counting from 0 up to UnavailableOther, which
                    // requires the enumerators to be contiguous and that one to stay last.
                    std::string names;
                    for (int i = 0; i <= static_cast<int>(firebase::DependencyStatus::UnavailableOther); ++i)
                        names += (i ? ", " : "") +
                                 std::string(firebase::ToString(static_cast<firebase::DependencyStatus>(i)));
                    Error(here, "expected one of " + names, item,
                          "using " + std::string(firebase::ToString(b_.firebase.dependencyStatus)));
                }
            } else if (key == "latencyMs") {
                Latencies(here, item, {{"checkDependencies", &b_.firebase.checkDependenciesMs}});
            } else {
                Unknown(here);
            }
        }
    }

    // Accepts one word or a list, and a list counts as a whole or not at all. In ["failure",
    // "oops"] the second entry is reported under index 1 and the earlier outcomes stay, "failure"
    // included.
    void Outcomes(const std::string& at, const Json& value) {
        const std::string expected = "expected \"success\", \"failure\", \"throttled\" or a non-empty list of them";
        const std::string kept = "using " + Shown(OutcomeJson());
        if (value.is_string()) {
            if (auto o = ParseOutcome(value.get<std::string>())) {
                b_.remoteConfig.fetchOutcomes = {*o};
                return;
            }
            Error(at, expected, value, kept);
            return;
        }
        // An empty list is refused here because OutcomeOfFetch would take it to mean success.
        if (!value.is_array() || value.empty()) {
            Error(at, expected, value, kept);
            return;
        }
        std::vector<FetchOutcome> outcomes;
        for (size_t i = 0; i < value.size(); ++i) {
            std::optional<FetchOutcome> o;
            if (value[i].is_string()) o = ParseOutcome(value[i].get<std::string>());
            if (!o) {
                Error(at + "/" + std::to_string(i), "expected \"success\", \"failure\" or \"throttled\"", value[i],
                      kept);
                return;
            }
            outcomes.push_back(*o);
        }
        b_.remoteConfig.fetchOutcomes = std::move(outcomes);
    }
    // Turns the current outcomes back into the form a file would use, a lone one as a plain
    // string, for the message about what is kept.
    Json OutcomeJson() const {
        Json list = Json::array();
        for (FetchOutcome o : b_.remoteConfig.fetchOutcomes) list.push_back(std::string(ToString(o)));
        return list.size() == 1 ? list[0] : list;
    }

    // Merges key by key, and everything is stored as text: true becomes "true" and 3 becomes "3".
    // Keys the file does not mention keep their values; arrays and objects are refused.
    void Values(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            auto& values = b_.remoteConfig.values;
            if (item.is_null())
                values.erase(key);  // an override removes a server value this way
            else if (item.is_boolean())
                values[key] = item.get<bool>() ? "true" : "false";
            else if (item.is_number())
                values[key] = item.dump();
            else if (item.is_string())
                values[key] = item.get<std::string>();
            else
                Error(here, "expected a boolean, a number, a string or null", item,
                      values.count(key) ? "kept \"" + values[key] + "\"" : "the key stays absent");
        }
    }

    // The throttle time may be at most 7 x 86,400 = 604,800 seconds, one week.
    void RemoteConfig(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "fetchOutcome")
                Outcomes(here, item);
            else if (key == "throttleSeconds")
                Int(here, item, b_.remoteConfig.throttleSeconds, 0, 7 * 86'400);
            else if (key == "values")
                Values(here, item);
            else if (key == "latencyMs")
                Latencies(here, item,
                          {{"fetch", &b_.remoteConfig.fetchMs},
                           {"activate", &b_.remoteConfig.activateMs},
                           {"setDefaults", &b_.remoteConfig.setDefaultsMs}});
            else
                Unknown(here);
        }
    }

    void AppMetrica(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "present")
                Bool(here, item, b_.appMetrica.present);
            else
                Unknown(here);
        }
    }

    ServiceBackend& b_;
    std::string file_;
};

}  // namespace

// Reader starts only after the whole text has parsed, so a syntax error on the last line still
// leaves every setting as it was.
void ServiceBackend::MergeJson(std::string_view text, std::string_view fileName) {
    // The reader recurses over the document: a hostile depth would overflow the stack.
    if (auto deep = NestingProblem(text, JsonLimits::Settings().maxDepth)) {
        std::string message = std::string(fileName) + ": " + *deep + "; nothing taken from the file";
        Log::Error(message);
        errors.push_back(std::move(message));
        return;
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {  // parse errors, and numbers out of range
        std::string what = e.what();
        // The library puts a tag in front of its messages, such as
        // "[json.exception.parse_error.101] "; when it is there, it is cut off up to and including
        // the space after the bracket.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        std::string message = std::string(fileName) + ": not valid JSON (" + what + "); nothing taken from the file";
        Log::Error(message);
        errors.push_back(std::move(message));
        return;
    }
    Reader(*this, std::string(fileName)).Root(doc);
}

// The read is limited to the configured number of bytes, and `why` receives the reason when no
// text comes back.
void ServiceBackend::MergeFile(const std::filesystem::path& file) {
    std::string why;
    const auto text = ReadBoundedFile(file, JsonLimits::Settings().maxBytes, why);
    if (!text) {
        std::string message = why + "; nothing taken from it";
        Log::Error(message);
        errors.push_back(std::move(message));
        return;
    }
    // From here on the path serves only to name the file in messages.
    MergeJson(*text, file.string());
}

// Does not fail when the file cannot be read: the result then holds the defaults and an entry in
// `errors`, which is where a caller has to look.
ServiceBackend ServiceBackend::Load(const std::filesystem::path& file) {
    ServiceBackend backend;
    backend.MergeFile(file);
    return backend;
}

std::filesystem::path ServiceBackend::DefaultFile(const std::filesystem::path& contentFolder) {
    return contentFolder / "backend" / "services.json";
}

// The order is the precedence. Offline comes last so that neither file can bring the connection
// back, and the errors of both files collect in the one backend returned.
ServiceBackend ServiceBackend::ForRun(const std::filesystem::path& contentFolder,
                                      const std::optional<std::filesystem::path>& overrideFile, bool offline) {
    ServiceBackend backend = Load(DefaultFile(contentFolder));
    if (overrideFile) backend.MergeFile(*overrideFile);
    if (offline) backend.SetOffline();
    return backend;
}

void ServiceBackend::SetOffline() {
    internetReachable = false;
    // Replaces the whole list; as the last entry repeats, this single failure answers every fetch.
    remoteConfig.fetchOutcomes = {FetchOutcome::Failure};
}

}  // namespace fl
