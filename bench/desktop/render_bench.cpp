// What a frame of a fight costs in the window: drawing it offscreen at 1280x720 (the draw list,
// the GL scene, the UI, and glFinish, so llvmpipe's work is inside the figure) beside the
// simulation step of the same frames. Each content level, played by the autopilot for 20 s:
// by then it is aiming and the enemies shoot back (the fifth level is still in its opening cut
// scene, the sixth under its bomb timer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "app/fieldline/autopilot/Autopilot.h"
#include "app/host/GameScenes.h"
#include "app/host/Host.h"
#include "app/host/WindowFrontEnd.h"
#include "engine/core/World.h"
#include "engine/draw/DrawList.h"
#include "engine/storage/PreferencesStore.h"
#include "game/mission/GlobalValue.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace fl::bench {
namespace {

constexpr int kLevels = 6;
constexpr double kIntoTheFight = 20;

struct Fight {
    std::filesystem::path folder;
    std::unique_ptr<app::Host> host;
    std::unique_ptr<app::Autopilot> autopilot;
    std::unique_ptr<app::WindowFrontEnd> window;
    bool ok = false;

    explicit Fight(int level) {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        folder = std::filesystem::temp_directory_path() /
                 ("fieldline-render-bench-" + std::to_string(getpid()) + "-" + std::to_string(level));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        app::HostSetup setup;
        setup.dataFolder = folder;
        setup.contentDir = FIELDLINE_CONTENT_DIR;
        setup.telemetryFile = false;
        setup.scenes = app::RegisterGameScenes;
        setup.onStoreOpen = [level](PreferencesStore& store, const std::filesystem::path&) {
            store.SetInt(std::string(GlobalValue::CurrentLevelString), level);
        };
        host = std::make_unique<app::Host>(std::move(setup));
        std::string error;
        if (!host->Open(error)) return;
        window = app::GetWindowFactory()(host->world());
        if (!window->Open(1280, 720, error) || !host->LoadContent(error)) return;
        autopilot = std::make_unique<app::Autopilot>(host->world(), app::AutopilotSkill{}, 7);
        host->Start();
        while (host->world().time().unscaledTime < kIntoTheFight) host->Step(autopilot.get());
        ok = true;
    }
    ~Fight() {
        window.reset();
        autopilot.reset();
        host.reset();
        std::filesystem::remove_all(folder);
    }
};

// One level's fight at a time (one World per process), kept while its benchmarks run.
Fight& TheFight(int level) {
    static std::unique_ptr<Fight> fight;
    static int current = -1;
    if (current != level) {
        fight.reset();
        fight = std::make_unique<Fight>(level);
        current = level;
    }
    return *fight;
}

void BM_DrawFightFrame1280x720(benchmark::State& state) {
    Fight& f = TheFight(static_cast<int>(state.range(0)));
    if (!f.ok) {
        state.SkipWithError("no offscreen GL window or no content");
        return;
    }
    DrawList list;
    BuildDrawList(f.host->world(), list);
    for (auto _ : state) {
        f.window->Draw(f.host->world());
        f.window->Present();
    }
    state.counters["boxes"] = static_cast<double>(list.boxes.size());
    state.counters["ui"] = static_cast<double>(list.ui.size());
}

void BM_BuildFightDrawList(benchmark::State& state) {
    Fight& f = TheFight(static_cast<int>(state.range(0)));
    if (!f.ok) {
        state.SkipWithError("no offscreen GL window or no content");
        return;
    }
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(f.host->world(), list);
        benchmark::DoNotOptimize(list.boxes.data());
    }
}

// The simulation beside it: the fight's frames stepped on, 60 Hz, with the autopilot playing.
void BM_SimulateFightFrame(benchmark::State& state) {
    Fight& f = TheFight(static_cast<int>(state.range(0)));
    if (!f.ok) {
        state.SkipWithError("no offscreen GL window or no content");
        return;
    }
    for (auto _ : state) f.host->Step(f.autopilot.get());
}
// Level by level, so each level's world is built once for its three figures.
const bool kRegistered = [] {
    for (int level = 0; level < kLevels; ++level) {
        benchmark::RegisterBenchmark("BM_DrawFightFrame1280x720", BM_DrawFightFrame1280x720)
            ->Arg(level)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_BuildFightDrawList", BM_BuildFightDrawList)
            ->Arg(level)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_SimulateFightFrame", BM_SimulateFightFrame)
            ->Arg(level)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(300);
    }
    return true;
}();

}  // namespace
}  // namespace fl::bench
