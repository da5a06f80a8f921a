// The slow-motion components and the tag pool.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/level/AS_Rotation.h"
#include "game/mission/level/BulletSlowMo.h"
#include "game/mission/level/PoolManager.h"
#include "game/mission/level/TimeManager.h"

namespace fl {
namespace {

// Each test adds its objects between SetUp, which opens the build, and Begin, which closes it and
// runs one frame. A test that adds an object after Begin is adding it to a running world, as a
// pool copy or a bullet would be.
class TimeEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { world.BeginBuild(); }
    void Begin() {
        world.EndBuild();
        world.Step();
    }
    World world;
};

TEST_F(TimeEffectsTest, SlowDownClimbsBackAtOneOverLengthPerRealSecond) {
    auto* tm = world.CreateGameObject("time")->AddComponent<TimeManager>();
    Begin();
    // The second argument is the length of the climb, so the scale gains 1/2 = 0.5 per real second
    // here.
    tm->DoSlowotion(0.2f, 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The physics step shrinks with the scale: 0.2 × 0.02 = 0.004. The later check reads the same
    // 0.004 while the scale has already reached 0.7, so it is set once by the call and not
    // followed up.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f);
    world.StepSeconds(1);  // +0.5 over a real second
    EXPECT_NEAR(Time::timeScale(), 0.7f, 0.02f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f) << "the climb leaves the physics step alone";
    world.StepSeconds(1);
    // Unclamped, the climb would have reached 0.2 + 2 × 0.5 = 1.2 by now.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "clamped at normal speed";

    // A pause set by someone else climbs back the same way.
    Time::timeScale(0);
    world.StepSeconds(0.5);
    // The length of 2 from the earlier call still sets the rate: half a real second at 0.5 per
    // second gives 0.25. The climb has to run on real time, since a scale of 0 leaves no game time
    // to drive it.
    EXPECT_NEAR(Time::timeScale(), 0.25f, 0.02f);
}

TEST_F(TimeEffectsTest, NoLengthRestoresNormalSpeedOnTheNextFrame) {
    auto* tm = world.CreateGameObject("time")->AddComponent<TimeManager>();
    Begin();
    // Zero would make 1/length infinite and a negative length would make the climb run downwards,
    // so both have to end at normal speed within a single frame.
    for (float length : {0.0f, -1.0f, -0.001f}) {
        tm->DoSlowotion(0.1f, length);
        world.Step();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "length " << length;
    }
}

TEST_F(TimeEffectsTest, SlowDownToZeroKeepsAPhysicsStepAndRecovers) {
    GameObject* ball = world.CreateGameObject("ball");
    ball->AddComponent<SphereCollider>(0.5f);
    auto* body = ball->AddComponent<Rigidbody>();
    auto* tm = world.CreateGameObject("time")->AddComponent<TimeManager>();
    Begin();
    // Capturing starts right before the call, so an error logged by the time system for a step of
    // 0 would be counted.
    LogCapture log;
    tm->DoSlowotion(0, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the step is never set to 0";
    EXPECT_GT(Time::fixedDeltaTime(), 0);
    // The scale itself may be 0, but the step is built from the minimum scale instead. The tiny
    // tolerance is there because the expected value is itself very small.
    EXPECT_NEAR(Time::fixedDeltaTime(), TimeManager::kMinimumScale * 0.02f, 1e-12f);
    // Put the normal step back (a caller would): the ball must still fall once time runs.
    Time::fixedDeltaTime(0.02f);
    const float y = ball->transform().position().y;
    // With a length of 1 the scale climbs from 0 to 1 in about one real second, which leaves a
    // second at full speed for the fall.
    world.StepSeconds(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_LT(ball->transform().position().y, y - 0.5f);
    EXPECT_LT(body->velocity().y, 0);
}

TEST_F(TimeEffectsTest, BulletShotTurnsTheMainCameraOffAndEndsWithAudioPaused) {
    GameObject* main = world.CreateGameObject("Main Camera");
    main->tag = "MainCamera";
    auto* cam = main->AddComponent<Camera>();
    GameObject* spawn = world.CreateGameObject("spawn");
    // The spawn point sits away from the origin, so the x of 1 checked on the bullet proves that
    // it took this position and not a default one.
    spawn->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    auto* shot = world.CreateGameObject("slowmo")->AddComponent<BulletSlowMo>();
    shot->spawnposition = &spawn->transform();
    // The factory names its object "Bullet", and the lookup further down depends on that exact
    // name.
    shot->Bullet = Prefab("bullet", [](World& w) { return w.CreateGameObject("Bullet"); });
    Begin();
    // The component registers itself as the shared instance during start-up, before any shot is
    // fired.
    EXPECT_EQ(BulletSlowMo::Instance.get(), shot);
    LogCapture log;
    shot->Bullet_Spawn();
    EXPECT_TRUE(log.Contains("Bullet Instantiated"));
    EXPECT_TRUE(shot->BulletActive);
    EXPECT_FALSE(cam->enabled());
    GameObject* bullet = GameObject::Find("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_NEAR(bullet->transform().position().x, 1, 1e-4f);
    Time::timeScale(0.5f);  // the 3 s are game time: 6 real seconds here
    world.StepSeconds(5.5);
    // 5.5 real seconds at half speed are 2.75 game seconds, still short of 3. No TimeManager
    // exists in this scene, so nothing pulls the scale of 0.5 back up meanwhile.
    EXPECT_TRUE(shot->BulletActive);
    EXPECT_FALSE(AudioListener::pause());
    world.StepSeconds(0.6);
    // 6.1 real seconds in total make 3.05 game seconds, just past the end of the shot.
    EXPECT_FALSE(shot->BulletActive);
    EXPECT_TRUE(AudioListener::pause());
}

TEST_F(TimeEffectsTest, ProjectileGoesOnContactEvenWithoutItsTrailChildren) {
    GameObject* wall = world.CreateGameObject("wall");
    wall->AddComponent<BoxCollider>(Vector3{4, 4, 0.2f});
    wall->transform().position({0, 0, 3});
    GameObject* p = world.CreateGameObject("projectile");
    // The projectile is a trigger and has no gravity, so it flies straight along z and its contact
    // arrives as an overlap, not as a bounce.
    p->AddComponent<SphereCollider>(0.2f)->isTrigger(true);
    auto* body = p->AddComponent<Rigidbody>();
    body->useGravity(false);
    p->AddComponent<MeshRenderer>();
    p->AddComponent<AS_Rotation>();
    GameObject* only = world.CreateGameObject("trail", &p->transform());  // child 0 only
    auto* childCam = world.CreateGameObject("cam", &p->transform())->AddComponent<Camera>();
    // A Ref turns false once its object is destroyed, which the raw pointer p cannot tell.
    Ref<GameObject> handle = p;
    Begin();
    body->velocity({0, 0, 10});
    LogCapture log;
    // At 10 units a second the wall 3 units away is reached in about 0.3 s, so one second leaves
    // ample room for the contact and the destruction.
    world.StepSeconds(1);
    EXPECT_FALSE(handle) << "destroyed on its first contact";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a missing child is skipped, not reported as a fault";
    (void)only;
    (void)childCam;
}

class PoolTest : public TimeEffectsTest {
protected:
    // Adds one pool with the tag "spark" and the given size. Call it before Begin, since the
    // copies are made during start-up. The factory captures this fixture to count its copies in
    // made, so it must not outlive the test.
    PoolManager* MakePool(int size) {
        auto* pm = world.CreateGameObject("pool")->AddComponent<PoolManager>();
        pm->pools.push_back({"spark",
                             Prefab("spark",
                                    [this](World& w) {
                                        GameObject* go = w.CreateGameObject("spark");
                                        go->AddComponent<MeshRenderer>();
                                        made += 1;
                                        return go;
                                    }),
                             size});
        return pm;
    }
    int made = 0;
};

TEST_F(PoolTest, HandsOutInRotationAndTheOldTimerStillTurnsAReusedCopyOff) {
    PoolManager* pm = MakePool(2);
    Begin();
    // Both copies exist before the first Spawn, so handing one out builds nothing.
    EXPECT_EQ(made, 2);
    ASSERT_EQ(pm->poolDictionary["spark"].size(), 2u);
    GameObject* a = pm->Spawn("spark", {1, 0, 0}, 1.0f);
    GameObject* b = pm->Spawn("spark", {2, 0, 0}, 10.0f);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    world.StepSeconds(0.5);
    // Third spawn: the oldest copy comes round again, moved, with a long timer of its own.
    GameObject* again = pm->Spawn("spark", {3, 0, 0}, Quaternion::Euler(0, 45, 0), 10.0f);
    // With two copies the order is a, b, a. Being still active does not keep a copy from being
    // handed out again.
    EXPECT_EQ(again, a);
    EXPECT_NEAR(a->transform().position().x, 3, 1e-5f);
    // 1.1 s have now passed since the first spawn: beyond its 1 s timer, far from the 10 s of the
    // other two. Reuse does not cancel the timer already running on the copy.
    world.StepSeconds(0.6);
    EXPECT_FALSE(a->activeSelf()) << "the first use's 1 s timer still ran out";
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(PoolTest, UnknownTagWarnsAndGivesNothingAndASecondManagerGoes) {
    PoolManager* pm = MakePool(1);
    GameObject* second = world.CreateGameObject("pool2");
    // Created after the pool under test, so this is the manager that finds the instance taken and
    // has its whole object removed, while the first one stays registered.
    second->AddComponent<PoolManager>();
    Ref<GameObject> secondHandle = second;
    Begin();
    EXPECT_EQ(PoolManager::Instance.get(), pm);
    EXPECT_FALSE(secondHandle);
    LogCapture log;
    // An unknown tag is an ordinary outcome for a caller: a null result and a logged message, so
    // the result needs a check before use.
    EXPECT_EQ(pm->Spawn("smoke", {0, 0, 0}, 1.0f), nullptr);
    EXPECT_TRUE(log.Contains("Pool with tag smoke doesn't exist."));
}

}  // namespace
}  // namespace fl
