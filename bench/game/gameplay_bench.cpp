// The gameplay scene's budgets on one core: the busiest frame of a fight (30 soldiers alerted
// and shooting while the player aims), loading the scene for each content level, and the peak
// resident memory of a headless run. Every figure comes from the real scene builder and the
// real frame (World::Step); the fight is an arena level described in code through the level
// loader, appended to the shipped content.
//
// Run the memory benchmark on its own (--benchmark_filter=PeakMemory): the kernel's peak is
// reset at its start, but pages the allocator keeps from earlier benchmarks stay resident.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/alloc_counter.h"
#include "bench/game/BenchSupport.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/GameManager.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"
#include "scenes/GameplayScene.h"

namespace {

using fl::bench::GameplayWorld;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Reports the first logged errors, which would mean the scene did not play as described.
void ReportErrors(const fl::LogCapture& log, benchmark::State& state) {
    const auto errors = log.Messages(fl::LogLevel::Error);
    state.counters["errorsLogged"] = static_cast<double>(errors.size());
    for (size_t i = 0; i < errors.size() && i < 3; ++i) std::fprintf(stderr, "logged error: %s\n", errors[i].c_str());
}

// ------------------------------------------------------------------ the busiest frame

// Arg 1: every soldier kept in its shooting state (the busiest frame). Arg 0: the archetype's
// own cycle of cover, bursts and cooldowns, for comparison.
void BM_BusiestFrame(benchmark::State& state) {
    fl::Log::SetConsoleEnabled(false);
    fl::bench::ArenaOptions options;
    options.keepShooting = state.range(0) != 0;
    const fl::bench::ArenaContent arena = fl::bench::LoadArena(options);
    if (!arena.problems.empty()) {
        for (const auto& p : arena.problems) std::fprintf(stderr, "arena: %s\n", p.c_str());
        state.SkipWithError("the arena level has content problems");
        return;
    }
    fl::LogCapture log;
    GameplayWorld run(arena.content);
    // A fight this size comes after the first level, whose first shot ends the aiming lesson;
    // with the lesson still to do, its prompts would play over the fight.
    fl::prefs::Set(fl::prefs::kTutorialFirstStep, 1);
    run.Load(arena.chapter, arena.level);
    if (!run.WaitForControl(30)) {
        state.SkipWithError("player1 never reached her cover with the controls up");
        return;
    }
    if (static_cast<int>(run.Enemies().size()) != options.enemies) {
        state.SkipWithError("the wave does not have every soldier up");
        return;
    }
    for (fl::EnemyAI* enemy : run.Enemies()) enemy->AlertEnemy();
    run.PressFire();
    if (!run.StepUntil([&] { return run.Aiming(); }, 1)) {
        state.SkipWithError("holding the fire button did not raise the weapon");
        return;
    }
    // Steady: everyone has reached cover and the fight has settled into its rhythm (visible
    // bullets in flight, impacts, the damage indicator).
    if (options.keepShooting && !run.StepUntil([&] { return run.ShootingEnemies() == options.enemies; }, 20)) {
        state.SkipWithError("not every soldier started shooting");
        return;
    }
    // Twenty seconds in, the recycled blocks cover the most bullets and effects ever in flight
    // at once; before that a new high still takes a block from the heap now and then.
    run.world.StepSeconds(options.keepShooting ? 20 : 8);

    auto* health = run.Player()->GetComponent<fl::PlayerHealth>();
    const float healthBefore = health->health;
    // Nobody dies while the player only aims, so the soldiers are looked up once.
    const std::vector<fl::EnemyAI*> alive = run.Enemies();
    const std::vector<fl::Ref<fl::EnemyAI>> soldiers(alive.begin(), alive.end());
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    double shooting = 0;
    int aimingFrames = 0;
    const size_t rssBefore = fl::bench::StatusKb("VmRSS");
    const bool trace = std::getenv("FL_ALLOC_TRACE") != nullptr;
    if (trace) fl::bench::TraceAllocations(true);
    const uint64_t allocsBefore = fl::bench::AllocationCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        run.world.Step();
        const double seconds = Seconds(start, Clock::now());
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        for (const auto& soldier : soldiers) shooting += soldier && soldier->currentState == fl::State::Shooting;
        aimingFrames += run.Aiming();
    }
    const uint64_t allocs = fl::bench::AllocationCount() - allocsBefore;
    if (trace) fl::bench::TraceAllocations(false);
    const double rssGrowthMb =
        (static_cast<double>(fl::bench::StatusKb("VmRSS")) - static_cast<double>(rssBefore)) / 1024.0;
    const double frames = static_cast<double>(micros.size());
    const fl::bench::Summary s = fl::bench::Summarise(micros);
    state.counters["median_us"] = s.median;
    state.counters["p90_us"] = s.p90;
    // The 1 % of frames a fight's volleys fall in, without the one or two frames a busy host
    // stretches now and then, which decide the worst.
    state.counters["p99_us"] = s.p99;
    state.counters["mean_us"] = s.mean;
    state.counters["max_us"] = s.max;
    state.counters["maxOverMedian"] = s.median > 0 ? s.max / s.median : 0;
    state.counters["shootingEnemies"] = shooting / frames;
    state.counters["aimingFrames"] = aimingFrames / frames;
    state.counters["playerDamagePerSecond"] = (healthBefore - health->health) / (frames / 60.0);
    state.counters["allocsPerFrame"] = static_cast<double>(allocs) / frames;
    state.counters["objects"] = static_cast<double>(run.world.objects().size());
    state.counters["rssGrowth_MB"] = rssGrowthMb;
    // What the headless engine keeps of every animator call and every sound played, which
    // accounts for most of that growth.
    size_t animatorCalls = 0;
    for (const fl::Animator* a : run.world.FindObjectsOfType<fl::Animator>(true)) animatorCalls += a->calls().size();
    state.counters["animatorCallsKept"] = static_cast<double>(animatorCalls);
    if (const auto* audio = run.world.FindSystem<fl::AudioSystem>())
        state.counters["soundsKept"] = static_cast<double>(audio->played().size());
    int slow = 0;
    for (double us : micros) slow += us > 500;
    state.counters["framesOver500us"] = slow;
    ReportErrors(log, state);
}
BENCHMARK(BM_BusiestFrame)
    ->ArgName("keepShooting")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------------ loading

