/*
 * Steps a simulated world by exact frame counts and checks when TimedEvent signals reach their
 * callbacks. One test drives a signal given at construction through activation, a second
 * activation and a frozen time scale; the other adds signals by hand and disables the component
 * midway. The callbacks write to locals of the test, which are compared after each stretch of
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/animation/TimedEvent.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl::test {
namespace {

TEST(TimedEvent, FiresOnceAfterItsScaledDelayCountedFromEnable) {
    World world;  // 60 Hz
    int calls = 0;
    GameObject* go = world.CreateGameObject("cutscene");
    go->SetActive(false);
    go->AddComponent<TimedEvent>(0.5f, [&] { ++calls; }, "end of cut scene");
    world.StepFrames(60);
    EXPECT_EQ(calls, 0) << "nothing runs while the object is inactive";

    go->SetActive(true);
    world.StepFrames(29);
    EXPECT_EQ(calls, 0);
    // 0.5 s at 60 Hz is 30 frames: 29 leave the signal short and this one reaches it.
    world.Step();
    EXPECT_EQ(calls, 1);
    world.StepFrames(120);
    EXPECT_EQ(calls, 1) << "once per enable";

    // Time scale 0 holds the timeline; it resumes where it stood.
    go->SetActive(false);
    go->SetActive(true);
    world.StepFrames(15);
    world.time().timeScale = 0;
    world.StepFrames(100);
    EXPECT_EQ(calls, 1);
    world.time().timeScale = 1;
    world.StepFrames(15);
    EXPECT_EQ(calls, 2);
}

TEST(TimedEvent, SeveralSignalsFireInTimeOrderAndDisablingCancelsTheRest) {
    World world;
    std::vector<std::string> heard;
    GameObject* go = world.CreateGameObject("timeline");
    auto* timeline = go->AddComponent<TimedEvent>();
    timeline->Add(1.0f, "door opened", [&] { heard.push_back("door"); });
    timeline->Add(0.25f, "music", [&] { heard.push_back("music"); });
    timeline->Add(2.0f, "end", [&] { heard.push_back("end"); });
    // 1.5 s passes the marks at 0.25 and 1.0 but not the one at 2.0, whatever the order of the Add
    // calls.
    world.StepSeconds(1.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"music", "door"}));
    timeline->enabled(false);
    world.StepSeconds(3);
    EXPECT_EQ(timeline->fired(), (std::vector<std::string>{"music", "door opened"}));

    LogCapture log;
    timeline->Add(-1.f, "bad", nullptr);
    EXPECT_TRUE(log.Contains("TimedEvent 'bad'"));
    // A negative time is logged and raised to 0; the entry itself is kept.
    EXPECT_EQ(timeline->entries().back().time, 0.f);
}

}  // namespace
}  // namespace fl::test
