/*
 * Drives the remote tunables as a chain of main-thread callbacks, with progress held in
 * FirebaseRunState rather than in the class. Seeding writes local values to RemoteData and a
 * snapshot to the run's defaults. Initialize then fetches and activates, and the callback passed
 * along hands that snapshot to Firebase, starts a second fetch and copies selected values back
 * into RemoteData. The second activation sets the initialised flag. Seeding has to come before the
 * chain, because the snapshot is read when the first activation completes.
 */
#include "game/analytics/RemoteConfigManager.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/analytics/FirebaseRunState.h"
#include "game/analytics/RemoteData.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "services/firebase/FirebaseRemoteConfig.h"

namespace fl::MirelowMonetization::AdsManagement {

namespace {

// Seeded doubles other than the two full-precision keys, and the fetched banner and MREC
// intervals, are kept at single precision.
double Single(double value) { return static_cast<double>(static_cast<float>(value)); }

// Whole seconds toward zero, saturating at the ends of int32 instead of wrapping.
double WholeSeconds(double value) {
    // For example 12.9 gives 12, and 3e9 gives 2147483647. NaN fails both comparisons and would be
    // returned as NaN, so the caller has to filter it out first.
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return t;
}

ServiceValue ToServiceValue(const BoxedValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const double* d = std::get_if<double>(&value)) return *d;
    return ToText(value);  // seeding stores only bools and doubles
}

}  // namespace

bool RemoteConfigManager::hasInitialized() {
    auto* state = FirebaseRunState::Current();
    return state && state->remoteInitialized;
}

firebase::FirebaseRemoteConfig* RemoteConfigManager::app() {
    auto* state = FirebaseRunState::Current();
    return state ? state->remoteApp : nullptr;
}

// Returns a reference into the run's state, so it must not be kept past the World. Without a World
// it refers to a static empty map.
const BoxedMap& RemoteConfigManager::defaults() {
    static const BoxedMap none;
    auto* state = FirebaseRunState::Current();
    return state ? state->defaults : none;
}

Event<>& RemoteConfigManager::onRemoteFetchComplete() {
    static Event<> orphan;  // only reached without a World, where nothing raises it
    auto* state = FirebaseRunState::Current();
    FL_EXPECT(state, "use remote configuration inside a World");
    return state ? state->onRemoteFetchComplete : orphan;
}

