// The lesson's pointing hand: its frames run on real time, its rest between loops on game time.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/level/TutorialManager.h"

namespace fl {
namespace {

TEST(TutorialHand, FramesKeepTheirPaceInAPauseButTheRestBetweenLoopsWaits) {
    World world;
    world.BeginBuild();
    auto* tutorial = world.CreateGameObject("Tutorial")->AddComponent<TutorialManager>();
    std::vector<std::shared_ptr<Sprite>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(std::make_shared<Sprite>());
    tutorial->handAnimation = frames;
    Image* hand = world.CreateGameObjectWith<RectTransform>("Hand")->AddComponent<Image>();
    tutorial->hand = &hand->gameObject();
    world.EndBuild();
    world.Step();  // lesson not done: it prompts to press, and the hand starts
    ASSERT_TRUE(tutorial->tutorialFirstStep);
    EXPECT_EQ(hand->sprite, frames[0]);

    Time::timeScale(0);
    world.StepSeconds(0.2);  // far more than three frames of 0.025 s
    EXPECT_EQ(hand->sprite, frames[2]) << "the frames run on real time";
    world.StepSeconds(2);
    EXPECT_EQ(hand->sprite, frames[2]) << "the rest before the next loop is game time";
    Time::timeScale(1);
    world.StepSeconds(0.95);
    EXPECT_EQ(hand->sprite, frames[2]) << "a second of game time between loops";
    bool looped = false;
    for (int i = 0; i < 6 && !looped; ++i) {
        world.Step();
        looped = hand->sprite == frames[0];
    }
    EXPECT_TRUE(looped) << "the loop starts again after the rest";
}

}  // namespace
}  // namespace fl
