// The mission director: creation and clamping, wave start and the two players, waypoints,
// camera angles, the kill routine and wave ends, bomb levels, and its analytics.
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/PrefsKeys.h"
#include "game/player/CrosshairController.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

using PMT = PlayerMovementType;

// The fixture adds nothing to MissionScene. A test describes its level inside the Build callback,
// which leaves the director created but not started; the first world.Step() then starts the stored
// level and wave. Most checks therefore come after that Step, and anything the director reads at
// creation has to be set before Build.
class MissionDirectorTest : public MissionScene {};

// Each stored index is out of range in its own way. Chapter 4 with one chapter becomes 0, and
// level 9 with two levels becomes 1, the last one. Wave 7 of a level with three waves goes to 0
// instead of to the last wave.
TEST_F(MissionDirectorTest, CreationHidesEverythingAndClampsTheStoredIndexes) {
    GlobalValue::CurrentChapter(4);
    GlobalValue::CurrentLevel(9);
    GlobalValue::CurrentWave(7);
    // The capture has to exist before Build, because the warning about the wave is logged while
    // the director is being created.
    LogCapture log;
    Build([&](GameManager& gm) { gm.chapters.push_back({{Level("L0", 2, 1), Level("L1", 3, 1)}}); });
    // Awake alone: nothing of the level is shown yet.
    EXPECT_FALSE(player1->activeSelf());
    EXPECT_FALSE(player2->activeSelf());
    for (auto& level : director->chapters[0].levels) {
        EXPECT_FALSE(level.levelObject->activeSelf());
        for (auto& wave : level.waves) EXPECT_FALSE(wave.waveObject->activeSelf());
    }
    EXPECT_EQ(director->currentChapter, 0);
    EXPECT_EQ(director->currentLevel, 1);
    // A wave the level does not have starts the level at its first wave, with one line
    // (starting at the last wave, or past it, would leave a level that never ends).
    EXPECT_EQ(director->currentWave, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("CurrentWave 7"));
    // The clamp is not written back.
    EXPECT_EQ(GlobalValue::CurrentLevel(), 9);
    EXPECT_EQ(GlobalValue::CurrentWave(), 7);

    // The first Step starts the level, so only from here on may the objects of level 1 and its
    // first wave be active.
    world.Step();
    EXPECT_FALSE(LevelData(0).levelObject->activeSelf());
    EXPECT_TRUE(LevelData(1).levelObject->activeSelf());
    EXPECT_TRUE(WaveData(1, 0).waveObject->activeSelf());
    EXPECT_FALSE(WaveData(1, 2).waveObject->activeSelf());
    // The HUD counts levels from one, so index 1 reads "Level 2".
    EXPECT_EQ(txtLevelNo->text, "Level 2");
    // The target is the sum over the waves of the chosen level: three waves of one enemy each.
    EXPECT_EQ(director->totalTarget, 3);
}

// The director that came first keeps Instance. The later one takes its whole GameObject with it,
// which is why the lookup by name, made after a Step, finds nothing.
TEST_F(MissionDirectorTest, ASecondDirectorRemovesItself) {
    Build([&](GameManager& gm) { gm.chapters.push_back({{Level("L0", 1, 1)}}); });
    GameObject* copyObject = world.CreateGameObject("Copy");
    copyObject->AddComponent<GameManager>();
    world.Step();
    EXPECT_EQ(GameManager::Instance.get(), director);
    EXPECT_EQ(world.Find("Copy"), nullptr);
}

// One row of the wave start table. showPlayer decides who is visible and placed, while playerType
// decides who gets the controls and which camera is live; the two are independent, so both players
// can be shown with one controlled. In the row with PMT::None the test returns before it reads
// femaleCameraLive.
struct ShowCase {
    PMT showPlayer;
    WeaponType playerType;
    bool player1Shown, player2Shown;
    bool femaleCameraLive;
};

class WaveStartTest : public MissionScene, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(WaveStartTest, ShowsPlacesAndSwitchesPlayers) {
    const ShowCase c = GetParam();
    Build([&](GameManager& gm) {
        auto level = Level("L0", 1, 1);
        level.waves[0].showPlayer = c.showPlayer;
        level.waves[0].playerType = c.playerType;
        // Without a walk in this wave the players are still on their start points after the first
        // Step, so the positions can be compared exactly.
        level.waves[0].movePlayerInThisWave = PMT::None;
        level.defaultFOV = 45;
        gm.chapters.push_back({{level}});
    });
    world.Step();
    // Visibility and placement go together: a player shown by the wave is put on its start point,
    // (1, 0, 0) for player1 and (-1, 0, 0) for player2.
    EXPECT_EQ(player1->activeSelf(), c.player1Shown);
    EXPECT_EQ(player2->activeSelf(), c.player2Shown);
    if (c.player1Shown) EXPECT_EQ(player1->transform().position(), Vector3(1, 0, 0));
    if (c.player2Shown) EXPECT_EQ(player2->transform().position(), Vector3(-1, 0, 0));

