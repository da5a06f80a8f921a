/*
 * Handles what surrounds the levels in the sniper scene: the first start through the cut scene or
 * straight into play, the ways out to menu and shop, the coin flight, the chapter bar and the
 * settings. Calls run both ways between this class and EnemyManager, which keeps the level state
 * and the reward; it is looked up through its Instance at each use, and most paths cope with its
 * absence. The coin flight, the doubled claim and the shop exit all pay through UpdateCoins, which
 * also refreshes the coin labels. Choices that must outlast the scene are kept in prefs.
 */
#include "game/mission/sniper/GameManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/analytics/RemoteConfigManager.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/ChapterBar.h"
#include "game/mission/level/CoinFlight.h"
#include "game/mission/level/MissionAnalytics.h"
#include "game/mission/level/RewardLedger.h"
#include "game/mission/sniper/EnemyManager.h"
#include "game/mission/sniper/SniperCommon.h"
#include "game/monetization/MW_Extensions.h"
#include "game/monetization/api/IAdsManager.h"
#include "game/player/GlobalHealth.h"

namespace fl::VQ {

using namespace sniper;
namespace ads = MirelowMonetization::AdsManagement;

namespace {

// With no EnemyManager the tag falls back to "Level0", the same text as for the first level.
std::string LevelTag() {
    return "Level" + std::to_string(EnemyManager::Instance ? EnemyManager::Instance->levelNumber : 0);
}
std::string WaveTag() {
    return "Wave" + std::to_string(EnemyManager::Instance ? EnemyManager::Instance->waveNumber : 0);
}

}  // namespace

void GameManager::Awake() {
    if (!Instance) Instance = this;
    if (!AudioSource) AudioSource = GetComponent<fl::AudioSource>();
    // Run once now with the values at hand, and again through the OnEnable subscription when a
    // remote fetch completes.
    RemoteFetchData();
    MedKitButtonOnOFF();
}

void GameManager::OnEnable() {
    // The callbacks hold a Ref and test it, so a fetch that completes after this object is gone
    // does nothing.
    Ref<GameManager> self(this);
    fetchData_ = ads::RemoteConfigManager::onRemoteFetchComplete().Subscribe([self] {
        if (self) self->RemoteFetchData();
    });
    fetchMedKit_ = ads::RemoteConfigManager::onRemoteFetchComplete().Subscribe([self] {
        if (self) self->MedKitButtonOnOFF();
    });
}

void GameManager::OnDisable() {
    // Pairs with OnEnable; without it each switch off and on would leave one more pair of
    // callbacks behind.
    fetchData_.Disconnect();
    fetchMedKit_.Disconnect();
}

void GameManager::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

void GameManager::RemoteFetchData() {
    // The current value is passed as the default, so a setting the remote side does not supply
    // stays as the scene has it.
    showTutorial = RemoteBool("Tutorial", showTutorial);
    showCutScene = RemoteBool("CutScene", showCutScene);
    // With the tutorial switched off, the first step is stored as 1, which
    // ChooseControlsOrTutorial takes as done. A stored value other than 0 is left alone, so a
    // later fetch cannot bring back a finished lesson.
    if (prefs::Get(prefs::kTutorialFirstStep) == 0) prefs::Set(prefs::kTutorialFirstStep, showTutorial ? 0 : 1);
}

void GameManager::Start() {
    if (MirelowMonetization::MW_Extensions::RamSize() <= 2.0f) {
        // Devices at or below this limit skip the cut scene for good: the stored mark sends later
        // starts straight into play too.
        prefs::Set(prefs::kStartCutScene, prefs::kStartCutSceneShown);
        showCutScene = false;
    }
    if (prefs::Get(prefs::kStartCutScene) == prefs::kStartCutSceneShown || !showCutScene) {
        StartDirectly();
    } else {
        // While the cut scene runs, the player, the levels and all the UI are off. StartGame is
        // the counterpart that brings them back, so anything hidden here needs a matching step
        // there.
        SetActive(CutScene, true);
        if (Player) Player->gameObject().SetActive(false);
        for (const Ref<GameObject>* o : {&Camera, &Levels, &uiElements, &secondCanvas, &CF2, &tutorialObj})
            SetActive(*o, false);
        if (AudioSource) AudioSource->enabled(false);
    }
    SetActive(sniperGun, false);
    SetActive(pistolGun, false);
    prefs::Set(prefs::kMusicVolume, 0.3f);
    if (soundSlider) soundSlider->value(0.3f);
    prefs::Set(prefs::kSfxVolume, 1.f);
    if (sfxSlider) sfxSlider->value(1.f);
    if (coinParent) {
        // Records where the coin icons rest, by child index, so that ResetCoins can put them back
        // before a flight. Clearing first keeps the lists in step with _counter.
        InitialPos.clear();
        InitialRotation.clear();
        Transform& widget = coinParent->transform();
        _counter = widget.childCount();
        for (int i = 0; i < _counter; ++i) {
            InitialPos.push_back(widget.GetChild(i)->position());
            InitialRotation.push_back(widget.GetChild(i)->rotation());
        }
    }
}

void GameManager::StartDirectly() {
    if (Player) Player->gameObject().SetActive(true);
    // CF2 is left out of the list because ChooseControlsOrTutorial decides it below; that call may
    // also switch tutorialObj off again.
    for (const Ref<GameObject>* o : {&Camera, &Levels, &tutorialObj, &uiElements, &secondCanvas}) SetActive(*o, true);
    SetActive(CutScene, false);
    if (AudioSource) AudioSource->enabled(true);
    ChooseControlsOrTutorial(7);
    ResetCoins();
}

void GameManager::ChooseControlsOrTutorial(int tutorialLevel) {
    // A scene without a tutorial keeps its controls: hiding them for one would leave no way to play.
    const bool tutorial =
        tutorialObj && (prefs::Get(prefs::kTutorialFirstStep) != 1 || GlobalValue::CurrentLevel() == tutorialLevel);
    // Exactly one of the two is switched on when both exist. Until the first step is stored as 1
    // the tutorial wins on any level. After that, with tutorialLevel 7, level 3 gets the controls
    // and level 7 the tutorial.
    SetActive(CF2, !tutorial);
    SetActive(tutorialObj, tutorial);
}

void GameManager::StartGame() {
    // A second call does nothing, and neither does a call after StartDirectly ran because of the
    // stored mark. The mark is set at once, so the next start skips the cut scene.
    if (prefs::Get(prefs::kStartCutScene) == prefs::kStartCutSceneShown) return;
    prefs::Set(prefs::kStartCutScene, prefs::kStartCutSceneShown);
    if (Player) Player->gameObject().SetActive(true);
    SetActive(Camera, true);
    SetActive(Levels, true);
    SetActive(CutScene, false);
    if (AudioSource) {
        AudioSource->enabled(true);
        AudioSource->Play();
    }
    SetActive(secondCanvas, true);
    SetActive(uiElements, true);
    ChooseControlsOrTutorial(6);
    ResetCoins();
}

void GameManager::Update() {
    EnemyManager* enemies = EnemyManager::Instance.get();
    if (!enemies) return;
    // A missing screen counts as not showing, so it does not keep Escape from working.
    const auto showing = [](const Ref<GameObject>& o) { return o && o->activeSelf(); };
    // GetKey stays true for as long as the key is held; once the settings screen is up, this test
    // stops it from being opened again on each frame.
    if (!showing(enemies->settingsScreen) && !showing(enemies->levelComplete) && !showing(enemies->levelFail) &&
        Input::GetKey(KeyCode::Escape))
        SettingsScreen();
}

// ---------------------------------------------------------------- navigation

void GameManager::OnNextClick(bool isButtonCall) {
    if (EnemyManager* enemies = EnemyManager::Instance.get()) enemies->NextLevel(isButtonCall);
}

void GameManager::RetryLevel() {
    if (EnemyManager* enemies = EnemyManager::Instance.get()) enemies->Retry();
}

void GameManager::GoHome(std::string_view screenName) {
    if (EnemyManager* enemies = EnemyManager::Instance.get()) {
        SetActive(enemies->loadingPanel, true);
        enemies->PayOwed();  // the level-complete screen's Home leaves before the coin flight lands
    }
    // The settings screen leaves the time scale close to zero, and the scale is global: without
    // this the menu would load in near standstill.
    Time::timeScale(1);
    SceneManager::Get().LoadSceneAsync(kMenuScene);
    const std::string screen(screenName);
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":" + screen + ":Home");
    mission_analytics::GameDataPath({LevelTag(), WaveTag(), screen, "Home"});
    if (ads::IAdsManager* manager = ads::IAdsManager::Instance())
        manager->PlayInterstitialAd(ads::AdCallLocation::Home);
    ads::HideSettingsMrec();
}

