// The mission director: creation, level start, waves, players, cameras, kills and bomb levels.
// The level end lives in GameManagerResults.cpp, the settings screen in GameManagerSettings.cpp.
#include "game/mission/level/GameManager.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/kits/DamageIndicatorManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/analytics/RemoteData.h"
#include "game/enemies/BaseCustomAI.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/DistinctSkins.h"
#include "game/mission/level/InteractableProps.h"
#include "game/mission/level/MissionKits.h"
#include "game/mission/level/RewardLedger.h"
#include "game/player/CrosshairController.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"

namespace fl {

namespace {

// An index into `count` entries, pulled into range; 0 when there are none.
int ClampIndex(int value, size_t count) {
    // With 3 entries, -1 becomes 0 and 7 becomes 2. The empty case is split off because std::clamp
    // needs its low bound at or below its high one, and the high one would be -1. The 0 returned
    // then is not a valid index, so callers still check for an empty list.
    if (count == 0) return 0;
    return std::clamp(value, 0, static_cast<int>(count) - 1);
}

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

ThirdPersonController* ControllerOf(const Ref<GameObject>& player) {
    return player ? player->GetComponent<ThirdPersonController>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- queries

ThirdPersonController* GameManager::ActivePlayerTPC() const { return ControllerOf(activePlayer_); }

const GameManager::Levels* GameManager::CurrentLevelData() const {
    // Both indexes are checked on each call, which also catches the 0 that ClampIndex returns for
    // an empty catalogue. Callers treat null as "no level" and do nothing.
    if (currentChapter < 0 || currentChapter >= static_cast<int>(chapters.size())) return nullptr;
    const auto& levels = chapters[currentChapter].levels;
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) return nullptr;
    return &levels[currentLevel];
}

GameManager::Levels* GameManager::CurrentLevelData() {
    // std::as_const selects the const overload; without it this method would call itself without
    // end. Casting the const away again is valid because the object is not const here.
    return const_cast<Levels*>(std::as_const(*this).CurrentLevelData());
}

// Every read of the current wave goes through here: after the last wave there is none.
const GameManager::Waves* GameManager::CurrentWaveData() const {
    const Levels* level = CurrentLevelData();
    if (!level || currentWave < 0 || currentWave >= static_cast<int>(level->waves.size())) return nullptr;
    return &level->waves[currentWave];
}

GameManager::Waves* GameManager::CurrentWaveData() {
    return const_cast<Waves*>(std::as_const(*this).CurrentWaveData());
}

// Tags count from 1 while the indexes count from 0: level index 0 and wave index 2 give "Level1"
// and "Wave3".
std::string GameManager::LevelTag() const { return "Level" + std::to_string(currentLevel + 1); }
std::string GameManager::WaveTag() const { return "Wave" + std::to_string(currentWave + 1); }

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
    if (Instance && Instance.get() != this) {
        // The scene's first director wins; a copy takes itself out.
        inert_ = true;
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    MissionDirector::Instance = this;
    HideEverything();
    LoadProgress();
    // The remote "Tutorial" switch, read before the tutorial's first frame: off marks the
    // lesson done, so it is never shown.
    RemoteFetchData();
}

void GameManager::HideEverything() {
    SetActive(player1, false);
    SetActive(player2, false);
    for (auto& chapter : chapters) {
        for (auto& level : chapter.levels) {
            SetActive(level.levelObject, false);
            for (auto& wave : level.waves) SetActive(wave.waveObject, false);
        }
    }
}

// Stored indexes are pulled into the catalogue here and nowhere written back, so a bad
// "CurrentLevel" plays the last level instead of reading past the array.
void GameManager::LoadProgress() {
    if (chapters.empty()) Log::Error("GameManager: the level catalogue has no chapters", this);
    currentChapter = ClampIndex(GlobalValue::CurrentChapter(), chapters.size());
    const size_t levelCount = chapters.empty() ? 0 : chapters[currentChapter].levels.size();
    if (!chapters.empty() && levelCount == 0)
        Log::Error("GameManager: chapter " + std::to_string(currentChapter) + " has no levels", this);
    currentLevel = ClampIndex(GlobalValue::CurrentLevel(), levelCount);
    Levels* level = CurrentLevelData();
    const size_t waves = level ? level->waves.size() : 0;
    if (level && waves == 0)
        Log::Error("GameManager: level " + std::to_string(currentLevel) + " has no waves and cannot start", this);
    // A stored wave outside the level would start it at its last wave (or past it): start at
    // the first instead.
    const int storedWave = GlobalValue::CurrentWave();
    currentWave = storedWave >= 0 && storedWave < static_cast<int>(waves) ? storedWave : 0;
    if (level && currentWave != storedWave)
        Log::Warning("GameManager: stored CurrentWave " + std::to_string(storedWave) + " is not a wave of level " +
                         std::to_string(currentLevel) + "; starting at wave 0",
                     this);
    waveCount = static_cast<int>(waves);
    waveStarted_.assign(waves, false);
    totalKills = 0;
    totalHeadshots = 0;
}

void GameManager::OnEnable() {
    if (inert_) return;
    if (World* world = World::Current())
        lowMemory_ = world->lowMemory.Subscribe([] { Resources::UnloadUnusedAssets(); });
}

void GameManager::OnDisable() { lowMemory_.Disconnect(); }

void GameManager::OnDestroy() {
    lowMemory_.Disconnect();
    // Let go of the scene's director at once, so nothing reaches it through a World that is
    // being torn down.
    if (Instance.get() == this) Instance.Reset();
    // The comparison keeps a discarded copy, whose Awake returned before it took either pointer,
    // from clearing the scene's real director.
    if (MissionDirector::Instance.get() == this) MissionDirector::Instance.Reset();
    Resources::UnloadUnusedAssets();
}

void GameManager::Start() {
    if (inert_) return;

    // 1. Skins: the stored indexes are clamped to the authored lists.
    if (maleMesh && !maleMaterial.empty())
        maleMesh->material(maleMaterial[ClampIndex(GlobalValue::CurrentMale(), maleMaterial.size())]);
    if (femaleMesh && !femaleMaterial.empty())
        femaleMesh->material(femaleMaterial[ClampIndex(GlobalValue::CurrentFemale(), femaleMaterial.size())]);

    // 2. Volumes.
    if (gameplayAudioSource)
        gameplayAudioSource->volume =
            std::min(prefs::Get(prefs::kMusicVolume, prefs::kMusicVolumeDefaultGameplay), 0.1f);
    // Effects use the stored volume as it is, while the music above is capped: a stored 0.6 plays
    // at 0.1, and 0.05 stays 0.05.
    const float sfx = prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultGameplay);
    for (auto& source : sfxSources)
        if (source) source->volume = sfx;

