// Runs in every build and is meant for the tsan preset too. The stand-in completes tasks on
// its worker thread while the main thread waits, then the main thread runs the posted
// continuations: ThreadSanitizer checks that this hand-off (task state, dispatcher queue,
// remote-config state) has no data race, and the thread identities checked below show that the
// continuations touching game state ran on the main thread. Because the main thread waits for
// the worker, a continuation wrongly run on the worker would not race; the identity check is
// what catches that.
#include <chrono>
#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Component.h"
#include "services/firebase/FirebaseApp.h"
#include "services/firebase/FirebaseRemoteConfig.h"

namespace fl::test {
namespace {

using namespace std::chrono_literals;
using namespace firebase;

// Game state as a behaviour holds it: no atomics, no locks.
class RemoteTuning : public Behaviour {
public:
    void Update() override { framesSeen += applied; }
    int applied = 0;
    double interstitialGap = 0;
    long framesSeen = 0;
    std::vector<std::thread::id> threads;
};

TEST(ThreadingTest, FirebaseContinuationsTouchGameStateOnlyOnTheMainThread) {
    World world;
    auto& services = world.GetSystem<ServicesSystem>();
    ServiceBackend backend = QuickBackend();
    backend.latencyJitterMs = 40;
    services.Configure(backend);
    auto* tuning = world.CreateGameObject("Tuning")->AddComponent<RemoteTuning>();
    std::atomic<int> backgroundCalls{0};
    std::thread::id workerThread;

    auto* rc = FirebaseRemoteConfig::DefaultInstance();
    for (int round = 0; round < 50; ++round) {
        auto fetch = rc->FetchAsync(0ms);
        fetch.ContinueWith([&](Task<>) {
            // The real SDK's thread: only thread-safe work here.
            workerThread = std::this_thread::get_id();
            ++backgroundCalls;
        });
        fetch.ContinueWithOnMainThread([&, tuning](Task<>) {
            rc->ActivateAsync().ContinueWithOnMainThread([&, tuning](Task<bool>) {
                tuning->interstitialGap = rc->GetValue("ShowInterstitialAdAfter").DoubleValue();
                tuning->applied += 1;
                tuning->threads.push_back(std::this_thread::get_id());
            });
        });
        FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
            [tuning](Task<DependencyStatus>) { tuning->threads.push_back(std::this_thread::get_id()); });
        world.StepFrames(2);
    }
    world.StepFrames(60);

    EXPECT_EQ(tuning->applied, 50);
    EXPECT_DOUBLE_EQ(tuning->interstitialGap, 12.9);
    EXPECT_GT(tuning->framesSeen, 0);
    EXPECT_EQ(backgroundCalls.load(), 50);
    ASSERT_EQ(tuning->threads.size(), 100u);
    for (auto id : tuning->threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_NE(workerThread, std::this_thread::get_id());
    EXPECT_EQ(services.PendingJobs(), 0u);
}

}  // namespace
}  // namespace fl::test
