/*
 * Carries the sniper scene from a stored level index to the next one: Awake settles which level is
 * played, Start opens its first wave, and each reported death moves the counts until the wave,
 * then the level, is over. Wave and level ends go on in routines, so that slow motion, screens and
 * adverts have time to play, while progress is written to the store before the first wait. Levels,
 * waves, lock keys and analytics tags are all found through levelNumber and waveNumber, so the
 * moment at which these step forward matters. The coins live in `reward`, `owed_` and
 * `levelReward_`, which must change in step with the reward ledger.
 */
#include "game/mission/sniper/EnemyManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/BaseCustomAI.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/DistinctSkins.h"
#include "game/mission/level/InteractableProps.h"
#include "game/mission/level/MissionAnalytics.h"
#include "game/mission/level/MissionKits.h"
#include "game/mission/level/RewardLedger.h"
#include "game/mission/sniper/GameManager.h"
#include "game/mission/sniper/SniperCommon.h"
#include "game/monetization/MW_Extensions.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl::VQ {

using namespace sniper;
namespace ads = MirelowMonetization::AdsManagement;

namespace {

// A run without an ads manager skips the advert; callers carry on either way and get no result
// back.
void Interstitial(ads::AdCallLocation where) {
    if (ads::IAdsManager* manager = ads::IAdsManager::Instance()) manager->PlayInterstitialAd(where);
}

void Haptic(HapticPreset preset) {
    if (HapticsOn()) mission_kits::PlayHaptic(preset);
}

}  // namespace

// The tags use the 0-based numbers: the first level is reported as "Level0", while the label on
// screen, set in CountTargets, says "Level 1".
std::string EnemyManager::LevelTag() const { return "Level" + std::to_string(levelNumber); }
std::string EnemyManager::WaveTag() const { return "Wave" + std::to_string(waveNumber); }

// Null is a normal answer: NextLevelRoutine steps levelNumber past the end of the catalogue after
// the last level. The pointer leads into the Level vector, so it holds only while that vector is
// not resized.
fl::Level* EnemyManager::CurrentLevel() {
    if (levelNumber < 0 || levelNumber >= static_cast<int>(Level.size())) return nullptr;
    return &Level[static_cast<size_t>(levelNumber)];
}

// Null between a level's end and the next level's start, because waveNumber then equals the number
// of waves. With 3 waves the valid indexes are 0 to 2, and finishing the last one leaves 3.
fl::Wave* EnemyManager::CurrentWave() {
    fl::Level* level = CurrentLevel();
    if (!level || waveNumber < 0 || waveNumber >= static_cast<int>(level->Waves.size())) return nullptr;
    return &level->Waves[static_cast<size_t>(waveNumber)];
}

void EnemyManager::Awake() {
    if (!Instance) Instance = this;
    mmEveryLevel = RemoteBool("MainMenuEveryLevel", false);
    // testLevelNumber counts from 1, so 3 plays index 2. The index is also written over the stored
    // progress, because CommitLevelEnd reads the store again to decide what to unlock.
    if (isTestLevel) {
        levelNumber = testLevelNumber - 1;
        prefs::Write(LevelString, levelNumber);
    } else {
        levelNumber = prefs::Read(LevelString, 0);
    }
    // A stored index from another build's catalogue (or a damaged store) still plays a level.
    const int last = static_cast<int>(Level.size()) - 1;
    // With 10 levels a stored 12 is played as 9 and a stored -1 as 0. Only the field is corrected;
    // CommitLevelEnd clamps its own read of the store. An empty catalogue makes `last` -1, which
    // skips this block and leaves Start to log the error.
    if (last >= 0 && (levelNumber < 0 || levelNumber > last)) {
        Log::Warning("EnemyManager: \"UnlockedLevels\" " + std::to_string(levelNumber) + " names no level; playing " +
                         std::to_string(std::clamp(levelNumber, 0, last)),
                     this);
        levelNumber = std::clamp(levelNumber, 0, last);
    }
}

void EnemyManager::OnDestroy() {
    // Only the registered instance clears the slot; a duplicate being destroyed must not take away
    // the one that is in use.
    if (Instance.get() == this) Instance.Reset();
}

