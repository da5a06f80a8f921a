// Per-frame math: hundreds of characters rotate, aim and ease every frame, and the World's
// generator feeds spawns and spread. These show what one call costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/Math.h"

namespace {

using fl::Quaternion;
using fl::Random;
using fl::Vector3;

// The fixed seed gives the same rotations in each run, so timings stay comparable. Callers ask for
// 1,024, a power of two, so that & 1023 wraps their index without a division.
std::vector<Quaternion> Rotations(size_t count) {
    Random random(1);
    std::vector<Quaternion> out;
    for (size_t i = 0; i < count; ++i) out.push_back(random.rotation());
    return out;
}

void BM_RotateVector(benchmark::State& state) {
    const auto rotations = Rotations(1024);
    Vector3 v{0.4f, 0, -2};
    size_t i = 0;
    for (auto _ : state) {
        // Each result is the next input, so a rotation has to wait for the one before it and the
        // time is the latency of one call. Rotating keeps the length, so v neither grows nor fades
        // over millions of iterations.
        v = rotations[i++ & 1023] * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_RotateVector);

void BM_Slerp(benchmark::State& state) {
    const auto rotations = Rotations(1024);
    size_t i = 0;
    for (auto _ : state) {
        // Blends neighbours; the mask pairs entry 1023 with entry 0.
        benchmark::DoNotOptimize(Quaternion::Slerp(rotations[i & 1023], rotations[(i + 1) & 1023], 0.3f));
        ++i;
    }
}
BENCHMARK(BM_Slerp);

void BM_LookRotation(benchmark::State& state) {
    // The directions are drawn before the loop, so the generator is not part of the time.
    Random random(2);
    std::vector<Vector3> directions;
    for (int i = 0; i < 1024; ++i) directions.push_back(random.onUnitSphere());
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Quaternion::LookRotation(directions[i++ & 1023]));
}
BENCHMARK(BM_LookRotation);

void BM_EulerRoundTrip(benchmark::State& state) {
    const auto rotations = Rotations(1024);
    size_t i = 0;
    for (auto _ : state) {
        // The time covers both conversions, to angles and back to a quaternion.
        benchmark::DoNotOptimize(Quaternion::Euler(rotations[i++ & 1023].eulerAngles()));
    }
}
BENCHMARK(BM_EulerRoundTrip);

void BM_SmoothDamp(benchmark::State& state) {
    Vector3 position, velocity;
    const Vector3 target{6, 0, 8};
    for (auto _ : state) {
        // velocity is carried between calls, as a follower would do. The position closes in on the
        // target, so a long run mostly times calls made near rest.
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, 20, 1.0f / 60);
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_SmoothDamp);

void BM_RandomValue(benchmark::State& state) {
    Random random(3);
    for (auto _ : state) benchmark::DoNotOptimize(random.value());
}
BENCHMARK(BM_RandomValue);

void BM_RandomInsideUnitSphere(benchmark::State& state) {
    Random random(4);
    for (auto _ : state) benchmark::DoNotOptimize(random.insideUnitSphere());
}
BENCHMARK(BM_RandomInsideUnitSphere);

void BM_RandomRotation(benchmark::State& state) {
    Random random(5);
    for (auto _ : state) benchmark::DoNotOptimize(random.rotation());
}
BENCHMARK(BM_RandomRotation);

void BM_FormatNumber(benchmark::State& state) {
    float f = 37.9f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fl::FormatNumber(f));
        // A new number each time: 37.9, 38.27, 38.64 and so on.
        f += 0.37f;
    }
}
BENCHMARK(BM_FormatNumber);

}  // namespace
