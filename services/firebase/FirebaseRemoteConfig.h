#pragma once
// Firebase Remote Config. The server's values and the outcome of each fetch come from the
// backend (ServiceBackend::remoteConfig); fetch, activate and set-defaults complete on the
// stand-in's worker thread after their latencies and change the config when they complete.
//
// Values are text, as on the server. GetValue reads the activated fetched value, else the
// default handed to SetDefaultsAsync, else the static value (empty text, false, 0).
// A fetch: success stores the server's values as the fetched config and sets
// LastFetchStatus Success with the fetch time; a failure or a throttled fetch faults the task
// with a FirebaseException and sets LastFetchStatus Failure with the reason Error or Throttled
// (throttled also sets the throttle end time). No internet (the application's reachability at
// the time of the call) fails the fetch. A fetch within `cacheExpiration` of the last
// successful one is served from the cache without asking the backend.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/ServiceValue.h"
#include "services/firebase/DateTime.h"
#include "services/firebase/Task.h"

namespace fl {
class ServicesSystem;
}

namespace fl::firebase {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, RemoteValue, DefaultValue };
std::string_view ToString(LastFetchStatus status);
std::string_view ToString(FetchFailureReason reason);
std::string_view ToString(ValueSource source);

// What C# raises when a value cannot be read as the asked type.
struct FormatException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ConfigInfo {
    DateTime fetchTime;         // of the last successful fetch; the epoch before one
    DateTime throttledEndTime;  // the epoch unless a fetch was throttled
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // Pending until a fetch ends
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
};

class ConfigValue {
public:
    ConfigValue() = default;  // the static value
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    // "1", "true", "t", "yes", "y", "on" read true and "0", "false", "f", "no", "n", "off" and
    // "" read false (any case); anything else throws FormatException
    // "ConfigValue '<text>' is not a boolean value".
    bool BooleanValue() const;
    // Invariant-culture number (surrounding spaces allowed, also NaN and Infinity); anything
    // else throws FormatException "The input string '<text>' was not in a correct format.".
    // The static value reads 0.
    double DoubleValue() const;
    // A whole number in range; otherwise FormatException as DoubleValue. Static: 0.
    int64_t LongValue() const;
    std::string StringValue() const { return text_; }
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

class FirebaseRemoteConfig {
public:
    // The instance of the current World; nullptr (logged) without a World.
    static FirebaseRemoteConfig* DefaultInstance();

    Task<> FetchAsync();  // a cache expiration of 12 hours, as the SDK's default
    Task<> FetchAsync(std::chrono::milliseconds cacheExpiration);
    // True when a fetched config was newer than the active one and became active.
    Task<bool> ActivateAsync();
    Task<bool> FetchAndActivateAsync();
    Task<> SetDefaultsAsync(const std::map<std::string, ServiceValue>& defaults);

    ConfigValue GetValue(std::string_view key) const;
    // Every key with an active or a default value, sorted.
    std::vector<std::string> Keys() const;
    std::map<std::string, ConfigValue> AllValues() const;
    ConfigInfo Info() const;

    explicit FirebaseRemoteConfig(ServicesSystem& services);

private:
    using Values = std::map<std::string, std::string, std::less<>>;
    Task<> StartFetch(int64_t cacheExpirationMs);
    bool ActivateNow();
    ConfigValue Lookup(std::string_view key) const;

    ServicesSystem* services_;
    mutable std::mutex mutex_;  // completions run on the worker thread
    Values active_;
    Values defaults_;
    std::optional<Values> fetched_;  // fetched, not yet activated
    std::optional<int64_t> lastSuccessMs_;
    ConfigInfo info_;
    int fetchCount_ = 0;  // fetches that asked the server
};

}  // namespace fl::firebase
