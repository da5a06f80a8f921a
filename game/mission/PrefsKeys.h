#pragma once
// Every preferences key the game uses besides GlobalValue's, with its type and the default
// its readers ask for, so no code retypes a key or guesses a default.
//
// A Key<T> has one default that every reader uses: read it with Get(key). A KeyName<T> is read
// with different defaults by different readers (each is named beside the key), or only tested
// for presence: read it with Get(key, def) or Has(key). Set(key, value) takes the key's own
// type, so a float key cannot be written as an int by mistake.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/storage/PlayerPrefs.h"

namespace fl::prefs {

template <class T>
struct Key {
    std::string_view name;
    T defaultValue;
};

template <class T>
struct KeyName {
    std::string_view name;
};

// Settings. Volumes run 0 to 1; the menu resets both volumes and haptics every time it loads.
inline constexpr KeyName<float> kMusicVolume{"MusicVolume"};
inline constexpr float kMusicVolumeDefaultGameplay = 0.f;         // level start (then capped)
inline constexpr float kMusicVolumeDefaultSettings = 0.1f;        // in-level and menu settings screens
inline constexpr float kMusicVolumeDefaultSniperSettings = 0.15f; // the sniper flow's settings screen
inline constexpr KeyName<float> kSfxVolume{"sfxVolume"};
inline constexpr float kSfxVolumeDefaultGameplay = 0.f;           // gameplay sounds
inline constexpr float kSfxVolumeDefaultSettings = 1.f;           // in-level settings screens
inline constexpr float kSfxVolumeDefaultMenu = 0.5f;              // menu settings screen, effect player
inline constexpr Key<int> kHapticsStatus{"HapticsStatus", 0};     // 1 on, anything else off

// Tutorial.
inline constexpr Key<int> kTutorialFirstStep{"tutorialFirstStep", 0};   // 1 once aim-and-shoot is done or skipped
inline constexpr Key<int> kTutorialSecondStep{"tutorialSecondStep", 0};

// Breakable wave locks, shared by the mission director and the sniper flow: 1 once shot.
inline constexpr int kLockDefault = 0;
// "Lock_L<level>_W<wave>", both 0-based decimal.
inline std::string LockKey(int level, int wave) {
    return "Lock_L" + std::to_string(level) + "_W" + std::to_string(wave);
}

// Shop and menu routing.
inline constexpr Key<int> kGoToShop{"GoToShop", 0};            // 1: the next menu start opens the gun shop
inline constexpr Key<int> kForcedUpgrade{"ForcedUpgrade", 0};  // 1: show the upgrade dialogue first
inline constexpr Key<int> kBeenToShop{"BeenToShop", 0};        // 1 once the dialogue replaced a level start
inline constexpr KeyName<int> kPistolSelected{"PistolSelected"};  // 1 while the pistol tab is selected
inline constexpr int kPistolSelectedDefaultOn = 1;                // what opening the shop asks with
inline constexpr int kPistolSelectedDefaultOff = 0;
inline constexpr KeyName<int> kSniperSelected{"SniperSelected"};  // always the opposite of PistolSelected
inline constexpr int kSniperSelectedDefaultOn = 1;
inline constexpr int kSniperSelectedDefaultOff = 0;
inline constexpr Key<int> kSelectedGun{"selectedGun", 0};         // highlighted gun in the selected tab
inline constexpr Key<int> kResetGunObjects{"ResetGunObjects", 0}; // 0 until the menu reset the guns' locks

// The sniper flow.
inline constexpr Key<int> kPlaythroughNumber{"PlaythroughNumber", 0};  // completed runs through all its levels
inline constexpr Key<int> kUnlockedLevels{"UnlockedLevels", 0};        // index of its next level
inline constexpr Key<int> kStartCutScene{"StartCutScene", 0};
inline constexpr int kStartCutSceneShown = 6676;  // the opening cut scene was shown or skipped

// Ads and consent.
inline constexpr Key<int> kInterGapOver{"InterGapOver", 0};        // 1 once the first interstitial gap elapsed
inline constexpr Key<int> kConsentAcquired{"ConsentAcquired", 0};  // 1 once the consent flow finished
inline constexpr KeyName<int> kShowAppOpenAfterwards{"ShowAppOpenAfterwards"};  // presence; created with 1

// Analytics.
inline constexpr Key<std::string_view> kInstallSource{"InstallSource", "undefined"};
inline constexpr KeyName<int> kFirstTimeEventsTrackerRun{"FirstTime_MW_EventsTrackerRun"};  // presence
inline constexpr Key<int> kTotalPlayTime{"TotalPlayTime", 0};
inline constexpr Key<int> kUserTransactionCountSoFar{"UserTransactionCountSoFar", 0};
// User properties the tracker reports under the ad settings' default names; nothing writes
// them, so the switches read as on.
inline constexpr Key<int> kSoundToggle{"SoundToggle", 1};
inline constexpr Key<int> kMusicToggle{"MusicToggle", 1};
inline constexpr Key<int> kHapticsToggle{"HapticsToggle", 1};
inline constexpr Key<int> kLevel{"Level", 0};

// Typed access.
inline int Read(std::string_view name, int def) { return PlayerPrefs::GetInt(name, def); }
inline float Read(std::string_view name, float def) { return PlayerPrefs::GetFloat(name, def); }
inline std::string Read(std::string_view name, std::string_view def) { return PlayerPrefs::GetString(name, def); }
inline void Write(std::string_view name, int value) { PlayerPrefs::SetInt(name, value); }
inline void Write(std::string_view name, float value) { PlayerPrefs::SetFloat(name, value); }
inline void Write(std::string_view name, std::string_view value) { PlayerPrefs::SetString(name, value); }

template <class T>
auto Get(const Key<T>& key) { return Read(key.name, key.defaultValue); }
template <class T>
auto Get(const KeyName<T>& key, std::type_identity_t<T> def) { return Read(key.name, def); }
template <class T>
void Set(const Key<T>& key, std::type_identity_t<T> value) { Write(key.name, value); }
template <class T>
void Set(const KeyName<T>& key, std::type_identity_t<T> value) { Write(key.name, value); }
template <class K>
bool Has(const K& key) { return PlayerPrefs::HasKey(key.name); }

}  // namespace fl::prefs
