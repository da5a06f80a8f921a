/*
 * Directs the main menu: its saved state, its screens and the way into a level. Awake claims the
 * single Instance and prepares the gun and character data before Start picks between the shop and
 * the loading screen. InitChapters fills the chapter screen and sets shownChapter_ and
 * shownLevel_, from which CurrentRecord finds the level that PlayGame acts on. Update moves the
 * loading bar for both loading routines once startLoading is set. The screen methods switch groups
 * of objects and the tab highlight. Coins are granted through RewardLedger, while settings and
 * one-time flags live in preferences.
 */
#include "game/menus/MainMenuManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/kits/Haptics.h"
#include "engine/kits/Tween.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/Character.h"
#include "game/menus/MenuRemoteValues.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/MissionAnalytics.h"
#include "game/mission/level/RewardLedger.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl {

namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void MainMenuManager::Awake() {
    // inert_ is tested in OnEnable, Start, Update and PlayGame, so the second copy neither claims
    // Instance nor loads data or starts a level.
    if (Instance && Instance.get() != this) {
        // One director per menu scene: a second copy stays inert.
        inert_ = true;
        Log::Warning("MainMenuManager: a second menu director stays inert", this);
        return;
    }
    Instance = this;
    ResetOrLoadCatalogue();
    // Every opening of the menu puts the settings back, whatever was chosen before.
    prefs::Set(prefs::kSfxVolume, 0.5f);
    prefs::Set(prefs::kMusicVolume, 0.25f);
    prefs::Set(prefs::kHapticsStatus, 1);
    if (Slider* s = sfxSlider.get()) s->value(0.35f);
    if (Slider* s = soundSlider.get()) s->value(0.25f);
}

// kResetGunObjects separates the first run from later ones. While it is 0, guns and characters are
// reset and the first gun of each family becomes bought, unlocked and selected; afterwards their
// state is read from files.
void MainMenuManager::ResetOrLoadCatalogue() {
    const bool later = prefs::Get(prefs::kResetGunObjects) != 0;
    if (!later) prefs::Set(prefs::kResetGunObjects, 1);
    for (GunDataList* family : {&pistols, &snipers}) {
        for (size_t i = 0; i < family->size(); ++i) {
            GunData* gun = (*family)[i].get();
            if (!gun) continue;
            if (later) {
                gun->LoadGunDataFromFile();
            } else {
                gun->ResetGunData();
                const bool first = i == 0;
                gun->isUnlocked = gun->isBought = gun->isSelected = first;
                gun->gunUpgradedLevel = 0;
            }
            gun->SetCurrentStats();
        }
    }
    // The equipped gun of each family stays owned, whatever a file that was refused said.
    const auto keepEquipped = [](GunDataList& family, int equipped) {
        if (equipped < 0 || equipped >= static_cast<int>(family.size()) || !family[static_cast<size_t>(equipped)])
            return;
        GunData& gun = *family[static_cast<size_t>(equipped)];
        // The file is written only when a flag has to change, so a launch with intact data costs
        // no write.
        if (gun.isBought && gun.isUnlocked) return;
        gun.isBought = gun.isUnlocked = true;
        gun.SaveGunDataToFile();
    };
    // Needed only after loading; the reset path marks the first guns itself.
    if (later) {
        keepEquipped(pistols, GlobalValue::CurrentPistol());
        keepEquipped(snipers, GlobalValue::CurrentSniper());
    }
    for (auto& character : characters) {
        if (!character) continue;
        if (later)
            character->LoadCharacterDataFromFile();
        else
            character->ResetCharacterData();
        character->SetCurrentStats();
    }
}

void MainMenuManager::OnEnable() {
    if (inert_) return;
    if (MenuRemoteValues* remote = MenuRemoteValues::Current()) {
        remoteFetch_ = remote->remoteFetched.Subscribe([this] {
            // Fetched again when the event fires, since the object seen at subscription may no
            // longer be current. A missing value leaves directinGame as it was.
            MenuRemoteValues* s = MenuRemoteValues::Current();
            if (!s || !s->remoteBool) return;
            if (auto v = s->remoteBool("DirectInGameOnFirstOpen")) directinGame = *v;
        });
    }
}

