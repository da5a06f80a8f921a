/*
 * Runs the game in a window, fed by the mouse and keys and, on request, the autopilot. Run checks
 * the options, builds a recording header and the host's setup from them, opens host, window and
 * recording in that order, then loops: poll, step, draw, take due screenshots, present, pace.
 * Screenshots fall due by game time; those that wait for a moment get their time when the run
 * observer reports it or a named object is found active. After the loop the end state is hashed,
 * recorded and printed. Setup failures return early with a message on standard error.
 */
#include "app/fieldline/WindowCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <thread>

#include "app/fieldline/autopilot/Autopilot.h"
#include "app/fieldline/play/FlowRoute.h"
#include "app/fieldline/play/PlayOptions.h"
#include "app/fieldline/play/PlaySession.h"
#include "app/fieldline/play/Recording.h"
#include "app/fieldline/play/RunObserver.h"
#include "app/fieldline/play/RunReport.h"
#include "app/fieldline/play/StateDigest.h"
#include "app/host/BackendFiles.h"
#include "app/host/ContentLocator.h"
#include "app/host/DataDir.h"
#include "app/host/GameScenes.h"
#include "app/host/Host.h"
#include "app/host/WindowFrontEnd.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/DesignInspector.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PreferencesStore.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/InteractableProps.h"
#include "game/player/CrosshairController.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"

