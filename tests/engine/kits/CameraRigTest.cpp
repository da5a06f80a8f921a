/*
 * Checks how a CameraBrain chooses among virtual cameras, blends between them and moves the main
 * camera, and how a virtual camera follows and looks at targets. The brain tests share Rig, which
 * starts with camera a live and b switched off. They change activation, priority or time scale,
 * then step the World, because the choice and the pose are read only after a step. The follow test
 * builds its own scene, as it needs a moving target.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/kits/CameraBrain.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace fl::test {
namespace {

// Two virtual cameras 10 units and 20 degrees of view apart, so that blend progress can be read
// straight from x. The subscription captures this, so a Rig must stay at the address where it was
// built.
struct Rig {
    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
    std::vector<std::string> switches;

    Rig() {
        GameObject* main = world.CreateGameObject("Main Camera");
        main->tag = "MainCamera";
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        a = MakeCamera("femaleCamera", {0, 2, 0}, 60);
        b = MakeCamera("maleCamera", {10, 2, 0}, 40);
        // Switched off before the first step, so a is the sole candidate when the brain first
        // chooses.
        b->gameObject().SetActive(false);
        // Subscribed before the first step in order to catch the first activation too. That one
        // has no outgoing camera, hence the null check and the entry "femaleCamera from none".
        brain->Track(brain->cameraActivated.Subscribe([this](VirtualCamera* in, VirtualCamera* out) {
            switches.push_back(std::string(in ? in->GetName() : "none") + " from " +
                               std::string(out ? out->GetName() : "none"));
        }));
        world.Step();
    }

    VirtualCamera* MakeCamera(std::string name, Vector3 at, float fov) {
        GameObject* go = world.CreateGameObject(std::move(name));
        go->transform().position(at);
        auto* v = go->AddComponent<VirtualCamera>();
        v->lens.fieldOfView = fov;
        return v;
    }
    // The brain moves the object it sits on, so its transform is the pose on screen.
    Vector3 Shown() const { return brain->transform().position(); }
};

TEST(CameraBrain, BlendsToTheNewLiveCameraByItsStyle) {
    struct Case {
        CameraBlendStyle style;
        int frames;       // after the switch, at 60 Hz over a 1 s blend
        float x, fov;     // what the main camera shows then
        bool blending;
    } cases[] = {
        {CameraBlendStyle::Linear, 30, 5.0f, 50.0f, true},       // the midpoint
        {CameraBlendStyle::Linear, 60, 10.0f, 40.0f, false},
        {CameraBlendStyle::EaseInOut, 15, 1.5625f, 56.875f, true},  // smoothstep(0.25)
        {CameraBlendStyle::EaseInOut, 30, 5.0f, 50.0f, true},
        {CameraBlendStyle::Cut, 1, 10.0f, 40.0f, false},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so no blend or logged switch carries over from the one before.
        Rig rig;
        EXPECT_EQ(rig.brain->ActiveVirtualCamera(), rig.a);
        EXPECT_NEAR(rig.Shown().x, 0, 1e-5f);
        EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 60);

        rig.brain->defaultBlend = {c.style, 1.0f};
        // No step runs between these two calls, so the brain sees one direct switch and never a
        // frame without a candidate.
        rig.a->gameObject().SetActive(false);
        rig.b->gameObject().SetActive(true);
        rig.world.StepFrames(c.frames);
        EXPECT_EQ(rig.brain->ActiveVirtualCamera(), rig.b);
        EXPECT_NEAR(rig.Shown().x, c.x, 1e-4f) << static_cast<int>(c.style) << " after " << c.frames;
        EXPECT_NEAR(rig.Shown().y, 2, 1e-5f);
        EXPECT_NEAR(rig.camera->fieldOfView, c.fov, 1e-3f);
        EXPECT_EQ(rig.brain->IsBlending(), c.blending);
        EXPECT_EQ(rig.switches, (std::vector<std::string>{"femaleCamera from none", "maleCamera from femaleCamera"}));
    }
}

TEST(CameraBrain, PriorityThenLatestActivationPicksTheLiveCamera) {
    Rig rig;
    rig.brain->defaultBlend = {CameraBlendStyle::Cut, 0};
    rig.b->gameObject().SetActive(true);  // same priority, activated later: it wins
    rig.world.Step();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), rig.b);

    // A higher priority beats later activation: a wins although b was switched on after it.
    rig.a->priority = 11;
    rig.world.Step();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), rig.a);
    rig.a->enabled(false);  // a disabled camera is no candidate
    rig.world.Step();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), rig.b);
    EXPECT_NEAR(rig.Shown().x, 10, 1e-5f);
}

TEST(CameraBrain, APausedGameHoldsTheBlendAndASwitchMidBlendStartsFromWhatIsShown) {
    Rig rig;
    rig.brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f};
    rig.b->gameObject().SetActive(true);
    rig.world.StepFrames(30);
    rig.world.time().timeScale = 0;
    // At 60 frames a second the blend has 30 frames left, so it would have finished in these 50 if
    // it ran on unscaled time.
    rig.world.StepFrames(50);
    EXPECT_NEAR(rig.Shown().x, 5, 1e-4f);
    EXPECT_TRUE(rig.brain->IsBlending());
    rig.world.time().timeScale = 1;

    rig.b->gameObject().SetActive(false);  // back to a, halfway there
    rig.world.Step();
    // The new blend runs from the shown x of 5 down to 0 over one second, so one frame moves it by
    // 5 / 60. Starting from b's own pose would show about 9.83 instead.
    EXPECT_NEAR(rig.Shown().x, 5 - 5.0f / 60, 1e-3f) << "no jump: the blend starts from the shown pose";
    rig.world.StepFrames(59);
    EXPECT_NEAR(rig.Shown().x, 0, 1e-4f);
    EXPECT_FALSE(rig.brain->IsBlending());
}

TEST(VirtualCamera, ThirdPersonFollowStandsBehindTheShoulderAndDampsTheFollow) {
    World world;
    GameObject* player = world.CreateGameObject("player");
    GameObject* cameraTarget = world.CreateGameObject("cameraTarget", &player->transform());
    player->transform().position({10, 0, 0});
    player->transform().rotation(Quaternion::Euler(0, 90, 0));  // facing +x
    GameObject* main = world.CreateGameObject("Main Camera");
    auto* brain = main->AddComponent<CameraBrain>();
    auto* vcam = world.CreateGameObject("vcam")->AddComponent<VirtualCamera>();
    vcam->body = VirtualCameraBody::ThirdPersonFollow;
    vcam->follow = &cameraTarget->transform();
    vcam->thirdPersonFollow.shoulderOffset = {0.5f, 0, 0};
    vcam->thirdPersonFollow.verticalArmLength = 1.5f;
    vcam->thirdPersonFollow.cameraDistance = 2;
    // Damps the forward axis alone, so the shoulder and height offsets can be checked exactly. The
    // first step lands on the full pose without a lag.
    vcam->thirdPersonFollow.damping = {0, 0, 0.5f};
    world.Step();
    // Right shoulder (-z when facing +x), up the arm, two metres behind.
    const Vector3 expected{8, 1.5f, -0.5f};
    EXPECT_LT(Vector3::Distance(brain->transform().position(), expected), 1e-4f);
    EXPECT_LT(Quaternion::Angle(brain->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);

    // A step forward is followed with a lag along the target's forward and caught up in time.
    player->transform().position({14, 0, 0});
    world.Step();
    // Undamped, the camera would be at 14 - 2 = 12 at once. The bounds demand that it has moved
    // from 8 but is clearly not there yet.
    const float lagged = brain->transform().position().x;
    EXPECT_GT(lagged, 8.f);
    EXPECT_LT(lagged, 11.f);
    world.time().timeScale = 0;
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(brain->transform().position().x, lagged) << "the damping holds on a paused clock";
    world.time().timeScale = 1;
    world.StepSeconds(1);
    EXPECT_NEAR(brain->transform().position().x, 12, 0.05f);

    // A look-at target turns the camera towards it.
    GameObject* lookAt = world.CreateGameObject("lookAtTarget");
    // Placed off to the side, as the camera still faces +X from the follow; a forward near +Z can
    // then come only from the look-at target.
    lookAt->transform().position(brain->transform().position() + Vector3{0, 0, 5});
    vcam->lookAt = &lookAt->transform();
    world.Step();
    EXPECT_GT(Vector3::Dot(brain->transform().forward(), Vector3{0, 0, 1}), 0.99f);
}

}  // namespace
}  // namespace fl::test