void GameManager::GoToShop(std::string_view screenName) {
    // Both keys are written on both ways to the shop, with opposite values, so that neither way
    // inherits a mark left by the other.
    prefs::Set(prefs::kGoToShop, 0);
    prefs::Set(prefs::kForcedUpgrade, 1);
    LeaveToShop(screenName);
}

void GameManager::GoToShopDirect(std::string_view screenName) {
    prefs::Set(prefs::kGoToShop, 1);
    prefs::Set(prefs::kForcedUpgrade, 0);
    LeaveToShop(screenName);
}

void GameManager::LeaveToShop(std::string_view screenName) {
    EnemyManager* enemies = EnemyManager::Instance.get();
    if (enemies) SetActive(enemies->loadingPanel, true);
    Time::timeScale(1);
    SceneManager::Get().LoadScene(kMenuScene);
    const std::string screen(screenName);
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":" + WaveTag() + ":" + screen + ":Shop");
    mission_analytics::GameDataPath({LevelTag(), WaveTag(), screen, "Home"});
    ads::HideSettingsMrec();
    if (enemies) {
        // Pays the whole `reward`, including coins of an unfinished level: PayReward takes the
        // owed part first and books the rest as earned. Setting it to 0 afterwards leaves nothing
        // for a coin flight still under way.
        UpdateCoins(enemies->reward);
        enemies->reward = 0;
    }
}