int ContentLevelCount(const fl::content::GameContent& content) {
    return content.chapters.empty() ? 0 : static_cast<int>(content.chapters.front().levels.size());
}

std::shared_ptr<const fl::content::GameContent> ShippedContent(double* loadMs = nullptr) {
    const auto start = Clock::now();
    auto content =
        std::make_shared<const fl::content::GameContent>(fl::content::LoadContent(fl::bench::ShippedContent()));
    if (loadMs) *loadMs = Seconds(start, Clock::now()) * 1e3;
    return content;
}

struct LoadParts {
    double buildMs = 0, wakeMs = 0, bakeMs = 0;
};

// The parts of one load of `level` in a fresh World: creating the objects and components,
// waking them (Awake and OnEnable: physics bodies, UI, agents and routines register), and
// baking the navmesh from the level's sources.
LoadParts MeasureParts(const std::shared_ptr<const fl::content::GameContent>& content, int level) {
    GameplayWorld run(content);
    fl::GlobalValue::CurrentChapter(0);
    fl::GlobalValue::CurrentLevel(level);
    fl::World& w = run.world;
    LoadParts parts;
    const auto t0 = Clock::now();
    w.BeginBuild();
    fl::BuildGameplayScene(w, *content);  // nested: the objects wake at the outer EndBuild
    const auto t1 = Clock::now();
    w.EndBuild();
    const auto t2 = Clock::now();
    w.GetSystem<fl::NavMeshSystem>().Bake();
    const auto t3 = Clock::now();
    parts.buildMs = Seconds(t0, t1) * 1e3;
    parts.wakeMs = Seconds(t1, t2) * 1e3;
    parts.bakeMs = Seconds(t2, t3) * 1e3;
    return parts;
}