    // 3. The coin widget, before its icons are captured (_counter is still 0).
    ResetCoins();

    // 4. The level and its first wave.
    StartLevel();
    Levels* level = CurrentLevelData();

    // 5. Target count.
    if (txtLevelNo) {
        currentKill = 0;
        totalTarget = 0;
        txtLevelNo->text = "Level " + std::to_string(currentLevel + 1);
        if (level) {
            // EnemyKilled counts noOfEnemies down, so the total is taken here at level start.
            // Waves of 3, 4 and 5 enemies show "0/12". The 64-bit sum keeps large counts from
            // overflowing before the clamp brings the result back into int range.
            int64_t sum = 0;
            for (auto& wave : level->waves) sum += wave.noOfEnemies;
            totalTarget = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
        }
        if (txtTotalTarget) txtTotalTarget->text = std::to_string(currentKill) + "/" + std::to_string(totalTarget);
    }

    // 6. Coins and target icons.
    if (txtCoins) txtCoins->text = std::to_string(GlobalValue::TotalCoins());
    if (targetImage) targetImage->sprite = enemyImage;
    SetActive(miniBossTargetImage, level && level->showMiniBossTarget);

    // 7. Key icons.
    for (auto& key : keys) SetActive(key, false);
    // With three icons, a stored 5 lights all three and a stored -1 lights none. The loop above
    // switches every icon off first, so one left on in the scene does not count as a held key.
    const int held = std::clamp(GlobalValue::TotalKeysCollected(), 0, static_cast<int>(keys.size()));
    for (int i = 0; i < held; ++i) SetActive(keys[i], true);

