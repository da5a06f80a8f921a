// The in-level settings screen of the mission director, and its analytics helpers.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/analytics/RemoteData.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/MissionAnalytics.h"
#include "game/monetization/api/IAdsManager.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"

namespace fl {

namespace {

namespace ads = MirelowMonetization::AdsManagement;

// Each missing piece counts as a refusal: no ads manager, no remote data, or no
// "ShowMREC_SettingsPlace" value. A true result also means the ads manager exists, which
// SettingsScreen relies on when it calls Instance() again without a null check.
bool SettingsMrecAllowed() {
    ads::IAdsManager* manager = ads::IAdsManager::Instance();
    if (!manager || !manager->mrecGapOver() || !RemoteData::Instance) return false;
    auto place = RemoteData::Instance->GetValue<BooleanValue>("ShowMREC_SettingsPlace");
    return place && place->value;
}

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

void GameManager::DesignEvent(const std::string& id) { mission_analytics::DesignEvent(id); }

void GameManager::MetricaPath(std::vector<std::string> path) { mission_analytics::GameDataPath(std::move(path)); }

// Fills the sliders from the stored volumes before the panel is shown, so it opens on the current
// settings. CloseSettingsScreen is the counterpart that undoes all of it, advert included.
void GameManager::SettingsScreen() {
    DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":Settings");
    if (soundSlider) soundSlider->value(prefs::Get(prefs::kMusicVolume, prefs::kMusicVolumeDefaultSettings));
    if (sfxSlider) sfxSlider->value(prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultSettings));
    SetActive(controlsCanvas, false);
    SetActive(settingsScreen, true);
    // Game time nearly stops but keeps moving: one real second advances it by 0.01 s. PauseGame
    // uses a full 0 instead.
    Time::timeScale(0.01f);
    HapticsUI();
    if (SettingsMrecAllowed()) {
        DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":SettingsAd");
        ads::IAdsManager::Instance()->ShowMrec(ads::AdCallLocation::Settings);
    }
}

// SettingsScreenOff alone resumes play but leaves the advert up, so the hide call here completes
// the close. It runs whether or not SettingsScreen showed an advert.
void GameManager::CloseSettingsScreen() {
    SettingsScreenOff();
    ads::HideSettingsMrec();
}

void GameManager::SettingsScreenOff() {
    ResumeGame();
    DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":SettingsResume");
    MetricaPath({LevelTag(), WaveTag(), "Settings", "Resume"});
}

void GameManager::PauseGame() {
    Time::timeScale(0);
    SetActive(controlsCanvas, false);
}

// Undoes both PauseGame and SettingsScreen. The time scale goes to a fixed 1, not to whatever it
// was before the pause.
void GameManager::ResumeGame() {
    Time::timeScale(1);
    SetActive(settingsScreen, false);
    DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":SettingsResume");
    SetActive(controlsCanvas, true);
}

// Only a stored 1 means on; HapticsUI and the level-end haptics both read any other value as off.
void GameManager::ToggleHaptics(int hapticsToggle) {
    prefs::Set(prefs::kHapticsStatus, hapticsToggle);
    HapticsUI();
}

void GameManager::HapticsUI() {
    const bool on = prefs::Get(prefs::kHapticsStatus) == 1;
    // The two images are exclusive: with haptics on, offBtnImg shows and onBtnImg is hidden, and
    // the reverse when off.
    if (onBtnImg) onBtnImg->gameObject().SetActive(!on);
    if (offBtnImg) offBtnImg->gameObject().SetActive(on);
}

void GameManager::ChangeSoundSettings() {
    if (!soundSlider) return;
    // Stored first, so the choice is kept even when there is no gameplayAudioSource to apply it
    // to.
    prefs::Set(prefs::kMusicVolume, soundSlider->value());
    if (gameplayAudioSource)
        gameplayAudioSource->volume = prefs::Get(prefs::kMusicVolume, prefs::kMusicVolumeDefaultSettings);
}

void GameManager::ChangeSFX() {
    if (!sfxSlider) return;
    // The level-end one-shots read this stored volume each time they play; the loop below updates
    // the sources that hold their own volume.
    prefs::Set(prefs::kSfxVolume, sfxSlider->value());
    for (auto& source : sfxSources)
        if (source) source->volume = sfxSlider->value();
}

void GameManager::ChangeQualitySettings(int quality) { QualitySettings::SetQualityLevel(quality); }

void GameManager::MedKitButtonOnOFF() {
    if (!medKitButton) return;
    // The button stays hidden unless remote data is present and its "MedKit" value is true.
    bool show = false;
    if (RemoteData::Instance)
        if (auto medKit = RemoteData::Instance->GetValue<BooleanValue>("MedKit")) show = medKit->value;
    medKitButton->gameObject().SetActive(show);
}

void GameManager::HealthRewardAdButton() {
    DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":Kit");
    MirelowMonetization::AdsManagement::IAdsManager* manager =
        MirelowMonetization::AdsManagement::IAdsManager::Instance();
    if (!manager) {
        Log::Warning("medkit: no ads manager in this run; no advert, no health", this);
        return;
    }
    // The director may be gone by the time the advert closes.
    Ref<GameManager> self(this);
    manager->PlayRewardedAd(MirelowMonetization::AdsManagement::AdCallLocation::LevelComplete, [self](bool userReward) {
        if (GameManager* gm = self.get()) gm->HealthRewardResult(userReward);
    });
}

void GameManager::HealthRewardResult(bool userReward) {
    if (!userReward) return;
    // Both players are healed, whichever is controlled; an unset player or one without
    // PlayerHealth is skipped. The 500 is added to current health, so 40 becomes 540.
    for (const Ref<GameObject>* player : {&player1, &player2})
        if (*player)
            if (auto* health = (*player)->GetComponent<PlayerHealth>()) health->health += 500;
    DesignEvent("MainMenu:Play:" + LevelTag() + ":KitGiven");
    MetricaPath({LevelTag(), "Complete", "Claim"});
}

void GameManager::OnSliderValueChange(float aimSpeed) {
    if (sliderValueText) sliderValueText->text = FormatNumber(aimSpeed);
    // The label changes even when no controller is active; the speed itself is not stored here.
    if (ThirdPersonController* controller = ActivePlayerTPC()) controller->OnSliderValueChange(aimSpeed);
}

}  // namespace fl