void EnemyManager::Start() {
    fl::Level* level = CurrentLevel();
    if (!level) {
        Log::Error("EnemyManager: no level to play", this);
        return;
    }
    SetActive(level->levelObject, true);
    if (!level->wavesObject.empty() && level->wavesObject[0]) {
        level->wavesObject[0]->SetActive(true);
        DistinctSkins(*level->wavesObject[0]);
    }
    // Has to come before any kill is counted, because the total is added up from the same
    // noOfEnemies fields that EnemyKilled counts down.
    CountTargets();
    if (playerSniper)
        if (auto* mesh = playerSniper->GetComponent<Renderer>()) mesh->enabled(level->showSniperHolster);
    if (targetImage) targetImage->sprite = level->showMiniBossTarget ? miniBossImage : enemyImage;
    // The first wave gets its animations, barrel and lock handled here, but not the door trigger
    // and sound, which belong to NextWaveDelayed and so to later waves.
    EnableObjectsInWave(0);
    RefreshKeys();
    const std::string begin = "MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":Begin";
    mission_analytics::DesignEvent(begin);
    mission_analytics::GameDataPath({LevelTag(), WaveTag(), "Begin"});
    mission_analytics::DesignEvent(begin);
}

// Starts the level's "killed/total" label again from zero. It reads levelNumber, so
// NextLevelRoutine calls it after stepping to the new level.
void EnemyManager::CountTargets() {
    currentKill = 0;
    totalTarget = 0;
    if (txtLevelNo) txtLevelNo->text = "Level " + std::to_string(levelNumber + 1);
    if (fl::Level* level = CurrentLevel()) {
        // Summed in 64 bits and clamped afterwards, so that large counts in the catalogue cannot
        // overflow an int.
        int64_t sum = 0;
        for (const fl::Wave& wave : level->Waves) sum += wave.noOfEnemies;
        totalTarget = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    }
    if (txtTotalTarget) txtTotalTarget->text = std::to_string(currentKill) + "/" + std::to_string(totalTarget);
}

void EnemyManager::RefreshKeys() {
    const int held = GlobalValue::TotalKeysCollected();
    // With 2 keys held, the first two icons show and the rest are hidden; a count above the number
    // of icons simply shows them all.
    for (size_t i = 0; i < keys.size(); ++i) SetActive(keys[i], static_cast<int>(i) < held);
}

void EnemyManager::DistinctSkins(GameObject& waveObject) {
    const auto brains = waveObject.GetComponentsInChildren<BaseCustomAI>(true);
    // A distinct look needs at least one texture for each character. With 6 characters and 5
    // textures nobody is redressed, and the wave plays on with the looks it already has.
    if (textures.size() < brains.size()) {
        Log::Error("Not enough textures for all characters!", this);
        return;
    }
    // A mini-boss is dressed like the rest; snipers and bosses keep their own look.
    DrawDistinctSkins(brains, textures, textureForFace, true);
}

// Prepares what belongs to wave `w`; an index outside the level does nothing. The lock state below
// is looked up under waveNumber rather than `w`, so callers must pass a `w` that equals
// waveNumber.
void EnemyManager::EnableObjectsInWave(int w) {
    fl::Level* level = CurrentLevel();
    if (!level || w < 0 || w >= static_cast<int>(level->Waves.size())) return;
    fl::Wave& wave = level->Waves[static_cast<size_t>(w)];
    if (wave.objsToEnable)
        if (auto* anim = wave.objsToEnable->GetComponent<Animator>()) anim->Play(wave.animationToPlay);
    if (wave.objsToEnableTwo)
        if (auto* anim = wave.objsToEnableTwo->GetComponent<Animator>()) anim->Play(wave.animationToPlayTwo);
    if (wave.barrelToExplode) wave.barrelToExplode->Explode();
    if (wave.breakableLock) {
        // A lock stored as done for this level and wave is taken away at once, and the enemies
        // near the player are alerted along with it. Otherwise the lock is put in place, even if
        // the scene had it switched off.
        if (GetLockData()) {
            wave.breakableLock->SetActive(false);
            AlertNearbyEnemies();
        } else {
            wave.breakableLock->SetActive(true);
        }
    }
}

