// The end of a level: the win sequence with its count-up, coin flight, payment and chapter
// progress bar, the doubled reward, the loss sequence, and the exits that leave the scene.
//
// The level's reward is kept in a small ledger (earned rewardTarget_, paid rewardPaid_) so it
// reaches the balance exactly once whatever route the player takes: the coin flight and a shop
// exit each pay what is still owed up to `reward`, the spinner and the doubled claim raise the
// target and pay at once, and leaving through NextLevel, GoHome or Retry after a win pays what
// is still owed (a quick "No thanks" must not lose the coins). The ledger is kept in the store
// too (RewardLedger): the win writes the level advance and the amount owed in one transaction,
// and every payment moves coins from owed to the balance in one, so a kill at any moment
// neither loses nor doubles a reward.
//
// A level ends once: the first of a win and a loss latches, and the other is ignored.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/ChapterBar.h"
#include "game/mission/level/CoinFlight.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/MissionKits.h"
#include "game/mission/level/RewardLedger.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl {

namespace {

using MirelowMonetization::AdsManagement::AdCallLocation;
using MirelowMonetization::AdsManagement::IAdsManager;

constexpr std::string_view kMenuScene = "Menu";

// Without an ads manager (a scene built without one) the level simply goes on.
void Interstitial(AdCallLocation location) {
    if (IAdsManager* ads = IAdsManager::Instance()) ads->PlayInterstitialAd(location);
}

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

float EffectsVolume() { return prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultGameplay); }

// The level end's one-shots, at the effects volume (the source is the effects', not the music's).
void PlayOnce(const Ref<fl::AudioSource>& source, const std::shared_ptr<AudioClip>& clip) {
    if (source && clip) source->PlayOneShot(clip, EffectsVolume());
}

bool HapticsOn() { return prefs::Get(prefs::kHapticsStatus) == 1; }

}  // namespace

// ---------------------------------------------------------------- win

void GameManager::LevelComplete() { LevelCompleteAfterKeyPanel(); }

void GameManager::LevelCompleteAfterKeyPanel() {
    if (inert_) return;
    // A level run is won once: a second arrival (the last wave and a complete trigger) would
    // advance the stored level twice and pay the reward again.
    if (winStarted_) {
        Log::Warning("GameManager: the level is already complete; a second LevelComplete is ignored", this);
        return;
    }
    // A death came first: the level is lost, and a late win would put the complete screen
    // over the fail screen and pay for a level that is replayed.
    if (failStarted_) {
        Log::Warning("GameManager: the level was already lost; LevelComplete is ignored", this);
        return;
    }
    winStarted_ = true;
    StopRoutine(nextWaveHandle_);

    // 1. Advance from the level actually played (the clamped one), in the same transaction
    // as the reward it now owes.
    Levels* level = CurrentLevelData();
    const int lastLevel = chapters.empty() ? 0 : static_cast<int>(chapters[currentChapter].levels.size()) - 1;
    const int next = level && currentLevel < lastLevel ? currentLevel + 1 : 0;
    rewardTarget_ = std::max(0, reward);
    RewardLedger::Commit(rewardTarget_, 0,
                         {{std::string(GlobalValue::CurrentLevelString), next},
                          {std::string(RewardLedger::kWinsKey),
                           RewardLedger::Saturate(int64_t{RewardLedger::Wins(*PlayerPrefs::ActiveStore())} + 1)}});

    SpawnLevelProgress();
    if (HapticsOn()) mission_kits::PlayHaptic(HapticPreset::Success);

    SetActive(mainCanvas, true);
    SetActive(progressionPanel, false);
    SetActive(controlsCanvas, false);

    if (rewardText) rewardText->text.clear();
    if (killsText) killsText->text = std::to_string(totalTarget);
    if (headShotsText) headShotsText->text = std::to_string(totalHeadshots);

    if (gameObject().activeInHierarchy()) StartRoutine(LevelCompleteContinued());
}

