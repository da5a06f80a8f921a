// Frame cost of the core: updates, routine resumes and starts, handle dereference.
#include <benchmark/benchmark.h>

#include "bench/engine/alloc_counter.h"
#include "engine/core/World.h"

namespace {

// One increment is about the least an Update can do, so the frame's time is nearly all the
// engine's own cost per behaviour.
struct Adder : fl::Behaviour {
    int value = 0;
    void Update() override { ++value; }
};

// 1,000 active objects with one trivial behaviour each: one whole frame.
void BM_FrameWith1000Behaviours(benchmark::State& state) {
    fl::World world;
    for (int i = 0; i < 1000; ++i) world.CreateGameObject("o")->AddComponent<Adder>();
    world.StepFrames(10);  // warm up: Start, buffers
    // Read after the warm-up, so creating the 1,000 objects does not count towards the allocations
    // per frame.
    const uint64_t before = fl::bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(fl::bench::AllocationCount() - before) / static_cast<double>(frames);
    // kIsRate divides by the elapsed seconds and kInvert turns the result over, giving seconds per
    // behaviour. For example, 2,000 frames in 0.01 s are 2,000,000 updates, or 2e8 per second,
    // which inverts to 5e-9 s and prints as 5n.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(frames) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

// Loop waits a frame at a time and never ends; Once ends without waiting.
struct Looper : fl::Behaviour {
    fl::Routine Loop() {
        for (;;) co_await fl::NextFrame{};
    }
    fl::Routine Once() { co_return; }
};

// Per resume of a routine waiting one frame (1,000 routines, one frame each iteration).
void BM_RoutineResume(benchmark::State& state) {
    fl::World world;
    auto* host = world.CreateGameObject("host")->AddComponent<Looper>();
    for (int i = 0; i < 1000; ++i) host->StartRoutine(host->Loop());
    world.StepFrames(3);
    for (auto _ : state) world.routines().Tick(world.frame() + 1 + state.iterations(), 0.016, 0.016);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

void BM_RoutineStart(benchmark::State& state) {
    fl::World world;
    auto* host = world.CreateGameObject("host")->AddComponent<Looper>();
    // Once has no wait in its body, so the time is that of starting a routine and not of keeping
    // one.
    for (auto _ : state) benchmark::DoNotOptimize(host->StartRoutine(host->Once()));
}
BENCHMARK(BM_RoutineStart);

void BM_RefDereference(benchmark::State& state) {
    fl::World world;
    fl::Ref<Adder> ref = world.CreateGameObject("target")->AddComponent<Adder>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ref.get());
        // Makes the compiler assume memory has changed, so get() has to read its data again each
        // iteration instead of being moved out of the loop.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RefDereference);

}  // namespace