    // 8. Capture the coin icons' poses.
    if (coinParent) {
        Transform& widget = coinParent->transform();
        // The two lists run parallel to the widget's children: entry i holds the position and
        // rotation of child i.
        _counter = widget.childCount();
        InitialPos.clear();
        InitialRotation.clear();
        for (Transform* child : widget.children()) {
            InitialPos.push_back(child->position());
            InitialRotation.push_back(child->rotation());
        }
    }

    // 9. Guards.
    guardAnim.clear();
    // A missing guard or Animator still adds a null entry, so guardAnim[i] belongs to guards[i].
    // EndingScene relies on the shared index.
    for (auto& guard : guards) guardAnim.emplace_back(guard ? guard->GetComponent<Animator>() : nullptr);

    // 10. Analytics.
    DesignEvent("MainMenu:Play:" + LevelTag() + ":Start");
    // This reports the first wave's beginning. InitWave itself reports nothing; later waves are
    // reported by NextWaveRoutine, and the ends by EnemyKilled.
    DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":Begin");
    MetricaPath({LevelTag(), WaveTag(), "Begin"});
}

void GameManager::StartLevel() {
    Levels* level = CurrentLevelData();
    if (!level) return;
    // The level object goes on before InitWave, so whatever is parented under it is active by the
    // time enemies are alerted and players are sent walking.
    SetActive(level->levelObject, true);
    InitWave(currentWave);
    if (level->endingDifferent) {
        // Despite its name, this holds elapsed time and counts up. It starts at 0.1 because Update
        // takes 0 as expired and would set the bomb off in the first frame. With a totalTime of
        // 60, the bomb goes off after about 59.9 seconds.
        remainingTime = 0.1f;
        if (timerForBomb) {
            timerForBomb->maxValue(totalTime);
            timerForBomb->value(0);
        }
        startBombTimer = true;
    }
}

// ---------------------------------------------------------------- bomb timer

void GameManager::Update() {
    if (inert_ || !startBombTimer) return;
    if (remainingTime > 0 && remainingTime < totalTime) {
        remainingTime += Time::deltaTime();
        if (timerForBomb) timerForBomb->value(remainingTime);
    } else {
        // The flag is cleared before the blast, so the bomb goes off once and Update returns early
        // from the next frame on. EnemyKilled clears the same flag when the last wave is beaten in
        // time, and this branch is then not reached.
        startBombTimer = false;
        BombGoesOff();
    }
    if (timerForBomb) {
        if (Camera* camera = Camera::main()) {
            // The bar looks at a point straight ahead along the camera's view direction, not at
            // the camera, so it stays parallel to the screen wherever it stands. Without a main
            // camera it keeps its last rotation.
            Transform& bar = timerForBomb->transform();
            const Transform& view = camera->transform();
            bar.LookAt(bar.position() + view.forward(), view.up());
        }
    }
}

// The kill that ends a level may add its reward after it reported the kill: the level's
// reward is what it holds at the end of that frame, and the ledger is topped up to it.
void GameManager::LateUpdate() {
    if (inert_ || !levelEnded() || endRewardFixed_) return;
    endRewardFixed_ = true;
    endReward_ = reward;
    if (winStarted_ && reward > rewardTarget_) {
        RewardLedger::Commit(reward - rewardTarget_, 0);
        rewardTarget_ = reward;
    }
}

