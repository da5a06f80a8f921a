#pragma once
// The mission director of the gameplay scene: loads chapter, level and wave from the progress
// store, shows the level and its two players, counts kills wave by wave, runs bomb levels, and
// ends the level in a win (count-up, coin flight, payment, progress bar) or a loss. Players,
// enemies and props reach it through MissionDirector::Instance; the scene, the HUD and the
// director's own code through Instance.
//
// player1 is the pistol (female) character with the female camera and waypoints; player2 is
// the sniper (male) character with the male ones.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Prefab.h"
#include "game/mission/level/GameManagerDesign.h"
#include "game/mission/level/GameManagerRecords.h"
#include "game/mission/level/LevelCatalog.h"
#include "game/mission/level/LevelTypes.h"
#include "game/mission/level/MissionDirector.h"

namespace fl {

class AudioSource;
class Animator;
class Button;
class CameraBrain;
class DamageIndicatorManager;
struct DamageIndicator;
class Image;
class SkinnedMeshRenderer;
class Slider;
class Text;
class ThirdPersonController;
class VirtualCamera;

class GameManager : public MissionDirector, public GameManagerDesign, public BombLevelDesign {
public:
    using Chapters = mission::Chapters;
    using Levels = mission::Levels;
    using Waves = mission::Waves;
    using CameraAnglesForPlayer = mission::CameraAnglesForPlayer;

    inline static Ref<GameManager> Instance;

    // ---- level catalogue and players ----
    std::vector<Chapters> chapters;
    Ref<GameObject> player1;  // pistol, female
    Ref<GameObject> player2;  // sniper, male
    Ref<SkinnedMeshRenderer> maleMesh;
    Ref<SkinnedMeshRenderer> femaleMesh;

    // ---- HUD ----
    Ref<GameObject> mainCanvas;
    Ref<GameObject> controlsCanvas;
    Ref<GameObject> shootBtn;
    Ref<GameObject> shootBtnChildImage;
    Ref<GameObject> reloadBtn;  // the weapons swap it with shootBtn during a reload
    Ref<Text> txtCoins;
    Ref<Text> txtTotalTarget;
    Ref<Text> txtLevelNo;
    Ref<Text> ammoText;
    Ref<Image> targetImage;
    Ref<GameObject> miniBossTargetImage;
    std::vector<Ref<GameObject>> keys;
    Ref<GameObject> keyPanel;
    Ref<GameObject> headshotFeedback;  // shown by the enemies on a head shot

    // ---- cameras ----
    Ref<CameraBrain> cameraBrain;
    Ref<VirtualCamera> femaleCamera;
    Ref<VirtualCamera> maleCamera;
    Ref<DamageIndicatorManager> damageIndicatorManager;

    // ---- sound ----
    Ref<fl::AudioSource> gameplayAudioSource;  // music
    std::vector<Ref<fl::AudioSource>> sfxSources;
    Ref<fl::AudioSource> voiceOverAudioSource;

    // ---- enemies ----
    float nextWaveDelayTime = 1.5f;  // copied from each wave as it starts

    // ---- bomb levels ----
    Ref<GameObject> bombDiffuseText;
    Ref<Slider> timerForBomb;
    std::vector<Ref<GameObject>> guards;
    std::vector<Ref<Transform>> guardTargetPos;  // parallel to guards

    // ---- level end screens ----
    Ref<GameObject> levelComplete;
    Ref<GameObject> levelFail;
    Ref<GameObject> progressionPanel;
    Ref<GameObject> loadingPanel;
    Ref<Text> rewardText;
    Ref<Text> killsText;
    Ref<Text> headShotsText;
    std::vector<Ref<Text>> coins;  // every coin-balance label of the scene
    Ref<GameObject> coinParent;    // the coin-flight widget; its children are the icons
    Ref<Transform> coinsTarget;
    Ref<Transform> levelProgressParent;
    Prefab levelProgressTemplate;  // child 0: done tick, child 1: highlight
    // One-shots of the level end. Named as the scene knows it, so inside this class the type
    // is spelt fl::AudioSource.
    Ref<fl::AudioSource> AudioSource;

    // ---- in-level settings ----
    Ref<GameObject> settingsScreen;
    Ref<Slider> soundSlider;
    Ref<Slider> sfxSlider;
    Ref<Image> onBtnImg;
    Ref<Image> offBtnImg;
    Ref<Button> medKitButton;
    Ref<Text> sliderValueText;

    // ---- declared for the scene, read by nothing ----
    bool allowTestLevel = false;
    int testLevel = 0;
    int testWave = 0;
    std::vector<std::shared_ptr<ChapterData>> chapterData;
    bool mmEveryLevel = false;
    Ref<GameObject> stunEffect;
    Ref<GameObject> winLevelComplete;
    Ref<Image> keyHolderImage;
    Ref<Text> txtLevelUpTotalCoins;
    Ref<GameObject> weaponSwitch;
    std::shared_ptr<AudioClip> WaveCompleteClip;
    std::shared_ptr<AudioClip> concussionSound;
    Ref<GameObject> adPanel;

