// The orbit camera's framings by the character's state, its view checks, its enemy test, and
// shots from its aim view landing under the screen's centre.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/Pistol.h"
#include "game/player/Sniper.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/ThirdPersonOrbitCam.h"

namespace fl {
namespace {

// For positions that are set at once; those reached by easing are checked with a wider 0.01.
constexpr float kNear = 1e-3f;

// Puts a character away from the world's origin and a camera that has no player yet. Each test
// binds it with SetPlayer itself, so settings such as offsets and angle limits can be changed
// first.
class OrbitCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BeginBuild();
        character = world.CreateGameObject("character");
        // Turned by 90 degrees to face +x, so an offset that turns with the character gives a
        // different position from one fixed in the world.
        character->transform().SetPositionAndRotation({2, 0, 3}, Quaternion::Euler(0, 90, 0));
        controller = character->AddComponent<ThirdPersonController>();
        // Reaches from the feet to 1.8, so the character's own body stands in the way of view rays
        // aimed at it.
        body = character->AddComponent<BoxCollider>(Vector3{0.6f, 1.8f, 0.6f}, Vector3{0, 0.9f, 0});
        GameObject* camObject = world.CreateGameObject("Orbit Camera");
        lens = camObject->AddComponent<Camera>();
        lens->fieldOfView = 50;
        orbit = camObject->AddComponent<ThirdPersonOrbitCam>();
        world.EndBuild();
        world.Step();
    }

    Transform& cam() { return orbit->transform(); }
    void Touch(InputEventKind kind, Vector2 at) { world.input().Inject({0, kind, 0, at}); }

    World world;
    GameObject* character = nullptr;
    ThirdPersonController* controller = nullptr;
    BoxCollider* body = nullptr;
    Camera* lens = nullptr;
    ThirdPersonOrbitCam* orbit = nullptr;
};

TEST_F(OrbitCamTest, UnboundItStaysPutAndBoundItFollowsByState) {
    cam().position({9, 9, 9});
    world.StepFrames(5);
    EXPECT_EQ(cam().position(), Vector3(9, 9, 9));

    orbit->SetPlayer(character->transform());
    // Minus the feet at (2, 0, 3) this is (0.4, 1.7, -2), not yet turned with the character.
    // Binding places the camera at once, without easing.
    EXPECT_NEAR((cam().position() - Vector3{2.4f, 1.7f, 1}).magnitude(), 0, kNear) << "feet + pivot + camera offset";
    EXPECT_FLOAT_EQ(orbit->defaultFOV, 50);

    // Idle: behind and to the right of the character as it faces (+x here), turned with it.
    world.StepSeconds(2);
    EXPECT_EQ(orbit->state, ThirdPersonOrbitCam::CameraState::Idle);
    // The same offset turned by 90 degrees: (0.4, 1.7, -2) becomes (-2, 1.7, -0.4), and adding the
    // feet gives (0, 1.7, 2.6).
    EXPECT_NEAR((cam().position() - Vector3{0, 1.7f, 2.6f}).magnitude(), 0, 0.01f);
    EXPECT_NEAR(cam().eulerAngles().y, 90, 0.5f);

    controller->IsMoving = true;
    world.Step();
    EXPECT_EQ(orbit->state, ThirdPersonOrbitCam::CameraState::Moving);
    controller->IsMoving = false;
    world.Step();
    EXPECT_EQ(orbit->state, ThirdPersonOrbitCam::CameraState::Moving) << "stopping outside cover keeps the framing";

    // Cover: a fixed world offset, not turned with the character.
    controller->IsInCover = true;
    // The angles are set by hand to show that cover takes its view from them and not from the
    // character's facing of 90 degrees.
    orbit->currentHorizontalAngle = 10;
    orbit->currentVerticalAngle = 50;  // above the pitch limit
    world.StepSeconds(2);
    EXPECT_EQ(orbit->state, ThirdPersonOrbitCam::CameraState::InCover);
    // Minus the feet this is (0.6, 1.2, -2), with x and z left unturned although the character
    // still faces +x.
    EXPECT_NEAR((cam().position() - Vector3{2.6f, 1.2f, 1}).magnitude(), 0, 0.01f);
    EXPECT_FLOAT_EQ(orbit->currentVerticalAngle, 30) << "clamped to the pitch limits";
    EXPECT_NEAR(Quaternion::Angle(cam().rotation(), Quaternion::Euler(30, 10, 0)), 0, 0.1f);
    controller->IsInCover = false;
    // Neither moving nor in cover now, yet the state does not drop back to Idle: the last framing
    // holds until another flag asks for a change.
    world.Step();
    EXPECT_EQ(orbit->state, ThirdPersonOrbitCam::CameraState::InCover) << "leaving cover without walking keeps it";
}

