// Haptics, damage indicators and rig constraint weights.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/DamageIndicatorManager.h"
#include "engine/kits/Haptics.h"
#include "engine/kits/MultiAimConstraint.h"
#include "engine/kits/TwoBoneIKConstraint.h"

namespace fl::test {
namespace {

// Play names no world, so this checks where each play is recorded: with one world alive it lands
// there, and a play made while a second world exists must not add to the first one's list.
TEST(Haptics, PlaysAreRecordedPerWorldUnlessSwitchedOff) {
    World world;
    Haptics::Play(HapticPreset::Success);
    world.Step();
    // The switch is static and outlives this world, so it must go back on. The Selection play made
    // while it is off is dropped, not queued, which leaves two records.
    Haptics::enabled(false);
    Haptics::Play(HapticPreset::Selection);
    Haptics::enabled(true);
    Haptics::Play(*ParseHapticPreset("RigidImpact"));
    const auto& played = world.GetSystem<HapticsSystem>().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].preset, HapticPreset::Success);
    EXPECT_EQ(played[1].preset, HapticPreset::RigidImpact);
    EXPECT_EQ(played[1].frame, 1);
    EXPECT_FALSE(ParseHapticPreset("rigid"));
    {
        World other;  // another run has its own record
        Haptics::Play(HapticPreset::SoftImpact);
        EXPECT_EQ(other.GetSystem<HapticsSystem>().played().size(), 1u);
    }
    EXPECT_EQ(world.GetSystem<HapticsSystem>().played().size(), 2u);
}

TEST(DamageIndicator, PointsAtTheSourceRelativeToThePlayerAndFadesAfterItsDuration) {
    World world;
    GameObject* player = world.CreateGameObject("player");
    GameObject* left = world.CreateGameObject("enemy left");
    GameObject* behind = world.CreateGameObject("enemy behind");
    // The player stands at the origin facing +Z, so this source is at -90 degrees. Its height of 1
    // must not affect the angle.
    left->transform().position({-5, 1, 0});
    behind->transform().position({0, 0, -5});
    auto* hud = world.CreateGameObject("hud")->AddComponent<DamageIndicatorManager>();
    hud->localPlayer = &player->transform();
    hud->indicatorDuration = 1;
    int announced = 0;
    hud->Track(hud->onNewIndicator.Subscribe([&](const DamageIndicator&) { ++announced; }));

    hud->CreateIndicator(left);
    hud->CreateIndicator(behind);
    ASSERT_EQ(hud->ActiveIndicators().size(), 2u);
    EXPECT_NEAR(hud->ActiveIndicators()[0].angle, -90, 1e-3f);
    // Straight behind can come out as 180 or -180, so only the size is compared.
    EXPECT_NEAR(std::abs(hud->ActiveIndicators()[1].angle), 180, 1e-3f);

    world.StepFrames(30);
    player->transform().rotation(Quaternion::Euler(0, -90, 0));  // turns to face the left enemy
    hud->CreateIndicator(left);                                  // refreshes, does not add
    world.Step();
    ASSERT_EQ(hud->ActiveIndicators().size(), 2u);
    EXPECT_NEAR(hud->ActiveIndicators()[0].angle, 0, 1e-3f);
    // At 60 frames a second, the indicator behind is now 61 frames old and past its 1 s. The left
    // one was refreshed at frame 30, so it has only 31 frames behind it.
    world.StepFrames(30);
    ASSERT_EQ(hud->ActiveIndicators().size(), 1u) << "the one behind ran out";
    EXPECT_EQ(hud->ActiveIndicators()[0].source.get(), &left->transform());
    world.StepFrames(40);
    EXPECT_TRUE(hud->ActiveIndicators().empty());
    // History and announcements count requests, not indicators: two new ones plus the refresh make
    // 3.
    EXPECT_EQ(hud->history().size(), 3u);
    EXPECT_EQ(announced, 3);

    LogCapture log;
    // CreateIndicator takes both GameObject and Transform pointers, so a bare nullptr would be
    // ambiguous.
    hud->CreateIndicator(static_cast<Transform*>(nullptr));
    EXPECT_TRUE(log.Contains("no source"));
    EXPECT_EQ(hud->history().size(), 3u);

    // A long fight keeps the latest requests only.
    for (int i = 0; i < 1500; ++i) hud->CreateIndicator(i % 2 ? left : behind);
    EXPECT_EQ(hud->history().size(), hud->history().limit());
    // The last pass has i = 1499, which is odd and so picks the left enemy.
    EXPECT_EQ(hud->history().back().source, "enemy left");
}

TEST(RigConstraint, WeightsStayInZeroToOneAndANonNumberIsIgnored) {
    World world;
    GameObject* player = world.CreateGameObject("player");
    auto* leftHand = player->AddComponent<TwoBoneIKConstraint>();
    auto* aim = player->AddComponent<MultiAimConstraint>();
    EXPECT_EQ(leftHand->weight(), 1);
    leftHand->weight(0);
    aim->weight(0.8f);
    EXPECT_EQ(leftHand->weight(), 0);
    EXPECT_FLOAT_EQ(aim->weight(), 0.8f);
    aim->weight(3);
    EXPECT_EQ(aim->weight(), 1);
    // Capture starts after the clamp from 3 to 1, so the single warning counted below belongs to
    // the NaN.
    LogCapture log;
    aim->weight(NAN);
    EXPECT_EQ(aim->weight(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace fl::test