    if (c.showPlayer == PMT::None) {
        // Nobody is shown, so nobody is switched to.
        EXPECT_EQ(director->ActivePlayer(), nullptr);
        EXPECT_FALSE(Controller(player1).canControl);
        EXPECT_FALSE(Controller(player2).canControl);
        return;
    }
    // Pistol stands for player1 and the female camera, Sniper for player2 and the male camera.
    GameObject* controlled = c.playerType == WeaponType::Pistol ? player1 : player2;
    EXPECT_EQ(director->ActivePlayer(), controlled);
    EXPECT_EQ(director->ActivePlayerTPC(), &Controller(controlled));
    EXPECT_FLOAT_EQ(Controller(controlled).defaultFOV, 45);
    // Control is exclusive. With both players shown, the one who is not controlled must have
    // canControl off, or both would react to the same input.
    EXPECT_EQ(Controller(player1).canControl, c.playerType == WeaponType::Pistol);
    EXPECT_EQ(Controller(player2).canControl, c.playerType == WeaponType::Sniper);
    EXPECT_EQ(femaleCamera->gameObject().activeSelf(), c.femaleCameraLive);
    EXPECT_EQ(maleCamera->gameObject().activeSelf(), !c.femaleCameraLive);
    EXPECT_EQ(director->cameraBrain->defaultBlend.style, CameraBlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(director->cameraBrain->defaultBlend.time, 2);
    // No dolly camera and a wave with controls: the canvases come on with the switch.
    EXPECT_TRUE(controlsCanvas->activeSelf());
    EXPECT_TRUE(CrosshairController::canStart());
}

// The two rows with PMT::Both differ only in playerType, which shows that control and camera
// follow the weapon type and not the list of visible players.
INSTANTIATE_TEST_SUITE_P(Cases, WaveStartTest,
                         ::testing::Values(ShowCase{PMT::Pistol, WeaponType::Pistol, true, false, true},
                                           ShowCase{PMT::Sniper, WeaponType::Sniper, false, true, false},
                                           ShowCase{PMT::Both, WeaponType::Sniper, true, true, false},
                                           ShowCase{PMT::Both, WeaponType::Pistol, true, true, true},
                                           ShowCase{PMT::None, WeaponType::Pistol, false, false, true}));

// A start point applies only when a player goes from hidden to shown. Player1 is visible since
// wave 0 and keeps its place in wave 1, while player2 appears there for the first time and is
// placed.
TEST_F(MissionDirectorTest, AnAlreadyShownPlayerStaysWhereItIsAndControlsFollowTheWave) {
    Build([&](GameManager& gm) {
        auto level = Level("L0", 2, 1);
        level.waves[0].showPlayer = PMT::Pistol;
        level.waves[0].movePlayerInThisWave = PMT::None;
        // With no delay of its own, the wave change takes only the fixed 0.2 second pause, so the
        // 0.5 seconds stepped below are enough.
        level.waves[0].nextWaveDelayTime = 0;
        level.waves[1].showPlayer = PMT::Both;
        level.waves[1].playerType = WeaponType::Sniper;
        level.waves[1].movePlayerInThisWave = PMT::None;
        level.waves[1].inCoverByDefault = true;
        gm.chapters.push_back({{level}});
    });
    world.Step();
    // Player1 is moved away from (1, 0, 0) by hand, so that placing it again at the start of wave
    // 1 would show up in the position.
    player1->transform().position({5, 0, 5});
    director->EnemyKilled();
    world.StepSeconds(0.5);
    EXPECT_EQ(director->currentWave, 1);
    EXPECT_EQ(player1->transform().position(), Vector3(5, 0, 5));
    EXPECT_EQ(player2->transform().position(), Vector3(-1, 0, 0));
    EXPECT_EQ(director->ActivePlayer(), player2);
    EXPECT_FALSE(Controller(player1).canControl);
    EXPECT_TRUE(Controller(player2).canControl);
    EXPECT_TRUE(Controller(player2).IsInCover);
}

// The weapon type of the wave picks the player, except that shotAtPlayerPistolOnStart overrides
// it. Wave 0 is Sniper and gives player2; wave 1 is also Sniper but has the flag, so it gives
// player1; wave 2 is Pistol and gives player1.
TEST_F(MissionDirectorTest, GetCurrentPlayerFollowsTheWave) {
    Build([&](GameManager& gm) {
        auto level = Level("L0", 3, 1);
        level.waves[0].playerType = WeaponType::Sniper;
        level.waves[1].playerType = WeaponType::Sniper;
        level.waves[1].shotAtPlayerPistolOnStart = true;
        level.waves[2].playerType = WeaponType::Pistol;
        gm.chapters.push_back({{level}});
    });
    const GameObject* expected[] = {player2, player1, player1};
    for (int w = 0; w < 3; ++w) {
        // The index is set by hand and the world is never stepped, so the answer has to come from
        // the wave data alone and not from a switch made earlier.
        director->currentWave = w;
        EXPECT_EQ(director->GetCurrentPlayer(), expected[w]) << "wave " << w;
    }
}

// The forward of `player` points from it toward `target` (in the horizontal plane).
void ExpectFacing(const GameObject* player, Vector3 target) {
    Vector3 to = target - player->transform().position();
    to.y = 0;
    Vector3 forward = player->transform().forward();
    forward.y = 0;
    // Both vectors have unit length, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees. The target must not lie straight above or below the player,
    // since no horizontal direction would be left to compare.
    EXPECT_GT(Vector3::Dot(to.normalized(), forward.normalized()), 0.999f);
}

// Advancing takes two calls in a fixed order: UpdateWayPointIndex moves the indexes, then
// SetPlayerDestination turns the current index into a destination, which is read here from
// tempPosition. The start of the wave sets the first destination by itself.
TEST_F(MissionDirectorTest, WaypointsAdvanceForBothPlayersWhoeverWalks) {
    // These are filled inside the Build callback and hold nothing usable until Build has returned.
    Transform *f0, *f1, *m0, *m1;
    Build([&](GameManager& gm) {
        auto level = Level("L0", 1, 5);
        auto& wave = level.waves[0];
        wave.showPlayer = PMT::Both;
        wave.movePlayerInThisWave = PMT::Both;
        f0 = Point("f0", {1, 0, 10});
        f1 = Point("f1", {8, 0, 3});
        m0 = Point("m0", {-1, 0, 10});
        m1 = Point("m1", {-8, 0, 3});
        wave.targetPosFemaleList = {f0, f1};
        wave.targetPosMaleList = {m0, m1};
        gm.chapters.push_back({{level}});
    });
    world.Step();
    ExpectFacing(player1, f0->position());
    ExpectFacing(player2, m0->position());
    EXPECT_EQ(Controller(player1).tempPosition, f0->position());
    EXPECT_EQ(Controller(player2).tempPosition, m0->position());

    director->UpdateWayPointIndex();
    EXPECT_EQ(director->currentWaypointFemale, 1);
    EXPECT_EQ(director->currentWaypointMale, 1);
    director->SetPlayerDestination();
    EXPECT_EQ(Controller(player1).tempPosition, f1->position());
    EXPECT_EQ(Controller(player2).tempPosition, m1->position());

    // Only the female walks now; both indexes still advance.
    WaveData(0, 0).movePlayerInThisWave = PMT::Pistol;
    // Both indexes go back to 0 so that the next call has a step to make. The male index must
    // reach 1 although the male does not walk.
    director->currentWaypointFemale = 0;
    director->currentWaypointMale = 0;
    director->UpdateWayPointIndex();
    EXPECT_EQ(director->currentWaypointMale, 1);
    director->SetPlayerDestination();
    EXPECT_EQ(Controller(player1).tempPosition, f1->position());

    // Past the end of the list nothing more happens.
    director->UpdateWayPointIndex();
    const Quaternion facing = player1->transform().rotation();
    director->SetPlayerDestination();
    EXPECT_EQ(Controller(player1).tempPosition, f1->position());
    EXPECT_EQ(player1->transform().rotation(), facing);
}

// The list is searched in order for the weapon type of the controlled player, and the first match
// wins. Here the Sniper entry is passed over, the first Pistol entry applies and the second Pistol
// entry is ignored.
TEST_F(MissionDirectorTest, CameraAnglesComeFromTheFirstEntryOfTheControlledPlayersType) {
    Build([&](GameManager& gm) {
        auto level = Level("L0", 1, 1);
        auto& wave = level.waves[0];
        wave.showPlayer = PMT::Both;
        wave.playerType = WeaponType::Pistol;
        wave.movePlayerInThisWave = PMT::None;  // no walk: the angles apply at once
        GameManager::CameraAnglesForPlayer sniper{WeaponType::Sniper, {9, 9, 9}, {9, 9, 9}, {}, -1, 1, -2, 2};
        // The second vector ends up as the local position of lookAtTarget. The last four numbers
        // are the minimum and maximum vertical angle, then the minimum and maximum horizontal
        // angle. They are positional, so changing the order of the fields would silently swap
        // limits.
        GameManager::CameraAnglesForPlayer first{WeaponType::Pistol, {0.5f, 0, 0}, {0, 1, 2}, {}, -10, 20, -40, 50};
        GameManager::CameraAnglesForPlayer second{WeaponType::Pistol, {7, 7, 7}, {7, 7, 7}, {}, -5, 5, -5, 5};
        wave.cameraAngles = {sniper, first, second};
        gm.chapters.push_back({{level}});
    });
    world.Step();
    ThirdPersonController& c = Controller(player1);
    EXPECT_FLOAT_EQ(c.minVerticalAngle, -10);
    EXPECT_FLOAT_EQ(c.maxVerticalAngle, 20);
    EXPECT_FLOAT_EQ(c.minHorizontalAngle, -40);
    EXPECT_FLOAT_EQ(c.maxHorizontalAngle, 50);
    EXPECT_EQ(c.lookAtTarget->transform().localPosition(), Vector3(0, 1, 2));
    // The other player's limits were never touched.
    EXPECT_FLOAT_EQ(Controller(player2).minVerticalAngle, -30);
}

// The wave has a matching Pistol entry and no walk, which would otherwise apply the angles at
// once. With useOnlyLerp set, the controller keeps the limits it had, -30 for the lowest vertical
// and 60 for the highest horizontal angle.
TEST_F(MissionDirectorTest, UseOnlyLerpLeavesTheCameraAlone) {
    Build([&](GameManager& gm) {
        auto level = Level("L0", 1, 1);
        level.waves[0].movePlayerInThisWave = PMT::None;
        level.waves[0].useOnlyLerp = true;
        level.waves[0].cameraAngles = {{WeaponType::Pistol, {}, {0, 1, 2}, {}, -10, 20, -40, 50}};
        gm.chapters.push_back({{level}});
    });
    world.Step();
    EXPECT_FLOAT_EQ(Controller(player1).minVerticalAngle, -30);
    EXPECT_FLOAT_EQ(Controller(player1).maxHorizontalAngle, 60);
}

// EnemyKilled is called directly and no enemy dies in the scene, so the test covers only the
// counting. Wave 0 goes from 3 to 2 to 1, and the reset of the mini boss belongs to the step that
// leaves exactly one enemy.
TEST_F(MissionDirectorTest, KillsCountDownTheWaveAndResetTheMiniBossAtOneLeft) {
    EnemyAI* miniBoss = nullptr;
    Build([&](GameManager& gm) {
        auto level = Level("L0", 2, 3);
        // The waves differ in size, so the total of 5 on the HUD is 3 + 2 and cannot come from
        // multiplying one wave by the number of waves.
        level.waves[1].noOfEnemies = 2;
        miniBoss = Enemy("MiniBoss", level.waves[0].waveObject.get());
        level.miniBossObj = &miniBoss->gameObject();
        gm.chapters.push_back({{level}});
    });
    world.Step();
    EXPECT_EQ(txtTotalTarget->text, "0/5");
    // The mini boss is put into an alerted, shooting state by hand, because the reset could not be
    // seen on one that is already calm.
    miniBoss->isAlerted = true;
    miniBoss->currentState = State::Shooting;

    director->EnemyKilled();
    EXPECT_EQ(director->totalKills, 1);
    EXPECT_EQ(director->currentKill, 1);
    // The wave's own noOfEnemies is the running counter: each kill lowers the level data itself,
    // so the initial size of the wave is no longer there afterwards.
    EXPECT_EQ(WaveData(0, 0).noOfEnemies, 2);
    EXPECT_EQ(txtTotalTarget->text, "1/5");
    EXPECT_TRUE(miniBoss->isAlerted);

    director->EnemyKilled();
    EXPECT_EQ(WaveData(0, 0).noOfEnemies, 1);
    EXPECT_FALSE(miniBoss->isAlerted);
    EXPECT_EQ(miniBoss->currentState, State::TakingCover);
    // One enemy left does not end the wave, so the controls stay on and the wave index does not
    // move.
    EXPECT_TRUE(controlsCanvas->activeSelf());
    EXPECT_EQ(director->currentWave, 0);
}

// A wave ends in two stages. The kill that clears it hides the controls and raises currentWave
// immediately, but the object of the next wave appears only after the fixed pause plus the delay
// of the wave that ended.
TEST_F(MissionDirectorTest, AWaveEndsAndTheNextStartsAfterTheTwoPauses) {
    Build([&](GameManager& gm) {
        auto level = Level("L0", 2, 1);
        level.waves[0].nextWaveDelayTime = 1.0f;
        level.waves[1].nextWaveDelayTime = 4.0f;
        gm.chapters.push_back({{level}});
    });
    world.Step();
    // The director holds the delay of the running wave. It changes to 4.0 only once wave 1 has
    // started, so the wait in between uses the 1.0 of wave 0.
    EXPECT_FLOAT_EQ(director->nextWaveDelayTime, 1.0f);
    director->EnemyKilled();
    EXPECT_FALSE(controlsCanvas->activeSelf());
    EXPECT_EQ(director->currentWave, 1);
    world.StepSeconds(1.1);  // short of 0.2 + 1.0
    EXPECT_FALSE(WaveData(0, 1).waveObject->activeSelf());
    // This makes 1.3 seconds since the kill, just past the 1.2 at which the wave is due.
    world.StepSeconds(0.2);
    EXPECT_TRUE(WaveData(0, 1).waveObject->activeSelf());
    EXPECT_FLOAT_EQ(director->nextWaveDelayTime, 4.0f);
}

// The two counters part ways here: totalKills rises with every call, while currentKill, shown on
// the HUD, rises only for a kill the wave still expected. Four calls end with totalKills at 4 and
// currentKill at 1.
TEST_F(MissionDirectorTest, TheHudCounterStopsAtZeroAndLateKillsOnlyAddToTheTotal) {
    Build([&](GameManager& gm) {
        auto level = Level("L0", 2, 1);
        level.waves[1].noOfEnemies = 0;  // ends on its first kill
        level.waves[0].nextWaveDelayTime = 0;
        gm.chapters.push_back({{level}});
    });
    world.Step();
    director->EnemyKilled();
    world.StepSeconds(0.5);
    ASSERT_EQ(director->currentWave, 1);
    director->EnemyKilled();  // the wave with 0 enemies: no HUD count, but it ends
    EXPECT_EQ(director->currentKill, 1);
    // The counter goes from 0 to -1, so the end of a wave has to be tested as zero or less; a test
    // for exactly zero would never end this wave.
    EXPECT_EQ(WaveData(0, 1).noOfEnemies, -1);
    // Index 2 is one past the last wave. Code that runs after this point must not use currentWave
    // to look up a wave without checking it.
    EXPECT_EQ(director->currentWave, 2);
    EXPECT_TRUE(director->levelCompleteStarted());
    // After the last wave there is no current wave: only the level's total grows.
    director->EnemyKilled();
    director->EnemyKilled();
    EXPECT_EQ(director->totalKills, 4);
    EXPECT_EQ(director->currentWave, 2);
    EXPECT_EQ(director->currentKill, 1);
}

// currentWave already names the new wave during the pause, so an early kill lowers that wave's
// counter and can end it. The start that was pending must then be dropped, or waves 1 and 2 would
// both begin.
TEST_F(MissionDirectorTest, AKillBetweenWavesCountsAgainstTheNewWaveAndOnlyOneNextWaveStarts) {
    Build([&](GameManager& gm) {
        auto level = Level("L0", 3, 1);
        level.waves[0].nextWaveDelayTime = 1.0f;
        gm.chapters.push_back({{level}});
    });
    world.Step();
    director->EnemyKilled();  // wave 0 over; wave 1 pending
    // Wave 1 is due 1.2 seconds after the kill, so at 0.5 it is still waiting.
    world.StepSeconds(0.5);
    director->EnemyKilled();  // counts against wave 1, which ends before it began
    EXPECT_EQ(WaveData(0, 1).noOfEnemies, 0);
    EXPECT_EQ(director->currentWave, 2);
    world.StepSeconds(3);
    EXPECT_FALSE(WaveData(0, 1).waveObject->activeSelf()) << "the dropped wave never starts";
    EXPECT_TRUE(WaveData(0, 2).waveObject->activeSelf());
    const auto events = DesignEvents();
    // Event names count waves from one, so Wave3 is index 2. It must begin exactly once, and
    // Wave2, the dropped one, not at all.
    EXPECT_EQ(std::count(events.begin(), events.end(), "MainMenu:Play:Level1:Wave3:Begin"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "MainMenu:Play:Level1:Wave2:Begin"), 0);
}

TEST_F(MissionDirectorTest, ALockShotInAnEarlierAttemptAlertsTheEnemiesNearThePlayer) {
    // The stored 1 marks the lock of this wave as already shot. It is written before Build so that
    // it is there when the wave starts.
    prefs::Write(prefs::LockKey(0, 0), 1);
    EnemyAI* near = nullptr;
    EnemyAI* far = nullptr;
    Build([&](GameManager& gm) {
        auto level = Level("L0", 1, 2);
        level.waves[0].breakableLock = Object("Lock");
        level.waves[0].movePlayerInThisWave = PMT::None;
        // Measured from either start point, x = 1 or x = -1, Near is 5 to 7 units away and Far at
        // least 39, so a radius of 20 separates them clearly.
        for (auto [ai, name, x] : {std::tuple{&near, "Near", 6.f}, std::tuple{&far, "Far", 40.f}}) {
            *ai = Enemy(name, level.waves[0].waveObject.get());
            (*ai)->gameObject().tag = "Enemy";
            (*ai)->transform().position({x, 0, 0});
            (*ai)->gameObject().AddComponent<BoxCollider>(Vector3{1, 2, 1});
        }
        gm.chapters.push_back({{level}});
        gm.alertRadius = 20;
    });
    world.Step();
    EXPECT_FALSE(WaveData(0, 0).breakableLock->activeSelf());
    EXPECT_TRUE(near->isAlerted);
    EXPECT_FALSE(far->isAlerted);
}

// The state of a lock is kept for each wave. Wave 0 has a stored 1 and its lock stays hidden; wave
// 1 has nothing stored, so its lock is shown when the wave starts.
TEST_F(MissionDirectorTest, ALockShotInAnEarlierAttemptStaysHidden) {
    GameObject* lockA = nullptr;
    GameObject* lockB = nullptr;
    prefs::Write(prefs::LockKey(0, 0), 1);
    Build([&](GameManager& gm) {
        auto level = Level("L0", 2, 1);
        // Both locks are created inactive, so lockB can only become visible because the director
        // shows it.
        lockA = Object("LockA", false);
        lockB = Object("LockB", false);
        level.waves[0].breakableLock = lockA;
        level.waves[1].breakableLock = lockB;
        level.waves[0].nextWaveDelayTime = 0;
        gm.chapters.push_back({{level}});
    });
    world.Step();
    EXPECT_FALSE(lockA->activeSelf());
    director->EnemyKilled();
    world.StepSeconds(0.5);
    EXPECT_TRUE(lockB->activeSelf());
    // Saving writes the key of the current wave. The director is in wave 1, so the second part of
    // the key is 1.
    director->SaveLockData();
    EXPECT_EQ(prefs::Read(prefs::LockKey(0, 1), 0), 1);
}

// Builds a level with endingDifferent set, which runs against a countdown. Rope, fire, text and
// guard are kept as members so that the tests can see which of the two endings took place.
class BombLevelTest : public MissionScene {
protected:
    void BuildBombLevel(float totalTime) {
        Build([&](GameManager& gm) {
            auto level = Level("L0", 1, 1);
            level.endingDifferent = true;
            level.waves[0].showPlayer = PMT::Both;
            level.waves[0].playerType = WeaponType::Sniper;  // player2 fights
            level.waves[0].movePlayerInThisWave = PMT::None;
            gm.chapters.push_back({{level}});
            // The countdown in seconds. Each test picks it to be either short enough to run out or
            // long enough to be stopped in time.
            gm.totalTime = totalTime;
            gm.rope = rope = Object("Rope");
            // Fire and text start hidden, so seeing one of them active later proves that its
            // ending ran.
            gm.fireParticles = fire = Object("Fire", false);
            gm.bombDiffuseText = defused = Object("Defused", false);
            guard = Object("Guard");
            guardAnimator = guard->AddComponent<Animator>();
            gm.guards = {guard};
            gm.guardTargetPos = {Point("GuardRun", {0, 0, 20})};
            gm.targetPosFemalePos = Point("FemaleEnd", {3, 0, 30});
        });
    }
    // All of these are null until BuildBombLevel has run, so a test has to call it before using
    // them.
    GameObject* rope = nullptr;
    GameObject* fire = nullptr;
    GameObject* defused = nullptr;
    GameObject* guard = nullptr;
    Animator* guardAnimator = nullptr;
};

// The loss always goes through player1, whoever is controlled: its health is set to -1, while
// player2, who fights in this wave, keeps 100.
TEST_F(BombLevelTest, TheTimerRunsOutAndKillsPlayer1EvenWhenPlayer2IsControlled) {
    BuildBombLevel(1.0f);
    world.Step();
    EXPECT_TRUE(director->startBombTimer);
    world.StepSeconds(0.8);  // 0.1 + 0.8 < 1
    EXPECT_TRUE(rope->activeSelf());
    EXPECT_GT(player1->GetComponent<PlayerHealth>()->health, 0);
    // The countdown has now seen 0.1 + 0.8 + 0.2 = 1.1 seconds, which is past its limit of 1.
    world.StepSeconds(0.2);
    EXPECT_FALSE(director->startBombTimer);
    EXPECT_FALSE(rope->activeSelf());
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_TRUE(guardAnimator->GetBool("Dead"));
    EXPECT_FLOAT_EQ(player1->GetComponent<PlayerHealth>()->health, -1);
    EXPECT_FLOAT_EQ(player2->GetComponent<PlayerHealth>()->health, 100);
    // The player's death runs the loss sequence.
    world.StepSeconds(2.5);
    EXPECT_TRUE(levelFail->activeSelf());
}

// The last kill stops the countdown and shows the text at once; the rest of the ending follows
// about two seconds later, when the rope goes, the guard runs and player1 gets its final
// destination. Normal level completion must not start from this kill.
TEST_F(BombLevelTest, ClearingTheLastWaveDefusesTheBombAndRunsTheEnding) {
    BuildBombLevel(10.0f);
    world.Step();
    world.StepSeconds(1);
    director->EnemyKilled();
    EXPECT_FALSE(director->startBombTimer);
    EXPECT_TRUE(defused->activeSelf());
    EXPECT_FALSE(director->levelCompleteStarted()) << "the bomb level ends at its complete trigger";
    world.StepSeconds(1.9);
    EXPECT_TRUE(rope->activeSelf());
    world.StepSeconds(0.2);
    EXPECT_FALSE(rope->activeSelf());
    EXPECT_TRUE(guardAnimator->GetBool("Running"));
    EXPECT_EQ(Controller(player1).tempPosition, Vector3(3, 0, 30));
    // More than 13 seconds have passed since the start, beyond the 10 of the countdown, so a timer
    // still running would have lit the fire by now.
    world.StepSeconds(10);
    EXPECT_FALSE(fire->activeSelf()) << "the timer stays stopped";
}

// Two records are kept side by side, and they are not parallel. The event list has six entries,
// with a start for the level and a begin and end for each wave; the path list has four, without
// the level start or the begin of wave 2. The last entry also differs, Complete against Completed.
TEST_F(MissionDirectorTest, AnalyticsIdsAndPathsComeInOrder) {
    GlobalValue::CurrentLevel(1);
    Build([&](GameManager& gm) {
        auto level = Level("L1", 2, 1);
        level.waves[0].nextWaveDelayTime = 0.5f;
        gm.chapters.push_back({{Level("L0", 1, 1), level}});
        gm.reward = 0;
    });
    world.Step();
    director->EnemyKilled();
    // One second covers the 0.2 + 0.5 pause, so wave 2 has begun before its only enemy is counted.
    world.StepSeconds(1);
    director->EnemyKilled();
    world.StepSeconds(3);
    const std::vector<std::string> expectedEvents = {
        "MainMenu:Play:Level2:Start",       "MainMenu:Play:Level2:Wave1:Begin", "MainMenu:Play:Level2:Wave1:End",
        "MainMenu:Play:Level2:Wave2:Begin", "MainMenu:Play:Level2:Wave2:End",   "MainMenu:Play:Level2:Complete",
    };
    EXPECT_EQ(DesignEvents(), expectedEvents);
    const std::vector<std::string> expectedPaths = {
        PathJson({"Level2", "Wave1", "Begin"}),
        PathJson({"Level2", "Wave1", "End"}),
        PathJson({"Level2", "Wave2", "End"}),
        PathJson({"Level2", "Completed"}),
    };
    EXPECT_EQ(GameDataJson(), expectedPaths);
}

// A request counts only if it comes from the weapon type named by the wave, and the clip then
// starts one second later. The Pistol request is given 1.5 seconds, so silence means it was
// ignored and is not merely late.
TEST_F(MissionDirectorTest, VoiceLinesPlayASecondAfterTheRightPlayerAsks) {
    auto clip = std::make_shared<AudioClip>("vo", 2.f);
    Build([&](GameManager& gm) {
        auto level = Level("L0", 1, 1);
        level.waves[0].levelVoiceOver = clip;
        level.waves[0].voiceOverPlayedBy = WeaponType::Sniper;
        level.waves[0].askingForHelp = true;
        gm.chapters.push_back({{level}});
        gm.voiceOverAudioSource = Object("VO")->AddComponent<fl::AudioSource>();
        // Otherwise the source could start by itself, and the checks could not tell that from a
        // request.
        gm.voiceOverAudioSource->playOnAwake = false;
    });
    world.Step();
    EXPECT_TRUE(director->AskingForHelp());
    director->PlayVoiceOver(WeaponType::Pistol);
    world.StepSeconds(1.5);
    EXPECT_FALSE(director->voiceOverAudioSource->isPlaying());
    director->PlayVoiceOver(WeaponType::Sniper);
    world.StepSeconds(0.9);
    EXPECT_FALSE(director->voiceOverAudioSource->isPlaying());
    // The wait since the Sniper request is now 1.1 seconds, just past the delay of one.
    world.StepSeconds(0.2);
    EXPECT_TRUE(director->voiceOverAudioSource->isPlaying());
}

// There are more textures than enemies, so distinct skins are possible. The sniper comes last in
// the wave, which means the two ordinary enemies before it must still get theirs.
TEST_F(MissionDirectorTest, DistinctSkinsStopAtTheFirstSpecialEnemy) {
    // Skins and faces: each enemy gets a distinct body texture with its matching face.
    std::vector<std::shared_ptr<Texture>> bodies, faces;
    for (int i = 0; i < 4; ++i) {
        bodies.push_back(std::make_shared<Texture>("body" + std::to_string(i), 1, 1));
        faces.push_back(std::make_shared<Texture>("face" + std::to_string(i), 1, 1));
    }
    std::vector<EnemyAI*> enemies;
    Build([&](GameManager& gm) {
        auto level = Level("L0", 1, 3);
        for (int i = 0; i < 3; ++i) {
            auto* ai = Enemy("Enemy" + std::to_string(i), level.waves[0].waveObject.get());
            GameObject* enemy = &ai->gameObject();
            // Body first, so it is also the first skinned mesh under the enemy.
            GameObject* body = Object("Body" + std::to_string(i));
            body->transform().SetParent(&enemy->transform(), false);
            ai->forSkin = body->AddComponent<SkinnedMeshRenderer>();
            ai->forSkin->sharedMaterials({std::make_shared<Material>("skin")});
            GameObject* face = Object("Face" + std::to_string(i));
            face->transform().SetParent(&enemy->transform(), false);
            ai->forFace = face->AddComponent<SkinnedMeshRenderer>();
            // The face renderer has two slots: slot 0 takes the body texture, so that the skin
            // matches, and slot 1 takes the face.
            ai->forFace->sharedMaterials({std::make_shared<Material>("skin"), std::make_shared<Material>("face")});
            enemies.push_back(ai);
        }
        enemies[2]->isSniper = true;
        // Bodies and faces are paired by index, so both lists must have the same order and length.
        gm.textures.assign(bodies.begin(), bodies.end());
        gm.textureForFace.assign(faces.begin(), faces.end());
        gm.chapters.push_back({{level}});
    });
    world.Step();
    auto bodyOf = [](EnemyAI* ai) { return ai->forSkin->materials()[0]->mainTexture; };
    // These are assertions because the names of the textures are read through the pointers further
    // down.
    ASSERT_TRUE(bodyOf(enemies[0]));
    ASSERT_TRUE(bodyOf(enemies[1]));
    EXPECT_NE(bodyOf(enemies[0]), bodyOf(enemies[1]));
    for (int i = 0; i < 2; ++i) {
        const auto& faceMaterials = enemies[i]->forFace->materials();
        EXPECT_EQ(faceMaterials[0]->mainTexture, bodyOf(enemies[i]));
        // The face drawn is the one authored beside the body.
        const std::string body = bodyOf(enemies[i])->name;
        // Dropping the four letters of "body" leaves the index, so "body2" has to go with "face2".
        EXPECT_EQ(faceMaterials[1]->mainTexture->name, "face" + body.substr(4));
    }
    // The materials were created without a texture, so a null here means that nothing was
    // assigned.
    EXPECT_FALSE(bodyOf(enemies[2])) << "the sniper keeps its authored skin";
}

}  // namespace
}  // namespace fl::mission_test
