// The enemy brain: patrol, alerts, cover, bursts, cooldown, shots at the player, idling when
// the player dies, stoppable enemies and the mini-boss's runs.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/player/ThirdPersonController.h"
#include "tests/game/enemies/EnemyScene.h"

namespace fl::enemy_test {
namespace {

using EnemyBehaviour = EnemyScene;

// Drives the enemy state machine frame by frame in a small scene and checks the path it takes from
// patrolling through taking cover, cover and shooting, with idle and dead as side exits. Alerts
// come from a player shot, a direct call or a flag set while the enemy is built. Tests wait for a
// state with a time limit and then measure from that moment, so travel time does not blur the
// cover, burst and cooldown timings. Random durations are pinned where a test needs exact numbers.
// The burst and mini-boss fixtures bring their enemy to a known state before each test body
// starts.
TEST_F(EnemyBehaviour, PatrolWalksThePathInOrderAndWraps) {
    const std::vector<Vector3> path{{4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    EnemyRig e = MakeEnemy("guard", {0, 0, 0}, {}, path);
    std::vector<int> visited;
    std::vector<float> missBy;
    float fastest = 0;
    int last = e.ai->currentPatrolIndex;
    // The limit is 16 seconds at 60 frames a second; the loop leaves early once four index changes
    // are seen.
    for (int frame = 0; frame < 60 * 16 && visited.size() < 4; ++frame) {
        world.Step();
        fastest = std::max(fastest, e.animator->GetFloat("Speed"));
        if (e.ai->currentPatrolIndex != last) {
            // The index moves on when the previous point is reached.
            missBy.push_back(Flat(e.object->transform().position(), path[static_cast<size_t>(last)]));
            last = e.ai->currentPatrolIndex;
            visited.push_back(last);
        }
    }
    // The patrol starts at index 0 with three points, so the fourth change proves the wrap: 1, 2,
    // then back to 0, then 1.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
    for (float miss : missBy) EXPECT_LT(miss, 0.5f);
    EXPECT_EQ(e.ai->currentState, State::Patrolling);
    EXPECT_NEAR(fastest, e.agent->speed(), 0.05f) << "the animation follows the agent's speed";
}

TEST_F(EnemyBehaviour, OnePlayerShotAlertsEveryEnabledEnemyWhereverItStands) {
    EnemyRig nearOne = MakeEnemy("near", {2, 0, 0});
    EnemyRig farOne = MakeEnemy("far", {-35, 0, -35});
    EnemyRig disabledOne = MakeEnemy("disabled", {10, 0, 0});
    EnemyRig hiddenOne = MakeEnemy("hidden", {-10, 0, 0});
    Settle();
    // Two different ways to be out of play are covered: a disabled component on an active object,
    // and an inactive object whose component is still enabled.
    disabledOne.ai->enabled(false);
    hiddenOne.object->SetActive(false);

    // No step runs between the raise and the checks, so the alert and the change of state have to
    // happen inside the event itself.
    ThirdPersonController::PlayerShot().Raise();

    for (const EnemyRig* e : {&nearOne, &farOne}) {
        EXPECT_TRUE(e->ai->isAlerted) << e->object->name;
        EXPECT_EQ(e->ai->currentState, State::TakingCover) << e->object->name;
    }
    for (const EnemyRig* e : {&disabledOne, &hiddenOne}) {
        EXPECT_FALSE(e->ai->isAlerted) << e->object->name;
        EXPECT_EQ(e->ai->currentState, State::Patrolling) << e->object->name;
    }
    // Re-enabled, it hears the next shot.
    disabledOne.ai->enabled(true);
    ThirdPersonController::PlayerShot().Raise();
    EXPECT_TRUE(disabledOne.ai->isAlerted);
}

TEST_F(EnemyBehaviour, AnAlertedEnemyWalksIntoCoverFacesItAndWaitsItsCoverTime) {
    EnemyRig e = MakeEnemy("soldier", {0, 0, 0}, [](EnemyRig& r) { r.ai->isAlerted = true; }, {}, Vector3{0, 0, 6});
    EXPECT_TRUE(e.ai->coverTime == 2 || e.ai->coverTime == 3) << e.ai->coverTime;
    // The cover time is one of two values, so it is pinned to 3 to give the wait below a known
    // length.
    e.ai->coverTime = 3;

    ASSERT_TRUE(StepUntil([&] { return e.ai->currentState == State::Cover; }, 8));
    EXPECT_LT(Flat(e.object->transform().position(), {0, 0, 6}), 0.1f);
    EXPECT_NEAR(e.object->transform().eulerAngles().y, 180, 0.5f);
    EXPECT_TRUE(e.animator->GetBool("isTakingCover"));
    // The component's flag and the animator parameter share a name but mean different things: in
    // cover the parameter is true while the component's flag is already false.
    EXPECT_FALSE(e.ai->isTakingCover);

    // Timed from the entry into cover, not from the alert, so the walk does not count. The
    // tolerance is two frames.
    const float entered = Time::time();
    ASSERT_TRUE(StepUntil([&] { return e.ai->currentState == State::Shooting; }, 5));
    EXPECT_NEAR(Time::time() - entered, 3, 2.0f / 60);
    EXPECT_FALSE(e.animator->GetBool("isTakingCover"));
    EXPECT_EQ(e.animator->FiredTriggers().back(), "Shoot");
    EXPECT_GE(e.ai->shootDuration, e.ai->minShootDuration);
    EXPECT_LE(e.ai->shootDuration, e.ai->maxShootDuration);
}

TEST_F(EnemyBehaviour, WithoutCoverAnEnemyShootsOnArrivalButASniperStillWaits) {
    EnemyRig exposed = MakeEnemy("exposed", {0, 0, 0}, [](EnemyRig& r) {
        r.ai->isAlerted = true;
        r.ai->allowCover = false;
    });
    EnemyRig sniper = MakeEnemy("sniper", {5, 0, 0}, [](EnemyRig& r) {
        r.ai->isAlerted = true;
        r.ai->allowCover = false;
        r.ai->isSniper = true;
    });
    ASSERT_TRUE(StepUntil([&] { return exposed.ai->currentState == State::Cover; }, 3));
    // One step after arrival is enough for the exposed enemy, because it skips the cover wait
    // entirely.
    world.Step();
    EXPECT_EQ(exposed.ai->currentState, State::Shooting);
    EXPECT_FALSE(exposed.animator->GetBool("isTakingCover"));

    ASSERT_TRUE(StepUntil([&] { return sniper.ai->currentState == State::Cover; }, 3));
    // 1.5 seconds is shorter than either possible cover time (2 or 3), so the sniper must still be
    // waiting whichever it was given.
    world.StepSeconds(1.5);
    EXPECT_EQ(sniper.ai->currentState, State::Cover) << "a sniper waits its cover time even without cover";
}

// A soldier in cover 20 m from the player with a fixed 3.5 s burst, one shot a second.
class EnemyBurst : public EnemyScene {
protected:
    // Leaves the enemy at the start of its first burst. Equal minimum and maximum durations remove
    // the randomness, and the audio record is cleared last so that shot counts begin with this
    // burst. A failed wait is fatal and keeps the test body from running.
    void SetUp() override {
        e = MakeEnemy("shooter", {0, 0, 0}, [](EnemyRig& r) {
            r.ai->isAlerted = true;
            r.ai->minShootDuration = r.ai->maxShootDuration = 3.5f;
        });
        e.ai->coverTime = 3;
        ASSERT_TRUE(StepUntil([&] { return e.ai->currentState == State::Shooting; }, 6));
        audio().ClearRecord();
    }
    EnemyRig e;
};

TEST_F(EnemyBurst, ABurstFiresEveryIntervalThenGoesBackToCoverAndTheCooldownRestartsIt) {
    int raised = 0;
    int shootingFrames = 0;
    ScopedConnection listen = EnemyAI::EnemyShot().Subscribe([&] { ++raised; });

    // Zero stands for a burst that has not ended yet, which also ends the loop as soon as a time
    // is stored. Five seconds leaves room beyond the 3.5 second burst.
    float burstEnd = 0;
    for (int frame = 0; frame < 60 * 5 && burstEnd == 0; ++frame) {
        // Sampled before the step because the frame that ends the burst still raises the event but
        // leaves another state behind. Sampling afterwards would count one frame too few.
        const bool wasShooting = e.ai->currentState == State::Shooting;
        world.Step();
        shootingFrames += wasShooting ? 1 : 0;
        if (e.ai->currentState != State::Shooting) burstEnd = Time::time();
    }
    ASSERT_GT(burstEnd, 0);
    // A 3.5 second burst with one shot a second fires three times, and at 5 damage a shot the
    // player drops from 100 to 85.
    EXPECT_EQ(audio().CountPlayed("shot"), 3);
    EXPECT_FLOAT_EQ(playerHealth->health, 100 - 3 * 5);
    // The event is not tied to the shots: it is raised in each shooting frame, so about 210 times
    // here against three sounds.
    EXPECT_EQ(raised, shootingFrames) << "raised every frame of the burst";
    EXPECT_FALSE(e.animator->GetBool("isShooting"));
    EXPECT_EQ(indicators->history().size(), 3u);
    EXPECT_EQ(indicators->history().back().source, "shooter");

    // Back in cover at once (already there); the cooldown's end puts it back to taking cover,
    // which restarts the cover wait, so the next burst starts cooldown + cover time later.
    world.Step();
    EXPECT_EQ(e.ai->currentState, State::Cover);
    ASSERT_TRUE(StepUntil([&] { return e.ai->currentState == State::Shooting; }, 8));
    // Two seconds of cooldown plus the pinned cover time of three gives five seconds, within three
    // frames.
    EXPECT_NEAR(Time::time() - burstEnd, 2 + 3, 3.0f / 60);
}

TEST_F(EnemyBurst, TheCooldownEndReturnsAnIdleEnemyToTakingCover) {
    ASSERT_TRUE(StepUntil([&] { return e.ai->currentState != State::Shooting; }, 5));
    // Half a second into the two second cooldown, about 1.5 seconds remain, which fits the two
    // second wait below.
    world.StepSeconds(0.5);
    // Going idle does not cancel the running cooldown. When that ends it sets the state whatever
    // it is, and this is what brings the enemy out of idle.
    e.ai->SetEnemyIdle();
    world.Step();
    EXPECT_EQ(e.ai->currentState, State::Idle);
    EXPECT_TRUE(e.agent->isStopped());
    ASSERT_TRUE(StepUntil([&] { return e.ai->currentState != State::Idle; }, 2));
    EXPECT_EQ(e.ai->currentState, State::TakingCover);
}

TEST_F(EnemyBurst, ShotsHurtThePlayerTimesItsMultiplierExceptInTheFirstLevel) {
    struct Case {
        int level;
        bool controller;
        float perShot;
    };
    // The case without a controller has to come first, since the component stays on the player
    // once it is added. Base damage is 5, a multiplier of 3 makes it 15, and level 0 takes
    // nothing.
    for (const Case c : {Case{1, false, 5}, Case{1, true, 15}, Case{0, true, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.controller ? " with controller" : ""));
        GlobalValue::CurrentLevel(c.level);
        ThirdPersonController* controller = player->GetComponent<ThirdPersonController>();
        if (c.controller && !controller) {
            LogCapture quiet;
            controller = player->AddComponent<ThirdPersonController>();
            controller->DamageMultiplier = 3;
        }
        // Health carries over between cases (100, 95, 80, 80), so each one compares against its
        // own starting value.
        const float before = playerHealth->health;
        const size_t indicated = indicators->history().size();
        // Called directly, which fires a single shot without waiting for the burst's interval.
        e.ai->ShootAtPlayer();
        EXPECT_FLOAT_EQ(before - playerHealth->health, c.perShot);
        EXPECT_EQ(indicators->history().size(), indicated + 1) << "the indicator shows at every level";
    }
}

TEST_F(EnemyBurst, AShotThatMissesThePlayerDoesNothing) {
    // A wall between the muzzle and the player.
    GameObject* wall = world.CreateGameObject("wall");
    wall->transform().position({0, 1, 10});
    // Centred halfway along the 20 m line of fire, the box spans x from -3 to 3 and y from -1 to
    // 3, so the shot cannot pass beside or over it.
    wall->AddComponent<BoxCollider>(Vector3{6, 4, 0.5f});
    // No step runs before the shot, so the moved wall has to be pushed into the physics scene by
    // hand for the ray to meet it.
    Physics::SyncTransforms();
    e.ai->ShootAtPlayer();
    EXPECT_FLOAT_EQ(playerHealth->health, 100);
    // A blocked shot leaves out the indicator too, unlike a first-level hit, which shows it
    // without doing damage.
    EXPECT_TRUE(indicators->history().empty());
}

TEST_F(EnemyBehaviour, ThePlayersDeathSetsEveryEnemyIdleButTheDead) {
    // Two shots of 5 are enough to kill, which keeps the wait short.
    playerHealth->health = 10;
    EnemyRig a = MakeEnemy("a", {0, 0, 0}, [](EnemyRig& r) {
        r.ai->isAlerted = true;
        r.ai->allowCover = false;
        // A ten second burst would outlast the rest of the test, so shooting that stops must have
        // been stopped by the player's death and not by the burst running out.
        r.ai->minShootDuration = r.ai->maxShootDuration = 10;
        r.ai->shootInterval = 0.5f;
    });
    EnemyRig b = MakeEnemy("b", {6, 0, 0}, {}, {{6, 0, 0}, {6, 0, 8}});
    // Its hit must not alert b.
    EnemyRig dead = MakeEnemy("dead", {-6, 0, 0}, [](EnemyRig& r) { r.ai->alertRadius = 1; });
    Settle();
    // Killed before the player dies, so that the change to idle has a dead enemy it could wrongly
    // revive.
    dead.spine->TakeDamage(500);
    ASSERT_TRUE(StepUntil([&] { return playerHealth->health <= 0; }, 6));
    EXPECT_EQ(a.ai->currentState, State::Idle);
    EXPECT_EQ(b.ai->currentState, State::Idle);
    EXPECT_EQ(dead.ai->currentState, State::Dead);

    const Vector3 standing = b.object->transform().position();
    world.StepSeconds(2);
    // The allowance of 0.3 m covers the distance an agent may still roll while it stops.
    EXPECT_LT(Flat(b.object->transform().position(), standing), 0.3f) << "idle enemies stop";
    EXPECT_FALSE(a.animator->GetBool("isShooting"));
    EXPECT_FALSE(a.animator->GetBool("isTakingCover"));
    EXPECT_FLOAT_EQ(playerHealth->health, 0) << "no shots after the player died";
}

TEST_F(EnemyBehaviour, AStoppableEnemyHaltsAtItsFirstPointUntilAlerted) {
    // The first point lies farther than the start delay lasts: the delay's end sets the state
    // whatever it is, so an enemy idle before it would be sent patrolling again.
    EnemyRig e = MakeEnemy(
        "sentry", {0, 0, 0}, [](EnemyRig& r) { r.ai->isStopable = true; }, {{8, 0, 0}, {8, 0, 6}}, Vector3{-4, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return e.ai->currentState == State::Idle; }, 6));
    const Vector3 halted = e.object->transform().position();
    EXPECT_LT(Flat(halted, {8, 0, 0}), 0.6f);
    // Long enough to show that the halt is lasting and that no timer sends the enemy on to its
    // second point.
    world.StepSeconds(3);
    EXPECT_EQ(e.ai->currentState, State::Idle);
    EXPECT_LT(Flat(e.object->transform().position(), halted), 0.1f);

    e.ai->AlertEnemy();
    // The cover lies 12 m back from where the enemy halted, so arriving there shows that the alert
    // overrides idle and sets the agent moving again.
    ASSERT_TRUE(StepUntil([&] { return e.ai->currentState == State::Cover; }, 8));
    EXPECT_LT(Flat(e.object->transform().position(), {-4, 0, 0}), 0.1f);
}

// A mini-boss with three run points and a cover beside each.
class MiniBoss : public EnemyScene {
protected:
    // Leaves the boss in the cover beside its first point, alerted and aimed at a decoy. The decoy
    // makes the later change of target visible, because the boss would otherwise be fighting the
    // player from the start.
    void SetUp() override {
        boss = MakeEnemy(
            "miniboss", {0, 0, 0},
            [this](EnemyRig& r) {
                r.ai->isMiniBoss = true;
                // Arrival checks in this fixture allow 0.35 m because the agent may stop up to 0.3
                // m short of its goal.
                r.agent->stoppingDistance(0.3f);
                // The covers land at x = -2, 4 and 10, each 2 m before the run point with the same
                // index (0, 6 and 12) and 2 m to its side.
                for (int i = 0; i < 3; ++i)
                    r.ai->miniBossCovers.emplace_back(
                        Point("cover" + std::to_string(i), {-2.0f + 6 * i, 0, 2}, Quaternion::identity));
            },
            {{0, 0, 0}, {6, 0, 0}, {12, 0, 0}});
        Settle();
        // Fighting someone else until its first run turns it on player1.
        boss.ai->playerObject = world.CreateGameObject("decoy");
        boss.ai->AlertEnemy();
        ASSERT_TRUE(StepUntil([&] { return boss.ai->currentState == State::Cover; }, 6));
        EXPECT_LT(Flat(boss.object->transform().position(), {-2, 0, 2}), 0.35f);
    }
    EnemyRig boss;
};

TEST_F(MiniBoss, EveryHitWithAFurtherPointRunsOnAndCountsOneKill) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const float before = boss.health->health;
        boss.spine->TakeDamage(10);
        const float lost = before - boss.health->health;
        // A hit of 10 costs a mini-boss between 25 and 29 health. Two runs therefore take at most
        // 58 of its 100, and it survives to reach the last point.
        EXPECT_GE(lost, 25);
        EXPECT_LE(lost, 29);
        EXPECT_EQ(boss.damageLabel->text, "10") << "the label shows the weapon's damage";
        EXPECT_EQ(boss.ai->currentState, State::Patrolling);
        // The state changes within the hit, but the index moves on a little later, so it is waited
        // for.
        ASSERT_TRUE(StepUntil([&] { return boss.ai->currentPatrolIndex == run; }, 2));
        // Each run counts as a kill although the boss is still alive, so the kill total follows
        // the run number.
        EXPECT_EQ(director->totalKills, run);
        EXPECT_FLOAT_EQ(boss.agent->speed(), 5);
        ASSERT_TRUE(StepUntil(
            [&] { return Flat(boss.object->transform().position(), {6.0f * run, 0, 0}) < 0.35f; }, 6));
    }
    EXPECT_EQ(boss.ai->playerObject.get(), director->player1.get());