// The callback holds a plain this pointer, so the subscription must not outlive the enabled menu.
void MainMenuManager::OnDisable() { remoteFetch_.Disconnect(); }

void MainMenuManager::OnDestroy() {
    remoteFetch_.Disconnect();
    // An inert copy must not clear the handle of the director in charge.
    if (Instance.get() == this) Instance.Reset();
    Resources::UnloadUnusedAssets();
}

void MainMenuManager::Start() {
    if (inert_) return;
    StartGame();
    UpdateKeyUIMenu();
}

void MainMenuManager::StartGame() {
    SetText(versionNumber, "Version " + Application::version());
    // The shop path skips LoadingScreen, so it starts the music and calls InitChapters itself;
    // without that call, CurrentRecord would not follow the player's chapter and level when Play
    // is pressed.
    if (prefs::Get(prefs::kGoToShop) == 1) {
        if (AudioSource* music = bgmMusic.get()) music->Play();
        WeaponUpgradeScreen();
        // The request counts once: unless it is set again, the next opening of the menu takes the
        // loading path.
        prefs::Set(prefs::kGoToShop, 0);
        ShowChapterScreen(false);
        InitChapters();
    } else {
        StartRoutine(LoadingScreen(openingWait));
        Highlight(playScreenHighlight);
    }
    UpdateCoins(0);
}

Routine MainMenuManager::LoadingScreen(float waitTime) {
    if (AudioSource* music = bgmMusic.get()) music->Stop();
    if (Image* bar = loadingFillBar.get()) bar->fillAmount(0);
    // The loading screen shows only when the menu comes back in the same run; the first
    // opening follows the splash's own bar.
    const bool firstOpening = GlobalValue::FirstRun() == 0;
    // FirstRun is read before it is set, because the test after the wait still needs the old
    // value.
    if (firstOpening)
        GlobalValue::FirstRun(1);
    else
        SetActive(loadingScreen, true);
    startLoading = true;
    co_await WaitForSeconds{waitTime};
    // Straight into the first level only on the first opening of the first launch: every
    // later return to the menu in that session shows the chapter screen (and the shop).
    if (directinGame && GlobalValue::SessionCount() == 1 && firstOpening) {
        PlayGame();
    } else {
        SetActive(loadingScreen, false);
        ShowChapterScreen(true);
        InitChapters();
    }
    if (AudioSource* music = bgmMusic.get()) music->Play();
}

void MainMenuManager::Update() {
    if (inert_ || !startLoading) return;
    Image* bar = loadingFillBar.get();
    // loadingFillAmount is the time in seconds for a full bar: at 4, a frame of 0.02 s adds 0.005.
    // The check for more than 0 avoids dividing by zero.
    if (bar && bar->fillAmount() < 1 && loadingFillAmount > 0)
        bar->fillAmount(std::min(1.f, bar->fillAmount() + Time::deltaTime() / loadingFillAmount));
}

// ---------------------------------------------------------------- the chapter screen

const LevelDetails* MainMenuManager::CurrentRecord() const {
    // shownChapter_ must be an index into chapters, which InitChapters ensures when it sets it. No
    // chapters, an empty slot or a chapter without levels gives null, and the callers test for
    // that.
    if (chapters.empty() || !chapters[static_cast<size_t>(shownChapter_)]) return nullptr;
    const auto& details = chapters[static_cast<size_t>(shownChapter_)]->levelDetails;
    if (details.empty()) return nullptr;
    return &details[static_cast<size_t>(std::clamp(shownLevel_, 0, static_cast<int>(details.size()) - 1))];
}

