#pragma once
// The sniper scene's manager: the scene start with or without the opening cut scene, the HUD
// coin labels, the coin flight, the chapter progress bar, the navigation and reward buttons,
// and the in-level settings screen. Level navigation goes on to EnemyManager.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Prefab.h"
#include "game/mission/level/LevelCatalog.h"

namespace fl {
class AudioSource;
class Button;
class Image;
class Slider;
class Text;
}  // namespace fl

namespace fl::VQ {

class GameManager : public Behaviour {
public:
    inline static Ref<GameManager> Instance;

    Ref<GameObject> CF2;
    Ref<GameObject> secondCanvas;
    Ref<Button> medKitButton;
    Ref<Transform> Player;
    Ref<GameObject> Camera;
    Ref<GameObject> Levels;
    Ref<GameObject> CutScene;
    Ref<GameObject> uiElements;
    Ref<GameObject> tutorialObj;
    Ref<GameObject> sniperGun;
    Ref<GameObject> pistolGun;
    std::vector<Ref<Text>> coins;
    Ref<Slider> soundSlider;
    Ref<Slider> sfxSlider;
    std::shared_ptr<AudioClip> rewardCoinsClip;
    std::shared_ptr<AudioClip> MissionCompleteClip;
    std::shared_ptr<AudioClip> MissionFailClip;
    std::shared_ptr<AudioClip> coinsHitSound;
    std::shared_ptr<AudioClip> levelProgressBarSound;
    // The music and one-shots; named as the scene knows it, so the type is spelt fl::AudioSource.
    Ref<fl::AudioSource> AudioSource;
    std::vector<Ref<fl::AudioSource>> sfxSources;
    std::shared_ptr<Sprite> offBtn;
    std::shared_ptr<Sprite> onBtn;
    Ref<Image> offBtnImg;
    Ref<Image> onBtnImg;
    bool showTutorial = true;
    bool showCutScene = false;
    Ref<GameObject> coinParent;
    Ref<Transform> coinsTarget;
    float coinDelayTimer = 1.5f;
    float coinTextDelayTimer = 2.5f;
    Ref<Image> bossImage;
    std::vector<std::shared_ptr<ChapterData>> chapters;
    Ref<Transform> levelProgressParent;
    Prefab levelProgressTemplate;  // child 0: done tick, child 1: highlight
    std::vector<Vector3> InitialPos;
    std::vector<Quaternion> InitialRotation;
    int _counter = 0;
    std::vector<Ref<GameObject>> chapterLevelBarObj;
    // Starts the sniper tutorial's second part on tutorialObj; bound by the scene.
    std::function<void()> startSniperTutorial;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- the scene's ----
    void StartGame();  // end of the cut scene
    void OnNextClick(bool isButtonCall);
    void RetryLevel();
    void GoHome(std::string_view screenName);
    void GoToShop(std::string_view screenName);
    void GoToShopDirect(std::string_view screenName);
    void ClaimRewardAdButton();
    void HandleRewardResult(bool userReward);
    void UpdateCoins(int coinsToAdd);
    void ShowSniperSwitchButton(bool val);
    void RemoteFetchData();

    // ---- level end ----
    void StartCoinsAnim();
    void ResetCoins();
    void SpawnLevelProgress();

    // ---- in-level settings ----
    void SettingsScreen();
    void CloseSettingsScreen();
    void PauseGame();
    void ResumeGame();
    void ToggleHaptics(int hapticsToggle);
    void HapticsUI();
    void ChangeSoundSettings();
    void ChangeSFX();
    void ChangeQualitySettings(int quality);
    void MedKitButtonOnOFF();
    void HealthRewardAdButton();
    void HealthRewardResult(bool userReward);

private:
    void StartDirectly();
    void ChooseControlsOrTutorial(int tutorialLevel);
    void LeaveToShop(std::string_view screenName);
    Routine DelayAnim();

    ScopedConnection fetchData_;
    ScopedConnection fetchMedKit_;
};

}  // namespace fl::VQ
