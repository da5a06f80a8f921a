// The spinner's weighted choice and its sweep: the chances follow the weights, coinciding bar
// ends pick the first segment, and a claim waits for the sweep cycle to finish.
#include <array>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/Spinner.h"

namespace fl {
namespace {

TEST(SpinnerChoice, OverManySeedsTheSegmentsComeUpAsTheirWeights) {
    Spinner spinner;
    spinner.leftLimit = -350;
    spinner.rightLimit = 350;
    const int n = static_cast<int>(spinner.multipliers.size());
    // Seven multipliers over the 700 units from -350 to 350 make segments 100 wide.
    const float w = (spinner.rightLimit - spinner.leftLimit) / static_cast<float>(n);
    std::array<int, 7> hits{};
    constexpr int kSeeds = 20000;
    // Each seed gives one first draw, and the seeds are fixed, so the counts are the same on every
    // run.
    for (int seed = 1; seed <= kSeeds; ++seed) {
        Random random;
        random.InitState(static_cast<uint64_t>(seed));
        const float x = spinner.TargetFor(random.value());
        // Targets are segment centres, so truncating is not upset by rounding at a border: x =
        // -300 gives 50 / 100, segment 0.
        hits[static_cast<size_t>((x - spinner.leftLimit) / w)] += 1;
    }
    // With 20000 draws the standard error of a share is at most about 0.0035, so 0.015 leaves
    // ample room while still catching a wrong weight.
    for (size_t i = 0; i < Spinner::kWeights.size(); ++i)
        EXPECT_NEAR(hits[i] / static_cast<double>(kSeeds), Spinner::kWeights[i], 0.015) << "segment " << i;
    EXPECT_EQ(hits[6], 0) << "the seventh segment has no weight";
}

TEST(SpinnerChoice, TheTargetIsASegmentCentreAndCoincidingEndsPickTheFirst) {
    Spinner spinner;
    spinner.leftLimit = 0;
    spinner.rightLimit = 700;
    EXPECT_FLOAT_EQ(spinner.TargetFor(0), 50);
    // Segments are 100 wide here, with centres at 50, 150 and so on. A draw near 1 gives 550, the
    // sixth centre, not the seventh at 650.
    EXPECT_FLOAT_EQ(spinner.TargetFor(0.999f), 550);
    EXPECT_FLOAT_EQ(spinner.MultiplierAt(350), 5);
    // The segment width is now 0, so a position cannot be turned into an index by dividing by it.
    spinner.leftLimit = spinner.rightLimit = 120;
    EXPECT_FLOAT_EQ(spinner.MultiplierAt(spinner.TargetFor(0.7f)), spinner.multipliers[0]);
}

TEST(SpinnerSweep, AClaimRightAfterTheStartLetsTheFirstSweepFinish) {
    World world;
    world.BeginBuild();
    GameObject* root = world.CreateGameObjectWith<RectTransform>("Spinner");
    auto* spinner = root->AddComponent<Spinner>();
    auto* bar = world.CreateGameObjectWith<RectTransform>("Bar", &root->transform());
    // transform() returns the base type; the cast succeeds because the object was created with a
    // RectTransform.
    spinner->barTransform = dynamic_cast<RectTransform*>(&bar->transform());
    spinner->barTransform->sizeDelta({700, 50});
    auto* needle = world.CreateGameObjectWith<RectTransform>("Needle", &root->transform());
    spinner->needleTransform = dynamic_cast<RectTransform*>(&needle->transform());
    spinner->resultText = world.CreateGameObjectWith<RectTransform>("Result", &root->transform())->AddComponent<Text>();
    world.EndBuild();
    world.Step();
    ASSERT_TRUE(spinner->isSpinning) << "the sweep starts by itself";
    spinner->ClaimReward();
    // The claim must not cut the sweep short: at 2.9 s it is still running and no spin has been
    // counted.
    world.StepSeconds(2.9);
    EXPECT_TRUE(spinner->isSpinning);
    EXPECT_EQ(spinner->spinsDone, 0);
    world.StepSeconds(15);
    EXPECT_FALSE(spinner->isSpinning);
    EXPECT_EQ(spinner->spinsDone, 1);
    const float x = spinner->needleTransform->anchoredPosition().x;
    // The multiplier must match the segment where the needle came to rest, so that the player is
    // given what the bar shows.
    EXPECT_FLOAT_EQ(spinner->chosenMultiplier, spinner->MultiplierAt(x));
    EXPECT_TRUE(spinner->resultText->text.starts_with("Reward Multiplier: ")) << spinner->resultText->text;
    EXPECT_TRUE(spinner->resultText->text.ends_with("x"));
    EXPECT_FALSE(spinner->lastSpinPaid) << "no level, no reward to multiply";
}

}  // namespace
}  // namespace fl
