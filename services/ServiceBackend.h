#pragma once
// What the services do in a run: internet reachability, the Firebase dependency status, the
// remote-config server values and fetch outcomes, latencies (milliseconds of real time) and
// whether AppMetrica has an instance. The default is content/backend/services.json; a run may
// merge another file over it (--backend FILE) and switch the network off (--offline).
//
// Loading never stops the run. A file that cannot be read or parsed logs an error naming it
// and changes nothing; a bad value logs "<file>: <JSON pointer>: <what was expected>; ..." and
// keeps what the field held before (the built-in default, or the default file's value when an
// override is bad); unknown keys log a warning and are ignored. The messages are also kept in
// `errors`.
//
// File layout (every key optional):
// {
//   "internetReachable": true,
//   "clockStart": "2026-01-01T09:00:00Z",       // the simulated wall clock at frame 0 (UTC)
//   "latencyJitterMs": 0,                       // each latency gets 0..jitter ms more, seeded
//   "firebase": { "dependencyStatus": "Available", "latencyMs": { "checkDependencies": 150 } },
//   "remoteConfig": {
//     "fetchOutcome": "success",                // or "failure", "throttled", or a list: one per
//                                               // fetch that asks the server, the last repeats
//     "throttleSeconds": 3600,
//     "values": { "Key": true | 12.5 | "text", "Removed": null },
//     "latencyMs": { "fetch": 400, "activate": 30, "setDefaults": 20 }
//   },
//   "appMetrica": { "present": true },
//   "outages": [ { "from": 20, "to": 45 } ],    // seconds of the run's real time the network is
//                                               // down; no "to": for the rest of the run
//   "ads": {
//     "admob":    { "initMs": 300, "<format>": { ... } },
//     "applovin": { "initMs": 500, "<format>": { ... } },   // <format>: banner, mrec,
//                                               // interstitial, rewarded, appOpen or "all"
//                                               // ("all" first, then the named formats over it)
//     "user": { "rewarded": "watch" | "closeEarly" | "mixed", "interstitialSeconds": 5,
//               "rewardedSeconds": 15, "appOpenSeconds": 3, "closeEarlySeconds": 3,
//               "rewardAfterClose": false }
//   },
//   "consent": { "region": "EEA" | "NotEEA", "decision": "accept" | "decline" | "dismiss",
//                "updateFails": false, "formFails": false,
//                "latencyMs": { "update": 300, "form": 2500 } }
// }
// A format: { "fill": 0.9 | ["fail", "fail", "fill"], "loadMs": 600,
//             "show": 1 | ["fail", "show"], "revenue": 0.001, "currency": "USD",
//             "precision": "Estimated", "network": "AppLovin" }
// A rate is drawn from the run's seed; a list is one entry per attempt, its last repeats.
// AppLovin MAX pays in US dollars only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/AdBackend.h"
#include "services/firebase/FirebaseApp.h"

namespace fl {

enum class FetchOutcome { Success, Failure, Throttled };
std::string_view ToString(FetchOutcome outcome);  // "success", "failure", "throttled"

struct FirebaseBackend {
    firebase::DependencyStatus dependencyStatus = firebase::DependencyStatus::Available;
    int checkDependenciesMs = 150;
};

struct RemoteConfigBackend {
    std::vector<FetchOutcome> fetchOutcomes{FetchOutcome::Success};
    int throttleSeconds = 3600;
    std::map<std::string, std::string> values;  // as the server holds them: text
    int fetchMs = 400;
    int activateMs = 30;
    int setDefaultsMs = 20;

    // The outcome of the n-th fetch (0-based) that asks the server.
    FetchOutcome OutcomeOfFetch(int index) const;
};

struct AppMetricaBackend {
    bool present = true;
};

struct ServiceBackend {
    bool internetReachable = true;
    int64_t clockStartUnixMs = 1767258000000;  // 2026-01-01T09:00:00Z
    int latencyJitterMs = 0;
    FirebaseBackend firebase;
    RemoteConfigBackend remoteConfig;
    AppMetricaBackend appMetrica;
    std::vector<NetworkOutage> outages;
    AdsBackend ads;
    ConsentBackend consent;

    std::vector<std::string> errors;  // every problem met while loading, as logged

    // The built-in defaults with `file` merged over them.
    static ServiceBackend Load(const std::filesystem::path& file);
    // What a run uses: <contentFolder>/backend/services.json, then `overrideFile` merged over
    // it, then SetOffline when asked.
    static ServiceBackend ForRun(const std::filesystem::path& contentFolder,
                                 const std::optional<std::filesystem::path>& overrideFile = std::nullopt,
                                 bool offline = false);
    static std::filesystem::path DefaultFile(const std::filesystem::path& contentFolder);

    // Applies the keys present in the file over the current values.
    void MergeFile(const std::filesystem::path& file);
    // The same from text; `fileName` names it in messages.
    void MergeJson(std::string_view text, std::string_view fileName);
    // No internet: every fetch and ad load fails.
    void SetOffline();
};

}  // namespace fl