// Reads the player's position, corrects it for display and rebuilds the screen, so it can be
// called again. Only the chapter is written back; a level past the end is clamped for display and
// stays stored as it is.
void MainMenuManager::InitChapters() {
    if (chapters.empty()) {
        Log::Error("MainMenuManager: no chapters to show", this);
        return;
    }
    const int level = GlobalValue::CurrentLevel();
    const int chapterCount = static_cast<int>(chapters.size());
    // A chapter past the end, or before the start, starts the catalogue again.
    if (level == 0 || GlobalValue::CurrentChapter() >= chapterCount || GlobalValue::CurrentChapter() < 0)
        GlobalValue::CurrentChapter(0);
    shownChapter_ = GlobalValue::CurrentChapter();
    const ChapterData* chapter = chapters[static_cast<size_t>(shownChapter_)].get();
    if (!chapter) {
        Log::Error("MainMenuManager: chapter " + std::to_string(shownChapter_) + " has no data", this);
        return;
    }
    const int n = static_cast<int>(chapter->levelDetails.size());
    // Level 12 in a chapter of 10 gives index 9, shown as "Level 10" with a warning; a chapter
    // without levels gives 0.
    shownLevel_ = n > 0 ? std::clamp(level, 0, n - 1) : 0;
    if (n > 0 && level != shownLevel_)
        Log::Warning("MainMenuManager: CurrentLevel " + std::to_string(level) + " is outside chapter " +
                         std::to_string(shownChapter_ + 1) + "; showing level " + std::to_string(shownLevel_ + 1),
                     this);

    const ChaptersItemsForInspector& w = chaptersItemsForInspector;
    // The child list is copied before the loop, so destroying a cell cannot disturb the list being
    // walked.
    if (Transform* parent = w.levelProgressParent.get())
        for (Transform* child : std::vector<Transform*>(parent->children()))
            World::Current()->Destroy(&child->gameObject());
    chapterLevelBarObj.clear();

    SetText(w.txtName, "Level " + std::to_string(shownLevel_ + 1));
    SetText(w.txtDescription, chapter->chapterDescription);
    SetText(w.txtLocation, chapter->location);
    SetText(w.txtMission, chapter->mission);
    const LevelDetails* record = CurrentRecord();
    SetText(w.txtTarget, record ? std::to_string(record->totalTarget) : std::string());
    SetText(w.txtReward, record ? std::to_string(record->levelReward) : std::string());
    if (Image* boss = w.bossImage.get()) boss->sprite = chapter->bossImage.asset;
    if (Image* picture = w.imgChapter.get(); picture && record) picture->sprite = record->levelImage.asset;

    if (!w.levelProgressTemplate || !w.levelProgressParent) return;
    for (int i = 0; i < n; ++i) {
        GameObject* cell = Instantiate(w.levelProgressTemplate, w.levelProgressParent.get());
        if (!cell) continue;
        // Centres the row on the parent: 5 cells at a spacing of 100 sit at -200, -100, 0, 100 and
        // 200. A spacing of 0 or less leaves the cells where they were created.
        if (auto* rect = dynamic_cast<RectTransform*>(&cell->transform()); rect && levelProgressSpacing > 0)
            rect->anchoredPosition({(static_cast<float>(i) - static_cast<float>(n - 1) / 2) * levelProgressSpacing, 0});
        chapterLevelBarObj.emplace_back(cell);
    }
    auto childOf = [](const Ref<GameObject>& cell, int index) -> Transform* {
        // Child 0 is the mark of a passed level and child 1 the marker that Pulse enlarges; a cell
        // without the wanted child is skipped.
        if (!cell || cell->transform().childCount() <= index) return nullptr;
        return cell->transform().GetChild(index);
    };
    if (!chapterLevelBarObj.empty()) {
        if (Transform* mark = childOf(chapterLevelBarObj[0], 0)) mark->gameObject().SetActive(false);
        Pulse(chapterLevelBarObj[0]->transform());
    }
    const int cells = static_cast<int>(chapterLevelBarObj.size());
    // With shownLevel_ at 2 and 5 cells, cells 0 and 1 get their mark while their marker shrinks
    // away, and the last Pulse goes to cell 2, the current level.
    for (int i = 0; i < std::min(shownLevel_, cells); ++i) {
        if (Transform* mark = childOf(chapterLevelBarObj[static_cast<size_t>(i)], 0))
            mark->gameObject().SetActive(true);
        if (Transform* marker = childOf(chapterLevelBarObj[static_cast<size_t>(i)], 1))
            Tween::Scale(*marker, 0.f, 0.5f).SetEase(Ease::OutQuad);
        if (i + 1 < cells) Pulse(chapterLevelBarObj[static_cast<size_t>(i + 1)]->transform());
    }
}