void EnemyManager::AlertNearbyEnemies() {
    GameManager* scene = GameManager::Instance.get();
    if (!scene || !scene->Player) return;
    // Wave objects may have been moved or switched on earlier in this frame. The overlap query
    // works on the physics poses, so without this step it could test colliders at outdated
    // positions.
    Physics::SyncTransforms();
    for (Collider* collider : Physics::OverlapSphere(scene->Player->position(), alertRadius)) {
        if (!collider) continue;
        GameObject& object = collider->gameObject();
        if (!object.CompareTag("Enemy") || !object.activeInHierarchy()) continue;
        // The tag sits on the collider's object but the EnemyAI may be on a parent, so several
        // colliders can lead to the same enemy. The isAlerted check passes over one that has been
        // alerted already.
        if (auto* enemy = object.GetComponentInParent<EnemyAI>(); enemy && !enemy->isAlerted) enemy->AlertEnemy();
    }
}

// Must be called while waveNumber still names the lock's wave, because the key is built from the
// current level and wave. The 1 written here is the one value that GetLockData accepts.
void EnemyManager::SaveLockData() { prefs::Write(prefs::LockKey(levelNumber, waveNumber), 1); }

bool EnemyManager::GetLockData() const {
    return prefs::Read(prefs::LockKey(levelNumber, waveNumber), prefs::kLockDefault) == 1;
}

void EnemyManager::SlowMoFeature(float slomoFactor) {
    // The delayed call puts the time scale at 1, not back to the value it had before the slow
    // motion.
    Time::timeScale(slomoFactor);
    Invoke(
        "ResetTime", [] { Time::timeScale(1); }, 0.5f);
}

// ---------------------------------------------------------------- kills

void EnemyManager::EnemyKilled() {
    // Every reported death reaches the totals and the label. Only a death inside a running wave
    // goes on to lower that wave's count, which may end the wave and then the level.
    totalKills += 1;
    fl::Level* level = CurrentLevel();
    waveCount = level ? static_cast<int>(level->Waves.size()) : 0;
    currentKill += 1;
    if (txtTotalTarget) txtTotalTarget->text = std::to_string(currentKill) + "/" + std::to_string(totalTarget);
    fl::Wave* wave = CurrentWave();
    // After the last wave there is no wave to count against: the kill only adds to the tally.
    if (!wave || levelEnded_) return;
    // The count is taken down in the catalogue entry itself. A wave of 3 goes 2, 1, 0 and is over
    // at the third death. Testing for less than 1 also ends a wave listed with 0 enemies at its
    // first death.
    wave->noOfEnemies -= 1;
    const bool waveOver = wave->noOfEnemies < 1;
    bool levelOver = false;
    // The path is chosen by the playthrough this level was played in, read before its end may
    // close that playthrough.
    const bool firstPlaythrough = prefs::Get(prefs::kPlaythroughNumber) == 0;
    if (waveOver) {
        // Reported before waveNumber moves on, so that the tag names the wave that has just ended.
        mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":End");
        mission_analytics::GameDataPath({LevelTag(), WaveTag(), "End"});
        waveNumber += 1;
        SlowMoFeature(0.3f);
        SetActive(cf2Canvas, false);
        // With 3 waves, ending the one at index 2 makes waveNumber 3, which equals waveCount: no
        // wave is left and the level is over.
        levelOver = waveNumber == waveCount;
        if (levelOver) {
            levelEnded_ = true;
            // Runs here and not in KillRoutine, whose 1.5-second wait would leave a gap in which
            // the game could be closed before progress and coins are stored.
            CommitLevelEnd();
        }
    }
    StartRoutine(KillRoutine(waveOver, levelOver, firstPlaythrough));
}