// The bomb always takes player1, whoever is controlled.
void GameManager::BombGoesOff() {
    SetActive(rope, false);
    SetActive(fireParticles, true);
    for (auto& anim : guardAnim)
        if (anim) anim->SetBool("Dead", true);
    if (player1) {
        if (auto* health = player1->GetComponent<PlayerHealth>()) {
            // Health is already 0 when the hit of 1 arrives, so the health the player had left
            // plays no part in the outcome.
            health->health = 0;
            health->TakeDamage(1);
        }
    }
}

void GameManager::EndingScene() {
    SetActive(rope, false);
    for (size_t i = 0; i < guards.size(); ++i) {
        const Ref<GameObject>& guard = guards[i];
        if (!guard) continue;
        if (i < guardAnim.size() && guardAnim[i]) guardAnim[i]->SetBool("Running", true);
        auto* agent = guard->GetComponent<NavMeshAgent>();
        if (agent && i < guardTargetPos.size() && guardTargetPos[i])
            agent->SetDestination(guardTargetPos[i]->position());
        if (gameObject().activeInHierarchy()) StartRoutine(IStartMovement(guard));
    }
    if (auto* controller = ControllerOf(player1); controller && targetPosFemalePos)
        controller->SetDestination(*targetPosFemalePos, false);
}

// Each guard runs until its agent stops near its point. The routine ends once the guard has
// stopped, instead of polling a stopped agent for the rest of the level.
Routine GameManager::IStartMovement(Ref<GameObject> guard) {
    // The guard is passed by value so the routine owns its handle across the waits; a reference
    // could outlive what it points to. The agent is looked up again on each pass, because the
    // guard may be gone after a 0.1 second pause.
    while (true) {
        NavMeshAgent* agent = guard ? guard->GetComponent<NavMeshAgent>() : nullptr;
        if (!agent || !agent->isActiveAndEnabled() || destinationReached) {
            if (agent && agent->isActiveAndEnabled()) agent->isStopped(true);
            co_return;
        }
        // The pending check comes first. While a path is still being computed the remaining
        // distance says nothing yet, and a guard could count as arrived right after
        // SetDestination.
        if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance()) {
            if (auto* anim = guard->GetComponent<Animator>()) anim->SetBool("Running", false);
            agent->isStopped(true);
            co_return;
        }
        co_await WaitForSeconds{0.1f};
    }
}

// ---------------------------------------------------------------- waves

void GameManager::InitWave(int waveNumber) {
    Levels* level = CurrentLevelData();
    if (!level || waveNumber < 0 || waveNumber >= static_cast<int>(level->waves.size())) {
        Log::Error("GameManager: wave " + std::to_string(waveNumber) + " does not exist in level " +
                       std::to_string(currentLevel),
                   this);
        return;
    }
    if (waveStarted_.size() != level->waves.size()) waveStarted_.assign(level->waves.size(), false);
    // Marked before any other work, so a routine still queued for this wave finds it started and
    // leaves it alone.
    waveStarted_[waveNumber] = true;
    Waves& wave = level->waves[waveNumber];

    // Waypoint indexes point into the wave's own lists, so they restart with each wave.
    currentWaypointFemale = 0;
    currentWaypointMale = 0;
    // Stays false until ActiveCanvases(true) succeeds, either from SwitchControls or at the end of
    // a dolly camera sequence.
    CrosshairController::canStart() = false;

    for (auto& object : wave.enablesObjectInWave) SetActive(object, true);
    // This list is applied second, so an object named in both lists ends up off.
    for (auto& object : wave.disablesObjectInWave) SetActive(object, false);

    // These two calls work on currentWave, not on waveNumber, so a caller must pass the current
    // wave. StartLevel and NextWaveRoutine both do.
    EnableObjectsInWave();
    InitPlayers();

    if (wave.waveObject) {
        wave.waveObject->SetActive(true);
        DistinctSkins(*wave.waveObject);
    }
    // A lock shot in an earlier attempt alerts the wave at once. That waits until the
    // players are placed and the wave's enemies are up, or there would be no one to alert.
    if (alertWhenPlaced_) {
        alertWhenPlaced_ = false;
        AlertNearbyEnemies();
    }
    if (wave.lerpCamTarget) wave.lerpCamTarget->gameObject().SetActive(true);
    // Copied now because currentWave has already moved on when NextWaveRoutine needs the delay of
    // the wave that ended.
    nextWaveDelayTime = wave.nextWaveDelayTime;
}