void GameManager::ClaimRewardAdButton() {
    ads::IAdsManager* manager = ads::IAdsManager::Instance();
    if (!manager) return;
    // The advert's result may arrive after the scene has been left, so the callback checks that
    // this object still exists.
    Ref<GameManager> self(this);
    manager->PlayRewardedAd(ads::AdCallLocation::LevelComplete, [self](bool watched) {
        if (self) self->HandleRewardResult(watched);
    });
}

void GameManager::HandleRewardResult(bool userReward) {
    // An advert that was not watched to its reward changes nothing; the results screen stays and
    // the player can still choose.
    if (!userReward) return;
    EnemyManager* enemies = EnemyManager::Instance.get();
    // The level's reward twice in all, whether the coin flight has landed or not: taken as
    // twice what is still to pay, a claim after the flight would pay nothing and one before
    // it would be paid on top of the flight's coins.
    UpdateCoins(enemies ? RewardLedger::Saturate(enemies->TakeDoubledClaim()) : 0);
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":Complete:Claim");
    mission_analytics::GameDataPath({LevelTag(), "Complete", "Claim"});
    // Has to come last: NextLevel resets the level's reward and claim state, and the event above
    // should still carry the finished level's tag.
    if (enemies) enemies->NextLevel(false);
}

// Every coin this flow pays is a level's reward: it goes through the reward ledger, taking
// from what the level's end owes first.
void GameManager::UpdateCoins(int coinsToAdd) {
    if (EnemyManager* enemies = EnemyManager::Instance.get())
        enemies->PayReward(coinsToAdd);
    else if (coinsToAdd > 0)
        RewardLedger::Grant(coinsToAdd);
    // Read after the payment, so the labels show the new total. A call with 0 pays nothing but
    // still refreshes them.
    const std::string text = std::to_string(GlobalValue::TotalCoins());
    for (auto& label : coins)
        if (label) label->text = text;
    if (EnemyManager* enemies = EnemyManager::Instance.get())
        if (enemies->txtCoins) enemies->txtCoins->text = text;
}

