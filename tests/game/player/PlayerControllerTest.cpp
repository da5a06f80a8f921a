// The player controller: walking to waypoints and arriving, the trigger zones, the cover
// slide, the drag look and the camera settings the director applies.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "tests/game/player/PlayerFixture.h"

namespace fl {
namespace {

using test::PlayerRig;

// The tolerance applies to the straight-line distance, not to each axis, and a distance equal to
// eps still passes.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) { return Vector3::Distance(a, b) <= eps; }

// Adds a level with a floor, one pistol character and a wave with camera angles. Each test calls
// Build and then Begin, because Begin ends the build phase and bakes the floor that Build creates.
class PlayerWalkTest : public test::PlayerWorld {
protected:
    void Build(std::vector<Transform*> waypoints) {
        Floor();
        player = MakePlayer("player1", WeaponType::Pistol);
        // The character starts hidden, so finding it active after Begin shows that the director
        // brought it into the wave.
        player.object->SetActive(false);
        gm = Director(player, std::move(waypoints));
        GameManager::CameraAnglesForPlayer sniperAngles;  // for the other family: skipped
        sniperAngles.playerType = WeaponType::Sniper;
        sniperAngles.lookAtPos = {9, 9, 9};
        GameManager::CameraAnglesForPlayer angles;
        angles.playerType = WeaponType::Pistol;
        angles.lookAtPos = {0.3f, 1.6f, 2};
        angles.startAngle = Quaternion::Euler(-10, 20, 0);
        angles.shoulderOffset = {0.6f, -0.2f, 0};
        angles.minVerticalCameraAngle = -20;
        angles.maxVerticalCameraAngle = 25;
        angles.minHorizontalCameraAngle = -40;
        angles.maxHorizontalCameraAngle = 45;
        // The sniper entry comes first on purpose. Taking the first entry without checking its
        // type would put the look-at target at (9, 9, 9) and fail the arrival test.
        FirstWave(gm).cameraAngles = {sniperAngles, angles};
    }
    PlayerRig player;
    GameManager* gm = nullptr;
};

TEST_F(PlayerWalkTest, WalksToTheWaypointArrivesAndTakesTheWavesCameraAngles) {
    Transform* target = Waypoint("wp0", {0, 0, 6});
    Build({target});
    Begin();
    ThirdPersonController& c = *player.controller;
    ASSERT_TRUE(player.object->activeSelf());
    EXPECT_TRUE(c.canControl);
    EXPECT_TRUE(c.IsMoving);
    EXPECT_TRUE(player.animator->GetBool("run"));
    EXPECT_TRUE(player.animator->GetBool("sprint"));  // the female walks only when walkByDefault
    world.StepSeconds(0.3);
    // Both aim constraints are off during the run, so the upper body follows the run animation.
    // Arrival restores them to different weights, 0.8 for the body and 1 for the gun.
    EXPECT_FLOAT_EQ(player.bodyAim->weight(), 0);
    EXPECT_FLOAT_EQ(player.aim->weight(), 0);
    EXPECT_EQ(gm->currentWaypointFemale, 0);

    // The walk is given up to five seconds of frames. ASSERT stops the test on a timeout, as
    // everything below describes the state after arrival.
    ASSERT_TRUE(StepUntil([&] { return !c.IsMoving; }, 5));
    EXPECT_TRUE(c.destinationReached);
    EXPECT_FALSE(player.agent->enabled());
    EXPECT_FALSE(player.animator->GetBool("run"));
    EXPECT_FLOAT_EQ(player.bodyAim->weight(), 0.8f);
    EXPECT_FLOAT_EQ(player.aim->weight(), 1);
    EXPECT_LT(Vector3::Distance(player.object->transform().position(), target->position()), 0.2f);
    // Arrival moves both waypoint indices on, although only the pistol character walks in this
    // wave.
    EXPECT_EQ(gm->currentWaypointFemale, 1);
    EXPECT_EQ(gm->currentWaypointMale, 1);

    // The first pistol entry of the wave's angles, applied in full on arrival.
    EXPECT_TRUE(Near(player.lookAtTarget->transform().localPosition(), {0.3f, 1.6f, 2}));
    EXPECT_LT(Quaternion::Angle(player.cameraTarget->transform().localRotation(), Quaternion::Euler(-10, 20, 0)), 0.01f);
    EXPECT_TRUE(Near(player.camera->thirdPersonFollow.shoulderOffset, {0.6f, -0.2f, 0}));
    EXPECT_FLOAT_EQ(c.minVerticalAngle, -20);
    EXPECT_FLOAT_EQ(c.maxVerticalAngle, 25);
    EXPECT_FLOAT_EQ(c.minHorizontalAngle, -40);
    EXPECT_FLOAT_EQ(c.maxHorizontalAngle, 45);
    // A pitch of -10 stays -10 (not 350), so the drag look starts where the camera looks.
    EXPECT_NEAR(c.startingVerticalAngle, -10, 1e-3);
    EXPECT_NEAR(c.currentVerticalAngle, -10, 1e-3);
    EXPECT_NEAR(c.startingHorizontalAngle, 20, 1e-3);
    // The accumulated drag starts at the camera's yaw of 20, so the first touch continues from the
    // current view instead of turning from 0.
    EXPECT_NEAR(c.dragDelta.x, 20, 1e-3);
}

TEST_F(PlayerWalkTest, PressingTheFireControlMidWalkKeepsTheArrival) {
    Build({Waypoint("wp0", {0, 0, 6})});
    Begin();
    ThirdPersonController& c = *player.controller;
    world.StepSeconds(0.3);
    // The press and release land while the controller is still polling for arrival. If a press
    // cancelled that poll, the waypoint index would stay at 0.
    c.OnPointerDown();
    world.Step();
    c.OnPointerUp();
    ASSERT_TRUE(StepUntil([&] { return !c.IsMoving; }, 5));
    EXPECT_EQ(gm->currentWaypointFemale, 1);
}

TEST_F(PlayerWalkTest, DisablingTheAgentMidWalkEndsThePollWithoutArrival) {
    Build({Waypoint("wp0", {0, 0, 6})});
    Begin();
    world.StepSeconds(0.3);
    // Arrival is read from the agent, so once it is disabled the poll has to give up. It must not
    // take a stopped agent for one that has reached its goal.
    player.agent->enabled(false);
    world.StepSeconds(3);
    EXPECT_FALSE(player.controller->destinationReached);
    EXPECT_EQ(gm->currentWaypointFemale, 0);
}

TEST_F(PlayerWalkTest, CoverSpotOnTheWayTakesThePoseAndSlidesOntoTheWaypoint) {
    Transform* target = Waypoint("wp0", {0, 0, 6}, 90);
    Build({target});
    // The zone is 3 deep around z = 5, so it spans z = 3.5 to 6.5. A character walking from z = 0
    // enters it before reaching the waypoint at z = 6.
    BoxCollider* cover = Zone("cover", {0, 0, 5}, "Untagged", /*cover=*/true, {3, 2, 3});
    cover->gameObject().AddComponent<CoverHandler>()->coverType = CoverType::TallLeft;
    GameObject* helpImage = world.CreateGameObject("helpImage");
    player.controller->helpImage = helpImage;
    FirstWave(gm).askingForHelp = true;
    Begin();
    ThirdPersonController& c = *player.controller;
    ASSERT_TRUE(StepUntil([&] { return c.IsInCover; }, 5));
    EXPECT_FALSE(cover->enabled());  // each zone acts once
    // The pose name comes from the cover's handler: TallLeft selects "covertallleft", which is
    // also the animator flag that is set.
    EXPECT_EQ(c.coveringAnim, "covertallleft");
    EXPECT_TRUE(player.animator->GetBool("covertallleft"));
    EXPECT_FALSE(player.animator->GetBool("run"));
    EXPECT_FALSE(player.animator->applyRootMotion);
    // With root motion off and the body kinematic, neither the clip nor physics forces move the
    // character while the slide sets its position.
    EXPECT_TRUE(player.body->isKinematic());
    // The image was created active, so the controller must have hidden it when cover began. It
    // comes back only after a delay, within the 1.1 seconds stepped below.
    EXPECT_FALSE(helpImage->activeSelf());
    world.StepSeconds(1.1);
    EXPECT_TRUE(helpImage->activeSelf());  // this wave asks for help
    EXPECT_EQ(player.body->constraints(), RigidbodyConstraints::FreezeAll);
    ASSERT_TRUE(StepUntil([&] { return c.destinationReached; }, 5));
    world.StepSeconds(0.6);
    // The walk was cut off at the edge of the zone, so the remaining distance to the waypoint is
    // covered by the slide, not by the agent.
    EXPECT_TRUE(Near(player.object->transform().position(), target->position(), 0.05f));
    EXPECT_TRUE(c.IsInCover);
}

// ---- zones, one collider each, entered as the physics reports them ----

class PlayerZoneTest : public PlayerWalkTest {
protected:
    // Leaves the character walking towards wp0 with wp1 still to come, so every zone test starts
    // in the middle of a walk with a next waypoint available.
    void SetUp() override {
        PlayerWalkTest::SetUp();
        wp0 = Waypoint("wp0", {0, 0, 6});
        wp1 = Waypoint("wp1", {4, 0, 6});
        Build({wp0, wp1});
        Begin();
        world.StepSeconds(0.2);
    }
    // Calls the trigger handler directly, so the character need not have reached the zone. The
    // handler disables the collider before it returns, so later steps do not report the same zone
    // again as the character passes through it.
    void Enter(BoxCollider* zone) {
        player.controller->OnTriggerEnter(*zone);
        EXPECT_FALSE(zone->enabled()) << zone->gameObject().name;
    }
    Transform* wp0 = nullptr;
    Transform* wp1 = nullptr;
};

TEST_F(PlayerZoneTest, CoverWithoutHandlerKeepsTheLastPose) {
    player.controller->coveringAnim = "crouch";
    // The zone has no CoverHandler to name a pose, so the pose stored before it is used again and
    // its animator flag is set.
    Enter(Zone("cover", {0, 0, 9}, "Untagged", true));
    EXPECT_EQ(player.controller->coveringAnim, "crouch");
    EXPECT_TRUE(player.animator->GetBool("crouch"));
    EXPECT_TRUE(player.controller->IsInCover);
}

TEST_F(PlayerZoneTest, MoveToNextLeavesCoverAndWalksOnAtSpeedThree) {
    ThirdPersonController& c = *player.controller;
    ASSERT_TRUE(StepUntil([&] { return c.destinationReached; }, 5));
    // The character stands at wp0 without any cover, so the flag is set by hand to show that the
    // zone clears it.
    c.IsInCover = true;
    Enter(Zone("next", {0, 0, 6}, "MoveToNext"));
    EXPECT_FALSE(c.IsInCover);
    // The zone leaves cover at once but starts the walk later. The two checks place that start
    // between 0.4 and 0.6 seconds after entry.
    world.StepSeconds(0.4);
    EXPECT_FALSE(c.IsMoving);
    world.StepSeconds(0.2);
    EXPECT_TRUE(c.IsMoving);
    EXPECT_FLOAT_EQ(c.velocity, 3);
    EXPECT_FLOAT_EQ(player.agent->speed(), 3);
    // Arriving at wp0 had already moved the index to 1, so the new walk heads for wp1.
    EXPECT_TRUE(Near(player.agent->destination(), wp1->position(), 0.1f));
}

TEST_F(PlayerZoneTest, HelpStopsPlaysTheAnimationAndCountsOneKillAfterOneSecond) {
    ThirdPersonController& c = *player.controller;
    // The count is read before the zone is entered, because the help sequence lowers it by one:
    // from 5 to 4 with the director's default wave.
    const int enemies = FirstWave(gm).noOfEnemies;
    // This wave does not ask for help: no image, but the animation and the kill still come.
    GameObject* helpImage = world.CreateGameObject("helpImage");
    helpImage->SetActive(false);
    c.helpImage = helpImage;
    Enter(Zone("help", {0, 0, 3}, "Help"));
    EXPECT_TRUE(c.IsInCover);
    EXPECT_TRUE(player.animator->GetBool("coverleft"));
    EXPECT_TRUE(player.body->isKinematic());
    // The steps bracket two delays. At 0.55 seconds the animation has fired but the kill has not
    // been counted, and at 1.05 seconds it has.
    world.StepSeconds(0.55);
    EXPECT_EQ(player.animator->FiredTriggers(), std::vector<std::string>{"Help"});
    EXPECT_EQ(FirstWave(gm).noOfEnemies, enemies);
    // A press in between must not lose the kill.
    c.OnPointerDown();
    world.StepSeconds(0.5);
    EXPECT_EQ(FirstWave(gm).noOfEnemies, enemies - 1);
    EXPECT_EQ(gm->totalKills, 1);
    // Two more seconds rule out an image that only appears late, since this wave leaves
    // askingForHelp unset.
    world.StepSeconds(2);
    EXPECT_FALSE(helpImage->activeSelf());
}

TEST_F(PlayerZoneTest, LongPathGoesOnToTheNextWaypointWithoutStopping) {
    ThirdPersonController& c = *player.controller;
    Enter(Zone("long", {0, 0, 3}, "LongPath"));
    // The index moves on as the zone is entered, before wp0 is reached, and the agent is sent
    // straight to wp1. The later arrival at wp1 then raises the index to 2.
    EXPECT_EQ(gm->currentWaypointFemale, 1);
    EXPECT_TRUE(c.IsMoving);
    EXPECT_TRUE(Near(player.agent->destination(), wp1->position(), 0.1f));
    ASSERT_TRUE(StepUntil([&] { return c.destinationReached; }, 6));
    EXPECT_LT(Vector3::Distance(player.object->transform().position(), wp1->position()), 0.2f);
    EXPECT_EQ(gm->currentWaypointFemale, 2);
}

TEST_F(PlayerZoneTest, BombDiffuseStopsTheAgentPlaysTheDefuseAndAlertsTheGuards) {
    ThirdPersonController& c = *player.controller;
    GameObject* guard = world.CreateGameObject("guard");
    guard->tag = "Enemy";
    guard->transform().position({3, 0, 3});
    guard->AddComponent<BoxCollider>(Vector3{1, 2, 1});
    guard->AddComponent<EnemyHealth>();
    auto* brain = guard->AddComponent<EnemyAI>();
    // The guard's only path point is its own position, so its patrol has somewhere to go without
    // leading it away.
    brain->pathPoints.emplace_back(&guard->transform());
    // Gives the guard a frame of its own before the bomb zone is entered.
    world.Step();
    Enter(Zone("bomb", {0, 0, 3}, "BombDiffuse"));
    EXPECT_FALSE(player.agent->enabled());
    EXPECT_EQ(player.animator->currentState(), "BombDiffuse");
    EXPECT_EQ(player.body->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(player.animator->GetBool("run"));
    // The alert comes after a delay: the guard is still calm at 0.15 seconds and alerted by 0.25.
    world.StepSeconds(0.15);
    EXPECT_FALSE(brain->isAlerted);
    world.StepSeconds(0.1);
    EXPECT_TRUE(brain->isAlerted);
    world.StepSeconds(1);
    EXPECT_FALSE(c.destinationReached);  // the walk never arrives: the defuse holds it
}

TEST_F(PlayerZoneTest, CompleteTriggerEndsTheLevelAfterTheCoverStepsOfTheSameCollider) {
    // This collider sits on the cover layer and also carries the CompleteTrigger tag, so one entry
    // has to run both branches. An early return after the cover steps would leave the level
    // unfinished.
    BoxCollider* zone = Zone("end", {0, 0, 3}, "CompleteTrigger", /*cover=*/true);
    Enter(zone);
    EXPECT_TRUE(player.controller->IsInCover);
    EXPECT_TRUE(gm->levelCompleteStarted());
}

// ---- the cover slide, without an agent ----

class PlayerCoverSlideTest : public test::PlayerWorld {
protected:
    // Only the controller's agent pointer is cleared; the component stays on the character. With
    // no floor, director or agent in play, any movement in these tests comes from the slide.
    void SetUp() override {
        PlayerWorld::SetUp();
        player = MakePlayer("player1", WeaponType::Pistol);
        player.controller->agent = nullptr;
        Begin();
        target = Waypoint("cover point", {2, 0, 4}, 90);
        // Sets the goal the slide will use. Nothing moves yet, as the slide begins only when a
        // test enters a cover zone.
        player.controller->SetDestination(*target, true);
    }
    PlayerRig player;
    Transform* target = nullptr;
};

TEST_F(PlayerCoverSlideTest, SlidesLinearlyOverHalfASecondAndEndsExactlyOnTheTarget) {
    player.controller->OnTriggerEnter(*Zone("cover", {0, 0, 0}, "Untagged", true));
    // Fifteen of the slide's thirty frames take the character from the origin to half of (2, 0,
    // 4), which is (1, 0, 2). One frame covers about 0.067 in x, so the 0.05 tolerance catches a
    // slide that is a whole frame off.
    world.StepFrames(15);  // a quarter of a second
    const Vector3 halfway = player.object->transform().position();
    EXPECT_NEAR(halfway.x, 1, 0.05f);
    EXPECT_NEAR(halfway.z, 2, 0.1f);
    // This brings the total to 0.65 seconds, past the end of the slide. The tight tolerances then
    // check that it lands on the target and does not merely come close.
    world.StepSeconds(0.4);
    EXPECT_TRUE(Near(player.object->transform().position(), target->position(), 1e-4f));
    EXPECT_LT(Quaternion::Angle(player.object->transform().rotation(), target->rotation()), 0.01f);
}

TEST_F(PlayerCoverSlideTest, APressSnapsTheSlideToItsTarget) {
    player.controller->OnTriggerEnter(*Zone("cover", {0, 0, 0}, "Untagged", true));
    world.StepFrames(5);
    // Only a sixth of the slide has run, so the character is still near (0.33, 0, 0.67) when the
    // press comes. It must be on the target before another frame runs.
    player.controller->OnPointerDown();
    EXPECT_TRUE(Near(player.object->transform().position(), target->position(), 1e-4f));
    // A slide still running after the snap would pull the character back to its in-between
    // position in this frame.
    world.Step();
    EXPECT_TRUE(Near(player.object->transform().position(), target->position(), 1e-4f));
}

// ---- drag look ----

class PlayerDragTest : public test::PlayerWorld {
protected:
    // There is no director here to start a wave, so the tests switch on control, dragging and
    // cover by hand once the first frame has run.
    void SetUp() override {
        PlayerWorld::SetUp();
        player = MakePlayer("player1", WeaponType::Pistol);
        Begin();
        ThirdPersonController& c = *player.controller;
        c.canControl = true;
        c.allowDrag = true;
        c.IsInCover = true;
    }
    // Each call injects one event and runs one frame, so the distance between two calls is the
    // drag of a single frame.
    void Touch(InputEventKind kind, Vector2 p) {
        world.input().Inject({0, kind, 0, p});
        world.Step();
    }
    // Reads the yaw applied to the camera target, which trails behind the currentHorizontalAngle
    // that the drag sets.
    float Yaw() const { return player.cameraTarget->transform().localEulerAngles().y; }
    PlayerRig player;
};

TEST_F(PlayerDragTest, FiftyPixelsInOneFrameTurnTheYawByThreePointThreeDegrees) {
    ThirdPersonController& c = *player.controller;
    Touch(InputEventKind::TouchDown, {500, 400});
    EXPECT_TRUE(c.isTouching);
    Touch(InputEventKind::TouchMove, {550, 400});
    // The turn is drag speed times pixels times frame time: 4 x 50 / 60, about 3.33 degrees.
    EXPECT_NEAR(c.currentHorizontalAngle, 4.0f * 50 / 60, 1e-4);
    EXPECT_NEAR(c.dragDelta.x, 50, 1e-4);
    // The camera target covers a sixth of the way in that frame.
    EXPECT_NEAR(Yaw(), 4.0f * 50 / 60 / 6, 0.01);
    Touch(InputEventKind::TouchUp, {550, 400});
    EXPECT_FALSE(c.isTouching);
}

TEST_F(PlayerDragTest, AnglesNeverLeaveTheirLimitsAndAFingerUpTurnsTheViewUp) {
    ThirdPersonController& c = *player.controller;
    Touch(InputEventKind::TouchDown, {500, 400});
    // 5000 pixels would turn the yaw by about 333 degrees, so the result has to stop at 60. The
    // limits here are the controller's own defaults, as no wave angles are applied.
    Touch(InputEventKind::TouchMove, {5500, 400});
    EXPECT_FLOAT_EQ(c.currentHorizontalAngle, 60);
    Touch(InputEventKind::TouchMove, {-9500, 400});
    EXPECT_FLOAT_EQ(c.currentHorizontalAngle, -60);
    Touch(InputEventKind::TouchMove, {-9500, 420});
    EXPECT_LT(c.currentVerticalAngle, 0);  // finger up: pitch down, the view turns up
    Touch(InputEventKind::TouchMove, {-9500, 5000});
    EXPECT_FLOAT_EQ(c.currentVerticalAngle, -30);
    Touch(InputEventKind::TouchMove, {-9500, -5000});
    EXPECT_FLOAT_EQ(c.currentVerticalAngle, 30);
}

TEST_F(PlayerDragTest, AimingUsesTheAimSensitivityAndTheSliderSetsBoth) {
    ThirdPersonController& c = *player.controller;
    c.aimDragSensitivitySpeed = 2;
    c.IsAiming = true;
    // dragSpeed is picked during the frame from the sensitivity of the current mode, so a step is
    // needed before each check of it.
    world.Step();
    EXPECT_FLOAT_EQ(c.dragSpeed, 2);
    // The slider has to write both sensitivities. The aiming one shows up through dragSpeed, and
    // the normal one is checked directly because it is not in use while aiming.
    c.OnSliderValueChange(7);
    world.Step();
    EXPECT_FLOAT_EQ(c.dragSpeed, 7);
    EXPECT_FLOAT_EQ(c.dragSensitivitySpeed, 7);
}

TEST_F(PlayerDragTest, OutOfCoverTheDragDoesNothingButTheFieldOfViewStillEases) {
    ThirdPersonController& c = *player.controller;
    c.IsInCover = false;
    c.targetFOV = 40;
    player.camera->lens.fieldOfView = 60;
    Touch(InputEventKind::TouchDown, {500, 400});
    Touch(InputEventKind::TouchMove, {600, 400});
    EXPECT_FALSE(c.isTouching);
    EXPECT_FLOAT_EQ(c.currentHorizontalAngle, 0);
    // 60 + (40 - 60) x (1/60 x 5) after each of the two frames.
    const float once = 60 - 20 * (5.0f / 60);
    // The first frame eases 60 to about 58.33 and the second to about 56.81. Each touch call runs
    // one frame, which makes exactly two.
    EXPECT_NEAR(player.camera->lens.fieldOfView, once + (40 - once) * (5.0f / 60), 1e-3);
}

TEST_F(PlayerDragTest, AFingerLiftedWhileTheDragLookWasOffDoesNotBlockTheNextPress) {
    ThirdPersonController& c = *player.controller;
    Touch(InputEventKind::TouchDown, {500, 400});
    ASSERT_TRUE(c.isTouching);
    c.IsInCover = false;  // the character walks on; the drag look stops watching
    // The release arrives while the drag look is not handling touches, so isTouching must be
    // cleared by some other path than the usual one.
    Touch(InputEventKind::TouchUp, {500, 400});
    world.Step();
    EXPECT_FALSE(c.isTouching);
    c.IsInCover = true;
    c.OnPointerDown();
    EXPECT_TRUE(c.IsAiming);
}

TEST_F(PlayerDragTest, StartingPitchBelowTheHorizonStaysWhereItIs) {
    ThirdPersonController& c = *player.controller;
    c.SetFollowRotation(Quaternion::Euler(-10, 0, 0));
    Touch(InputEventKind::TouchDown, {500, 400});
    // The move repeats the touch-down position, so the drag is zero and any change in pitch comes
    // from the starting value. Had -10 been read as 350, the limits would have pulled it to 30.
    Touch(InputEventKind::TouchMove, {500, 400});
    EXPECT_NEAR(c.currentVerticalAngle, -10, 1e-3);
    c.currentVerticalAngle = 5;
    // Enabling the camera settings discards the pitch of 5 and returns to the starting one.
    c.EnableCameraSettings();
    EXPECT_NEAR(c.currentVerticalAngle, -10, 1e-3);
}

}  // namespace
}  // namespace fl