    // ---- run-time state ----
    int currentChapter = 0;
    int currentLevel = 0;
    int currentWave = 0;
    int waveCount = 0;
    int totalKills = 0;
    int currentKill = 0;
    int totalTarget = 0;
    int currentWaypointFemale = 0;
    int currentWaypointMale = 0;
    float remainingTime = 0;
    bool startBombTimer = false;
    std::vector<Ref<Animator>> guardAnim;
    bool destinationReached = false;  // stop flag of the guard routines
    bool showTutorial = true;
    bool showCutScene = false;
    int _counter = 0;  // coin icons
    std::vector<Vector3> InitialPos;
    std::vector<Quaternion> InitialRotation;
    std::vector<Ref<GameObject>> chapterLevelBarObj;

    // The controlled player and its controller.
    GameObject* ActivePlayer() const override { return activePlayer_.get(); }
    ThirdPersonController* ActivePlayerTPC() const;

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- called by players, enemies, props and the HUD ----
    void EnemyKilled() override;
    void SetPlayerDestination() override;
    void UpdateWayPointIndex() override;
    void SetPlayerCameraTarget() override;
    void AlertNearbyEnemies() override;
    GameObject* GetCurrentPlayer() const override;
    GameObject* PistolPlayer() const override { return player1.get(); }
    void ActiveCanvases(bool val) override;
    void ShowCanvases(bool val) override;
    void PlayLevelAudio(bool play) override;
    void SaveLockData();
    void ShowHideFireButton(bool val) override;
    void ShowReloadButton(bool reloading) override;
    void ShowHeadshotFeedback() override;
    DamageIndicatorManager* DamageIndicators() const override;
    void UpdateAmmo(int amount) override;
    void PlayVoiceOver(WeaponType voiceOverType) override;
    bool AskingForHelp() const override;
    void OnShootButtonDown();
    void OnShootButtonUp();
    void RemoteFetchData();
    // The damage indicator's impact callback; nothing to do.
    void OnImpact(const DamageIndicator&) {}

    // ---- waves ----
    void InitWave(int waveNumber);
    void EnableObjectsInWave();
    void InitPlayers();
    void SwitchControls();
    void EndingScene();
    void DelayVoiceOver();

    // ---- level end ----
    void LevelComplete() override;
    void LevelCompleteAfterKeyPanel();
    void LevelFail() override;
    void ClaimRewardAdButton();
    void HandleRewardResult(bool userReward);
    void NextLevel(bool isButtonCall);
    void Retry();
    void GoHome(std::string_view screenName);
    void GoToShop(std::string_view screenName);
    void GoToShopDirect(std::string_view screenName);
    void UpdateCoins(int coinsToAdd);
    // The spinner's result: the reward times `multiplier` (truncated, saturated), and what is
    // now owed paid at once. Once per level result; false (nothing changes) after that or
    // before the level was won.
    bool MultiplyReward(double multiplier);
    void StartCoinsAnim();
    void SpawnLevelProgress();
    void ResetCoins();

    // ---- in-level settings ----
    void SettingsScreen();
    void CloseSettingsScreen();
    void SettingsScreenOff();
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
    void OnSliderValueChange(float aimSpeed);

    // ---- queries (null / empty when the index names nothing) ----
    Levels* CurrentLevelData();
    const Levels* CurrentLevelData() const;
    Waves* CurrentWaveData();
    const Waves* CurrentWaveData() const;
    // Coins paid into the balance for this level result so far.
    int64_t rewardPaid() const { return rewardPaid_; }
    bool levelCompleteStarted() const { return winStarted_; }
    bool levelFailStarted() const { return failStarted_; }
    // The level has a result (won or lost); it latches at the first of the two.
    bool levelEnded() const { return winStarted_ || failStarted_; }
    // Every wave of the level has been cleared (the key panel closing then wins the level).
    bool WavesCleared() const;

private:
    void HideEverything();
    void LoadProgress();
    void StartLevel();
    void DistinctSkins(GameObject& waveObject);
    void WalkAlong(GameObject* player, const std::vector<SceneRef<Transform>>& list, int index, bool walk);
    void PlacePlayer(const Ref<GameObject>& player, const Ref<Transform>& start);
    void BombGoesOff();
    void QueueNextWave(int waveIndex);
    void PayOwed(int64_t target);
    void AddCoins(int64_t amount);
    void DesignEvent(const std::string& id);
    void MetricaPath(std::vector<std::string> path);
    void LeaveToShop(std::string_view screenName);
    std::string LevelTag() const;  // "Level{n}" with the 1-based level
    std::string WaveTag() const;   // "Wave{n}" with the 1-based wave

    Routine LevelCompleteContinued();
    Routine DelayAnim();
    Routine NextWaveRoutine(int waveIndex);
    Routine IStartMovement(Ref<GameObject> guard);
    Routine LeaveRoutine();
    Routine FailRoutine();

    Ref<GameObject> activePlayer_;
    ScopedConnection lowMemory_;
    bool inert_ = false;             // a second director: does nothing
    std::vector<bool> waveStarted_;  // per wave of the current level
    RoutineHandle nextWaveHandle_;   // at most one pending next wave
    bool alertWhenPlaced_ = false;   // the wave's lock was shot before
    bool winStarted_ = false;
    bool failStarted_ = false;
    bool rewardMultiplied_ = false;
    int endReward_ = 0;            // the reward when the level ended: later kills do not change it
    bool endRewardFixed_ = false;  // fixed at the end of the frame the level ended in
    int64_t rewardTarget_ = 0;     // what this level result has earned so far (the ledger's side)
    int64_t rewardPaid_ = 0;
};

}  // namespace fl
