// Preferences on the main thread: a read is a map lookup, a write one committed transaction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/WorldStores.h"
#include "engine/storage/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "fl-bench-prefs-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_PrefsGetIntHit(benchmark::State& state) {
    BenchFolder folder;
    auto store = fl::PreferencesStore::Open(folder.path);
    for (int i = 0; i < 40; ++i) store->SetInt("Key" + std::to_string(i), i);
    store->SetInt("CurrentLevel", 3);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("CurrentLevel"));
}
BENCHMARK(BM_PrefsGetIntHit);

// The path game code takes: the static facade, then the store.
void BM_PlayerPrefsGetIntHit(benchmark::State& state) {
    BenchFolder folder;
    std::shared_ptr<fl::PreferencesStore> store = fl::PreferencesStore::Open(folder.path);
    fl::World world;
    world.GetSystem<fl::WorldStores>().SetPreferences(store);
    fl::PlayerPrefs::SetInt("CurrentLevel", 3);
    for (auto _ : state) benchmark::DoNotOptimize(fl::PlayerPrefs::GetInt("CurrentLevel"));
}
BENCHMARK(BM_PlayerPrefsGetIntHit);

// 10,000 writes on the calling thread, each timed alone: what a frame pays for a write, with
// background checkpoints (every 1,000 log frames) running under it.
void BM_PrefsSetInt10k(benchmark::State& state) {
    constexpr int kWrites = 10000;
    std::vector<double> micros;
    micros.reserve(kWrites);
    int checkpoints = 0;
    for (auto _ : state) {
        BenchFolder folder;
        auto store = fl::PreferencesStore::Open(folder.path);
        micros.clear();
        for (int i = 0; i < kWrites; ++i) {
            const auto start = std::chrono::steady_clock::now();
            store->SetInt(i % 2 ? "Coins" : "TotalKeysCollected", i);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        checkpoints = store->BackgroundCheckpoints();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["bg_checkpoints"] = checkpoints;
}
BENCHMARK(BM_PrefsSetInt10k)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the engine pays when it checkpoints at a scene load after N writes.
void BM_PrefsCheckpoint(benchmark::State& state) {
    BenchFolder folder;
    auto store = fl::PreferencesStore::Open(folder.path);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i) store->SetInt("Key" + std::to_string(i % 50), i);
        state.ResumeTiming();
        store->Checkpoint();
    }
}
BENCHMARK(BM_PrefsCheckpoint)->Arg(100)->Arg(900)->Unit(benchmark::kMicrosecond);

}  // namespace