    // At the last point a hit only takes health.
    const float before = boss.health->health;
    boss.spine->TakeDamage(10);
    world.StepSeconds(2);
    EXPECT_LT(boss.health->health, before);
    EXPECT_FALSE(boss.ai->isDead);
    // Index 2 is the last of three points, so there is nowhere left to run and the kill count
    // stays at two.
    EXPECT_EQ(boss.ai->currentPatrolIndex, 2);
    EXPECT_EQ(director->totalKills, 2);
}

TEST_F(MiniBoss, TheMiniBossZoneMakesItShootAndIsUsedUp) {
    GameObject* zone = world.CreateGameObject("zone");
    zone->tag = "MiniBoss";
    auto* trigger = zone->AddComponent<BoxCollider>(Vector3{2, 2, 2});
    trigger->isTrigger(true);
    // The handler is called directly, so neither an overlap nor a physics step is needed; the
    // collider's object tag picks the reaction.
    boss.ai->OnTriggerEnter(*trigger);
    EXPECT_EQ(boss.ai->currentState, State::Shooting);
    // Switching off the collider is what makes the zone work only once.
    EXPECT_FALSE(trigger->enabled());

    GameObject* voiceZone = world.CreateGameObject("voiceZone");
    voiceZone->tag = "MiniBossVoice";
    auto* voiceTrigger = voiceZone->AddComponent<BoxCollider>();
    auto* voice = world.CreateGameObject("voice")->AddComponent<AudioSource>();
    voice->clip = Clip("miniboss-line");
    boss.ai->voiceOver = voice;
    // This tag takes the other branch: it plays the assigned voice source and also uses up its own
    // zone.
    boss.ai->OnTriggerEnter(*voiceTrigger);
    EXPECT_FALSE(voiceTrigger->enabled());
    EXPECT_EQ(audio().CountPlayed("miniboss-line"), 1);
}

}  // namespace
}  // namespace fl::enemy_test