TEST_F(OrbitCamTest, AimAtHeadHeightThenBackToTheStartingAnglesInCover) {
    // The arguments are the starting angle, the lower limit and the upper limit; the later checks
    // for 5, -2 and 60 read them back.
    orbit->SetHorizontalData(5, -60, 60);
    orbit->SetVerticalData(-2, -60, 30);
    orbit->SetPlayer(character->transform());
    controller->IsInCover = true;
    // Both flags are set, and aiming has to win over the cover framing.
    controller->IsAiming = true;
    // Moved away from the starting values of 5 and -2 so that their return after aiming is
    // visible.
    orbit->angleH = 40;
    orbit->angleV = 20;
    world.StepSeconds(1);
    EXPECT_NEAR((cam().position() - Vector3{2, 1.6f, 3}).magnitude(), 0, 0.01f) << "the character + aim offset";

    // The mouse turns the aim view by the pointer axes, without the drag's yaw limit.
    for (int i = 0; i < 20; ++i) {
        // Twenty moves of 40 pixels with no button or finger down, so the turn cannot come from a
        // drag.
        Touch(InputEventKind::MouseMove, {500.0f + 40 * i, 500});
        world.Step();
    }
    EXPECT_GT(orbit->currentHorizontalAngle, 60) << "pointer axes: no yaw limit while aiming";
    const float yawAfterAim = orbit->currentHorizontalAngle;

    controller->IsAiming = false;
    world.Step();
    // The first frame after aiming resets this pair to the starting angles, but the current yaw is
    // left alone. Resetting both would make the view jump as the character lowers the weapon.
    EXPECT_FLOAT_EQ(orbit->angleH, 5);
    EXPECT_FLOAT_EQ(orbit->angleV, -2);
    EXPECT_FLOAT_EQ(orbit->currentHorizontalAngle, yawAfterAim) << "cover resumes with the aim's view";
    // The next drag in cover clamps the yaw back into its limits.
    Touch(InputEventKind::TouchDown, {500, 500});
    world.Step();
    // A single pixel hardly turns the view by itself, so the exact 60 shows the clamp at work.
    Touch(InputEventKind::TouchMove, {501, 500});
    world.Step();
    EXPECT_FLOAT_EQ(orbit->currentHorizontalAngle, 60);
}

TEST_F(OrbitCamTest, RaisedCameraOffsetWarnsOncePerBinding) {
    // A height other than zero is what triggers the warning, so it has to be set before the
    // binding.
    orbit->camOffset = {0.4f, 0.3f, -2};
    LogCapture log;
    orbit->SetPlayer(character->transform());
    world.StepFrames(3);
    // One warning after binding and three frames shows that the check does not run each frame,
    // which would flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Vertical Cam Offset (Y) will be ignored during collisions!\nIt is recommended"));
}

TEST_F(OrbitCamTest, ViewChecksSeeThroughTheCharacterAndTriggersNotWalls) {
    orbit->SetPlayer(character->transform());
    GameObject* trigger = world.CreateGameObject("zone");
    // The zone spans z from -1.5 to 1.5 and the tested point at -0.5 lies inside it, so a ray to
    // the character at z = 3 starts in the trigger and has to leave it.
    trigger->transform().position({2, 1.7f, 0});
    trigger->AddComponent<BoxCollider>(Vector3{3, 3, 3})->isTrigger(true);
    // No world step runs between placing the collider and asking, so the physics side must be told
    // of the new transforms by hand.
    Physics::SyncTransforms();
    const Vector3 insideTrigger{2, 1.7f, -0.5f};
    EXPECT_TRUE(orbit->DoubleViewingPosCheck(insideTrigger));
    GameObject* wall = world.CreateGameObject("wall");
    // Fills z from 1.4 to 1.6, between the point at -0.5 and the character at 3, and so blocks
    // both directions.
    wall->transform().position({2, 1.7f, 1.5f});
    wall->AddComponent<BoxCollider>(Vector3{3, 3, 0.2f});
    Physics::SyncTransforms();
    EXPECT_FALSE(orbit->ViewingPosCheck(insideTrigger));
    EXPECT_FALSE(orbit->ReverseViewingPosCheck(insideTrigger));
    EXPECT_FALSE(orbit->DoubleViewingPosCheck(insideTrigger));
    EXPECT_TRUE(orbit->ViewingPosCheck({2, 1.7f, 2})) << "between the wall and the character";
}