// One store transaction: the next level unlocked (and the chapter advanced at its boundary),
// or the playthrough ended, with the level's reward owed.
void EnemyManager::CommitLevelEnd() {
    const int count = static_cast<int>(Level.size());
    // Both come from a store that a damaged file or another build may have left out of range.
    int unlocked = std::clamp(prefs::Read(LevelString, 0), 0, count);
    int chapter = GlobalValue::CurrentChapter();
    int playthrough = prefs::Get(prefs::kPlaythroughNumber);
    // The stored index rises only when the level played is the furthest one reached. Playing level
    // 4 with 4 stored makes it 5; playing level 2 with 4 stored changes neither the level nor the
    // chapter.
    if (levelNumber >= unlocked && unlocked < count) {
        unlocked += 1;
        GameManager* scene = GameManager::Instance.get();
        const int chapterCount = scene ? static_cast<int>(scene->chapters.size()) : 0;
        // Brought into range first, since chapter + 1 is used as an index just below.
        if (chapterCount > 0) chapter = std::clamp(chapter, 0, chapterCount - 1);
        if (chapterCount > 0 && chapter < chapterCount - 1) {
            const auto& next = scene->chapters[static_cast<size_t>(chapter + 1)];
            // The chapter moves on when the next one starts exactly at the level now unlocked: a
            // chapter starting at 5 is entered by finishing level 4. A start index of 0 never
            // counts as such a boundary.
            if (next && next->startingIndexForLevel != 0 && next->startingIndexForLevel == levelNumber + 1)
                chapter += 1;
        }
        if (chapter == chapterCount) chapter = 0;
    }
    // Whichever screen the level end goes through, the last level ends the playthrough here:
    // the first playthrough's panel path never reaches the next-level routine that would.
    if (LastLevel()) {
        unlocked = 0;
        playthrough += 1;
        chapter = 0;
        // Tells NextLevelRoutine that the wrap is already stored; otherwise EndPlaythrough would
        // add a second playthrough for the same level end.
        playthroughEnded_ = true;
    }
    // What `reward` holds beyond what this scene already owes (an earlier level's coins the
    // flight has not paid yet) is this level's.
    levelReward_ = std::max<int64_t>(0, int64_t{reward} - owed_);
    claimed_ = false;
    // If `reward` is 150 and 100 of it is still owed from the level before, this level's share is
    // 50 and owed_ grows to 150. Taking all of `reward` would owe the first 100 twice.
    owed_ += levelReward_;
    RewardLedger::Commit(levelReward_, 0,
                         {{std::string(LevelString), unlocked},
                          {std::string(GlobalValue::CurrentChapterString), chapter},
                          {std::string(prefs::kPlaythroughNumber.name), playthrough}});
}

// For a way past the last level that had no level end of its own.
void EnemyManager::EndPlaythrough() {
    // The three values go out in a single SetAll call because they describe one state: a first
    // level stored beside the old chapter would put the chapter bar out of step.
    PlayerPrefs::ActiveStore()->SetAll(
        {{std::string(LevelString), 0},
         {std::string(prefs::kPlaythroughNumber.name), prefs::Get(prefs::kPlaythroughNumber) + 1},
         {std::string(GlobalValue::CurrentChapterString), 0}});
    playthroughEnded_ = true;
}

// ---------------------------------------------------------------- the level's reward

void EnemyManager::AddReward(int coins) {
    // The sum is formed in 64 bits and then saturated, so a reward near the int limit stays there
    // and does not wrap to a negative number.
    reward = RewardLedger::Saturate(int64_t{reward} + coins);
    // The level's end has owed its reward already: the last enemy's coins, added after it
    // reported its death, and any later ones are owed as they come.
    if (levelEnded_ && coins > 0) {
        // Late coins join levelReward_ as well, so that the doubled claim covers them too.
        levelReward_ += coins;
        owed_ += coins;
        RewardLedger::Commit(coins, 0);
    }
}

void EnemyManager::PayReward(int64_t amount) {
    if (amount <= 0) return;
    // Paying 200 with 150 owed takes owed_ to 0 and commits 50 as newly earned together with 200
    // as paid. Paying 100 with 150 owed commits nothing new and leaves 50 owed.
    const int64_t fromOwed = std::min(amount, owed_);
    owed_ -= fromOwed;
    RewardLedger::Commit(amount - fromOwed, amount);
}

