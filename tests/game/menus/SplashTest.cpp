// The splash director and the frame-rate governor.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/menus/DynamicFrameRateHandler.h"
#include "game/menus/SplashManager.h"
#include "game/mission/GlobalValue.h"

namespace fl {
namespace {

TEST(SplashManagerTest, CountsTheLaunchOnceAndOpensTheNextSceneAfterFiveSeconds) {
    World world;
    GlobalValue::SessionCount(2);
    world.scenes().Register(
        "Splash", [](World& w) { w.CreateGameObject("Splash")->AddComponent<SplashManager>()->sceneToLoad = "Next"; });
    world.scenes().Register("Next", [](World& w) { w.CreateGameObject("Scenery"); });
    // Scene 0 is the first one registered, Splash.
    world.scenes().LoadNow(0);
    // 4.9 s and then 0.2 s more put a check on each side of the 5 s wait. The count goes from 2 to
    // 3 during the splash and must not rise again when the next scene opens.
    world.StepSeconds(4.9);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Splash");
    EXPECT_EQ(GlobalValue::SessionCount(), 3);
    world.StepSeconds(0.2);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Next");
    EXPECT_EQ(GlobalValue::SessionCount(), 3);
}

class GovernorTest : public ::testing::Test {
protected:
    DynamicFrameRateHandler* Start(const DeviceProfile& device, float frameRateMultiplier = 0.9f) {
        // The device is set before the governor exists, so the governor cannot start from another
        // profile.
        world.application().device = device;
        auto* governor = world.CreateGameObject("Governor")->AddComponent<DynamicFrameRateHandler>();
        // Set after AddComponent but before the first step, so the governor must not use the
        // multiplier until that step.
        governor->frameRateMultiplier = frameRateMultiplier;
        world.Step();
        return governor;
    }
    World world;
};

TEST_F(GovernorTest, CapablePhonesRunJustUnderTheirDisplayRate) {
    struct Case {
        int refresh;
        float multiplier;
        int fps;
    };
    // The product is rounded to the nearest whole number, with halves going to the even one: 63 x
    // 0.5 = 31.5 gives 32, and 61 x 0.5 = 30.5 gives 30.
    for (const Case c :
         {Case{60, 0.9f, 54}, Case{90, 0.9f, 81}, Case{120, 0.9f, 108}, Case{63, 0.5f, 32}, Case{61, 0.5f, 30}}) {
        SCOPED_TRACE(std::to_string(c.refresh) + " Hz x " + std::to_string(c.multiplier));
        // Each case needs its own World, because a second governor in the same one would remove
        // itself as a later copy.
        World fresh;
        DeviceProfile device = DeviceProfile::Mid();
        device.refreshRateNumerator = c.refresh;
        fresh.application().device = device;
        fresh.CreateGameObject("Governor")->AddComponent<DynamicFrameRateHandler>()->frameRateMultiplier = c.multiplier;
        fresh.Step();
        EXPECT_EQ(Application::targetFrameRate(), c.fps);
        // A capable phone keeps its full resolution and its shadows.
        EXPECT_EQ(Screen::width(), device.screenWidth);
        EXPECT_TRUE(QualitySettings::shadows());
    }
}

TEST_F(GovernorTest, APhoneShortOfAnyOfTheThreeIsTreatedAsWeak) {
    DeviceProfile device = DeviceProfile::Mid();  // 1920 x 1080
    device.processorCount = 8;
    device.systemMemoryMB = 2048;  // not more than 2048
    device.graphicsMemoryMB = 1024;
    Start(device);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // The weak setting renders at 0.7 of the screen in both directions: 1920 x 0.7 = 1344 and 1080
    // x 0.7 = 756.
    EXPECT_EQ(Screen::width(), 1344);
    EXPECT_EQ(Screen::height(), 756);
    EXPECT_FALSE(QualitySettings::shadows());
    EXPECT_FLOAT_EQ(world.application().maxDepenetrationVelocity, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    // The unary plus turns each lambda into a plain function pointer. Without it the two have
    // different types, and the braced list could not be deduced.
    for (auto weaken :
         {+[](DeviceProfile& d) { d.processorCount = 7; }, +[](DeviceProfile& d) { d.graphicsMemoryMB = 512; }}) {
        DeviceProfile other = DeviceProfile::Mid();
        weaken(other);
        EXPECT_FALSE(DynamicFrameRateHandler::IsCapable(other));
    }
    // The unchanged profile passes, so each refusal above comes from the one value that was
    // lowered.
    EXPECT_TRUE(DynamicFrameRateHandler::IsCapable(DeviceProfile::Mid()));
}

TEST_F(GovernorTest, ALaterCopyGoesLowMemoryFreesAssetsAndQuittingClearsFirstRun) {
    DynamicFrameRateHandler* first = Start(DeviceProfile::Mid());
    world.CreateGameObject("Governor copy")->AddComponent<DynamicFrameRateHandler>();
    world.Step();
    EXPECT_EQ(DynamicFrameRateHandler::Instance.get(), first);
    EXPECT_FALSE(world.Find("Governor copy"));

    world.NotifyLowMemory();
    // Exactly one call, so a single governor answers the low-memory notice after the copy has
    // gone.
    EXPECT_EQ(world.application().unloadUnusedAssetsCalls, 1);
    GlobalValue::FirstRun(1);
    world.NotifyApplicationQuit();
    EXPECT_EQ(GlobalValue::FirstRun(), 0);
}

}  // namespace
}  // namespace fl
