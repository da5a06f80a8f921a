// The sniper scene's wave director and scene manager: unlocking and the chapter advance, the
// two level-end paths and the end of a playthrough, the wave break with its slow motion and
// advert pause, late kills, the settings screen and the medkit.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "tests/game/mission/sniper/SniperFlowScene.h"

namespace fl::sniper_test {
namespace {

constexpr int kLevels = 6;
constexpr int kSecondChapter = 3;  // levels 0..2, then 3..5

// One row: the stored progress and the level played, then what must be stored afterwards. Levels
// and chapters count from 0; what is a label for the reader of the table.
struct UnlockCase {
    const char* what;
    int unlocked, played, chapter;
    int unlockedAfter, chapterAfter, playthroughAfter;
};

class SniperUnlock : public SniperScene, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(SniperUnlock, FinishingALevelUnlocksTheNextAndAdvancesTheChapterAtItsBoundary) {
    const UnlockCase& c = GetParam();
    // Stored before Build, because the scene picks its level and chapter from these values when it
    // starts.
    prefs::Set(prefs::kUnlockedLevels, c.unlocked);
    GlobalValue::CurrentChapter(c.chapter);
    Build(kLevels, 2, 1, kSecondChapter);
    // Overrides the level the scene chose at its start, which makes a replay possible: level 1
    // played while 4 is unlocked.
    enemies->levelNumber = c.played;
    ClearLevel();
    EXPECT_EQ(prefs::Get(prefs::kUnlockedLevels), c.unlockedAfter);
    EXPECT_EQ(GlobalValue::CurrentChapter(), c.chapterAfter);
    EXPECT_EQ(prefs::Get(prefs::kPlaythroughNumber), c.playthroughAfter);
    // Every first-playthrough level end waits on the progression panel, the last one too.
    EXPECT_TRUE(enemies->progressionPanel->activeSelf());
}

// Finishing level 2 unlocks 3, where chapter 2 starts, so the chapter goes from 0 to 1. A replay
// of level 1 would unlock only 2, so the stored 4 stays. After level 5 the next would be 6, past
// the catalogue, so level and chapter wrap to 0 and the playthrough count rises. The last two rows
// hold stored values out of range, -5 and chapter 9, which must not lead outside the lists.
INSTANTIATE_TEST_SUITE_P(Levels, SniperUnlock,
                         ::testing::Values(UnlockCase{"first level", 0, 0, 0, 1, 0, 0},
                                           UnlockCase{"last of chapter 1", 2, 2, 0, 3, 1, 0},
                                           UnlockCase{"first of chapter 2", 3, 3, 1, 4, 1, 0},
                                           UnlockCase{"replay of an earlier level", 4, 1, 1, 4, 1, 0},
                                           UnlockCase{"last level ends the playthrough", 5, 5, 1, 0, 0, 1},
                                           UnlockCase{"a negative stored level", -5, 0, 0, 1, 0, 0},
                                           UnlockCase{"a stored chapter past the last", 2, 2, 9, 3, 1, 0}));

TEST_F(SniperScene, AStoredLevelPastTheCatalogueStillPlaysALevel) {
    prefs::Set(prefs::kUnlockedLevels, 99);
    Build(kLevels, 1, 1, kSecondChapter);
    // 99 is cut to the last valid index, 5 of 6 levels.
    EXPECT_EQ(enemies->levelNumber, kLevels - 1);
    EXPECT_TRUE(enemies->Level.back().levelObject->activeSelf());
}

TEST_F(SniperScene, TheFirstPlaythroughEndsALevelOnTheProgressionPanel) {
    Build(kLevels, 1, 2, kSecondChapter);
    ClearLevel();
    // With no playthrough finished yet, the progression panel takes the place of the
    // level-complete screen, and the controls and the second canvas are hidden behind it.
    EXPECT_TRUE(enemies->progressionPanel->activeSelf());
    EXPECT_FALSE(enemies->levelComplete->activeSelf());
    EXPECT_FALSE(cf2->activeSelf());
    EXPECT_FALSE(secondCanvas->activeSelf());
}

TEST_F(SniperScene, LaterPlaythroughsCountTheRewardUpAndFlyItIntoTheBalance) {
    // One finished playthrough switches the level end over to the reward screen.
    prefs::Set(prefs::kPlaythroughNumber, 1);
    // Taken before the scene runs, so the later comparison covers everything the level end pays.
    const int coins = GlobalValue::TotalCoins();
    Build(kLevels, 1, 2, kSecondChapter, [](VQ::EnemyManager& e, VQ::GameManager&) { e.reward = 120; });
    ClearLevel();
    EXPECT_FALSE(enemies->progressionPanel->activeSelf());
    EXPECT_TRUE(enemies->levelComplete->activeSelf());
    EXPECT_TRUE(enemies->continueButton->activeSelf()) << "the count-up has finished";
    EXPECT_EQ(enemies->rewardText->text, "120");
    EXPECT_EQ(GlobalValue::TotalCoins(), coins + 120) << "the coin flight pays the reward once";
    // The reward is emptied as it is paid, so a second payout would have nothing left to add.
    EXPECT_EQ(enemies->reward, 0);
    EXPECT_EQ(DesignEventCount("MainMenu:Play:Level0:Complete"), 1) << "0-based numbers in this flow";
}

TEST_F(SniperScene, NextOpensTheFollowingLevelInPlaceAndAfterTheLastOneTheMenu) {
    prefs::Set(prefs::kPlaythroughNumber, 1);
    // Starts on level 4, the last but one, so there is exactly one more level for Next to open
    // before the catalogue ends.
    prefs::Set(prefs::kUnlockedLevels, kLevels - 2);
    Build(kLevels, 1, 1, kSecondChapter);
    ClearLevel();
    scene->OnNextClick(true);
    world.StepSeconds(1);
    EXPECT_EQ(enemies->levelNumber, kLevels - 1);
    // The next level opens inside the same scene, so the old level has to be switched off as the
    // new one and its first wave come on.
    EXPECT_FALSE(enemies->Level[kLevels - 2].levelObject->activeSelf());
    EXPECT_TRUE(enemies->Level[kLevels - 1].levelObject->activeSelf());
    EXPECT_TRUE(enemies->Level[kLevels - 1].wavesObject[0]->activeSelf());
    EXPECT_EQ(ads->Count("Interstitial:LevelComplete"), 1);

    // The last level: its end already wraps the progress; Next then only goes to the menu.
    ClearLevel();
    // Both values change at the level end, before Next is pressed: the unlocked level goes from 5
    // to 0 and the count from 1 to 2. If Next wrapped the progress as well, the count would reach
    // 3.
    EXPECT_EQ(prefs::Get(prefs::kUnlockedLevels), 0);
    EXPECT_EQ(prefs::Get(prefs::kPlaythroughNumber), 2);
    scene->OnNextClick(false);
    world.StepSeconds(1);
    EXPECT_EQ(prefs::Get(prefs::kPlaythroughNumber), 2) << "one playthrough ends once";
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Menu");
}

TEST_F(SniperScene, TheNextLevelRoutineStartsTheSniperTutorialAtLevelEightOnly) {
    int started = 0;
    prefs::Set(prefs::kPlaythroughNumber, 1);
    prefs::Set(prefs::kUnlockedLevels, 7);
    // Ten levels put 8 and 9 inside the catalogue, with the second chapter starting at 5. The hook
    // counts its calls in started, so a second start would show.
    Build(10, 1, 1, 5, [&](VQ::EnemyManager&, VQ::GameManager& s) { s.startSniperTutorial = [&] { ++started; }; });
    // The scene opens at level 7, where the tutorial has to stay hidden, so that its appearance
    // can be put down to the step to level 8.
    ASSERT_FALSE(scene->tutorialObj->activeSelf());
    ClearLevel();
    scene->OnNextClick(true);
    world.StepSeconds(1);
    ASSERT_EQ(enemies->levelNumber, 8);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(scene->tutorialObj->activeSelf());
    ClearLevel();
    scene->OnNextClick(true);
    world.StepSeconds(1);
    ASSERT_EQ(enemies->levelNumber, 9);
    // Both steps go through the same routine, so the level number alone makes the difference.
    EXPECT_EQ(started, 1) << "not again at level 9";
}

TEST_F(SniperScene, AWaveEndSlowsTimeBrieflyThenTheNextWaveOpensWithItsAdvertPause) {
    // adTime 0 on the second wave asks for the advert pause as soon as that wave opens.
    Build(kLevels, 2, 1, kSecondChapter, [](VQ::EnemyManager& e, VQ::GameManager&) { e.Level[0].Waves[1].adTime = 0; });
    EXPECT_EQ(DesignEventCount("MainMenu:Play:Level0:Wave0:Begin"), 2) << "logged twice at level start";
    ClearWave();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    // waveNumber moves on with the last kill, well before the object of the next wave is switched
    // on; in between it names a wave that has not opened.
    EXPECT_EQ(enemies->waveNumber, 1);
    EXPECT_FALSE(enemies->cf2Canvas->activeSelf());
    world.StepSeconds(1.5);  // 0.45 s of game time
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    // 1.8 real seconds at 0.3 are 0.54 game seconds, past the 0.5.
    world.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << "back after 0.5 s of game time";

    GameObject* wave1 = enemies->Level[0].wavesObject[1].get();
    // The break continues at normal speed after the slow motion, and the wave opens at its end.
    world.StepSeconds(1.1);
    ASSERT_TRUE(wave1->activeSelf());
    EXPECT_TRUE(enemies->adPanel.AdPanel->gameObject().activeSelf()) << "adTime 0: the notice at once";
    EXPECT_EQ(ads->Count("Interstitial:WaveComplete"), 0);
    // The pause has two halves of about 3 s: the notice stands alone first, then the advert is
    // requested, and the panel goes after the second half. The extra 0.05 s carries each check
    // just past its moment.
    world.StepSeconds(3.05);
    EXPECT_EQ(ads->Count("Interstitial:WaveComplete"), 1);
    world.StepSeconds(3.05);
    EXPECT_FALSE(enemies->adPanel.AdPanel->gameObject().activeSelf());
}

TEST_F(SniperScene, NoAdvertPauseOfflineOrWhenTheWaveHasNone) {
    // Two reasons for no advert in one run: wave 1 keeps the default of -1, while wave 2 asks for
    // one but opens offline.
    Build(kLevels, 3, 1, kSecondChapter, [](VQ::EnemyManager& e, VQ::GameManager&) { e.Level[0].Waves[2].adTime = 0; });
    ClearWave();
    world.StepSeconds(10);
    ASSERT_EQ(enemies->waveNumber, 1);
    // Cut off after wave 1 has opened and before the break to wave 2, so the connection state has
    // to be read during play and not once at the start.
    world.application().internetReachability = NetworkReachability::NotReachable;
    ClearWave();
    world.StepSeconds(10);
    // The missing connection skips the advert but must not hold up the wave.
    EXPECT_TRUE(enemies->Level[0].wavesObject[2]->activeSelf());
    EXPECT_EQ(ads->Count("Interstitial:WaveComplete"), 0);
    EXPECT_FALSE(enemies->adPanel.AdPanel->gameObject().activeSelf());
}

TEST_F(SniperScene, LateKillsOnlyCountAndNeverOpenASecondWave) {
    Build(kLevels, 3, 1, kSecondChapter);
    // A kill during the break counts against the wave about to open, here ending it too: two
    // wave ends are pending, and only one next-wave routine may run.
    ClearWave();
    enemies->EnemyKilled();
    // With one enemy per wave, the first kill moves 0 to 1 and the early second kill moves 1 to 2,
    // although wave 1 was never fought.
    EXPECT_EQ(enemies->waveNumber, 2);
    world.StepSeconds(10);
    EXPECT_TRUE(enemies->Level[0].wavesObject[2]->activeSelf());
    // Two routines would both have opened wave 2 and logged its start twice.
    EXPECT_EQ(DesignEventCount("MainMenu:Play:Level0:Wave2:Begin"), 1);

    // Its last enemy ends the level; kills after that only add to the tally.
    enemies->EnemyKilled();
    // 3 is one past the last index, 2, and marks the level as over. Kills from here on must not
    // use it to look up a wave.
    ASSERT_EQ(enemies->waveNumber, 3);
    const int kills = enemies->totalKills;
    // Three more kills with no wave left: the tally grows by 3 while the wave number stays put, so
    // the level end cannot be started again.
    for (int i = 0; i < 3; ++i) enemies->EnemyKilled();
    EXPECT_EQ(enemies->totalKills, kills + 3);
    EXPECT_EQ(enemies->waveNumber, 3);
    world.StepSeconds(10);
    EXPECT_EQ(prefs::Get(prefs::kUnlockedLevels), 1) << "one level, unlocked once";
    EXPECT_EQ(DesignEventCount("MainMenu:Play:Level0:Wave2:End"), 1);
    EXPECT_TRUE(enemies->progressionPanel->activeSelf());
}

TEST_F(SniperScene, TheSettingsScreenAlmostStopsTimeAndEveryWayOutRestoresIt) {
    Build(kLevels, 1, 1, kSecondChapter);
    // The haptics flag is read when the screen opens, so setting it after Build is early enough. 1
    // means on, and the button images below have to show that.
    prefs::Set(prefs::kHapticsStatus, 1);
    scene->SettingsScreen();
    // Time is slowed to a hundredth and not stopped, so anything on game time still creeps forward
    // while the screen is open.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_TRUE(enemies->settingsScreen->activeSelf());
    EXPECT_FALSE(enemies->cf2Canvas->activeSelf());
    EXPECT_FLOAT_EQ(scene->soundSlider->value(), 0.3f) << "the scene start stored 0.3";
    EXPECT_EQ(scene->onBtnImg->sprite, scene->onBtn);
    EXPECT_EQ(scene->offBtnImg->sprite, scene->offBtn);
    scene->CloseSettingsScreen();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(enemies->settingsScreen->activeSelf());
    EXPECT_TRUE(enemies->cf2Canvas->activeSelf());
    EXPECT_EQ(DesignEventCount("MainMenu:Play:Level0:Wave0:Settings:Resume"), 1);

    // The back key opens it while held, and only until it shows.
    world.input().Scripted().Push(
        {{world.frame() + 1, InputEventKind::KeyDown, static_cast<int>(KeyCode::Escape), {}}});
    // The key event is stamped for the frame after the current one, so this step is the one that
    // delivers it. No release is scripted, so the key counts as held.
    world.Step();
    EXPECT_TRUE(enemies->settingsScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);

    // Leaving for the menu from the open screen restores full speed.
    scene->GoHome("Settings");
    // Without this the menu would inherit the 0.01 and seem frozen.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(ads->Count("Interstitial:Home"), 1);
}

TEST_F(SniperScene, TheSlidersStoreAndApplyTheVolumes) {
    Build(kLevels, 1, 1, kSecondChapter, [&](VQ::EnemyManager&, VQ::GameManager& s) {
        // The hook runs after the player exists, so a source can be added to it. The null entry
        // stands for an unassigned slot, which the volume change has to step over.
        s.sfxSources = {player->AddComponent<fl::AudioSource>(), nullptr};
    });
    // The slider is moved first and the handler called by hand, since the handler takes its volume
    // from the slider.
    scene->soundSlider->value(0.4f);
    scene->ChangeSoundSettings();
    EXPECT_FLOAT_EQ(scene->AudioSource->volume, 0.4f);
    scene->sfxSlider->value(0.6f);
    scene->ChangeSFX();
    // The fallback of 0 makes a value that was never stored fail the check.
    EXPECT_FLOAT_EQ(prefs::Get(prefs::kSfxVolume, 0.f), 0.6f);
    EXPECT_FLOAT_EQ(scene->sfxSources[0]->volume, 0.6f);
}

TEST_F(SniperScene, TheMedkitHealsTheScenesPlayerAndHidesWhereThereIsNone) {
    Build(kLevels, 1, 1, kSecondChapter);
    const float before = health->health;
    scene->HealthRewardAdButton();
    EXPECT_EQ(ads->calls.back(), "Rewarded:LevelComplete");
    // A refused advert leaves the health as it was. The button has to be pressed again for the
    // second answer.
    ads->Answer(false);
    EXPECT_FLOAT_EQ(health->health, before);
    scene->HealthRewardAdButton();
    ads->Answer(true);
    EXPECT_FLOAT_EQ(health->health, before + 500);
    // Two presses but one claim: the event belongs to the reward granted, not to the request.
    EXPECT_EQ(DesignEventCount("MainMenu:Play:Level0:Complete:Claim"), 1);

    scene->Player.Reset();
    // Shown by hand first, so the hidden state below can only come from the call that follows.
    scene->medKitButton->gameObject().SetActive(true);
    scene->MedKitButtonOnOFF();
    EXPECT_FALSE(scene->medKitButton->gameObject().activeSelf());
}

TEST_F(SniperScene, AKeyPanelOpensFromThreeKeysUp) {
    int panels = 0;
    prefs::Set(prefs::kPlaythroughNumber, 1);
    // 4 keys lie above the threshold of three. The playthrough count of 1 matters too: on a first
    // playthrough the level would end on the progression panel.
    GlobalValue::TotalKeysCollected(4);
    Build(kLevels, 1, 1, kSecondChapter, [&](VQ::EnemyManager& e, VQ::GameManager&) {
        // The factory counts its calls, so the check below also catches a panel opened twice.
        e.keyPanel = Prefab("KeyPanel", [&panels](World& w) {
            ++panels;
            return w.CreateGameObject("KeyPanel");
        });
    });
    ClearLevel();
    EXPECT_EQ(panels, 1);
    EXPECT_FALSE(enemies->levelComplete->activeSelf()) << "the key panel takes over";
}

TEST_F(SniperScene, ProgressMarksAreTouchedOnlyWhereTheyExist) {
    Build(kLevels, 1, 1, kSecondChapter, [&](VQ::EnemyManager&, VQ::GameManager& s) {
        s.levelProgressParent = &Object("Bar")->transform();
        // The order of the children matters: the tick is child 0, and the check at the end reads
        // it by that index.
        s.levelProgressTemplate = Prefab("Mark", [](World& w) {
            GameObject* mark = w.CreateGameObject("Mark");
            w.CreateGameObject("Tick", &mark->transform());
            w.CreateGameObject("Highlight", &mark->transform());
            return mark;
        });
    });
    // -7 and 40 lie outside the catalogue of 6; 2 and 3 sit on either side of the chapter
    // boundary. Both chapters have three levels, so each pass must leave exactly three marks,
    // which also shows that a new call replaces the old ones.
    for (int level : {-7, 0, 2, 3, 40}) {
        SCOPED_TRACE(level);
        GlobalValue::CurrentLevel(level);
        scene->SpawnLevelProgress();
        ASSERT_EQ(scene->chapterLevelBarObj.size(), static_cast<size_t>(kSecondChapter));
        // Lets whatever the call started run on over the marks, so that a touch on one that does
        // not exist would come up within the loop.
        world.StepSeconds(2);
    }
    // Level 2 of chapter 1: the first two marks are done.
    GlobalValue::CurrentLevel(2);
    scene->SpawnLevelProgress();
    world.StepSeconds(2);
    const auto tick = [&](int m) {
        return scene->chapterLevelBarObj[m]->transform().GetChild(0)->gameObject().activeSelf();
    };
    // Levels 0 and 1 lie before level 2, so marks 0 and 1 carry a tick. The third mark is left
    // unchecked.
    EXPECT_TRUE(tick(0));
    EXPECT_TRUE(tick(1));
}

TEST_F(SniperScene, ALowMemoryDeviceSkipsTheCutSceneAndMarksItSeen) {
    // Undoes the constructor's value, so the cut scene counts as unseen and only the 2048 MB of
    // memory can be the reason for skipping it.
    prefs::Set(prefs::kStartCutScene, 0);
    world.application().device.systemMemoryMB = 2048;
    // The cut scene is both wired and switched on, so it would play on a larger device.
    Build(kLevels, 1, 1, kSecondChapter, [&](VQ::EnemyManager&, VQ::GameManager& s) {
        s.CutScene = Object("CutScene", false);
        s.showCutScene = true;
    });
    EXPECT_EQ(prefs::Get(prefs::kStartCutScene), prefs::kStartCutSceneShown);
    EXPECT_FALSE(scene->CutScene->activeSelf());
    // With the cut scene skipped, the player has to be left active, or the level would begin
    // without one.
    EXPECT_TRUE(player->activeSelf());
}

}  // namespace
}  // namespace fl::sniper_test