void MainMenuManager::Pulse(Transform& cell) {
    // Child 1 is the one scaled, so a cell needs two children. Nothing here scales it back.
    if (cell.childCount() < 2) return;
    Tween::Scale(*cell.GetChild(1), Vector3{1.1f, 1.3f, 1.1f}, 0.2f).SetDelay(0.2f).SetEase(Ease::OutQuad);
}

void MainMenuManager::ShowChapterScreen(bool shown) {
    SetActive(chapterScreen, shown);
    if (shown) mission_analytics::DesignEvent("MainMenu");
}

// ---------------------------------------------------------------- starting a level

void MainMenuManager::PlayGame() {
    if (inert_) return;
    mission_analytics::DesignEvent("MainMenu:Play");
    ShowChapterScreen(false);
    const LevelDetails* record = CurrentRecord();
    // Both the level's own flag and the stored kForcedUpgrade must ask for it; then Play opens the
    // upgrade dialogue and returns without loading a scene. kBeenToShop records which way was
    // taken.
    if (record && record->showWeaponUpgrate && prefs::Get(prefs::kForcedUpgrade) == 1) {
        SetActive(footer, false);
        SetActive(upgradeDialogueScreen, true);
        prefs::Set(prefs::kBeenToShop, 1);
        return;
    }
    prefs::Set(prefs::kBeenToShop, 0);
    if (prefs::Get(prefs::kHapticsStatus) == 1) Haptics::Play(HapticPreset::RigidImpact);
    // The level scene has to come straight after the menu in the build order.
    StartRoutine(LoadingScene(SceneManager::Get().GetActiveScene().buildIndex + 1));
}

Routine MainMenuManager::LoadingScene(int sceneIndex) {
    if (AudioSource* music = bgmMusic.get()) music->Stop();
    // The bar is emptied before the screen appears. Update then fills it by elapsed time, not by
    // the progress of the scene load, which begins only after the wait.
    if (Image* bar = loadingFillBar.get()) bar->fillAmount(0);
    startLoading = true;
    SetActive(loadingScreen, true);
    co_await WaitForSeconds{sceneLoadWait};
    SceneManager::Get().LoadSceneAsync(sceneIndex);
}

// ---------------------------------------------------------------- screens and tabs

void MainMenuManager::Highlight(const Ref<GameObject>& on) {
    for (const Ref<GameObject>* h :
         {&shopHighlighter, &playScreenHighlight, &weaponScreenHighlight, &agentScreenHighlight})
        SetActive(*h, h->get() == on.get() && on);
}

void MainMenuManager::PlayScreen() {
    ShowChapterScreen(true);
    for (const Ref<GameObject>* s : {&upgradeDialogueScreen, &settingsScreen, &weaponUpgradeScreen, &agentScreen})
        SetActive(*s, false);
    Highlight(playScreenHighlight);
}

void MainMenuManager::WeaponUpgradeScreen() {
    mission_analytics::DesignEvent("Weapons");
    ShowChapterScreen(false);
    for (const Ref<GameObject>* s : {&settingsScreen, &upgradeDialogueScreen, &agentScreen, &loadingScreen})
        SetActive(*s, false);
    SetActive(weaponUpgradeScreen, true);
    // PlayGame hides the footer when it opens the upgrade dialogue, so it has to be put back here.
    SetActive(footer, true);
    Highlight(weaponScreenHighlight);
}

void MainMenuManager::AgentUpgradeScreen() {
    ShowChapterScreen(false);
    for (const Ref<GameObject>* s : {&weaponUpgradeScreen, &settingsScreen, &levelSelection}) SetActive(*s, false);
    SetActive(agentScreen, true);
    Highlight(agentScreenHighlight);
}