namespace fl::app {

namespace {

// A phone's frame: as long as the wall clock says it took, capped as the engine caps a stall.
class WallClock : public Clock {
public:
    // The first call has no earlier frame to measure from and gives 1/60 s. A 2 s stall comes back
    // as 1/3 s, so game time then falls behind the wall clock.
    double NextFrameSeconds() override {
        const auto now = std::chrono::steady_clock::now();
        const double dt = last_ ? std::chrono::duration<double>(now - *last_).count() : 1.0 / 60.0;
        last_ = now;
        return std::min(dt, 1.0 / 3.0);
    }

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// Both feed the same frame: the autopilot's finger and the window's mouse and keys.
class BothSources : public InputSource {
public:
    // Either source may be null and neither is owned; Run passes a null autopilot when --autopilot
    // is off.
    BothSources(InputSource* a, InputSource* b) : a_(a), b_(b) {}
    void BeforeFrame() override {
        if (a_) a_->BeforeFrame();
        if (b_) b_->BeforeFrame();
    }

private:
    InputSource* a_;
    InputSource* b_;
};

// One requested screenshot. With a fixed time, when stays empty; with a moment, seconds is
// infinite until the moment is seen, then finite, and the frame is written once the game clock
// reaches it. taken then keeps it from being written again.
struct Shot {
    double seconds = 0;  // game time of the frame to write; infinite until its moment is seen
    std::filesystem::path file;
    bool taken = false;
    // --screenshot-on: a run event's kind, or "shown:NAME" (an object by that name is active);
    // the frame is written `delay` seconds after it first happens.
    std::string when;
    double delay = 0;
};

// WHEN[+SECONDS], as --screenshot-on takes it.
bool ParseMoment(const std::string& text, Shot& shot) {
    std::string when = text;
    // Splits at the last plus: won+1.5 gives the moment won and a delay of 1.5, and plain won
    // leaves the delay at 0.
    if (const size_t plus = text.rfind('+'); plus != std::string::npos) {
        char* end = nullptr;
        const std::string number = text.substr(plus + 1);
        shot.delay = std::strtod(number.c_str(), &end);
        // won+ fails on the empty number and won+2x on the text left after it. The negated
        // comparison also refuses NaN, for which delay < 0 would be false.
        if (number.empty() || *end != '\0' || !(shot.delay >= 0) || shot.delay > 1e6) return false;
        when = text.substr(0, plus);
    }
    static const char* const kKinds[] = {"scene", "level", "wave", "won", "lost", "left"};
    const bool known = std::find(std::begin(kKinds), std::end(kKinds), when) != std::end(kKinds) ||
                       (when.starts_with("shown:") && when.size() > 6);
    if (!known) return false;
    shot.when = when;
    shot.seconds = std::numeric_limits<double>::infinity();
    return true;
}

// The records the window's inspector can show and edit: every component design of the game.
void RegisterDesigns(DesignInspector& inspector) {
    inspector.Register<GameManager, GameManagerDesign>("GameManagerDesign");
    inspector.Register<GameManager, BombLevelDesign>("BombLevelDesign");
    inspector.Register<InteractableProps, InteractablePropsDesign>("InteractablePropsDesign");
    inspector.Register<BaseCustomAI, BaseCustomAIDesign>("BaseCustomAIDesign");
    inspector.Register<EnemyAI, EnemyAIDesign>("EnemyAIDesign");
    inspector.Register<GlobalHealth, GlobalHealthDesign>("GlobalHealthDesign");
    inspector.Register<PlayerHealth, PlayerHealthDesign>("PlayerHealthDesign");
    inspector.Register<CrosshairController, CrosshairControllerDesign>("CrosshairControllerDesign");
    inspector.Register<ThirdPersonController, ThirdPersonControllerDesign>("ThirdPersonControllerDesign");
    inspector.Register<Weapon, WeaponDesign>("WeaponDesign");
}

std::optional<std::filesystem::path> FreshFolder(std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "fieldline-window-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder, so pattern must be writable and
    // afterwards holds the real path. Nothing here deletes the folder.
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary data folder from " + pattern;
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

}  // namespace

std::unique_ptr<WindowCommand> WindowCommand::Add(CLI::App& app) {
    return std::unique_ptr<WindowCommand>(new WindowCommand(app));
}

WindowCommand::WindowCommand(CLI::App& parent) : parent_(parent) {
    command_ = parent.add_subcommand("window", "Play the game in a desktop window (the mouse is a finger)");
    command_->footer(R"(
F1 pauses, F2 steps one frame while paused, F3 shows the frame time, F4 the inspector (the
selected object's design fields, editable within their ranges), F5 a menu that loads any scene,
F6 hides the lines that stand for the sounds played.
Escape is the phone's back key.
With no display, the window is drawn offscreen (SDL's offscreen driver): --frames and
--screenshot-at and --screenshot-on still work, for tests and CI.)");
    auto* dataDir = command_->add_option("--data-dir", dataDir_, "Data folder (created when missing)");
    command_->add_flag("--fresh", fresh_, "Play from an empty data folder in the temporary directory")
        ->excludes(dataDir);
    command_->add_option("--seed", seed_, "Seed of the run's random numbers")->capture_default_str();
    command_->add_option("--device", device_, "Device profile: low, mid, high, or a JSON file of explicit values")
        ->capture_default_str();
    command_->add_option("--backend", backend_, "Service backend file merged over content/backend/services.json")
        ->check(CLI::ExistingFile);
    command_->add_flag("--offline", offline_, "No internet: every service fetch fails");
    command_->add_option("--content", content_, "Content folder")->check(CLI::ExistingDirectory);
    command_->add_option("--record", record_,
                         "Write the session's recording (with each frame's step, so it replays exactly)");
    command_->add_option("--size", size_, "Window size in pixels, WxH")->capture_default_str();
    command_->add_option("--frames", frames_, "Stop after this many frames (0: when the window closes)")
        ->check(CLI::NonNegativeNumber);
    // Both screenshot options take two values and may be repeated, and TakeAll puts the values
    // into one flat list: 1 a.png and then 2 b.png become 1, a.png, 2, b.png, which Run reads in
    // pairs.
    command_
        ->add_option("--screenshot-at", screenshots_,
                     "SECONDS FILE: write the frame at that game time as a PNG (repeatable)")
        ->expected(2)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command_
        ->add_option("--screenshot-on", moments_,
                     "WHEN[+SECONDS] FILE: write the frame that long after the run's first WHEN (scene, level, "
                     "wave, won, lost, left, or shown:OBJECT for an object of that name coming up) (repeatable)")
        ->expected(2)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command_->add_option("--flow", flow_, "Gameplay flow: main (the mission director) or sniper (the sniper scene)")
        ->check(CLI::IsMember({"main", "sniper"}))
        ->capture_default_str();
    command_->add_flag("--autopilot", autopilot_, "The autopilot plays while you watch");
    command_
        ->add_option("--speed", speed_,
                     "realtime (each frame steps by its wall time) or max (fixed 60 Hz steps, as fast as it draws)")
        ->check(CLI::IsMember({"realtime", "max"}))
        ->capture_default_str();
}

int WindowCommand::Run() {
    auto given = [&](const CLI::App& app, const char* name) { return app.get_option(name)->count() > 0; };
    // The parent's value is used only where the subcommand was given none; count() tells a given
    // value from a default, even when the two are equal.
    if (!given(*command_, "--seed") && given(parent_, "--seed")) seed_ = parent_.get_option("--seed")->as<uint64_t>();
    if (!given(*command_, "--device") && given(parent_, "--device"))
        device_ = parent_.get_option("--device")->as<std::string>();
    if (dataDir_.empty() && given(parent_, "--data-dir"))
        dataDir_ = parent_.get_option("--data-dir")->as<std::string>();

    int width = 0, height = 0;
    char x = 0;
    // The scan must yield all three parts: 1280x720 gives 1280, the letter x and 720. The limits
    // are checked before any window is asked for.
    if (std::sscanf(size_.c_str(), "%d%c%d", &width, &x, &height) != 3 || x != 'x' || width < 64 || height < 64 ||
        width > 8192 || height > 8192) {
        std::cerr << "fieldline window: --size wants WxH, each 64..8192 (got " << size_ << ")\n";
        return kExitSetup;
    }
    std::vector<Shot> shots;
    for (size_t i = 0; i + 1 < screenshots_.size(); i += 2) {
        char* end = nullptr;
        const double t = std::strtod(screenshots_[i].c_str(), &end);
        // end equal to the start means that no number was read; the negated comparison refuses NaN
        // along with negative times.
        if (end == screenshots_[i].c_str() || *end != '\0' || !(t >= 0)) {
            std::cerr << "fieldline window: --screenshot-at wants SECONDS FILE (got " << screenshots_[i] << ")\n";
            return kExitSetup;
        }
        Shot shot;
        shot.seconds = t;
        shot.file = screenshots_[i + 1];
        shots.push_back(std::move(shot));
    }
    for (size_t i = 0; i + 1 < moments_.size(); i += 2) {
        Shot shot;
        shot.file = moments_[i + 1];
        if (!ParseMoment(moments_[i], shot)) {
            std::cerr << "fieldline window: --screenshot-on wants WHEN[+SECONDS] FILE, WHEN one of scene, level, "
                         "wave, won, lost, left or shown:OBJECT (got "
                      << moments_[i] << ")\n";
            return kExitSetup;
        }
        shots.push_back(std::move(shot));
    }
    const bool fixedStep = speed_ == "max";

    std::string error;
    auto content = FindContent(
        ProcessContentSearch(content_.empty() ? std::nullopt : std::optional<std::filesystem::path>(content_)), error);
    if (!content) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitSetup;
    }
    // --fresh wins over a data folder given before the subcommand; the option's own exclusion
    // covers only the one given after it.
    auto folder = fresh_ ? FreshFolder(error)
                         : PrepareDataDir(dataDir_.empty() ? DefaultDataDir() : std::filesystem::path(dataDir_), error);
    if (!folder) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitSetup;
    }
    const WindowFactory& factory = GetWindowFactory();
    if (!factory) {
        std::cerr << "fieldline window: this build has no desktop front end\n";
        return kExitSetup;
    }

    // Filled in even without --record, because the host's setup below takes the device and the
    // backend texts from it. What is recorded is thus what was run.
    Recording header;
    header.seed = seed_;
    header.levels = 1000000;  // the replay runs to the recorded end frame
    header.device = DeviceProfile::FromSpec(device_);
    header.flow = flow_;
    const auto defaultFile = ServiceBackend::DefaultFile(*content);
    header.backend.defaultName = defaultFile.string();
    std::string readError;
    header.backend.defaultText = ReadTextFile(defaultFile, readError);
    if (!backend_.empty()) {
        header.backend.overrideName = backend_;
        header.backend.overrideText = ReadTextFile(backend_, readError);
        if (!header.backend.overrideText) {
            std::cerr << "fieldline window: cannot read the backend file " << readError << "\n";
            return kExitSetup;
        }
    }
    header.backend.offline = offline_;
    header.contentHash = Hex(FolderHash(*content));

    ContractCounter contracts;
    HostSetup setup;
    setup.dataFolder = *folder;
    setup.contentDir = *content;
    setup.cacheDir = DefaultCacheDir();
    setup.device = header.device;
    setup.seed = seed_;
    std::string backendError;
    // Merges the texts already held in the header instead of reading the files again, so a file
    // edited in between cannot make the recording differ from the session.
    setup.backend = MergeBackend(header.backend.defaultText, header.backend.defaultName, header.backend.overrideText,
                                 header.backend.overrideName.value_or("--backend"), offline_, backendError);
    if (!backendError.empty()) {
        std::cerr << "fieldline window: the backend file cannot be used: " << backendError << "\n";
        return kExitSetup;
    }
    // Every frame's step goes into the recording, so a wall-clock session replays exactly.
    RecordingWriter writer;
    // writer is captured by reference and declared before the host, so it outlives the host that
    // is given this clock. The first branch is converted to a Clock pointer by hand, because the
    // two unique_ptr types have no common type of their own.
    setup.clock = std::make_unique<StepRecorder>(
        fixedStep ? std::unique_ptr<Clock>(std::make_unique<FixedClock>()) : std::make_unique<WallClock>(),
        [&writer](int64_t frame, double seconds) { writer.Step(frame, seconds); });
    setup.contracts = &contracts;
    setup.scenes = RegisterGameScenes;
    // Takes the stored preferences as the store opens, before content is loaded and play begins;
    // writer.Open must therefore come after host.Open, or the header would lack them.
    setup.onStoreOpen = [&](PreferencesStore& store, const std::filesystem::path& dataFolder) {
        header.prefs = store.Snapshot();
        (void)dataFolder;
    };
    Log::SetConsoleLevel(LogLevel::Warning);
    Host host(std::move(setup));
    if (!host.Open(error)) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitSetup;
    }
    World& world = host.world();
    RegisterDesigns(world.GetSystem<DesignInspector>());
    std::unique_ptr<WindowFrontEnd> window = factory(world);
    if (!window->Open(width, height, error)) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitSetup;
    }
    if (!record_.empty()) {
        if (!writer.Open(record_, header, error)) {
            std::cerr << "fieldline window: " << error << "\n";
            return kExitSetup;
        }
        // Set before content is loaded and the first scene starts, so input from the first frame
        // on is recorded.
        world.input().SetRecorder([&writer](const InputEvent& e) { writer.Event(e); });
    }
    std::unique_ptr<Autopilot> autopilot;
    if (autopilot_) autopilot = std::make_unique<Autopilot>(world, AutopilotSkill{}, seed_);
    BothSources input(autopilot.get(), window.get());
    RunObserver observer(world);
    observer.SetLevelLimit(header.levels);
    // Turns a moment into a game time: seen at 12 s with a delay of 1.5, the shot falls due at
    // 13.5 s.
    auto arm = [&](Shot& shot) { shot.seconds = world.time().unscaledTime + shot.delay; };
    // Hooked up before loading and before the route starts, so an event raised by the first scene
    // is not missed. The infinity test keeps the first occurrence: once armed, later events of
    // that kind do not move the time.
    observer.onEvent = [&](const RunEvent& e) {
        for (Shot& shot : shots)
            if (!shot.taken && shot.when == e.kind && std::isinf(shot.seconds)) arm(shot);
    };
    if (!host.LoadContent(error)) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitContent;
    }
    FlowRoute route(flow_);
    if (!route.Start(host, error)) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitContent;
    }

    int exitCode = kExitOk;
    double drawMs = 0;
    int64_t drawn = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    auto nextFrame = wallStart;
    double worstWorkMs = 0;
    int64_t overBudget = 0;
    // Counts game frames, not drawn ones: while paused the world is not stepped, so time spent
    // paused does not use up --frames.
    while (frames_ == 0 || world.frame() < frames_) {
        const auto frameStart = std::chrono::steady_clock::now();
        if (!window->PollEvents()) break;
        // TakeSingleStep is asked only while paused, because of the short circuit, so a running
        // game does not consume a step request here.
        if (!window->paused() || window->TakeSingleStep()) {
            host.Step(&input);
            observer.AfterFrame();
            route.AfterFrame(world);
            // The wait for a named object is met by polling: its name is looked up after each step
            // until it is found active. The object may not exist yet, hence the null test.
            for (Shot& shot : shots)
                if (!shot.taken && std::isinf(shot.seconds) && shot.when.starts_with("shown:"))
                    if (const GameObject* shown = world.Find(std::string_view(shot.when).substr(6)))
                        if (shown->activeInHierarchy()) arm(shot);
        }
        const auto drawStart = std::chrono::steady_clock::now();
        window->Draw(world);
        drawMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
        ++drawn;
        // Between Draw and Present, so that the picture is the one just drawn. The first frame at
        // or after the due time is used; waiting shots hold infinity and do not pass the
        // comparison.
        for (Shot& shot : shots)
            if (!shot.taken && world.time().unscaledTime >= shot.seconds) {
                // Set before the write is tried, so a failing file is reported once rather than on
                // each later frame.
                shot.taken = true;
                if (!window->Screenshot(shot.file, error)) {
                    std::cerr << "fieldline window: " << error << "\n";
                    exitCode = kExitSetup;
                }
            }
        window->Present();
        const auto workEnd = std::chrono::steady_clock::now();
        const double workMs = std::chrono::duration<double, std::milli>(workEnd - frameStart).count();
        worstWorkMs = std::max(worstWorkMs, workMs);
        // Read each frame, so a changed target takes effect at once; zero or less falls back to
        // 60. At 60 the budget is 16.7 ms, at 30 it is 33.3 ms.
        const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
        if (workMs > 1000.0 / fps) ++overBudget;
        if (!fixedStep) {
            // Paced to the application's target frame rate on a fixed beat, as a phone's display
            // is; a frame that ran late starts the beat again instead of rushing to catch up.
            const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(1.0 / fps));
            nextFrame += period;
            // At 60 fps, work that ends 10 ms after the beat keeps the schedule, and the sleep
            // returns at once; work that ends 20 ms after it, more than one period, starts a new
            // schedule from now.
            if (workEnd > nextFrame + period) nextFrame = workEnd;
            std::this_thread::sleep_until(nextFrame);
        }
    }
    // Quit comes before the hashes, so what the game changes while quitting is part of the
    // recorded end state.
    host.Quit();
    const std::string worldHash = Hex(world.StateHash());
    const std::string prefsHash = Hex(PrefsHash(host.prefs().Snapshot()));
    if (const int edits = world.GetSystem<DesignInspector>().edits(); edits > 0 && writer.isOpen())
        // Its input alone no longer leads to this state: no end line, so no replay claims it.
        std::cerr << "fieldline window: " << edits
                  << " change(s) made by hand in the inspector or the scene menu; the recording has no end state\n";
    else
        writer.End(world.frame(), worldHash, prefsHash);
    for (const Shot& shot : shots)
        if (!shot.taken) {
            if (shot.when.empty())
                std::cerr << "fieldline window: the session ended before " << shot.seconds << " s: no "
                          << shot.file.string() << "\n";
            else
                std::cerr << "fieldline window: the session ended before " << shot.when << " (+" << shot.delay
                          << " s): no " << shot.file.string() << "\n";
            // A missing picture fails the run even when the game itself ended well.
            exitCode = kExitSetup;
        }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // drawn includes frames drawn while paused, so it can exceed the game frame count, and the
    // divisions are guarded for a session that ended before its first frame.
    std::cout << "frames " << world.frame() << ", " << world.time().unscaledTime << " s of game time in " << wall
              << " s (" << (wall > 0 ? static_cast<double>(drawn) / wall : 0) << " frames a second); drawing "
              << (drawn ? drawMs / static_cast<double>(drawn) : 0) << " ms a frame; the slowest frame's work "
              << worstWorkMs << " ms, " << overBudget << " frame(s) over the target's budget; worldHash " << worldHash
              << " prefsHash " << prefsHash << "\n";
    // Broken contracts set the exit code only when nothing earlier has; a screenshot failure keeps
    // its own status.
    if (contracts.count() > 0 && exitCode == kExitOk) {
        std::cerr << "fieldline window: " << contracts.Summary() << "\n";
        exitCode = kExitContract;
    }
    return exitCode;
}

}  // namespace fl::app