void GameManager::ShowSniperSwitchButton(bool val) {
    SetActive(sniperGun, val);
    SetActive(pistolGun, !val);
}

// ---------------------------------------------------------------- coin flight and progress bar

void GameManager::StartCoinsAnim() {
    // The flight is started only while this object is active. If it is not, `reward` stays as it
    // is and is left to one of the ways out to pay.
    if (gameObject().activeInHierarchy()) StartRoutine(DelayAnim());
}

void GameManager::ResetCoins() {
    if (coinParent) ResetCoinIcons(*coinParent, _counter, InitialPos, InitialRotation);
}

Routine GameManager::DelayAnim() {
    co_await WaitForSeconds{coinDelayTimer};
    // An earlier flight may have left the icons at the target, so they go back to their recorded
    // places before each new one.
    ResetCoins();
    if (coinParent) {
        Ref<GameManager> self(this);
        FlyCoinIcons(*coinParent, coinsTarget.get(), _counter, [self] {
            if (self) PlayOnce(self->AudioSource, self->coinsHitSound);
        });
    }
    co_await WaitForSeconds{coinTextDelayTimer};
    if (EnemyManager* enemies = EnemyManager::Instance.get()) {
        // `reward` is read when the coins land, not when they set off. Coins added during the
        // flight are therefore included, and a doubled claim taken meanwhile has left 0, so
        // nothing is paid twice.
        UpdateCoins(enemies->reward);
        enemies->reward = 0;
    }
}

void GameManager::SpawnLevelProgress() {
    if (!levelProgressParent) return;
    // The old marks are removed before the checks below, so a missing chapter or template leaves
    // an empty bar and not the previous chapter's.
    for (Transform* child : levelProgressParent->children()) fl::Destroy(&child->gameObject());
    chapterLevelBarObj.clear();
    if (chapters.empty()) return;
    // A stored chapter beyond the list shows the last one: with 4 chapters, an index of 6 becomes
    // 3.
    const int chapterIndex = std::clamp(GlobalValue::CurrentChapter(), 0, static_cast<int>(chapters.size()) - 1);
    const ChapterData* chapter = chapters[static_cast<size_t>(chapterIndex)].get();
    if (!chapter) return;
    const int n = static_cast<int>(chapter->levelDetails.size());
    if (bossImage) bossImage->sprite = chapter->bossImage.asset;
    if (!levelProgressTemplate) {
        if (n > 0) Log::Warning("VQ.GameManager: no progress-bar mark template; the chapter bar stays empty", this);
        return;
    }
    for (int i = 0; i < n; ++i)
        chapterLevelBarObj.emplace_back(Instantiate(levelProgressTemplate, levelProgressParent.get()));
    // The level's place within its chapter: level 7 in a chapter starting at 5 gives 2, the third
    // mark. It can be negative or too large when the stored chapter and level do not match.
    const int c = GlobalValue::CurrentLevel() - chapter->startingIndexForLevel;

    // Marks are touched only where they exist: c comes from a store the other flow also writes.
    Ref<GameManager> self(this);
    AnimateChapterMarks(chapterLevelBarObj, c, [self] {
        if (self) PlayOnce(self->AudioSource, self->levelProgressBarSound);
    });
}

// ---------------------------------------------------------------- in-level settings

void GameManager::SettingsScreen() {
    // The sliders take the stored volumes before the panel appears, so it opens with the values in
    // force.
    if (soundSlider) soundSlider->value(prefs::Get(prefs::kMusicVolume, prefs::kMusicVolumeDefaultSniperSettings));
    if (sfxSlider) sfxSlider->value(prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultSettings));
    if (EnemyManager* enemies = EnemyManager::Instance.get()) {
        SetActive(enemies->cf2Canvas, false);
        SetActive(enemies->settingsScreen, true);
    }
    // Nearly stops the game without going to zero, unlike PauseGame and EnemyManager's own
    // SettingsScreen, which use 0.
    Time::timeScale(0.01f);
    HapticsUI();
    // The advert shown here has to be hidden on each way out: SettingsScreenOff, GoHome and
    // LeaveToShop all do so.
    ads::ShowSettingsMrec();
}

