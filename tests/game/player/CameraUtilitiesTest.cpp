// The designers' small camera and pointer components.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "game/player/CameraUtilities.h"

namespace fl {
namespace {

// SetUp opens a build phase, so a test can create objects and wire their fields before any
// component starts. Begin closes that phase and runs one frame, which means that expectations
// right after it already see the effect of the first update.
class CameraUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { world.BeginBuild(); }
    void Begin() {
        world.EndBuild();
        world.Step();
    }
    // Injected events take effect in the next world step, so a test injects first and steps
    // afterwards. Several events injected before one step belong to the same frame.
    void Touch(InputEventKind kind, Vector2 at, int finger = 0) { world.input().Inject({0, kind, finger, at}); }
    World world;
};

TEST_F(CameraUtilitiesTest, OrbitShotRunsInSlowTimeThenRestoresTimeAndTheMainCamera) {
    GameObject* main = world.CreateGameObject("Main Camera");
    main->tag = "MainCamera";
    auto* mainCam = main->AddComponent<Camera>();
    auto* mainEffect = main->AddComponent<ImageEffect>("vignette");
    // Starts off so that the check after Begin can tell that the shot switched it on, while the
    // main camera itself is switched off.
    mainEffect->enabled(false);
    GameObject* hero = world.CreateGameObject("hero");
    GameObject* shotObject = world.CreateGameObject("Orbit Shot", &hero->transform());
    shotObject->transform().localPosition({0, 1, -4});
    shotObject->AddComponent<Camera>();
    auto* shot = shotObject->AddComponent<RotateCam>();
    Begin();
    // The test never sets a target; the shot takes its parent, the hero, by itself.
    EXPECT_EQ(shot->target.get(), &hero->transform());
    EXPECT_FALSE(mainCam->enabled());
    EXPECT_TRUE(mainEffect->enabled());
    EXPECT_TRUE(RotateCam::rot_cam_on());
    EXPECT_FLOAT_EQ(Time::timeScale(), RotateCam::kSlowScale);

    // 1.8 s of game time at 0.35 is about 5.1 s of real time: orbiting inward until then.
    world.StepSeconds(5.0);
    EXPECT_FALSE(shot->stop);
    // Just before this, 5.0 s x 0.35 = 1.75 s of game time, still under 1.8. With 0.3 s more it is
    // 5.3 x 0.35 = 1.855, so the inward part has ended.
    world.StepSeconds(0.3);
    EXPECT_TRUE(shot->stop);
    EXPECT_FALSE(RotateCam::rot_cam_on());
    const float distance = (shotObject->transform().position() - hero->transform().position()).magnitude();
    // 5.5 s x 0.35 = 1.925 s of game time, not yet the 2 s at which the shot ends.
    world.StepSeconds(0.2);
    EXPECT_TRUE(shotObject->activeSelf()) << "2 s of game time is about 5.7 s of real time";
    EXPECT_NEAR((shotObject->transform().position() - hero->transform().position()).magnitude(), distance, 0.1f)
        << "sideways only: the orbit keeps its distance roughly";
    // 5.9 s x 0.35 = 2.065 s, past the end. When the shot object goes inactive, the time scale and
    // the main camera must already be restored, or the game would go on slowed and without its
    // view.
    world.StepSeconds(0.4);
    EXPECT_FALSE(shotObject->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(mainCam->enabled());
}

TEST_F(CameraUtilitiesTest, DragOutsideTheAreaDoesNotTurnButAHeldEdgeDoes) {
    auto* controller = world.CreateGameObject("look")->AddComponent<CameraController>();
    Begin();
    // Covers x from 200 to 1000 over the full screen height, so the touch at 50 lies outside and
    // the one at 500 inside.
    controller->touchArea = Rect(200, 0, 800, static_cast<float>(Screen::height()));
    Touch(InputEventKind::TouchDown, {50, 300});
    world.Step();
    Touch(InputEventKind::TouchMove, {40, 320});  // at the left edge
    world.Step();
    EXPECT_FALSE(controller->isDragging);
    // Despite its name MousePosition holds the view angles, x for pitch and y for yaw. The yaw is
    // read after the first frame at the edge so that only the following second is measured.
    const float yaw = controller->MousePosition.y;
    EXPECT_FLOAT_EQ(controller->MousePosition.x, 0) << "no drag: the pitch is untouched";
    world.StepSeconds(1);  // held still at the edge
    // The tolerance of 0.5 leaves room for one frame more or less, which at 60 Hz is 20 / 60 =
    // 0.33 degrees.
    EXPECT_NEAR(controller->MousePosition.y - yaw, 20, 0.5f) << "10 x 2 degrees a second";
    Touch(InputEventKind::TouchUp, {40, 320});
    world.Step();
    const float released = controller->MousePosition.y;
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(controller->MousePosition.y, released);

    // Inside the area a drag accumulates: up raises x, right lowers y.
    Touch(InputEventKind::TouchDown, {500, 300});
    world.Step();
    // 30 pixels to the right and 60 up in one frame, so both axes change and their signs can be
    // checked together.
    Touch(InputEventKind::TouchMove, {530, 360});
    world.Step();
    EXPECT_TRUE(controller->isDragging);
    EXPECT_GT(controller->MousePosition.x, 0);
    EXPECT_LT(controller->MousePosition.y, released);
}

TEST_F(CameraUtilitiesTest, FollowCameraLooksAtTheCharacterAndEasesTheLensATenthAFrame) {
    GameObject* hero = world.CreateGameObject("hero");
    hero->transform().position({0, 0, 10});
    GameObject* camObject = world.CreateGameObject("cam");
    auto* lens = camObject->AddComponent<Camera>();
    auto* follow = world.CreateGameObject("rig")->AddComponent<ThirdPersonCameraController>();
    follow->player = &hero->transform();
    follow->cameraTransform = &camObject->transform();
    Begin();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60);
    world.StepSeconds(2);
    // Relative to the hero at z = 10 this is (0.4, 1.6, -3): slightly to the right, at head height
    // and behind. The two seconds before it let the easing settle.
    EXPECT_NEAR((camObject->transform().position() - Vector3{0.4f, 1.6f, 7}).magnitude(), 0, 0.01f);
    const Vector3 toHead = (Vector3{0, 1.6f, 10} - camObject->transform().position()).normalized();
    // Both vectors have length one, so a dot product near 1 means the camera points straight at
    // the head.
    EXPECT_NEAR(Vector3::Dot(camObject->transform().forward(), toHead), 1, 1e-4f);

    follow->SetCameraState(ThirdPersonCameraController::CameraState::Aiming);
    world.Step();
    // Each frame closes a tenth of the gap to the aiming value of 30: 60 - 3 = 57, then 57 - 2.7 =
    // 54.3. The step goes by frames, not by elapsed time.
    EXPECT_NEAR(lens->fieldOfView, 57, 1e-3f);
    world.Step();
    EXPECT_NEAR(lens->fieldOfView, 54.3f, 1e-3f);
}

TEST_F(CameraUtilitiesTest, FollowTouchTakesTheLastMovedFinger) {
    GameObject* marker = world.CreateGameObject("marker");
    marker->transform().position({0, 0, 5});
    marker->AddComponent<FollowTouch>();
    Begin();
    Touch(InputEventKind::TouchDown, {100, 100}, 0);
    Touch(InputEventKind::TouchDown, {300, 300}, 1);
    world.Step();
    EXPECT_EQ(marker->transform().position(), Vector3(0, 0, 5)) << "only moved touches count";
    Touch(InputEventKind::TouchMove, {110, 120}, 0);
    Touch(InputEventKind::TouchMove, {320, 330}, 1);
    world.Step();
    // Both fingers moved in the same frame and the later one wins. The pixel position is used
    // directly as x and y, and the marker keeps its own depth of 5.
    EXPECT_EQ(marker->transform().position(), Vector3(320, 330, 5));
}

}  // namespace
}  // namespace fl