void GameManager::EnableObjectsInWave() {
    Waves* wave = CurrentWaveData();
    if (!wave) return;
    if (wave->barrelToExplode) wave->barrelToExplode->OnHit();
    if (wave->breakableLock) {
        // SaveLockData writes 1 under the same key. For level index 2 and wave index 1 that is
        // "Lock_L2_W1"; once it is stored, the lock stays hidden on later attempts and InitWave is
        // told to alert the enemies.
        if (prefs::Read(prefs::LockKey(currentLevel, currentWave), prefs::kLockDefault) == 1) {
            alertWhenPlaced_ = true;
            wave->breakableLock->SetActive(false);
        } else {
            wave->breakableLock->SetActive(true);
        }
    }
}

// Enemies of a wave get distinct body skins (and the matching faces) from the pool of
// textures, until the first sniper, boss or mini-boss.
void GameManager::DistinctSkins(GameObject& waveObject) {
    const auto brains = waveObject.GetComponentsInChildren<BaseCustomAI>(true);
    if (textures.size() < brains.size()) return;
    // The faces come from a working list parallel to the skins, so a face always matches the
    // body it was authored for even after earlier draws removed entries.
    DrawDistinctSkins(brains, {textures.begin(), textures.end()}, {textureForFace.begin(), textureForFace.end()},
                      false);
}

void GameManager::PlacePlayer(const Ref<GameObject>& player, const Ref<Transform>& start) {
    if (!player) return;
    // A player who is already active from an earlier wave is not moved back to the start. The pose
    // is set before activation, so the player does not appear at the old place first.
    if (!player->activeSelf()) {
        if (start) player->transform().SetPositionAndRotation(start->position(), start->rotation());
        player->SetActive(true);
    }
    // Needed even if the player was not moved, since the new wave may hand control to the other
    // one. A wave that shows both players comes here twice; the second pass repeats the setup with
    // player2 active.
    SwitchControls();
}

void GameManager::InitPlayers() {
    Levels* level = CurrentLevelData();
    Waves* wave = CurrentWaveData();
    if (!level || !wave) return;
    const PlayerMovementType show = wave->showPlayer;
    if (IncludesPistolPlayer(show)) PlacePlayer(player1, level->startingPosPlayer1);
    if (IncludesSniperPlayer(show)) PlacePlayer(player2, level->startingPosPlayer2);
    // A wave that shows None leaves the players, the controls and the destinations as the previous
    // wave set them.
    if (show != PlayerMovementType::None) SetPlayerDestination();
}

void GameManager::SwitchControls() {
    Levels* level = CurrentLevelData();
    Waves* wave = CurrentWaveData();
    if (!level || !wave) return;
    const bool pistol = wave->playerType == WeaponType::Pistol;
    // Control follows playerType, not showPlayer, and any type other than Pistol selects player2.
    // This assignment comes first because ActivePlayerTPC and the damage indicator below depend on
    // it.
    activePlayer_ = pistol ? player1 : player2;
    ThirdPersonController* controller = ActivePlayerTPC();
    if (controller) controller->defaultFOV = level->defaultFOV;
    mission_kits::FollowDamageIndicator(damageIndicatorManager, activePlayer_.get());

    // Both controllers are told, with opposite values, so the one that loses control is switched
    // off in the same step.
    if (auto* female = ControllerOf(player1)) female->ActivateControl(pistol);
    if (auto* male = ControllerOf(player2)) male->ActivateControl(!pistol);

    constexpr float kBlendSeconds = 2;
    mission_kits::SwitchCamera(cameraBrain, femaleCamera, maleCamera, pistol, kBlendSeconds);
    // With a dolly camera the rig's sequence turns the canvases on when it ends.
    if (!wave->virtualDollyCam) ActiveCanvases(true);

    if (CrosshairController::Instance) CrosshairController::Instance->target = controller;
    if (wave->inCoverByDefault && controller) controller->IsInCover = true;
}

