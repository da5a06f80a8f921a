/*
 * Runs the same spread of service calls in a fresh World per run and compares the frames in which
 * the callbacks arrive. The seed feeds the latency jitter, so equal seeds must give equal frame
 * lists and an equal world state hash, and another seed must change both.
 */
#include <chrono>

#include "ServicesFixture.h"
#include "services/firebase/FirebaseApp.h"
#include "services/firebase/FirebaseRemoteConfig.h"

namespace fl::test {
namespace {

using namespace std::chrono_literals;
using namespace firebase;

// Starts a spread of service calls over a few frames and returns the frame of every callback.
std::vector<int64_t> CallbackFrames(uint64_t seed, uint64_t* worldHash = nullptr) {
    World world;
    auto& services = world.GetSystem<ServicesSystem>();
    ServiceBackend backend = QuickBackend();
    backend.latencyJitterMs = 200;
    services.Configure(backend);
    services.SetSeed(seed);

    std::vector<int64_t> frames;
    auto note = [&](auto) { frames.push_back(world.frame()); };
    // Calls from different rounds overlap: a 250 ms fetch spans 15 frames without jitter, while a
    // round steps just 3.
    for (int i = 0; i < 8; ++i) {
        FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(note);
        FirebaseRemoteConfig::DefaultInstance()->FetchAsync(0ms).ContinueWithOnMainThread(note);
        FirebaseRemoteConfig::DefaultInstance()->ActivateAsync().ContinueWithOnMainThread(note);
        world.StepFrames(3);
    }
    // One second of extra frames lets the last round's calls end; the size check of 24 (8 rounds
    // of 3 calls) shows that none was cut off.
    world.StepFrames(60);
    if (worldHash) *worldHash = world.StateHash();
    return frames;
}

TEST(DeterminismTest, TheSameSeedAndBackendGiveTheSameCallbackFrames) {
    uint64_t hashA = 0, hashB = 0, hashC = 0;
    const auto a = CallbackFrames(7, &hashA);
    const auto b = CallbackFrames(7, &hashB);
    ASSERT_EQ(a.size(), 24u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashA, hashB);
    const auto c = CallbackFrames(8, &hashC);
    EXPECT_NE(a, c) << "the jitter follows the seed";
    EXPECT_NE(hashA, hashC);
}

}  // namespace
}  // namespace fl::test