int64_t EnemyManager::TakeDoubledClaim() {
    // A second claim for the same level pays nothing; NextLevelRoutine clears the flag for the
    // next level.
    if (claimed_) return 0;
    claimed_ = true;
    // For a level worth 100, a claim before the coin flight lands finds `reward` at 100 and pays
    // 200. After the flight `reward` is 0, so the claim pays the second 100. Either way the level
    // brings in 200.
    const int64_t amount = int64_t{reward} + levelReward_;
    reward = 0;  // the flight, if it has yet to land, has nothing more to pay
    return amount;
}

void EnemyManager::PayOwed() {
    if (owed_ <= 0) return;
    const int64_t amount = owed_;
    // Cleared before the payment is committed, so a further call returns at the check above and
    // pays nothing.
    owed_ = 0;
    // The paid part also leaves `reward`; a coin flight that lands later would otherwise pay it
    // again as newly earned coins.
    reward = RewardLedger::Saturate(std::max<int64_t>(0, int64_t{reward} - amount));
    RewardLedger::Commit(0, amount);
}

// Plays out what follows a death once EnemyKilled has settled the counts. The three flags are
// passed in because waveNumber and the stored playthrough may have changed by the time the wait is
// over.
Routine EnemyManager::KillRoutine(bool waveOver, bool levelOver, bool firstPlaythrough) {
    if (!waveOver) {
        Haptic(HapticPreset::LightImpact);
        co_await NextFrame{};
        co_return;
    }
    co_await WaitForSeconds{1.5f};
    if (levelOver) {
        // In the first playthrough the progression panel comes up in place of the results, with
        // the second canvas and the controls hidden beneath it.
        if (!firstPlaythrough) {
            LevelComplete();
        } else {
            if (GameManager* scene = GameManager::Instance.get()) {
                SetActive(scene->secondCanvas, false);
                SetActive(scene->CF2, false);
            }
            SetActive(progressionPanel, true);
        }
    } else if (!NextWavePending()) {
        // Set before the routine starts, because the routine clears the flag itself. Setting it
        // afterwards could undo that and leave the wave looking as if it were still opening.
        waveOpening_ = true;
        nextWave_ = StartRoutine(NextWaveDelayed());
    }
    Haptic(HapticPreset::LightImpact);
    co_await NextFrame{};
}

// ---------------------------------------------------------------- waves

Routine EnemyManager::NextWaveDelayed() {
    if (fl::Level* level = CurrentLevel()) SetActive(level->levelObject, true);
    co_await NextFrame{};
    SetActive(cf2Canvas, false);
    SetActive(continueButton, false);
    SetActive(levelComplete, false);
    SetActive(uiElements, true);
    // Looked up again after the frame's wait, during which levelNumber may have changed.
    fl::Level* level = CurrentLevel();
    waveOpening_ = false;
    if (!level) co_return;
    // Waves and wavesObject are separate lists and may differ in length, so the index is checked
    // against both.
    if (waveNumber < static_cast<int>(level->Waves.size()) &&
        waveNumber < static_cast<int>(level->wavesObject.size())) {
        if (GameObject* waveObject = level->wavesObject[static_cast<size_t>(waveNumber)].get()) {
            waveObject->SetActive(true);
            EnableObjectsInWave(waveNumber);
            DistinctSkins(*waveObject);
        }
    }
    for (fl::Level& each : Level)
        for (fl::Wave& wave : each.Waves) SetActive(wave.objsToDisable, true);
    fl::Wave* wave = CurrentWave();
    if (wave) {
        if (GameObject* objects = wave->objsToEnable.get()) {
            objects->SetActive(true);
            if (auto* anim = objects->GetComponent<Animator>()) {
                anim->Play("LevelAnim");
                anim->SetTrigger("Door");
            }
            if (auto* sound = objects->GetComponent<fl::AudioSource>()) sound->Play();
        }
        if (wave->objsToEnableTwo)
            if (auto* anim = wave->objsToEnableTwo->GetComponent<Animator>()) anim->SetTrigger("Door");
        if (wave->barrelToExplode) wave->barrelToExplode->Explode();
    }
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":Begin");
    if (!MirelowMonetization::MW_Extensions::InternetAvailable() || !wave) co_return;
    // Copied now so that no pointer into the catalogue is needed across the waits below.
    const int adTime = wave->adTime;
    auto notice = [this](bool shown) {
        if (adPanel.AdPanel) adPanel.AdPanel->gameObject().SetActive(shown);
    };
    // A negative adTime means a wave without an advert: the notice is merely switched off after 3
    // seconds. With 10, the notice appears at 10 seconds, the advert is requested at 13 and the
    // notice goes at 16.
    if (adTime < 0) {
        co_await WaitForSeconds{3};
        notice(false);
        co_return;
    }
    co_await WaitForSeconds{static_cast<float>(adTime)};
    notice(true);
    co_await WaitForSeconds{3};
    Interstitial(ads::AdCallLocation::WaveComplete);
    co_await WaitForSeconds{3};
    notice(false);
}