// May run again in a run: RemoteData is written with the seeds each time, while the snapshot for
// Firebase keeps its first contents.
void RemoteConfigManager::InitRemoteDefaultValues() {
    RemoteData* data = RemoteData::Instance.get();
    auto* state = FirebaseRunState::Current();
    if (!data || !state) {
        Log::Error("Remote values cannot be seeded: there is no RemoteData in the scene.");
        return;
    }
    // Declared at function scope because `settings` may point to it until the seed table has been
    // built.
    AdsSetting fallback;
    const AdsSetting* settings = nullptr;
    bool showAppOpenOnLoad = fallback.showAppOpenOnLoad;
    auto* registry = AdsSettingsRegistry::Current();
    // The flag and the settings are taken separately: an owner whose settings are null still
    // supplies its own app-open flag, and just the intervals come from the fallback.
    if (AdsSettingsOwner* owner = registry ? registry->Owner() : nullptr) {
        settings = owner->OwnedAdsSettings();
        showAppOpenOnLoad = owner->OwnShowAppOpenOnLoad();
    }
    if (!settings) {
        // Without the ads manager's settings the intervals seed from the settings' defaults.
        Log::Warning("Remote values: the ads manager's settings are not there; the ad intervals seed from their defaults.");
        settings = &fallback;
    }
    const BooleanData& b = data->ConfigData.booleanData;
    const DoubleData& d = data->ConfigData.doubleData;
    // The table holds copies, so storing one key in the loop below cannot change the seed of a
    // later one. Narrowing shows in the values: 0.1 passed through Single becomes about
    // 0.100000001.
    const std::vector<std::pair<std::string_view, BoxedValue>> seeds = {
        {"CutScene", b.CutScene},
        {"Tutorial", b.Tutorial},
        {"MedKit", b.MedKit},
        {"ShowMREC_SettingsPlace", b.ShowMREC_SettingsPlace},
        {"AppOpenPlace", showAppOpenOnLoad},
        {"ResetAlertTimeAfterExposed", b.ResetAlertTimeAfterExposed},
        {"ShowSloMoAfterEveryKill", b.ShowSloMoAfterEveryKill},
        {"ShowSloMoAfterEveryWave", b.ShowSloMoAfterEveryWave},
        {"ShowSloMoAfterEveryLevel", b.ShowSloMoAfterEveryLevel},
        {"MainMenuEveryLevel", b.MainMenuEveryLevel},
        {"DirectInGameOnFirstOpen", b.DirectInGameOnFirstOpen},
        {"ShowInterstitialAdAfter", static_cast<double>(settings->interstitialGap)},
        {"PlayerHealth", d.PlayerHealth},
        {"EnemyHealthMelee", Single(d.EnemyHealthMelee)},
        {"EnemyHealthArmed", Single(d.EnemyHealthArmed)},
        {"EnemyHealthSniper", Single(d.EnemyHealthSniper)},
        {"EnemyHealthBoss", Single(d.EnemyHealthBoss)},
        {"KillRewardMelee", Single(d.KillRewardMelee)},
        {"KillRewardArmed", Single(d.KillRewardArmed)},
        {"KillRewardSniper", Single(d.KillRewardSniper)},
        {"KillRewardBoss", Single(d.KillRewardBoss)},
        {"AlertTimer", Single(d.AlertTimer)},
        {"ShowAppOpenAdAfter", Single(settings->appOpenGap)},
        {"ShowBannerAdAfter", Single(settings->bannerGap)},
        {"ShowMRECAdAfter", Single(settings->mrecGap)},
    };
    // Read before the loop because the first Add makes the map non-empty; testing inside the loop
    // would record just the first key.
    const bool fillDefaults = state->defaults.empty();  // once a run
    for (const auto& [key, value] : seeds) {
        if (const bool* flag = std::get_if<bool>(&value)) data->AddOrUpdateValue(key, std::make_shared<BooleanValue>(*flag));
        else data->AddOrUpdateValue(key, std::make_shared<DoubleValue>(std::get<double>(value)));
        if (fillDefaults) state->defaults.Add(key, value);
    }
}

void RemoteConfigManager::Initialize() {
    // Every enabled RemoteData subscribes this (the surviving store and any copy a scene carries),
    // so Firebase's start calls it once per store: the sequence, and its event, run once a run.
    auto* state = FirebaseRunState::Current();
    if (!state || state->fetchChainStarted) return;
    // Set before the fetch starts, so a second subscriber returns above even while the first fetch
    // is pending. A failed fetch does not clear it, so calling Initialize again does not restart
    // the chain in this run.
    state->fetchChainStarted = true;
    FetchRemoteConfig(&SetRemoteConfigDefaults);
}

// The callback travels through the fetch and the activation and runs after both. It is dropped if
// there is no config instance or the fetch did not succeed.
void RemoteConfigManager::FetchRemoteConfig(std::function<void()> onFetchAndActivateSuccessful) {
    Log::Info("Fetching data...");
    firebase::FirebaseRemoteConfig* config = firebase::FirebaseRemoteConfig::DefaultInstance();
    if (!config) return;
    // A cache expiration of zero always asks the server.
    config->FetchAsync(std::chrono::milliseconds(0))
        .ContinueWithOnMainThread([action = std::move(onFetchAndActivateSuccessful)](firebase::Task<>) {
            // The finished task is not inspected here; success is judged from the config's last
            // fetch status in the next step.
            ActivateRetrievedRemoteConfigValues(action);
        });
}

void RemoteConfigManager::ActivateRetrievedRemoteConfigValues(std::function<void()> onFetchAndActivateSuccessful) {
    firebase::FirebaseRemoteConfig* config = firebase::FirebaseRemoteConfig::DefaultInstance();
    if (!config) return;
    // If the first fetch ends here, SetRemoteConfigDefaults never runs, so nothing is copied and
    // onRemoteFetchComplete is not raised.
    const firebase::ConfigInfo info = config->Info();
    // No network, a throttled or a failed fetch: the defaults stay and nothing retries.
    if (info.lastFetchStatus != firebase::LastFetchStatus::Success) return;
    // The activation's bool result is not read, so the chain continues whether it is true or
    // false. `info` is captured by value and keeps the fetch time read before activation.
    config->ActivateAsync().ContinueWithOnMainThread(
        [info, action = std::move(onFetchAndActivateSuccessful)](firebase::Task<bool>) {
            Log::Info("Remote data loaded and ready (last fetch time " + info.fetchTime.ToString() + ").");
            if (action) action();
        });
}