void GameManager::ActiveCanvases(bool val) {
    Waves* wave = CurrentWaveData();
    // Showing is refused unless the current wave has showControls set, and so also after the last
    // wave. Hiding passes this check regardless.
    if (val && !(wave && wave->showControls)) return;
    if (ThirdPersonController* controller = ActivePlayerTPC()) controller->allowDrag = true;
    SetActive(controlsCanvas, val);
    SetActive(mainCanvas, val);
    if (val) CrosshairController::canStart() = true;
}

// ---------------------------------------------------------------- waypoints and camera

void GameManager::WalkAlong(GameObject* player, const std::vector<SceneRef<Transform>>& list, int index, bool walk) {
    // UpdateWayPointIndex has no upper limit, so an index past the end is normal here: with 2
    // waypoints, index 2 gives the player no new destination.
    if (!player || index < 0 || index >= static_cast<int>(list.size()) || !list[index]) return;
    auto* controller = player->GetComponent<ThirdPersonController>();
    if (!controller) return;
    Transform& waypoint = *list[index];
    player->transform().LookAt(waypoint.position());
    controller->SetDestination(waypoint, walk);
}

void GameManager::SetPlayerDestination() {
    Waves* wave = CurrentWaveData();
    if (!wave) return;
    const PlayerMovementType move = wave->movePlayerInThisWave;
    if (IncludesPistolPlayer(move))
        WalkAlong(player1.get(), wave->targetPosFemaleList, currentWaypointFemale, wave->walkByDefaultFemale);
    if (IncludesSniperPlayer(move))
        WalkAlong(player2.get(), wave->targetPosMaleList, currentWaypointMale, wave->walkByDefaultMale);
    // With nobody walking in this wave, the camera limits are applied at once.
    if (move == PlayerMovementType::None) SetPlayerCameraTarget();
}

void GameManager::UpdateWayPointIndex() {
    // Both indexes advance together, even when one player walks, so entry i of either list belongs
    // to the same step of the wave.
    currentWaypointFemale += 1;
    currentWaypointMale += 1;
}

void GameManager::SetPlayerCameraTarget() {
    ThirdPersonController* controller = ActivePlayerTPC();
    Waves* wave = CurrentWaveData();
    if (!controller || !wave || wave->useOnlyLerp) return;
    for (const CameraAnglesForPlayer& angles : wave->cameraAngles) {
        // The first entry for the active player's weapon is applied and ends the search, so later
        // entries for that weapon have no effect. If none matches, the camera keeps its previous
        // settings.
        if (angles.playerType != controller->playerWeaponType) continue;
        controller->SetLookAt(angles.lookAtPos);
        controller->SetFollowRotation(angles.startAngle);
        controller->SetShoulderOffset(angles.shoulderOffset);
        controller->SetVerticalData(angles.minVerticalCameraAngle, angles.maxVerticalCameraAngle);
        controller->SetHorizontalData(angles.minHorizontalCameraAngle, angles.maxHorizontalCameraAngle);
        return;
    }
}

// ---------------------------------------------------------------- enemies and kills

