/*
 * Simulates a remote configuration service with three sets of values: fetched_ waiting for
 * activation, active_ in use, and defaults_ as fallback. StartFetch picks an outcome at once and
 * applies it in a scheduled job; ActivateNow then moves fetched_ into active_. Reads go through
 * Lookup, which prefers active values. Scheduled jobs and callers share these maps and the fetch
 * information, so mutex_ guards them. Values are stored as text and converted only when a
 * ConfigValue accessor is called.
 */
#include "services/firebase/FirebaseRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/ApplicationState.h"
#include "engine/core/World.h"
#include "services/ServicesSystem.h"
#include "services/detail/SdkState.h"

namespace fl::firebase {

using Json = nlohmann::ordered_json;

std::string_view ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Pending";
}

std::string_view ToString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid: return "Invalid";
        case FetchFailureReason::Throttled: return "Throttled";
        case FetchFailureReason::Error: return "Error";
    }
    return "Invalid";
}

std::string_view ToString(ValueSource source) {
    switch (source) {
        case ValueSource::StaticValue: return "StaticValue";
        case ValueSource::RemoteValue: return "RemoteValue";
        case ValueSource::DefaultValue: return "DefaultValue";
    }
    return "StaticValue";
}

// ------------------------------------------------------------------ values

namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal with one end iterator would otherwise read past
    // a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Marked noreturn because it only throws, which lets DoubleValue end on this call without a return
// statement.
[[noreturn]] void NotANumber(const std::string& text) {
    throw FormatException("The input string '" + text + "' was not in a correct format.");
}