// ---------------------------------------------------------------- level end

void EnemyManager::LevelComplete() {
    // The key panel takes over from 3 keys up; a count past 3 must not skip it.
    if (GlobalValue::TotalKeysCollected() >= 3 && keyPanel) {
        // The results screen, the coin flight and the "Complete" event are all skipped on this
        // path.
        Instantiate(keyPanel);
        return;
    }
    GameManager* scene = GameManager::Instance.get();
    if (scene) scene->SpawnLevelProgress();
    Haptic(HapticPreset::Success);
    if (txtCoins) txtCoins->text = std::to_string(GlobalValue::TotalCoins());
    if (scene) {
        SetActive(scene->secondCanvas, true);
        SetActive(scene->CF2, true);
    }
    SetActive(levelComplete, true);
    SetActive(progressionPanel, false);
    SetActive(uiElements, false);
    SetActive(cf2Canvas, false);
    if (rewardText) rewardText->text.clear();
    if (killsText) killsText->text = std::to_string(totalKills);
    if (headShotsText) headShotsText->text = std::to_string(totalHeadshots);
    // The counter and the coin flight run side by side on the same `reward`: one displays it,
    // while the other pays it and sets it to 0.
    StartRoutine(CountUp());
    if (scene) scene->StartCoinsAnim();
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":Complete");
    mission_analytics::GameDataPath({LevelTag(), "Completed"});
}

Routine EnemyManager::CountUp() {
    co_await WaitForSeconds{0.25f};
    GameManager* scene = GameManager::Instance.get();
    // `reward` is read again at each step, so the count stops early once the coin flight or a
    // claim has emptied it. A reward of 0 still shows "0" once before the continue button appears.
    for (int i = 0; i <= reward; i += 10) {
        if (rewardText) rewardText->text = std::to_string(i);
        co_await WaitForSeconds{0.01f};
        // Steps are 10 apart, so every fifth one gives a tick: at 0, 50, 100 and so on.
        if (i % 50 == 0) {
            Haptic(HapticPreset::Selection);
            // Fetched anew after the wait, since the scene manager may be gone by then.
            if ((scene = GameManager::Instance.get()))
                PlayOnce(scene->AudioSource, scene->rewardCoinsClip,
                         prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultGameplay));
        }
    }
    SetActive(continueButton, true);
    if ((scene = GameManager::Instance.get())) PlayOnce(scene->AudioSource, scene->MissionCompleteClip);
}

void EnemyManager::HideAllLevels() {
    for (fl::Level& level : Level) {
        SetActive(level.levelObject, false);
        for (auto& waveObject : level.wavesObject) SetActive(waveObject, false);
    }
}

void EnemyManager::NextLevel(bool isButtonCall) {
    HideAllLevels();
    StartRoutine(NextLevelRoutine());
    // The rewarded claim passes false, so a player who has just watched that advert gets neither
    // an interstitial on top nor a "NoThanks" event.
    if (isButtonCall) {
        mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":NoThanks");
        mission_analytics::GameDataPath({LevelTag(), "NoThanks"});
        Interstitial(ads::AdCallLocation::LevelComplete);
    }
}