void RemoteConfigManager::SetRemoteConfigDefaults() {
    firebase::FirebaseRemoteConfig* config = firebase::FirebaseRemoteConfig::DefaultInstance();
    if (!config) return;
    // A std::map sorts by key, so the seeding order is not carried over to Firebase.
    std::map<std::string, ServiceValue> handed;
    for (const auto& [key, value] : defaults()) handed.emplace(key, ToServiceValue(value));
    // Copying waits for the defaults to be set, so that a key the server does not define can
    // resolve to its seeded value.
    config->SetDefaultsAsync(handed).ContinueWithOnMainThread([](firebase::Task<>) {
        try {
            // Started ahead of the checks below, so a throw there skips the copy and the event but
            // does not cancel this fetch.
            FetchRemoteConfig(&InitializeCommonDataAndStartGame);  // not waited for
            RemoteData* data = RemoteData::Instance.get();
            firebase::FirebaseRemoteConfig* remote = firebase::FirebaseRemoteConfig::DefaultInstance();
            if (!data) throw std::runtime_error("there is no RemoteData to copy the values into");
            if (!remote) throw std::runtime_error("Remote Config is not available");
            enum class Kind { Boolean, WholeSeconds, Single };
            const std::pair<std::string_view, Kind> copies[] = {
                {"AppOpenPlace", Kind::Boolean},        {"ShowAppOpenAdAfter", Kind::WholeSeconds},
                {"ShowInterstitialAdAfter", Kind::WholeSeconds}, {"ShowBannerAdAfter", Kind::Single},
                {"ShowMRECAdAfter", Kind::Single},      {"ShowMREC_SettingsPlace", Kind::Boolean},
            };
            // An exception midway leaves the keys already copied in place, keeps the rest as they
            // were and skips the event.
            for (const auto& [key, kind] : copies) {
                const firebase::ConfigValue value = remote->GetValue(key);
                // Neither the server nor the handed defaults know the key: the seeded value stays.
                if (value.Source() == firebase::ValueSource::StaticValue) continue;
                if (kind == Kind::Boolean) {
                    data->AddOrUpdateValue(key, std::make_shared<BooleanValue>(value.BooleanValue()));
                    continue;
                }
                // Handed defaults take this path too: an app-open gap seeded as 30.5 is stored as
                // 30 after the copy, while a banner gap of 30.5 stays 30.5.
                const double number = value.DoubleValue();
                if (kind == Kind::Single) {
                    data->AddOrUpdateValue(key, std::make_shared<DoubleValue>(Single(number)));
                } else if (std::isnan(number)) {
                    // Not a number of seconds: the interval keeps its current value.
                    Log::Warning("Remote value for key '" + std::string(key) + "' is not a number; the current value is kept.");
                } else {
                    data->AddOrUpdateValue(key, std::make_shared<DoubleValue>(WholeSeconds(number)));
                }
            }
            // Raised after the loop, so listeners find all the copies done. The second fetch may
            // still be pending, so hasInitialized can be false at this point.
            if (auto* state = FirebaseRunState::Current()) state->onRemoteFetchComplete.Raise();
        } catch (const std::exception& e) {
            Log::Error(std::string("Error fetching remote config: ") + e.what());
        }
    });
}

// Reached through the second fetch's activation. If that fetch fails, hasInitialized stays false
// and app() stays null, even though the event may already have been raised.
void RemoteConfigManager::InitializeCommonDataAndStartGame() {
    auto* state = FirebaseRunState::Current();
    if (!state) return;
    state->remoteInitialized = true;
    state->remoteApp = firebase::FirebaseRemoteConfig::DefaultInstance();
}

}  // namespace fl::MirelowMonetization::AdsManagement
