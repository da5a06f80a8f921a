#pragma once
// The director of the menu scene: the opening (loading screen, then the chapter screen, or the
// first level at once on the very first launch), the chapter screen with the next level and
// its progress cells, the footer tabs between the chapter, weapons, agents and settings
// screens, the settings handlers, coins and keys, and the level start by build index.
//
// Level numbering: "CurrentLevel" is the level's index inside its chapter, as the mission
// director keeps it. Every read of the chapter's levelDetails (record, picture, finished
// cells) uses that index, clamped into the chapter; startingIndexForLevel is shown nowhere.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"
#include "game/mission/level/LevelCatalog.h"
#include "game/player/GunData.h"

namespace fl {

class AudioSource;
class Image;
class Slider;
class Text;
class Character;

class MainMenuManager : public Behaviour {
public:
    inline static Ref<MainMenuManager> Instance;

    // ---- designer data ----
    std::vector<std::shared_ptr<ChapterData>> chapters;
    ChaptersItemsForInspector chaptersItemsForInspector;
    Prefab keyPanel;
    Ref<GameObject> findMoreKeyPanel;
    std::vector<Ref<GameObject>> keys;
    Ref<GameObject> chapterScreen, loadingScreen, levelSelection, settingsScreen, weaponUpgradeScreen,
        upgradeDialogueScreen, agentScreen, header, footer;
    Ref<Image> loadingFillBar;
    bool startLoading = false;
    float loadingFillAmount = 6;
    bool directinGame = true;
    Ref<Text> coins;
    Ref<Slider> soundSlider, sfxSlider;
    std::vector<Ref<AudioSource>> audioSources;
    Ref<AudioSource> bgmMusic;
    Ref<GameObject> shopHighlighter, playScreenHighlight, weaponScreenHighlight, agentScreenHighlight;
    Ref<Text> versionNumber;
    GunDataList pistols, snipers;
    // The agents' records, loaded or reset with the guns so their files follow the same rule.
    std::vector<std::shared_ptr<Character>> characters;
    Ref<GameObject> hapticActiveON, hapticActiveOff;
    std::vector<Ref<GameObject>> chapterLevelBarObj;
    // Reference pixels between the centres of two progress cells in their row; 0 leaves the
    // cells where their template puts them.
    float levelProgressSpacing = 0;
    // Seconds of the opening routine, and of the pause before the gameplay scene loads.
    float openingWait = 5.75f;
    float sceneLoadWait = 0.6f;
    int rewardedCoins = 1000;

    // ---- buttons ----
    void PlayGame();
    void PlayAnyway() {}
    void SettingsScreen();
    void CloseSettingsScreen();
    void ChangeQualitySettings(int quality);
    void ToggleHaptics(int hapticsToggle);
    void ChangeSoundSettings();
    void ChangeSfxSettings();
    void WeaponUpgradeScreen();
    void PlayScreen();
    void AgentUpgradeScreen();
    void OnKeyButtonClick();
    void GiveKey();
    void ShowRewardedAd();

    // ---- other parts ----
    void UpdateCoins(int coinsToAdd);
    void UpdateKeyUIMenu();

    // The chapter shown, after the clamp (tests and the autopilot's eye).
    int shownChapter() const { return shownChapter_; }
    int shownLevel() const { return shownLevel_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartGame();
    void InitChapters();
    void ResetOrLoadCatalogue();
    Routine LoadingScreen(float waitTime);
    Routine LoadingScene(int sceneIndex);
    void ShowChapterScreen(bool shown);
    void Highlight(const Ref<GameObject>& on);
    void Pulse(Transform& cell);
    // The current level's record in the shown chapter; null when the chapter has none.
    const LevelDetails* CurrentRecord() const;

    ScopedConnection remoteFetch_;
    bool inert_ = false;
    int shownChapter_ = 0;
    int shownLevel_ = 0;
};

}  // namespace fl
