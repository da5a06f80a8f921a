// A gun model in the shop: it spins on its own, turns under a finger dragged in the upper
// third of the screen, and swings back to its rest pose the shorter way.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/menus/GunRotateWithFinger.h"

namespace fl {
namespace {

// Signed difference a - b in (-180, 180].
float Delta(float a, float b) {
    float d = std::fmod(a - b, 360.f);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

class GunInspectionTest : public ::testing::Test {
protected:
    World world;
    GunRotateWithFinger* gun = nullptr;

    void SetUp() override {
        world.BeginBuild();
        gun = world.CreateGameObject("Gun Model")->AddComponent<GunRotateWithFinger>();
        world.EndBuild();
    }
    float Yaw() const { return gun->transform().eulerAngles().y; }
    // A horizontal drag of `pixels` at height `y`, `steps` moves, starting next frame.
    void Drag(float y, float pixels, int steps) {
        auto& input = world.input().Scripted();
        const int64_t f = world.frame() + 1;
        const float x0 = 600;
        input.Push({f, InputEventKind::TouchDown, 0, {x0, y}});
        for (int i = 1; i <= steps; ++i)
            input.Push({f + i,
                        InputEventKind::TouchMove,
                        0,
                        {x0 + pixels * static_cast<float>(i) / static_cast<float>(steps), y}});
        input.Push({f + steps + 1, InputEventKind::TouchUp, 0, {x0 + pixels, y}});
        world.StepFrames(steps + 2);
    }
    float Top() const { return static_cast<float>(Screen::height()) * 0.9f; }
};

TEST_F(GunInspectionTest, TouchesAreIgnoredUntilTheRestPoseIsTakenAndBelowTheTopThirdAlways) {
    Drag(Top(), 300, 10);  // within the first 0.85 s
    EXPECT_FALSE(gun->isDragging);
    EXPECT_TRUE(gun->isSlowRotating);
    world.StepSeconds(1);
    ASSERT_TRUE(gun->runFunc);
    Drag(static_cast<float>(Screen::height()) * 0.5f, 300, 10);
    EXPECT_TRUE(gun->isSlowRotating) << "a drag in the lower two thirds leaves the spin on";
    // The idle spin: 10 degrees a second, to the left.
    const float before = Yaw();
    world.StepSeconds(1);
    EXPECT_NEAR(Delta(Yaw(), before), -10, 0.5f);
}

TEST_F(GunInspectionTest, DraggingRightTurnsLeftAtAFifthOfADegreePerPixel) {
    world.StepSeconds(1);
    const float before = Yaw();
    auto& input = world.input().Scripted();
    const int64_t f = world.frame() + 1;
    input.Push({f, InputEventKind::TouchDown, 0, {600, Top()}});
    input.Push({f + 1, InputEventKind::TouchMove, 0, {650, Top()}});
    input.Push({f + 2, InputEventKind::TouchMove, 0, {700, Top()}});
    world.StepFrames(3);
    EXPECT_TRUE(gun->isDragging);
    EXPECT_FALSE(gun->isSlowRotating);
    // The first frame of the fixture's spin (before the press) aside, 100 px turn 20 degrees.
    EXPECT_NEAR(Delta(Yaw(), before), -20, 0.5f);
}

TEST_F(GunInspectionTest, TheSwingBackTakesTheShorterWayToTheRestPose) {
    world.StepSeconds(1);
    const float rest = gun->initialYRotation;
    // Turned 200 degrees from rest (a drag to the left of 1000 px, plus the spin it stopped).
    Drag(Top(), -1000, 20);
    const float turned = Delta(Yaw(), rest);
    ASSERT_NEAR(std::fabs(turned), 160, 5) << "200 degrees one way is 160 the other";
    world.StepSeconds(1.5f + 0.75f);  // the wait, then half the swing
    EXPECT_NEAR(Delta(Yaw(), rest), turned / 2, 5) << "half way back along the shorter arc";
    world.StepSeconds(0.76f);  // the swing's end, and the spin again from the rest pose
    EXPECT_NEAR(Delta(Yaw(), rest), 0, 0.5f);
    EXPECT_TRUE(gun->isSlowRotating);
}

}  // namespace
}  // namespace fl