// SceneManager::LoadNow of the gameplay scene for each content level, in a fresh World as at
// start-up (arg 0), or in a World that has the previous level loaded, as a retry or the next
// level does (arg 1: the teardown of the old scene is part of the load). The time of an
// iteration is the sum over the levels; the counters are each level's median and the worst,
// broken down for the worst level. navCache 1: the baked navmeshes come from a cache filled
// by an untimed pass first, as every run after the first on a machine does.
void BM_LoadGameplayScene(benchmark::State& state) {
    fl::Log::SetConsoleEnabled(false);
    const bool warm = state.range(0) != 0;
    const bool navCache = state.range(1) != 0;
    const std::filesystem::path cacheDir =
        std::filesystem::temp_directory_path() / ("fieldline-bench-navcache-" + std::to_string(::getpid()));
    std::shared_ptr<const fl::NavMeshCache> cache;
    if (navCache) cache = std::make_shared<fl::NavMeshCache>(cacheDir);
    double contentMs = 0;
    const auto content = ShippedContent(&contentMs);
    const int levels = ContentLevelCount(*content);
    if (levels == 0) {
        state.SkipWithError("no content level loads");
        return;
    }
    fl::LogCapture log;
    std::vector<std::vector<double>> ms(static_cast<size_t>(levels));
    std::unique_ptr<GameplayWorld> shared;
    if (warm) shared = std::make_unique<GameplayWorld>(content, 0, levels - 1);
    if (shared && cache) shared->world.GetSystem<fl::NavMeshSystem>().SetCache(cache);
    if (cache) {
        GameplayWorld fill(content);
        fill.world.GetSystem<fl::NavMeshSystem>().SetCache(cache);
        for (int level = 0; level < levels; ++level) {
            fl::GlobalValue::CurrentChapter(0);
            fl::GlobalValue::CurrentLevel(level);
            fill.world.scenes().LoadNow(fl::kGameplaySceneName);
        }
    }
    for (auto _ : state) {
        double seconds = 0;
        for (int level = 0; level < levels; ++level) {
            std::unique_ptr<GameplayWorld> fresh;
            if (!warm) {
                fresh = std::make_unique<GameplayWorld>(content);
                if (cache) fresh->world.GetSystem<fl::NavMeshSystem>().SetCache(cache);
            }
            GameplayWorld& run = warm ? *shared : *fresh;
            fl::GlobalValue::CurrentChapter(0);
            fl::GlobalValue::CurrentLevel(level);
            const auto start = Clock::now();
            run.world.scenes().LoadNow(fl::kGameplaySceneName);
            const double s = Seconds(start, Clock::now());
            seconds += s;
            ms[static_cast<size_t>(level)].push_back(s * 1e3);
            if (warm) run.world.Step();  // the level's first frame, as after a real load
        }
        state.SetIterationTime(seconds);
    }
    double worst = 0, worstSample = 0;
    int worstLevel = 0;
    for (int level = 0; level < levels; ++level) {
        for (double sample : ms[static_cast<size_t>(level)]) worstSample = std::max(worstSample, sample);
        const double median = fl::bench::Summarise(ms[static_cast<size_t>(level)]).median;
        state.counters["L" + std::to_string(level + 1) + "_ms"] = median;
        if (median > worst) {
            worst = median;
            worstLevel = level;
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["worstLevel"] = worstLevel + 1;
    state.counters["worstSample_ms"] = worstSample;
    state.counters["contentLoad_ms"] = contentMs;
    if (!warm) {
        std::vector<double> build, wake, bake;
        for (int i = 0; i < 5; ++i) {
            const LoadParts p = MeasureParts(content, worstLevel);
            build.push_back(p.buildMs);
            wake.push_back(p.wakeMs);
            bake.push_back(p.bakeMs);
        }
        state.counters["worstBuild_ms"] = fl::bench::Summarise(build).median;
        state.counters["worstWake_ms"] = fl::bench::Summarise(wake).median;
        state.counters["worstBake_ms"] = fl::bench::Summarise(bake).median;
    }
    ReportErrors(log, state);
    std::error_code ec;
    std::filesystem::remove_all(cacheDir, ec);
}
BENCHMARK(BM_LoadGameplayScene)
    ->ArgNames({"warm", "navCache"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ peak memory

// A thumb on the fire button: press, hold half a second (the aim), lift (the shot), rest half
// a second, whenever the active player can be controlled. Shots alert the soldiers, who fight
// back.
class Thumb {
public:
    explicit Thumb(GameplayWorld& run) : run_(run) {}
    void Tick() {
        fl::GameManager* g = fl::GameManager::Instance.get();
        fl::ThirdPersonController* c = g ? g->ActivePlayerTPC() : nullptr;
        const bool ready = c && c->canControl && g->shootBtn && g->shootBtn->activeInHierarchy() && !c->IsReloading;
        ++frames_;
        if (!down_ && ready && frames_ >= 30) {
            run_.PressFire();
            down_ = true;
            frames_ = 0;
        } else if (down_ && frames_ >= 30) {
            run_.ReleaseFire();
            down_ = false;
            frames_ = 0;
        }
    }

private:
    GameplayWorld& run_;
    bool down_ = false;
    int frames_ = 0;
};

int64_t Play(GameplayWorld& run, double seconds) {
    Thumb thumb(run);
    int64_t frames = 0;
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i, ++frames) {
        thumb.Tick();
        run.world.Step();
    }
    return frames;
}

// A headless run: every content level loaded and played for 90 s of game time (the longest a
// level is meant to last), then the arena with its thirty soldiers all shooting for as long,
// each in a fresh World as the runner starts them. The peak is the kernel's high-water mark
// of resident memory over the whole run (binary, libraries, content and every scene), reset
// at the start.
void BM_HeadlessRunPeakMemory(benchmark::State& state) {
    fl::Log::SetConsoleEnabled(false);
    const double seconds = 90;
    fl::LogCapture log;
    for (auto _ : state) {
        malloc_trim(0);
        const bool reset = fl::bench::ResetPeakRss();
        const size_t startKb = fl::bench::StatusKb("VmRSS");
        int64_t frames = 0;
        const auto content = ShippedContent();
        for (int level = 0; level < ContentLevelCount(*content); ++level) {
            GameplayWorld run(content, 0, level);
            frames += Play(run, seconds);
        }
        const fl::bench::ArenaContent arena = fl::bench::LoadArena({});
        if (arena.content) {
            GameplayWorld run(arena.content, arena.chapter, arena.level);
            frames += Play(run, seconds);
        }
        state.counters["peakRss_MB"] = static_cast<double>(fl::bench::StatusKb("VmHWM")) / 1024.0;
        state.counters["startRss_MB"] = static_cast<double>(startKb) / 1024.0;
        state.counters["peakWasReset"] = reset;
        state.counters["frames"] = static_cast<double>(frames);
    }
    ReportErrors(log, state);
}
BENCHMARK(BM_HeadlessRunPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
