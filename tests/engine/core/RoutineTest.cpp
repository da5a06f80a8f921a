/*
 * Runs small coroutines on a Host behaviour and reads the lines they leave in its log.
 * StartRoutine runs the body up to its first wait at once; after that the world resumes it from
 * Step when the wait is over. Many lines carry the frame number, so a test can name the exact
 * frame on which a wait ended. The later tests check what ends a routine or a delayed call:
 * stopping, deactivation or destruction, but not disabling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl::test {
namespace {

struct Host : Behaviour {
    std::vector<std::string> log;
    int frameOf(const std::string&) const;

    Routine Scaled(float seconds) {
        log.push_back("scaled.start");
        co_await WaitForSeconds{seconds};
        // Written on resuming, so the number is the frame on which the wait ended and not the one
        // it began on.
        log.push_back("scaled.end@" + std::to_string(Time::frameCount()));
    }
    Routine Real(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        log.push_back("real.end@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        log.push_back("inner.start");
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("inner.end");
    }
    Routine Outer() {
        log.push_back("outer.start");
        // Awaiting a routine starts it right here and holds this one until it is over, so
        // "inner.start" is logged before the outer start call returns.
        co_await Inner();
        log.push_back("outer.after");
    }
    Routine Forever(const char* name) {
        // Ends only when something stops it. It waits before it logs, so one that is stopped in
        // the frame it was started leaves no line.
        for (;;) {
            co_await NextFrame{};
            log.push_back(name);
        }
    }
    Routine Until(bool* flag) {
        // The flag is read through the pointer on each poll, so it must live as long as the wait
        // does.
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine Immediate() {
        log.push_back("immediate");
        // This keyword is what makes the function a coroutine; without it the body would run as a
        // plain call and return no Routine.
        co_return;
    }
};

struct RoutineFixture : ::testing::Test {
    // Declared before host, whose initializer already uses it.
    World world;
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
};

TEST_F(RoutineFixture, FirstSegmentRunsInsideTheCall) {
    host->StartRoutine(host->Scaled(1));
    EXPECT_EQ(host->log, (std::vector<std::string>{"scaled.start"}));
    RoutineHandle done = host->StartRoutine(host->Immediate());
    EXPECT_FALSE(host->IsRoutineRunning(done)) << "a body that never waits is over on return";
}

// Frame the wait ends on at 60 Hz, for a 1 s wait at each time scale (0: never).
struct ScaleCase {
    float timeScale;
    int scaledEndFrame;  // 0 = not within the 200 frames stepped
};

class TimeScaleWaits : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaleWaits, ScaledWaitsStretchRealWaitsDoNot) {
    const ScaleCase c = GetParam();
    World world;
    auto* host = world.CreateGameObject("host")->AddComponent<Host>();
    world.time().timeScale = c.timeScale;
    // The wait is scaled along with the clock, so each running case takes 2 s of real time. At
    // scale 0.3 it is 0.6 s, and a frame adds 0.3 / 60 = 0.005 s, which makes 120 frames. At scale
    // 0 the wait is a plain 1 s that never comes nearer its end.
    host->StartRoutine(host->Scaled(c.timeScale > 0 ? 1.f * c.timeScale * 2 : 1.f));  // 2 s of real time
    host->StartRoutine(host->Real(1.f));
    // Well past frame 120, so that a wait ending too late, or one ending at scale 0, would show up
    // in the log.
    world.StepFrames(200);
    // The real wait ends on frame 60 at each scale, even though it was started second.
    std::vector<std::string> expected{"scaled.start", "real.end@60"};
    if (c.scaledEndFrame) expected.push_back("scaled.end@" + std::to_string(c.scaledEndFrame));
    EXPECT_EQ(host->log, expected);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleWaits,
                         ::testing::Values(ScaleCase{1.f, 120}, ScaleCase{0.3f, 120}, ScaleCase{0.01f, 120},
                                           ScaleCase{0.f, 0}));

TEST_F(RoutineFixture, ATimeScaleChangeMidWaitStretchesIt) {
    host->StartRoutine(host->Scaled(1));
    world.StepFrames(30);  // half done
    world.time().timeScale = 0.5f;
    // Half a second is left, and at scale 0.5 a frame adds 1/120 s, so it takes 60 more frames:
    // after 59 the wait still holds, and the end falls on frame 30 + 60 = 90.
    world.StepFrames(59);
    EXPECT_EQ(host->log.size(), 1u);
    world.Step();
    EXPECT_EQ(host->log.back(), "scaled.end@90");
}

TEST_F(RoutineFixture, ZeroSecondsResumesNextFrame) {
    // Even a wait of no length gives up the current frame: the body doesn't run on inside the
    // call.
    host->StartRoutine(host->Scaled(0));
    EXPECT_EQ(host->log.size(), 1u);
    world.Step();
    EXPECT_EQ(host->log.back(), "scaled.end@1");
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndThenTheParentGoesOn) {
    host->StartRoutine(host->Outer());
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer.start", "inner.start"}));
    world.Step();
    EXPECT_EQ(host->log.size(), 2u);
    // The inner routine's second wait ends here, and the parent goes on in the same frame without
    // losing one.
    world.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer.start", "inner.start", "inner.end", "outer.after"}));
    EXPECT_EQ(world.routines().ActiveCount(), 0u);
}

TEST_F(RoutineFixture, StoppingTheParentEndsTheNestedRoutine) {
    RoutineHandle outer = host->StartRoutine(host->Outer());
    host->StopRoutine(outer);
    // Three frames would be enough for the inner routine's two waits, so the missing "inner.end"
    // shows that it was stopped along with its parent.
    world.StepFrames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer.start", "inner.start"}));
    EXPECT_EQ(world.routines().ActiveCount(), 0u);
    RoutineHandle stale = outer;
    host->StopRoutine(stale);  // a stale handle is harmless
    RoutineHandle empty;
    host->StopRoutine(empty);
}

TEST_F(RoutineFixture, DisableKeepsRoutinesDeactivationEndsThem) {
    host->StartRoutine(host->Forever("tick"));
    host->enabled(false);
    world.Step();
    EXPECT_EQ(host->log.size(), 1u) << "disabling the component alone does not end a routine";
    host->gameObject().SetActive(false);
    // Activating the object again doesn't bring the routine back; the log stays at its single
    // tick.
    host->gameObject().SetActive(true);
    world.StepFrames(3);
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineFixture, StopAllRoutinesStopsOnlyThatBehaviour) {
    // A second Host on the same object: routines belong to the component that started them, not to
    // the object.
    auto* other = host->gameObject().AddComponent<Host>();
    host->StartRoutine(host->Forever("mine"));
    other->StartRoutine(other->Forever("theirs"));
    host->StopAllRoutines();
    world.StepFrames(2);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(other->log.size(), 2u);
}

TEST_F(RoutineFixture, WaitUntilIsPolledOnceAFrame) {
    bool flag = false;
    host->StartRoutine(host->Until(&flag));
    world.StepFrames(5);
    // Set between frames 5 and 6, so the poll in frame 6 is the first to see it.
    flag = true;
    world.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"until@6"}));
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsRefused) {
    host->gameObject().SetActive(false);
    LogCapture capture;
    // Calling Scaled only creates the routine; none of its body runs until StartRoutine accepts
    // it, so "scaled.start" is missing as well.
    RoutineHandle h = host->StartRoutine(host->Scaled(1));
    EXPECT_FALSE(h);
    EXPECT_TRUE(host->log.empty()) << "the body never runs";
    EXPECT_TRUE(capture.Contains("Coroutine couldn't be started because the game object 'host' is inactive"));
}

TEST_F(RoutineFixture, ARoutineThatDeactivatesItsObjectEndsSafely) {
    struct SelfStopper : Behaviour {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            gameObject().SetActive(false);  // ends this very routine
            ++after;                        // the segment still finishes
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = host->gameObject().AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    world.StepFrames(3);
    // The increment after the second wait is never reached, because the routine had already been
    // ended when it came to that wait.
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(world.routines().ActiveCount(), 0u);
}

TEST_F(RoutineFixture, InvokeOutlivesStopAllRoutinesAndInactivityButNotDestroy) {
    int calls = 0;
    host->Invoke("Bump", [&] { ++calls; }, 0.5f);
    // Delayed calls aren't routines, so this leaves the pending one in place.
    host->StopAllRoutines();
    host->enabled(false);
    host->gameObject().SetActive(false);
    world.StepSeconds(0.55);
    EXPECT_EQ(calls, 1) << "fires while inactive and disabled";

    host->gameObject().SetActive(true);
    // The name is free again, since the earlier call under it has already fired.
    host->Invoke("Bump", [&] { ++calls; }, 0.5f);
    // Adds 100 rather than 1, so the total alone would show if the cancelled call ran after all.
    host->Invoke("Other", [&] { calls += 100; }, 0.5f);
    host->CancelInvoke("Other");
    EXPECT_TRUE(host->IsInvoking("Bump"));
    EXPECT_FALSE(host->IsInvoking("Other"));
    // The object goes at the end of the next frame, long before the 0.5 s of "Bump" are up.
    Destroy(&host->gameObject());
    world.StepSeconds(1);
    EXPECT_EQ(calls, 1) << "destruction cancels; CancelInvoke(name) cancels only that name";
}

}  // namespace
}  // namespace fl::test