void GameManager::AlertNearbyEnemies() {
    GameObject* player = ActivePlayer();
    if (!player) return;
    // Players and enemies may have just been placed or shown.
    Physics::SyncTransforms();
    for (Collider* collider : Physics::OverlapSphere(player->transform().position(), alertRadius)) {
        if (!collider) continue;
        GameObject& object = collider->gameObject();
        if (!object.CompareTag("Enemy") || &object == &gameObject() || !object.activeInHierarchy()) continue;
        // The collider may sit on a child of the enemy, so the search goes up through its parents.
        // Enemies that are already alerted are skipped.
        if (auto* enemy = object.GetComponentInParent<EnemyAI>(); enemy && !enemy->isAlerted) enemy->AlertEnemy();
    }
}

GameObject* GameManager::GetCurrentPlayer() const {
    const Waves* wave = CurrentWaveData();
    // This flag outranks playerType: even in a sniper wave the answer is player1. After the last
    // wave there is no wave data and player1 is returned as well, so the result can differ from
    // ActivePlayer.
    if (wave && wave->shotAtPlayerPistolOnStart) return player1.get();
    if (wave && wave->playerType == WeaponType::Sniper) return player2.get();
    return player1.get();
}

bool GameManager::WavesCleared() const {
    const Levels* level = CurrentLevelData();
    return level && currentWave >= static_cast<int>(level->waves.size());
}

void GameManager::EnemyKilled() {
    if (inert_) return;
    totalKills += 1;
    // After the level's result a kill only counts: it neither pays (the enemy has added its
    // reward already) nor moves the waves on.
    if (levelEnded()) {
        if (endRewardFixed_) reward = endReward_;
        return;
    }
    Levels* level = CurrentLevelData();
    waveCount = level ? static_cast<int>(level->waves.size()) : 0;
    Waves* wave = CurrentWaveData();
    // After the last wave a kill only counts toward the level's statistics.
    if (!level || !wave) return;

    if (wave->noOfEnemies > 0) currentKill += 1;
    if (txtTotalTarget) txtTotalTarget->text = std::to_string(currentKill) + "/" + std::to_string(totalTarget);

    if (wave->noOfEnemies > INT_MIN) wave->noOfEnemies -= 1;

    if (level->miniBossObj && wave->noOfEnemies == 1) {
        EnemyAI* boss = level->miniBossObj->GetComponent<EnemyAI>();
        if (!boss) boss = level->miniBossObj->GetComponentInChildren<EnemyAI>(true);
        if (boss) {
            boss->isAlerted = false;
            boss->currentState = State::TakingCover;
        }
    }

    if (wave->noOfEnemies > 0) return;

    // The wave is over.
    SetActive(controlsCanvas, false);
    DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":End");
    MetricaPath({LevelTag(), WaveTag(), "End"});
    currentWave += 1;
    // A next wave still pending from an earlier end is dropped: at most one is queued.
    StopRoutine(nextWaveHandle_);
    if (currentWave != waveCount) {
        QueueNextWave(currentWave);
    } else if (level->endingDifferent) {
        startBombTimer = false;
        SetActive(bombDiffuseText, true);
        Invoke(
            "EndingScene", [this] { EndingScene(); }, 2);
    } else {
        LevelCompleteAfterKeyPanel();
    }
}

void GameManager::QueueNextWave(int waveIndex) {
    StopRoutine(nextWaveHandle_);
    // An inactive object gets no routine, so nothing is queued.
    if (!gameObject().activeInHierarchy()) return;
    nextWaveHandle_ = StartRoutine(NextWaveRoutine(waveIndex));
}

Routine GameManager::NextWaveRoutine(int waveIndex) {
    co_await WaitForSeconds{0.2f};
    // The delay copied from the wave that just ended, read once the first pause is over.
    co_await WaitForSeconds{nextWaveDelayTime};
    // Only the wave this was queued for, and only once.
    const bool fresh = waveIndex < static_cast<int>(waveStarted_.size()) && !waveStarted_[waveIndex];
    // If wave 2 was queued but currentWave is already 3, or wave 2 has started by other means,
    // neither the report nor InitWave runs.
    if (waveIndex == currentWave && fresh) {
        DesignEvent("MainMenu:Play:" + LevelTag() + ":Wave" + std::to_string(waveIndex + 1) + ":Begin");
        InitWave(waveIndex);
    }
    co_await NextFrame{};
}