// Counts the label up in tens, one short wait and tick per fifty; it ends on the largest
// multiple of ten not above the reward (95 shows 90; 95 is what is paid).
Routine GameManager::LevelCompleteContinued() {
    co_await WaitForSeconds{1.25f};
    // The count-up is shown on the level-complete screen: bring it up now, or the label
    // counts on a hidden panel and the player only ever sees the last figure.
    if (rewardText && !rewardText->gameObject().activeInHierarchy()) SetActive(levelComplete, true);
    for (int64_t i = 0; i <= reward; i += 10) {
        if (i % 50 == 0) {
            co_await WaitForSeconds{0.01f};
            if (HapticsOn()) mission_kits::PlayHaptic(HapticPreset::Selection);
            PlayOnce(AudioSource, rewardCoinsClip);
        }
        if (rewardText) rewardText->text = std::to_string(i);
    }
    PlayOnce(AudioSource, MissionCompleteClip);
    SetActive(levelComplete, true);
    Interstitial(AdCallLocation::LevelComplete);
    DesignEvent("MainMenu:Play:" + LevelTag() + ":Complete");
    MetricaPath({LevelTag(), "Completed"});
    StartRoutine(DelayAnim());
}

void GameManager::StartCoinsAnim() {
    if (gameObject().activeInHierarchy()) StartRoutine(DelayAnim());
}

void GameManager::ResetCoins() {
    if (coinParent) ResetCoinIcons(*coinParent, _counter, InitialPos, InitialRotation);
}

Routine GameManager::DelayAnim() {
    co_await WaitForSeconds{coinDelayTimer};
    ResetCoins();
    if (coinParent) {
        Ref<GameManager> self(this);
        FlyCoinIcons(*coinParent, coinsTarget.get(), _counter, [self] {
            if (self) PlayOnce(self->AudioSource, self->coinsHitSound);
        });
    }
    co_await WaitForSeconds{coinTextDelayTimer};
    PayOwed(reward);
}

// Raises what this result has earned to `target` (never lowers it) and pays what is still
// owed, in one transaction.
void GameManager::PayOwed(int64_t target) {
    const int64_t earned = std::max<int64_t>(0, target - rewardTarget_);
    const int64_t owed = target - rewardPaid_;
    if (earned == 0 && owed <= 0) return;
    rewardTarget_ += earned;
    const int64_t pay = std::max<int64_t>(0, owed);
    rewardPaid_ += pay;
    RewardLedger::Commit(earned, pay);
    AddCoins(0);
}

bool GameManager::MultiplyReward(double multiplier) {
    if (!winStarted_ || rewardMultiplied_) return false;
    rewardMultiplied_ = true;
    const double product = std::trunc(static_cast<double>(reward) * multiplier);
    reward = std::isfinite(product) ? RewardLedger::Saturate(static_cast<int64_t>(std::clamp(product, -1e18, 1e18)))
                                    : reward;
    endReward_ = reward;
    endRewardFixed_ = true;
    PayOwed(reward);
    return true;
}

// 64-bit sum, saturated to what the stored int can hold.
void GameManager::AddCoins(int64_t amount) {
    if (amount != 0) GlobalValue::TotalCoins(RewardLedger::Saturate(int64_t{GlobalValue::TotalCoins()} + amount));
    const std::string text = std::to_string(GlobalValue::TotalCoins());
    for (auto& label : coins)
        if (label) label->text = text;
    if (txtCoins) txtCoins->text = text;
}

void GameManager::UpdateCoins(int coinsToAdd) { AddCoins(coinsToAdd); }

void GameManager::SpawnLevelProgress() {
    const int c = GlobalValue::CurrentLevel();
    const int chapter =
        chapters.empty() ? 0 : std::clamp(GlobalValue::CurrentChapter(), 0, static_cast<int>(chapters.size()) - 1);
    const int n = chapters.empty() ? 0 : static_cast<int>(chapters[chapter].levels.size());
    if (!levelProgressParent) return;

    for (Transform* child : levelProgressParent->children()) Destroy(&child->gameObject());
    chapterLevelBarObj.clear();
    if (!levelProgressTemplate) {
        if (n > 0) Log::Warning("GameManager: no progress-bar mark template; the chapter bar stays empty", this);
        return;
    }
    for (int i = 0; i < n; ++i)
        chapterLevelBarObj.emplace_back(Instantiate(levelProgressTemplate, levelProgressParent.get()));

    Ref<GameManager> self(this);
    AnimateChapterMarks(chapterLevelBarObj, c, [self] {
        if (self) PlayOnce(self->AudioSource, self->levelProgressBarSound);
    });
}

// ---------------------------------------------------------------- doubled reward

void GameManager::ClaimRewardAdButton() {
    DesignEvent("MainMenu:Play:" + LevelTag() + ":Complete:Claim");
    MetricaPath({LevelTag(), "Complete", "Claim"});
    IAdsManager* ads = IAdsManager::Instance();
    if (!ads) return;
    Ref<GameManager> self(this);
    ads->PlayRewardedAd(AdCallLocation::LevelComplete, [self](bool userReward) {
        if (self) self->HandleRewardResult(userReward);
    });
}

