/*
 * Checks when and on which thread task continuations run, and what happens when one of them fails.
 * A service call completes its task after the backend's latency; main-thread continuations then
 * run in the frame's dispatcher drain, while plain ones run on a worker. Exceptions are logged
 * without stopping the frame, whereas broken contracts go to the assert handler, which decides
 * between failing the step and carrying on. Continuations capture test locals by reference, so
 * they must run before the test returns.
 */
#include <atomic>
#include <thread>

#include "engine/core/Assert.h"

#include "ServicesFixture.h"
#include "services/firebase/Crashlytics.h"
#include "services/firebase/FirebaseApp.h"
#include "services/firebase/Task.h"

namespace fl::test {
namespace {

using firebase::DependencyStatus;
using firebase::FirebaseApp;
using firebase::Task;

class TaskTest : public ServicesFixture {};

TEST_F(TaskTest, ContinuationRunsOnTheMainThreadInTheFrameTheLatencyEnds) {
    ServiceBackend backend = QuickBackend();
    backend.firebase.checkDependenciesMs = 250;  // 15 frames at 60 Hz
    Use(backend);
    world->StepFrames(3);

    // Frame and phase start at -1, which no run can record, so an unchanged value means that the
    // continuation has not run.
    int64_t ranInFrame = -1;
    int ranInPhase = -1;
    bool onMain = false;
    FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([&](Task<DependencyStatus> task) {
        ranInFrame = world->frame();
        ranInPhase = world->phase();
        onMain = world->dispatcher().IsMainThread();
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result(), DependencyStatus::Available);
    });
    // The call is made in frame 3, so 14 steps reach frame 17, one short of the 15 frames that 250
    // ms takes.
    world->StepFrames(14);
    EXPECT_EQ(ranInFrame, -1) << "not before the latency has passed";
    world->Step();
    EXPECT_EQ(ranInFrame, 3 + 15);
    EXPECT_EQ(ranInPhase, 3) << "the dispatcher drains at step 3";
    EXPECT_TRUE(onMain);
}

TEST_F(TaskTest, LatencyIsRealTimeSoTimeScaleDoesNotStretchIt) {
    Use(QuickBackend());  // 100 ms
    // If the latency were counted in scaled time it would never pass at scale 0, and StepUntil
    // would give up with ran still at -1.
    world->time().timeScale = 0;  // paused game
    const int64_t start = world->frame();
    int64_t ran = -1;
    FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [&](Task<DependencyStatus>) { ran = world->frame(); });
    StepUntil([&] { return ran >= 0; });
    EXPECT_EQ(ran, start + 6);
}

TEST_F(TaskTest, BackgroundContinuationRunsOnTheWorkerAndALateOneAtTheNextDrain) {
    Use(QuickBackend());
    std::thread::id backgroundThread;
    auto task = FirebaseApp::CheckAndFixDependenciesAsync();
    task.ContinueWith([&](Task<DependencyStatus>) { backgroundThread = std::this_thread::get_id(); });
    StepUntil([&] { return task.IsCompleted(); });
    // A default thread id belongs to no thread, so this check proves that the continuation ran;
    // the next one proves that it did not run on the test's own thread.
    EXPECT_NE(backgroundThread, std::thread::id());
    EXPECT_NE(backgroundThread, std::this_thread::get_id());

    // Added after completion: posted now, run by the next frame's drain.
    int64_t lateFrame = -1;
    const int64_t completedIn = world->frame();
    task.ContinueWithOnMainThread([&](Task<DependencyStatus>) { lateFrame = world->frame(); });
    // A continuation added to a finished task does not run inside the call that adds it, so
    // callers can rely on their own code finishing first.
    EXPECT_EQ(lateFrame, -1);
    world->Step();
    EXPECT_EQ(lateFrame, completedIn + 1);
}

TEST_F(TaskTest, AThrowingContinuationIsLoggedAndReachesCrashlyticsWithoutStoppingTheFrame) {
    Use(QuickBackend());
    bool secondRan = false;
    auto task = FirebaseApp::CheckAndFixDependenciesAsync();
    task.ContinueWithOnMainThread([](Task<DependencyStatus>) { throw std::runtime_error("boom"); });
    // Both continuations hang on the same task, and the one that throws is registered first, so
    // this one runs only if the exception is contained per continuation.
    task.ContinueWithOnMainThread([&](Task<DependencyStatus>) { secondRan = true; });
    // Setting this after registration is early enough, because no continuation runs before the
    // first step. It is what makes the recorded crash fatal.
    firebase::Crashlytics::ReportUncaughtExceptionsAsFatal(true);
    StepUntil([&] { return secondRan; });
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(log.Contains("exception in a Firebase continuation: boom"));
    const auto crashes = telemetry().Calls("Crashlytics", "UncaughtException");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0].args["message"], "boom");
    EXPECT_EQ(crashes[0].args["fatal"], true);
}

