#pragma once
// The sniper scene's levels and waves: starts them, counts the kills the scene reports, opens
// the next wave (with an advert pause where the wave asks for one), unlocks the next level
// under "UnlockedLevels" and shows the level-end screens. It talks only to the scene manager
// (VQ::GameManager); the scene calls EnemyKilled and LevelFail from its death hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Prefab.h"
#include "game/mission/level/LevelCatalog.h"

namespace fl {
class Animator;
class Image;
class Text;
}  // namespace fl

namespace fl::VQ {

// The notice shown before a wave's advert; only AdPanel is used.
struct AdMsgPanel {
    Ref<Image> AdPanel;
    Ref<Image> Fillbar;
};

class EnemyManager : public Behaviour {
public:
    inline static Ref<EnemyManager> Instance;
    static constexpr const char* LevelString = "UnlockedLevels";

    AdMsgPanel adPanel;
    int levelNumber = 0;  // 0-based
    int waveNumber = 0;   // 0-based
    int waveCount = 0;
    std::vector<fl::Level> Level;
    Prefab keyPanel;  // instantiated at a level end with 3 or more keys
    std::vector<Ref<GameObject>> keys;
    float alertRadius = 20;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<Texture>> textureForFace;
    Ref<Text> txtCoins;
    Ref<Text> txtTotalTarget;
    Ref<Text> txtLevelNo;
    Ref<Image> targetImage;
    std::shared_ptr<Sprite> enemyImage;
    std::shared_ptr<Sprite> miniBossImage;
    int currentKill = 0;
    int totalTarget = 0;
    Ref<GameObject> levelFail;
    Ref<GameObject> levelComplete;
    Ref<GameObject> cf2Canvas;
    Ref<GameObject> uiElements;
    Ref<GameObject> settingsScreen;
    Ref<GameObject> progressionPanel;
    Ref<GameObject> loadingPanel;
    bool isTestLevel = false;
    int testLevelNumber = 1;  // 1-based
    int totalKills = 0;
    int totalHeadshots = 0;
    int reward = 0;
    Ref<Text> killsText;
    Ref<Text> headShotsText;
    Ref<Text> rewardText;
    Ref<GameObject> playerSniper;
    Ref<GameObject> continueButton;
    bool mmEveryLevel = false;
    // Declared for the scene, read by nothing.
    Ref<Image> keyHolderImage;
    Ref<Animator> DoorOpening;
    int samePlaceWait = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- the scene's hooks ----
    void EnemyKilled();
    void LevelFail();

    // ---- the scene manager's ----
    void NextLevel(bool isButtonCall);
    void Retry();
    void LevelComplete();
    void SlowMoFeature(float slomoFactor);
    void SaveLockData();
    bool GetLockData() const;

    // ---- in-level settings ----
    void SettingsScreen();
    void SettingsScreenOff();

    // ---- the level's reward, kept in the reward ledger ----
    // The level end owes `reward` in the same store transaction that unlocks the next level;
    // coins the scene adds after that are owed as they come. Payments take from what this
    // scene owes first; anything beyond it is earned and paid together. So a kill of the
    // process never loses or doubles a level's coins: the next run pays what is still owed.

    // Coins the scene's enemies earned, handed over by the scene.
    void AddReward(int coins);
    // Pays `amount` into "Coins" (the coin flight, the shop exit, the panel's way out); a
    // level's reward is never negative, so a negative amount pays nothing.
    void PayReward(int64_t amount);
    // What the doubled claim pays, and takes it from `reward`: the level's reward twice in all,
    // whether or not the coin flight has paid the first half.
    int64_t TakeDoubledClaim();
    // Pays what this scene still owes; for the ways out of the scene that skip the coin flight.
    void PayOwed();
    // The reward this level's end owes (0 until then).
    int64_t levelReward() const { return levelReward_; }
    int64_t owed() const { return owed_; }

    // The level being played, or null when the catalogue has none at levelNumber.
    fl::Level* CurrentLevel();
    fl::Wave* CurrentWave();
    // A next-wave routine has started and not yet opened its wave (its advert pause may run on
    // after that; it no longer counts).
    bool NextWavePending() const { return waveOpening_ && IsRoutineRunning(nextWave_); }
    // The last wave of the level is down.
    bool levelEnded() const { return levelEnded_; }

private:
    void EnableObjectsInWave(int wave);
    void AlertNearbyEnemies();
    void DistinctSkins(GameObject& waveObject);
    void CountTargets();
    void RefreshKeys();
    void HideAllLevels();
    bool LastLevel() const { return levelNumber + 1 >= static_cast<int>(Level.size()); }
    void EndPlaythrough();
    void CommitLevelEnd();
    std::string LevelTag() const;
    std::string WaveTag() const;

    Routine KillRoutine(bool waveOver, bool levelOver, bool firstPlaythrough);
    Routine NextWaveDelayed();
    Routine NextLevelRoutine();
    Routine FailRoutine();
    Routine CountUp();

    RoutineHandle nextWave_;
    bool waveOpening_ = false;
    bool failStarted_ = false;
    bool levelEnded_ = false;        // the last wave is down: later kills only count
    bool playthroughEnded_ = false;  // this level end already wrapped "UnlockedLevels" to 0
    int64_t owed_ = 0;               // owed in the ledger by this scene, not yet paid
    int64_t levelReward_ = 0;        // what the current level's end owes
    bool claimed_ = false;           // the doubled claim of this level is paid
};

}  // namespace fl::VQ