void GameManager::HandleRewardResult(bool userReward) {
    if (!userReward) return;
    DesignEvent("MainMenu:Play:" + LevelTag() + ":Complete:ClaimClaimed");
    MetricaPath({LevelTag(), "Complete", "ClaimClaimed"});
    PayOwed(2 * static_cast<int64_t>(reward));
    UpdateCoins(0);
    NextLevel(false);
}

// ---------------------------------------------------------------- exits

void GameManager::NextLevel(bool isButtonCall) {
    if (!chapters.empty()) {
        for (auto& level : chapters[currentChapter].levels) {
            SetActive(level.levelObject, false);
            for (auto& wave : level.waves) SetActive(wave.waveObject, false);
        }
    }
    if (winStarted_) PayOwed(reward);
    if (gameObject().activeInHierarchy()) StartRoutine(LeaveRoutine());
    if (isButtonCall) {
        DesignEvent("MainMenu:Play:" + LevelTag() + ":Complete:NoThanks");
        MetricaPath({LevelTag(), "NoThanks"});
    }
}

Routine GameManager::LeaveRoutine() {
    co_await NextFrame{};
    SetActive(loadingPanel, true);
    co_await WaitForSeconds{1};
    SceneManager::Get().LoadSceneAsync(kMenuScene);
}

void GameManager::Retry() {
    if (winStarted_) PayOwed(reward);
    SceneManager& scenes = SceneManager::Get();
    scenes.LoadScene(scenes.GetActiveScene().name);
    DesignEvent("MainMenu:Play:" + LevelTag() + ":Fail:Retry");
    MetricaPath({LevelTag(), "Fail", "Retry"});
    Interstitial(AdCallLocation::Retry);
}

void GameManager::GoHome(std::string_view screenName) {
    SetActive(loadingPanel, true);
    Time::timeScale(1);
    if (winStarted_) PayOwed(reward);
    SceneManager::Get().LoadSceneAsync(kMenuScene);
    const std::string screen(screenName);
    if (screenName == "Settings")
        DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":" + screen + "Home");
    else
        DesignEvent("MainMenu:Play:" + LevelTag() + ":" + screen + ":Home");
    MetricaPath({LevelTag(), WaveTag(), screen, "Home"});
    Interstitial(AdCallLocation::Home);
    MirelowMonetization::AdsManagement::HideSettingsMrec();
}

void GameManager::GoToShop(std::string_view screenName) {
    SetActive(loadingPanel, true);
    prefs::Set(prefs::kGoToShop, 0);
    prefs::Set(prefs::kForcedUpgrade, 1);
    LeaveToShop(screenName);
}

void GameManager::GoToShopDirect(std::string_view screenName) {
    SetActive(loadingPanel, true);
    prefs::Set(prefs::kGoToShop, 1);
    prefs::Set(prefs::kForcedUpgrade, 0);
    LeaveToShop(screenName);
}

void GameManager::LeaveToShop(std::string_view screenName) {
    Time::timeScale(1);
    SceneManager::Get().LoadScene(kMenuScene);
    const std::string screen(screenName);
    DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":" + screen + ":Shop");
    MetricaPath({LevelTag(), WaveTag(), screen, "Home"});
    MirelowMonetization::AdsManagement::HideSettingsMrec();
    PayOwed(reward);
}

// ---------------------------------------------------------------- loss

void GameManager::LevelFail() {
    if (inert_) return;
    // Both players can fall in one run (the bomb takes player1 while player2 fights): the
    // fail screen and its events come once.
    if (failStarted_) return;
    // The win came first: a death on the complete screen changes nothing.
    if (winStarted_) return;
    failStarted_ = true;
    // The next wave of a cleared wave must not start over the fail screen.
    StopRoutine(nextWaveHandle_);
    if (World* world = World::Current())
        for (EnemyAI* enemy : world->FindObjectsOfType<EnemyAI>()) enemy->SetEnemyIdle();
    if (gameObject().activeInHierarchy()) StartRoutine(FailRoutine());
}

Routine GameManager::FailRoutine() {
    SetActive(controlsCanvas, false);
    co_await WaitForSeconds{2.1f};
    SetActive(levelFail, true);
    PlayOnce(AudioSource, MissionFailClip);
    DesignEvent("MainMenu:Play:" + LevelTag() + ":Fail");
    MetricaPath({LevelTag(), "Fail"});
}

}  // namespace fl