TEST_F(OrbitCamTest, DragTouchTellsWhetherTheViewRestsOnAnEnemy) {
    orbit->SetPlayer(character->transform());
    // Looks along +z from the origin. The character stands at x = 2, beside this line, so the
    // enemy at z = 10 is the first thing in view.
    cam().SetPositionAndRotation({0, 1.5f, 0}, Quaternion::identity);
    GameObject* enemy = world.CreateGameObject("enemy");
    enemy->tag = "Enemy";
    enemy->transform().position({0, 1.5f, 10});
    enemy->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    Physics::SyncTransforms();
    orbit->DragTouch();
    EXPECT_TRUE(orbit->isGotEnemy);
    // With nothing hit there is no answer to store, so the flag keeps its last value instead of
    // turning false.
    cam().rotation(Quaternion::Euler(-80, 0, 0));  // at the sky: nothing hit, the flag stays
    orbit->DragTouch();
    EXPECT_TRUE(orbit->isGotEnemy);
    GameObject* crate = world.CreateGameObject("crate");
    // Stands in front of the enemy on the same line: the nearest hit decides, and one without the
    // enemy tag clears the flag.
    crate->transform().position({0, 1.5f, 4});
    crate->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    Physics::SyncTransforms();
    cam().rotation(Quaternion::identity);
    orbit->DragTouch();
    EXPECT_FALSE(orbit->isGotEnemy);
}

// The shoot origin rides on the camera: a shot from the aim view lands under the screen's
// centre at every range, whatever way the view has been turned.
TEST_F(OrbitCamTest, ShotsFromTheAimViewLandUnderTheCentre) {
    GameObject* origin = world.CreateGameObject("ShootOrigin", &cam());
    auto* pistol = origin->AddComponent<Pistol>();
    auto* rifle = origin->AddComponent<Sniper>();
    // Well beyond the farthest wall at 60, so range never decides whether a shot lands.
    for (Weapon* w : {static_cast<Weapon*>(pistol), static_cast<Weapon*>(rifle)}) w->bulletRange = 300;
    orbit->SetPlayer(character->transform());
    controller->IsInCover = true;
    controller->IsAiming = true;
    // A yaw and pitch off the axes, so an offset that is right only when looking straight along
    // one would show up as a miss.
    orbit->currentHorizontalAngle = 23;
    orbit->currentVerticalAngle = -4;
    world.StepSeconds(1);
    const Vector2 centre(static_cast<float>(lens->pixelWidth()) / 2, static_cast<float>(lens->pixelHeight()) / 2);
    for (Weapon* weapon : {static_cast<Weapon*>(pistol), static_cast<Weapon*>(rifle)}) {
        // The rifle's narrow view enlarges what it shows, so the same error in the world covers
        // more pixels and the limit of 2 is stricter for it.
        lens->fieldOfView = weapon == rifle ? 15.0f : 50.0f;
        for (float range : {5.0f, 15.0f, 40.0f, 60.0f}) {
            SCOPED_TRACE(std::string(weapon == rifle ? "rifle" : "pistol") + " at " + std::to_string(range));
            const Vector3 forward = cam().forward();
            GameObject* wall = world.CreateGameObject("wall");
            // The wall faces the camera squarely, and at 400 wide and high it fills the view at
            // each range, leaving only the thickness along the shot.
            wall->transform().SetPositionAndRotation(cam().position() + forward * range,
                                                     Quaternion::LookRotation(forward));
            wall->AddComponent<BoxCollider>(Vector3{400, 400, 0.05f});
            Physics::SyncTransforms();
            // No time passes between these shots, so the fire interval from the last one would
            // still hold the weapon back.
            weapon->nextTimeToFire = 0;
            weapon->Shoot(origin->transform());
            ASSERT_TRUE(weapon->lastHitCollider);
            const Vector3 seen = lens->WorldToScreenPoint(weapon->lastHitPoint);
            // The hit is projected back to the screen and compared in pixels, so the allowed error
            // in the world grows with the range, just as a player would see it.
            EXPECT_LE((Vector2(seen.x, seen.y) - centre).magnitude(), 2.0f);
            // The loop runs no world step, so the wall is switched off as well as destroyed: left
            // standing at 5, it would stop the shot meant for 15.
            wall->SetActive(false);
            Destroy(wall);
        }
    }
}

}  // namespace
}  // namespace fl