// Reading a running task's Result is a broken contract: in a test it fails the step, from the
// main-thread continuation and from the worker's plain one alike (carried to the main thread).
TEST_F(TaskTest, ABrokenContractInAContinuationFailsTheStepOnEitherThread) {
    Use(QuickBackend());
    firebase::TaskCompletionSource<int> never(world->dispatcher());
    // Nothing ever completes the source, so the task is still running whenever a continuation
    // reads its Result. The continuations hold the task by value.
    const Task<int> pending = never.GetTask();
    FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [pending](Task<DependencyStatus>) { (void)pending.Result(); });
    // The condition is never true, so the loop can end early only through the exception; 60 frames
    // leave ample room for the 6-frame latency. The World must stay usable after the throw,
    // because the worker case below steps it again.
    EXPECT_THROW(StepUntil([] { return false; }, 60), ContractViolation);
    FirebaseApp::CheckAndFixDependenciesAsync().ContinueWith([pending](Task<DependencyStatus>) { (void)pending.Result(); });
    EXPECT_THROW(StepUntil([] { return false; }, 60), ContractViolation);
}

TEST_F(TaskTest, UnderTheReleasePolicyABrokenContractInAContinuationIsCountedAndTheFrameGoesOn) {
    // Atomic because the handler is called from the worker as well as from the main thread.
    std::atomic<int> violations = 0;
    // Counts the violation and then passes it on to the handler that lets execution continue. The
    // replacement lasts until the end of the test's scope.
    ScopedAssertHandler policy([&](std::string_view message, const char* file, int line) {
        ++violations;
        ContinuingAssertHandler(message, file, line);
    });
    Use(QuickBackend());
    firebase::TaskCompletionSource<int> never(world->dispatcher());
    const Task<int> pending = never.GetTask();
    bool laterRan = false;
    auto task = FirebaseApp::CheckAndFixDependenciesAsync();
    task.ContinueWith([pending](Task<DependencyStatus>) { (void)pending.Result(); });
    task.ContinueWithOnMainThread([pending](Task<DependencyStatus>) { (void)pending.Result(); });
    // Registered after the violating main-thread continuation, so reaching it shows that the drain
    // went on to the rest of its queue.
    task.ContinueWithOnMainThread([&](Task<DependencyStatus>) { laterRan = true; });
    EXPECT_NO_THROW(StepUntil([&] { return laterRan; }));
    EXPECT_TRUE(laterRan);
    // One violation comes from the worker and one from the main thread; the two log texts below
    // tell them apart.
    EXPECT_EQ(violations, 2);
    EXPECT_TRUE(log.Contains("contract violation in a Firebase continuation: read Result inside"));
    EXPECT_TRUE(log.Contains("contract violation in a Firebase background continuation: read Result inside"));
    EXPECT_TRUE(telemetry().Calls("Crashlytics", "UncaughtException").empty()) << "a programmer error, not a crash of the game";
}

TEST_F(TaskTest, ResultRethrowsAFaultAndACompletionSourceCompletesOnce) {
    firebase::TaskCompletionSource<int> source(world->dispatcher());
    auto task = source.GetTask();
    EXPECT_FALSE(task.IsCompleted());
    // The source completes its task directly, without a frame step. The first completion wins and
    // returns true; the later SetResult returns false and leaves the task faulted.
    EXPECT_TRUE(source.SetException(std::make_exception_ptr(firebase::FirebaseException("no"))));
    EXPECT_FALSE(source.SetResult(4));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(task.ExceptionMessage(), "no");
    // Result throws the stored exception with its own type, so callers can catch FirebaseException
    // itself.
    EXPECT_THROW(task.Result(), firebase::FirebaseException);

    // A default task (a call made without a World) never completes and never calls back.
    Task<int> none;
    bool called = false;
    none.ContinueWithOnMainThread([&](Task<int>) { called = true; });
    world->StepFrames(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(none.IsCompleted());
}

}  // namespace
}  // namespace fl::test