Routine EnemyManager::NextLevelRoutine() {
    // Clears what belongs to the finished level. `reward` and owed_ are left alone, because the
    // coin flight may still have to pay them.
    totalKills = 0;
    totalHeadshots = 0;
    // Kept because forceGoToMenu below is asked of the level just finished, not of the next one.
    const int finished = levelNumber;
    levelNumber += 1;
    waveNumber = 0;
    levelEnded_ = false;
    levelReward_ = 0;
    claimed_ = false;
    // The ways to the menu leave before the coin flight may have landed: what is owed is paid.
    if (levelNumber >= static_cast<int>(Level.size())) {
        if (!playthroughEnded_) EndPlaythrough();
        PayOwed();
        SceneManager::Get().LoadSceneAsync(kMenuScene);
        co_return;
    }
    co_await NextFrame{};
    if (mmEveryLevel) {
        SetActive(loadingPanel, true);
        co_await WaitForSeconds{1};
        // Paid after the one-second wait, immediately before leaving; if the flight has landed by
        // then, owed_ is 0 and nothing is paid twice.
        PayOwed();
        SceneManager::Get().LoadSceneAsync(kMenuScene);
        co_return;
    }
    CountTargets();
    if (Level[static_cast<size_t>(finished)].forceGoToMenu && prefs::Get(prefs::kBeenToShop) == 0) {
        SetActive(loadingPanel, true);
        co_await WaitForSeconds{0.7f};
        // No PayOwed is needed on this path: GoToShop pays the remaining `reward` itself, taking
        // it from what is owed.
        if (GameManager* scene = GameManager::Instance.get()) scene->GoToShop("Complete");
        co_return;
    }
    HideAllLevels();
    SetActive(Level[static_cast<size_t>(levelNumber)].levelObject, true);
    // levelNumber has already been stepped, so this is the start of the ninth level, not the end
    // of the eighth.
    if (levelNumber == 8)
        if (GameManager* scene = GameManager::Instance.get()) {
            SetActive(scene->tutorialObj, true);
            if (scene->startSniperTutorial) scene->startSniperTutorial();
        }
    if (!NextWavePending()) {
        waveOpening_ = true;
        nextWave_ = StartRoutine(NextWaveDelayed());
    }
}

// ---------------------------------------------------------------- loss and retry

void EnemyManager::LevelFail() {
    // Further reports of the same loss are ignored. Nothing here clears the flag; Retry reloads
    // the scene and so begins with a fresh object.
    if (failStarted_) return;
    failStarted_ = true;
    StartRoutine(FailRoutine());
}

Routine EnemyManager::FailRoutine() {
    co_await WaitForSeconds{2.1f};
    SetActive(uiElements, false);
    SetActive(cf2Canvas, false);
    SetActive(levelFail, true);
    if (GameManager* scene = GameManager::Instance.get()) PlayOnce(scene->AudioSource, scene->MissionFailClip);
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":Fail");
    mission_analytics::GameDataPath({LevelTag(), "Fail"});
}

void EnemyManager::Retry() {
    // The reload drops owed_ and `reward`, so an earlier level's debt is settled first. Coins from
    // the failed level are not owed yet and are not paid.
    PayOwed();
    SceneManager& scenes = SceneManager::Get();
    scenes.LoadScene(scenes.GetActiveScene().name);
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":Fail:Retry");
    mission_analytics::GameDataPath({LevelTag(), "Fail", "Retry"});
    Interstitial(ads::AdCallLocation::Retry);
}

// ---------------------------------------------------------------- settings

void EnemyManager::SettingsScreen() {
    // Stops game time completely, and hides the controls and both end screens so that none of them
    // shows along with the settings.
    Time::timeScale(0);
    SetActive(settingsScreen, true);
    SetActive(cf2Canvas, false);
    SetActive(levelComplete, false);
    SetActive(levelFail, false);
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":Settings");
    mission_analytics::GameDataPath({LevelTag(), WaveTag(), "Settings"});
}

void EnemyManager::SettingsScreenOff() {
    // ResumeGame does the actual return to play: it sets the time scale to 1, closes the settings
    // screen and brings back the controls.
    if (GameManager* scene = GameManager::Instance.get()) scene->ResumeGame();
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":Settings:Resume");
    mission_analytics::GameDataPath({LevelTag(), WaveTag(), "Settings", "Resume"});
    ads::HideSettingsMrec();
}

}  // namespace fl::VQ