// What .NET's invariant-culture double parsing accepts: digits with an optional sign,
// decimal point and exponent, or NaN / Infinity; too large reads as infinity.
std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    // The sign is taken off by hand because from_chars does not accept a leading plus.
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Equal sizes mean no sign was removed, so "NaN" is accepted while "-NaN" falls through and is
    // refused.
    if (EqualsIgnoreCase(body, "NaN") && body.size() == text.size()) return std::numeric_limits<double>::quiet_NaN();
    if (EqualsIgnoreCase(body, "Infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Refuses a second sign, as in "+-5", and the short "inf" spelling that from_chars would
    // accept.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.')) return std::nullopt;
    for (char c : body)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // The whole text must be used: "1.5.2" stops after "1.5" and is refused.
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here; strtod tells overflow from underflow.
        value = std::strtod(std::string(body).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

bool ConfigValue::BooleanValue() const {
    // A static value skips parsing and reads as false, so it cannot throw.
    if (source_ == ValueSource::StaticValue) return false;
    const std::string_view text = text_;
    // The text is compared without trimming, so " true" matches nothing and throws.
    for (std::string_view t : {"1", "true", "t", "yes", "y", "on"})
        if (EqualsIgnoreCase(text, t)) return true;
    // The empty string is listed here, so an empty value is false and not an error.
    for (std::string_view f : {"0", "false", "f", "no", "n", "off", ""})
        if (EqualsIgnoreCase(text, f)) return false;
    throw FormatException("ConfigValue '" + text_ + "' is not a boolean value");
}

double ConfigValue::DoubleValue() const {
    if (source_ == ValueSource::StaticValue) return 0;
    // An empty optional means the text is not a number; NotANumber then throws with the original,
    // untrimmed text.
    if (auto value = ParseDouble(text_)) return *value;
    NotANumber(text_);
}

int64_t ConfigValue::LongValue() const {
    if (source_ == ValueSource::StaticValue) return 0;
    std::string_view body = Trim(text_);
    // from_chars reads a minus but not a plus, so "+42" needs the plus removed to give 42.
    if (!body.empty() && body[0] == '+') body.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // Text that is only partly a number, such as "1.5", and values beyond 64 bits throw instead of
    // being cut or clamped.
    if (body.empty() || ec != std::errc() || end != body.data() + body.size()) NotANumber(text_);
    return value;
}

// ------------------------------------------------------------------ the service

namespace {
constexpr std::string_view kService = "FirebaseRemoteConfig";
// Twelve hours, or 43200000 ms.
constexpr int64_t kDefaultCacheExpirationMs = 12LL * 3600 * 1000;
}  // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig(ServicesSystem& services) : services_(&services) {}

// Points into SdkState, so the caller does not own it.
FirebaseRemoteConfig* FirebaseRemoteConfig::DefaultInstance() {
    ServicesSystem* services = ServicesSystem::Current("FirebaseRemoteConfig.DefaultInstance");
    return services ? &services->sdk().remoteConfig : nullptr;
}

Task<> FirebaseRemoteConfig::FetchAsync() { return FetchAsync(std::chrono::milliseconds(kDefaultCacheExpirationMs)); }

Task<> FirebaseRemoteConfig::FetchAsync(std::chrono::milliseconds cacheExpiration) {
    // Recorded here and not in StartFetch, because FetchAndActivateAsync also uses StartFetch and
    // writes a record of its own.
    services_->Record(kService, "FetchAsync", Json{{"cacheExpirationMs", cacheExpiration.count()}});
    return StartFetch(cacheExpiration.count());
}

// Works in two steps: the kind of fetch is decided now under the lock, and its effects are applied
// later by the scheduled job. A caller that needs the result must wait for the task.
Task<> FirebaseRemoteConfig::StartFetch(int64_t cacheExpirationMs) {
    ServicesSystem& services = *services_;
    TaskCompletionSource<> source(services.world().dispatcher());
    const int64_t now = services.NowUnixMs();
    const ServiceBackend& backend = services.backend();

    enum class Kind { Cached, Server, Offline, StillThrottled } kind = Kind::Server;
    FetchOutcome outcome = FetchOutcome::Success;
    {
        std::lock_guard lock(mutex_);
        // The order of these tests matters: a fresh cache succeeds even when offline or throttled,
        // and only a fetch that reaches the server uses up a fetchCount_ step. With a success at
        // 1000 and an expiration of 43200000, a fetch at 43200999 is cached and one at 43201000 is
        // not. An expiration of 0 skips the cache.
        if (lastSuccessMs_ && cacheExpirationMs > 0 && now - *lastSuccessMs_ < cacheExpirationMs)
            kind = Kind::Cached;
        else if (services.world().application().internetReachability == NetworkReachability::NotReachable)
            kind = Kind::Offline;
        else if (now < info_.throttledEndTime.unixMilliseconds)
            kind = Kind::StillThrottled;
        else
            outcome = backend.remoteConfig.OutcomeOfFetch(fetchCount_++);
    }
    // Completes without touching fetched_ or info_, so the fetch time remains that of the last
    // real success.
    if (kind == Kind::Cached) {
        services.Schedule(0, [source]() mutable { source.SetResult(); });
        return source.GetTask();
    }
    // These two kinds never asked the backend for an outcome, so it is set here.
    if (kind == Kind::Offline) outcome = FetchOutcome::Failure;
    if (kind == Kind::StillThrottled) outcome = FetchOutcome::Throttled;

    // Copied so the job has its own values and does not depend on the backend's map later.
    const auto values = backend.remoteConfig.values;
    const int64_t throttleMs = backend.remoteConfig.throttleSeconds * 1000LL;
    // The job holds a raw this pointer, so the object must still exist when it runs.
    services.Schedule(backend.remoteConfig.fetchMs, [this, source, outcome, kind, values, throttleMs]() mutable {
        // Read when the job runs, so the cache age and the throttle period count from completion,
        // not from the request.
        const int64_t done = services_->NowUnixMs();
        std::string failure;
        {
            std::lock_guard lock(mutex_);
            switch (outcome) {
                case FetchOutcome::Success:
                    // Only fetched_ changes here. Readers keep seeing the old active_ values until
                    // an activation.
                    fetched_ = Values(values.begin(), values.end());
                    lastSuccessMs_ = done;
                    info_.fetchTime = DateTime{done};
                    info_.lastFetchStatus = LastFetchStatus::Success;
                    break;
                case FetchOutcome::Failure:
                    info_.lastFetchStatus = LastFetchStatus::Failure;
                    info_.lastFetchFailureReason = FetchFailureReason::Error;
                    failure = kind == Kind::Offline ? "Remote Config fetch failed: the network is not reachable"
                                                    : "Remote Config fetch failed";
                    break;
                case FetchOutcome::Throttled:
                    info_.lastFetchStatus = LastFetchStatus::Failure;
                    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
                    // An attempt during the throttle period does not extend it. If throttling
                    // started at 10000 for 60000 ms, a try at 30000 still leaves the end at 70000.
                    if (kind != Kind::StillThrottled) info_.throttledEndTime = DateTime{done + throttleMs};
                    failure = "Remote Config fetch throttled until " + info_.throttledEndTime.ToIsoString();
                    break;
            }
        }
        // An empty failure text stands for success. The task completes after the lock is released,
        // so a continuation that runs at once can call methods that take mutex_.
        if (failure.empty())
            source.SetResult();
        else
            source.SetException(std::make_exception_ptr(FirebaseException(failure)));
    });
    return source.GetTask();
}

// Returns true only if a fetch has stored values since the last activation.
bool FirebaseRemoteConfig::ActivateNow() {
    std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    // Replaces the whole map, so a key absent from the new values is no longer active and falls
    // back to its default.
    active_ = std::move(*fetched_);
    // Moving from the map leaves the optional engaged; without the reset, a second activation
    // would return true and install a moved-from map.
    fetched_.reset();
    return true;
}

Task<bool> FirebaseRemoteConfig::ActivateAsync() {
    services_->Record(kService, "ActivateAsync", Json::object());
    TaskCompletionSource<bool> source(services_->world().dispatcher());
    // ActivateNow runs inside the job, so it also picks up a fetch that finishes between this call
    // and the job.
    services_->Schedule(services_->backend().remoteConfig.activateMs,
                        [this, source]() mutable { source.SetResult(ActivateNow()); });
    return source.GetTask();
}

Task<bool> FirebaseRemoteConfig::FetchAndActivateAsync() {
    services_->Record(kService, "FetchAndActivateAsync", Json::object());
    TaskCompletionSource<bool> source(services_->world().dispatcher());
    // The activation follows the fetch on the worker, as the SDK chains them.
    StartFetch(kDefaultCacheExpirationMs).ContinueWith([this, source](Task<> fetch) mutable {
        // A failed fetch passes its exception on and skips activation, leaving active_ as it was.
        if (fetch.IsFaulted()) {
            source.SetException(fetch.Exception());
            return;
        }
        // A cached fetch also gets here, and then the result is false if its values were activated
        // earlier.
        services_->Schedule(services_->backend().remoteConfig.activateMs,
                            [this, source]() mutable { source.SetResult(ActivateNow()); });
    });
    return source.GetTask();
}

Task<> FirebaseRemoteConfig::SetDefaultsAsync(const std::map<std::string, ServiceValue>& defaults) {
    // Two copies are built: shown keeps the original types for the record, while texts holds the
    // form that is stored and looked up.
    Json shown = Json::object();
    Values texts;
    for (const auto& [key, value] : defaults) {
        shown[key] = std::visit([](const auto& v) { return Json(v); }, value);
        texts[key] = ServiceValueText(value);
    }
    services_->Record(kService, "SetDefaultsAsync", Json{{"defaults", shown}});
    TaskCompletionSource<> source(services_->world().dispatcher());
    services_->Schedule(services_->backend().remoteConfig.setDefaultsMs,
                        [this, source, texts = std::move(texts)]() mutable {
                            {
                                std::lock_guard lock(mutex_);
                                // Replaces all earlier defaults instead of merging with them.
                                // Until this job runs, lookups still use the old ones.
                                defaults_ = std::move(texts);
                            }
                            source.SetResult();
                        });
    return source.GetTask();
}

ConfigValue FirebaseRemoteConfig::Lookup(std::string_view key) const {
    // The result is built while the lock is held, because a job could replace the map the iterator
    // points into.
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second, ValueSource::RemoteValue);
    if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(it->second, ValueSource::DefaultValue);
    return ConfigValue();
}

ConfigValue FirebaseRemoteConfig::GetValue(std::string_view key) const {
    // Lookup has released the lock by the time the call is recorded.
    ConfigValue value = Lookup(key);
    services_->Record(kService, "GetValue",
                      Json{{"key", key}, {"returned", value.StringValue()}, {"source", ToString(value.Source())}});
    return value;
}

std::vector<std::string> FirebaseRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, text] : active_) keys.push_back(key);
        // Defaults hidden by an active key are skipped, so no key appears twice: active a and c
        // with defaults b and c give a, b, c after sorting.
        for (const auto& [key, text] : defaults_)
            if (!active_.count(key)) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    services_->Record(kService, "Keys", Json{{"returned", keys.size()}});
    return keys;
}

std::map<std::string, ConfigValue> FirebaseRemoteConfig::AllValues() const {
    std::map<std::string, ConfigValue> out;
    {
        std::lock_guard lock(mutex_);
        // Defaults go in first so that active values overwrite them, the same precedence as in
        // Lookup.
        for (const auto& [key, text] : defaults_) out[key] = ConfigValue(text, ValueSource::DefaultValue);
        for (const auto& [key, text] : active_) out[key] = ConfigValue(text, ValueSource::RemoteValue);
    }
    services_->Record(kService, "AllValues", Json{{"returned", out.size()}});
    return out;
}

ConfigInfo FirebaseRemoteConfig::Info() const {
    ConfigInfo info;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock, so the record and the returned value describe the same moment
        // even if a fetch finishes meanwhile.
        info = info_;
    }
    services_->Record(kService, "Info",
                      Json{{"lastFetchStatus", ToString(info.lastFetchStatus)},
                           {"lastFetchFailureReason", ToString(info.lastFetchFailureReason)},
                           {"fetchTime", info.fetchTime.ToIsoString()}});
    return info;
}

}  // namespace fl::firebase