void MainMenuManager::SettingsScreen() {
    if (Slider* s = soundSlider.get()) s->value(prefs::Get(prefs::kMusicVolume, prefs::kMusicVolumeDefaultSettings));
    if (Slider* s = sfxSlider.get()) s->value(prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultMenu));
    ShowChapterScreen(false);
    for (const Ref<GameObject>* s : {&weaponUpgradeScreen, &upgradeDialogueScreen, &header, &footer})
        SetActive(*s, false);
    SetActive(settingsScreen, true);
    MirelowMonetization::AdsManagement::ShowSettingsMrec();
}

// Undoes SettingsScreen: the header and footer were hidden there, and the advert shown there has
// to be taken down with the screen it belongs to.
void MainMenuManager::CloseSettingsScreen() {
    ShowChapterScreen(true);
    SetActive(settingsScreen, false);
    SetActive(header, true);
    SetActive(footer, true);
    Highlight(playScreenHighlight);
    MirelowMonetization::AdsManagement::HideSettingsMrec();
}

// ---------------------------------------------------------------- settings

void MainMenuManager::ChangeSoundSettings() {
    const float v = soundSlider ? soundSlider->value() : 0.f;
    prefs::Set(prefs::kMusicVolume, v);
    if (AudioSource* music = bgmMusic.get()) music->volume = v;
}

void MainMenuManager::ChangeSfxSettings() {
    const float v = sfxSlider ? sfxSlider->value() : 0.f;
    prefs::Set(prefs::kSfxVolume, v);
    for (const auto& source : audioSources)
        if (AudioSource* s = source.get()) s->volume = v;
}

void MainMenuManager::ToggleHaptics(int hapticsToggle) {
    // PlayGame plays haptics only for exactly 1. A value other than 0 or 1 is stored too but
    // leaves both objects as they are.
    prefs::Set(prefs::kHapticsStatus, hapticsToggle);
    if (hapticsToggle == 0) {
        SetActive(hapticActiveOff, false);
        SetActive(hapticActiveON, true);
    } else if (hapticsToggle == 1) {
        SetActive(hapticActiveOff, true);
        SetActive(hapticActiveON, false);
    }
}

void MainMenuManager::ChangeQualitySettings(int quality) { QualitySettings::SetQualityLevel(quality); }

// ---------------------------------------------------------------- coins and keys

void MainMenuManager::UpdateCoins(int coinsToAdd) {
    if (coinsToAdd != 0) RewardLedger::Grant(coinsToAdd);
    SetText(coins, std::to_string(GlobalValue::TotalCoins()));
}

void MainMenuManager::UpdateKeyUIMenu() {
    for (const auto& key : keys) SetActive(key, false);
    // Never more icons than there are, and none for a negative count.
    const int shown = std::clamp(GlobalValue::TotalKeysCollected(), 0, static_cast<int>(keys.size()));
    for (int i = 0; i < shown; ++i) SetActive(keys[static_cast<size_t>(i)], true);
}

void MainMenuManager::OnKeyButtonClick() {
    if (GlobalValue::TotalKeysCollected() > 2) {
        if (keyPanel)
            Instantiate(keyPanel);
        else
            Log::Warning("MainMenuManager: no reward-box panel to open", this);
        return;
    }
    SetActive(findMoreKeyPanel, true);
    // The delayed call keeps its own handle to the notice and so needs nothing from the menu.
    Ref<GameObject> notice = findMoreKeyPanel;
    Invoke([notice] { SetActive(notice, false); }, 0.7f);
}

void MainMenuManager::GiveKey() {
    // Stops at 3: a count of 2 becomes 3, and 3 or more stays.
    if (GlobalValue::TotalKeysCollected() <= 2) GlobalValue::TotalKeysCollected(GlobalValue::TotalKeysCollected() + 1);
    UpdateKeyUIMenu();
}

void MainMenuManager::ShowRewardedAd() {
    using namespace MirelowMonetization::AdsManagement;
    IAdsManager* ads = IAdsManager::Instance();
    if (!ads) return;
    const int reward = rewardedCoins;
    // The amount is copied into the callback, which therefore does not touch the menu if the
    // advert ends after the menu is gone. Nothing is granted unless the reward was earned.
    ads->PlayRewardedAd(AdCallLocation::Home, [reward](bool earned) {
        if (earned) RewardLedger::Grant(reward);
    });
}

}  // namespace fl
