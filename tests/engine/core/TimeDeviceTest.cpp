/*
 * Checks the frame clock, the simulated device and the escaping of JSON Pointer tokens. The clock
 * and device tests each build a World, change it, then read the result through static accessors
 * such as Time and Screen, which reach that World. LogCapture must exist before the call whose
 * message is being tested.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl::test {
namespace {

TEST(TimeTest, DeltaIsCappedScaledAndCounted) {
    World world;
    world.Step(1.0);  // a long hitch
    // The one-second hitch is capped at a third of a second, while the unscaled delta keeps the
    // full second.
    EXPECT_NEAR(Time::deltaTime(), 0.3333333f, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f);
    Time::timeScale(0.5f);
    world.Step(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    // Scaled time adds up the capped deltas: 0.3333 + 0.1 * 0.5 = 0.3833. Unscaled time is 1.0 +
    // 0.1 = 1.1.
    EXPECT_NEAR(Time::time(), 0.3833333f, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 1.1f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2);

    LogCapture capture;
    Time::timeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(capture.Contains("Time.timeScale must be a finite number >= 0"));
}

TEST(TimeTest, FixedStepsFollowScaledTime) {
    struct Counter : WorldSystem {
        explicit Counter(World&) {}
        int steps = 0;
        void OnFixedStep(World&, float) override { ++steps; }
    };
    World world;
    // Fetched before stepping so that the counter hears every fixed step; 50 in one second means
    // 0.02 s each.
    auto& counter = world.GetSystem<Counter>();
    world.StepSeconds(1.0);
    EXPECT_EQ(counter.steps, 50);
    world.time().timeScale = 0;
    world.StepSeconds(1.0);
    EXPECT_EQ(counter.steps, 50) << "nothing steps at time scale 0";
}

TEST(DeviceTest, ProfilesAndFiles) {
    World world;
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::currentResolution().refreshRate(), 60);
    world.application().device = DeviceProfile::FromSpec("low");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 2048);

    const std::string path = ::testing::TempDir() + "/device.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // FromSpec reads it.
    std::ofstream(path) << R"({"systemMemoryMB": 1024, "screenWidth": "wide"})";
    LogCapture capture;
    const DeviceProfile p = DeviceProfile::FromSpec(path);
    EXPECT_EQ(p.systemMemoryMB, 1024);
    EXPECT_EQ(p.screenWidth, 1920) << "a bad value keeps the mid phone's";
    EXPECT_TRUE(capture.Contains("/screenWidth has the wrong type"));
    EXPECT_EQ(DeviceProfile::FromSpec("/no/such/profile.json").name, "mid");
}

}  // namespace
}  // namespace fl::test

#include "engine/core/JsonPointer.h"

namespace fl::test {
namespace {

TEST(JsonPointerTest, TokensEscapeTildeAndSlash) {
    EXPECT_EQ(JsonPointerToken("plain"), "plain");
    EXPECT_EQ(JsonPointerToken("a/b~c"), "a~1b~0c");
    EXPECT_EQ(JsonPointerToken("~1"), "~01") << "escaped text is escaped again, not read back";
    EXPECT_EQ(JsonPointerToken(""), "");
}

}  // namespace
}  // namespace fl::test