void GameManager::CloseSettingsScreen() {
    // EnemyManager's close routine calls ResumeGame back, then reports the event and hides the
    // advert; calling ResumeGame here as well would do the work twice.
    if (EnemyManager* enemies = EnemyManager::Instance.get())
        enemies->SettingsScreenOff();
    else
        ResumeGame();
}

void GameManager::PauseGame() {
    Time::timeScale(0);
    if (EnemyManager* enemies = EnemyManager::Instance.get()) SetActive(enemies->cf2Canvas, false);
}

void GameManager::ResumeGame() {
    Time::timeScale(1);
    if (EnemyManager* enemies = EnemyManager::Instance.get()) {
        SetActive(enemies->settingsScreen, false);
        // The controls come back without a look at the state before the pause, so this is meant
        // for returning to play, not for closing a panel over an end screen.
        SetActive(enemies->cf2Canvas, true);
    }
}

void GameManager::ToggleHaptics(int hapticsToggle) {
    prefs::Set(prefs::kHapticsStatus, hapticsToggle);
    HapticsUI();
}

void GameManager::HapticsUI() {
    // Only a stored 1 counts as on, so ToggleHaptics should be given 1 for on and another value
    // for off.
    const bool on = prefs::Get(prefs::kHapticsStatus) == 1;
    // The two images always get opposite sprites: with haptics on, the first shows onBtn and the
    // second offBtn; with haptics off, they swap.
    if (onBtnImg) onBtnImg->sprite = on ? onBtn : offBtn;
    if (offBtnImg) offBtnImg->sprite = on ? offBtn : onBtn;
}

void GameManager::ChangeSoundSettings() {
    if (!soundSlider) return;
    // Stored first, then applied to the music source, so the choice is kept even in a scene
    // without one.
    prefs::Set(prefs::kMusicVolume, soundSlider->value());
    if (AudioSource) AudioSource->volume = prefs::Get(prefs::kMusicVolume, prefs::kMusicVolumeDefaultSniperSettings);
}

void GameManager::ChangeSFX() {
    if (!sfxSlider) return;
    prefs::Set(prefs::kSfxVolume, sfxSlider->value());
    // Sources already in the list change at once; others pick up the new volume when they next
    // read the stored value.
    for (auto& source : sfxSources)
        if (source) source->volume = sfxSlider->value();
}

void GameManager::ChangeQualitySettings(int quality) { QualitySettings::SetQualityLevel(quality); }

// Hidden where there is no player to heal, whatever the remote switch says.
void GameManager::MedKitButtonOnOFF() {
    if (!medKitButton) return;
    // Defaults to hidden until the remote switch says otherwise. It is evaluated in Awake and
    // after each completed fetch, so a player assigned in between shows up at the next fetch.
    medKitButton->gameObject().SetActive(RemoteBool("MedKit", false) && Player);
}

void GameManager::HealthRewardAdButton() {
    ads::IAdsManager* manager = ads::IAdsManager::Instance();
    if (!manager) {
        Log::Warning("medkit: no ads manager in this run; no advert, no health", this);
        return;
    }
    // As with the reward claim, the result may come after the scene has closed, and is then
    // dropped.
    Ref<GameManager> self(this);
    manager->PlayRewardedAd(ads::AdCallLocation::LevelComplete, [self](bool watched) {
        if (self) self->HealthRewardResult(watched);
    });
}

void GameManager::HealthRewardResult(bool userReward) {
    if (!userReward) return;
    // The kit heals the scene's player, as the other flow's does.
    if (Player)
        if (auto* health = Player->GetComponent<GlobalHealth>()) health->health += 500;
    mission_analytics::DesignEvent("MainMenu:Play:" + LevelTag() + ":Complete:Claim");
    mission_analytics::GameDataPath({LevelTag(), "Complete", "Claim"});
}

}  // namespace fl::VQ
