// A broken contract anywhere game code is called back fails the test (the harness's throwing
// handler), and under the runner's policy (counted, non-fatal) the frame completes and the
// game goes on. One table of call sites, each breaking a contract once, a few frames in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/kits/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fl::test {
namespace {

// 12 frames at 60 Hz are 0.2 s: room for the third Update, the 0.05 s delays (about 3 frames) and
// the scripted touches, with frames left over to show that the game goes on.
constexpr int kFrames = 12;

// The tests compare this text word for word and expect the reported place to be in this source
// file, so the check has to stay here.
void Break() { FL_EXPECT(false, "broken on purpose: keep the contract"); }

// Counts frames that reached LateUpdate: a frame the violation abandoned would miss one.
struct Canary : Behaviour {
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};

struct Breaker : Behaviour {
    int updates = 0;
    void Update() override {
        // An equality test, not a threshold: later updates must pass quietly, because the second
        // test expects exactly one violation.
        if (++updates == 3) Break();
    }
};

struct Waiter : Behaviour {
    static Routine WaitThenBreak() {
        co_await WaitForSeconds{0.05f};
        Break();
    }
    void Start() override { StartRoutine(WaitThenBreak()); }
};

struct Condition : Behaviour {
    static Routine WaitOnABrokenCondition() {
        // The violation comes from the condition, not from the routine's body. Since one violation
        // is expected over all 12 frames, the condition must not be polled again once it has
        // broken.
        co_await WaitUntil{[] {
            Break();
            return true;
        }};
    }
    void Start() override { StartRoutine(WaitOnABrokenCondition()); }
};

// One row of the table. The arrange function runs once on a fresh world before the first step, and
// it may only set the breakage up: the call to Break has to come from inside a later step, where
// the engine is the caller.
struct Site {
    const char* name;
    std::function<void(World&)> arrange;
    const char* logged;  // how the guarded call site names itself
};

// The first column becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique. The last column includes the object and component names, so
// renaming "Bug" or a struct means changing it too.
const Site kSites[] = {
    {"Update", [](World& w) { w.CreateGameObject("Bug")->AddComponent<Breaker>(); }, "in Update of Bug [Breaker]"},
    {"RoutineAfterWaitForSeconds", [](World& w) { w.CreateGameObject("Bug")->AddComponent<Waiter>(); },
     "in a routine of Bug [Waiter]"},
    {"RoutineCondition", [](World& w) { w.CreateGameObject("Bug")->AddComponent<Condition>(); },
     "in a routine of Bug [Condition]"},
    {"DelayedCall", [](World& w) { w.CreateGameObject("Bug")->AddComponent<Canary>()->Invoke("Later", Break, 0.05f); },
     "in a delayed call of Bug [Canary]"},
    {"DispatcherTask", [](World& w) { w.dispatcher().Post(Break); }, "in a main-thread dispatcher task"},
    {"TweenCompletion",
     [](World& w) {
         Tween::Move(w.CreateGameObject("Bug")->transform(), {1, 0, 0}, 0.05f).OnComplete(Break);
     },
     "in a tween's OnComplete on Bug"},
    {"ButtonClick",
     [](World& w) {
         GameObject* canvas = w.CreateGameObjectWith<RectTransform>("Canvas");
         canvas->AddComponent<Canvas>();
         GameObject* go = w.CreateGameObjectWith<RectTransform>("Fire", &canvas->transform());
         static_cast<RectTransform&>(go->transform())
             .Set(Vector2::zero, Vector2::zero, Vector2::zero, {100, 100}, {200, 100});
         go->AddComponent<Image>();
         go->AddComponent<Button>()->onClick.AddListener(Break);
         // A click takes a press and a release on the button. Both touches are at (150, 150), so
         // they must move along with the rectangle set above, or Break is never called and both
         // tests fail.
         w.input().Scripted().Push({2, InputEventKind::TouchDown, 0, {150, 150}});
         w.input().Scripted().Push({3, InputEventKind::TouchUp, 0, {150, 150}});
     },
     "in a UI event listener"},
};

class ContractPolicy : public ::testing::TestWithParam<Site> {};

// Shows that the guards around callbacks, which swallow ordinary exceptions, let a fatal violation
// through, so that it leaves StepFrames and can fail the calling test.
TEST_P(ContractPolicy, UnderTheTestHandlerTheViolationLeavesTheStep) {
    World world;
    GetParam().arrange(world);
    // Caught by hand rather than with a throw macro, since the fields of the exception are
    // examined too.
    try {
        world.StepFrames(kFrames);
        FAIL() << "the broken contract did not reach the test";
    } catch (const ContractViolation& v) {
        EXPECT_TRUE(v.fatal);
        EXPECT_STREQ(v.what(), "broken on purpose: keep the contract");
        // Only the file name is looked for, so the result doesn't depend on the directory the
        // build uses.
        EXPECT_NE(v.where.find("ContractPolicyTest.cpp"), std::string::npos);
    }
}

TEST_P(ContractPolicy, UnderTheReleasePolicyItIsCountedLoggedAndTheGameGoesOn) {
    int violations = 0;
    // Replaces the throwing handler until the end of the test. It is declared outside the inner
    // block so that the world is also torn down under this policy.
    ScopedAssertHandler policy([&](std::string_view message, const char* file, int line) {
        ++violations;
        // The counter only listens in; the message is passed on so that the real continuing policy
        // decides what happens.
        ContinuingAssertHandler(message, file, line);
    });
    {
        LogCapture log;
        World world;
        // The canary sits on an object of its own, so trouble on "Bug" can only cost it a
        // LateUpdate by cutting the whole frame short.
        auto* canary = world.CreateGameObject("Canary")->AddComponent<Canary>();
        GetParam().arrange(world);
        // Stepped one frame at a time so that an escaping exception is reported with the frame it
        // came from.
        for (int i = 0; i < kFrames; ++i) ASSERT_NO_THROW(world.Step()) << "frame " << world.frame();
        EXPECT_EQ(violations, 1);
        EXPECT_EQ(canary->lateUpdates, kFrames) << "every frame ran to its end";
        EXPECT_TRUE(log.Contains(std::string("contract violation ") + GetParam().logged +
                                 ": broken on purpose: keep the contract"))
            << testing::PrintToString(log.Messages(LogLevel::Error));
    }
}

// The generator turns the row's name into the test's suffix, so a failure reads as the call site
// rather than as an index.
INSTANTIATE_TEST_SUITE_P(EveryCallbackSite, ContractPolicy, ::testing::ValuesIn(kSites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl::test