// ---------------------------------------------------------------- HUD

void GameManager::SaveLockData() { prefs::Write(prefs::LockKey(currentLevel, currentWave), 1); }

void GameManager::ShowHideFireButton(bool val) {
    if (shootBtn) {
        // The button is hidden through its alpha and its object stays active, unlike in
        // ShowReloadButton, which switches whole objects.
        if (auto* image = shootBtn->GetComponent<Image>()) image->color.a = val ? 1.f : 0.f;
    }
    SetActive(shootBtnChildImage, val);
}

void GameManager::ShowReloadButton(bool reloading) {
    SetActive(shootBtn, !reloading);
    SetActive(reloadBtn, reloading);
}

void GameManager::ShowHeadshotFeedback() {
    // PlayLevelAudio starts and stops this same source, so the clip is played as a one-shot
    // instead of replacing the level audio.
    if (HeadShotClip && AudioSource) AudioSource->PlayOneShot(HeadShotClip);
    SetActive(headshotFeedback, true);
}

DamageIndicatorManager* GameManager::DamageIndicators() const { return damageIndicatorManager.get(); }

void GameManager::ShowCanvases(bool val) {
    // Unlike ActiveCanvases, this ignores the wave's showControls and leaves canStart alone. The
    // boss cut scene uses it through the MissionDirector instance.
    SetActive(mainCanvas, val);
    SetActive(controlsCanvas, val);
}

// The level's music; the one-shots have a source of their own.
void GameManager::PlayLevelAudio(bool play) {
    fl::AudioSource* music = gameplayAudioSource ? gameplayAudioSource.get() : AudioSource.get();
    if (!music) return;
    if (play)
        music->Play();
    else
        music->Stop();
}

void GameManager::UpdateAmmo(int amount) {
    if (ammoText) ammoText->text = std::to_string(amount);
}

void GameManager::PlayVoiceOver(WeaponType voiceOverType) {
    Waves* wave = CurrentWaveData();
    if (!wave || voiceOverType != wave->voiceOverPlayedBy) return;
    Invoke(
        "DelayVoiceOver", [this] { DelayVoiceOver(); }, 1);
}

void GameManager::DelayVoiceOver() {
    // The wave is looked up again after the 1 second delay, so the clip comes from the wave
    // current at that moment, not from the one that asked.
    Waves* wave = CurrentWaveData();
    if (!wave || !wave->levelVoiceOver || !voiceOverAudioSource) return;
    voiceOverAudioSource->clip = wave->levelVoiceOver;
    voiceOverAudioSource->Play();
}

bool GameManager::AskingForHelp() const {
    const Waves* wave = CurrentWaveData();
    return wave && wave->askingForHelp;
}

void GameManager::OnShootButtonDown() {
    // The press goes to whichever player is active at that moment; release looks the player up
    // again.
    if (ThirdPersonController* controller = ActivePlayerTPC()) controller->OnPointerDown();
}

void GameManager::OnShootButtonUp() {
    if (ThirdPersonController* controller = ActivePlayerTPC()) controller->OnPointerUp();
}

void GameManager::RemoteFetchData() {
    if (RemoteData::Instance) {
        // A value that is not available leaves the field as it was.
        if (auto tutorial = RemoteData::Instance->GetValue<BooleanValue>("Tutorial")) showTutorial = tutorial->value;
        if (auto cutScene = RemoteData::Instance->GetValue<BooleanValue>("CutScene")) showCutScene = cutScene->value;
    }
    // The key is touched only while it is 0, so a finished tutorial stays finished. With
    // showTutorial false it becomes 1, which marks the step as skipped.
    if (prefs::Get(prefs::kTutorialFirstStep) == 0) prefs::Set(prefs::kTutorialFirstStep, showTutorial ? 0 : 1);
}

}  // namespace fl
