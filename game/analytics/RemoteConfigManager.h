#pragma once
// Seeds the tunable values, and once Firebase is ready fetches Remote Config, copies the six
// ad-related values into RemoteData and raises onRemoteFetchComplete; a second fetch then
// marks the remote config as initialised. Its state belongs to the run (the current World);
// every continuation runs on the main thread.
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "game/monetization/BoxedValue.h"

namespace fl::firebase {
class FirebaseRemoteConfig;
}

namespace fl::MirelowMonetization::AdsManagement {

using OnRemoteFetchComplete = std::function<void()>;

class RemoteConfigManager {
public:
    // Set once the second fetch has been activated.
    static bool hasInitialized();
    // The Remote Config instance, kept once hasInitialized is set.
    static firebase::FirebaseRemoteConfig* app();
    // The in-app defaults handed to Remote Config: the 25 keys in seeding order, filled once a run.
    static const BoxedMap& defaults();
    // Raised at most once a run, after the first successful fetch has been copied.
    static Event<>& onRemoteFetchComplete();

    // Stores the 25 keys' defaults in RemoteData, in table order, and fills `defaults`.
    static void InitRemoteDefaultValues();
    // The fetch sequence; subscribed by RemoteData to FirebaseManager's FirebaseEvent.
    static void Initialize();

    static void FetchRemoteConfig(std::function<void()> onFetchAndActivateSuccessful);
    static void ActivateRetrievedRemoteConfigValues(std::function<void()> onFetchAndActivateSuccessful);
    static void SetRemoteConfigDefaults();
    static void InitializeCommonDataAndStartGame();

    // The remote keys in seeding order, and the six that fetched values replace, in copy order.
    static constexpr std::string_view kKeys[] = {
        "CutScene", "Tutorial", "MedKit", "ShowMREC_SettingsPlace", "AppOpenPlace", "ResetAlertTimeAfterExposed",
        "ShowSloMoAfterEveryKill", "ShowSloMoAfterEveryWave", "ShowSloMoAfterEveryLevel", "MainMenuEveryLevel",
        "DirectInGameOnFirstOpen", "ShowInterstitialAdAfter", "PlayerHealth", "EnemyHealthMelee", "EnemyHealthArmed",
        "EnemyHealthSniper", "EnemyHealthBoss", "KillRewardMelee", "KillRewardArmed", "KillRewardSniper",
        "KillRewardBoss", "AlertTimer", "ShowAppOpenAdAfter", "ShowBannerAdAfter", "ShowMRECAdAfter"};
    static constexpr std::string_view kCopiedKeys[] = {"AppOpenPlace",      "ShowAppOpenAdAfter",
                                                       "ShowInterstitialAdAfter", "ShowBannerAdAfter",
                                                       "ShowMRECAdAfter",   "ShowMREC_SettingsPlace"};
};

}  // namespace fl::MirelowMonetization::AdsManagement
