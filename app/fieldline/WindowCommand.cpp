#include "app/fieldline/WindowCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "app/fieldline/autopilot/Autopilot.h"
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
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PreferencesStore.h"

namespace fl::app {

namespace {

// A phone's frame: as long as the wall clock says it took, capped as the engine caps a stall.
class WallClock : public Clock {
public:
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
    BothSources(InputSource* a, InputSource* b) : a_(a), b_(b) {}
    void BeforeFrame() override {
        if (a_) a_->BeforeFrame();
        if (b_) b_->BeforeFrame();
    }

private:
    InputSource* a_;
    InputSource* b_;
};

struct Shot {
    double seconds = 0;
    std::filesystem::path file;
    bool taken = false;
};

std::optional<std::filesystem::path> FreshFolder(std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "fieldline-window-XXXXXX").string();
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
F1 pauses, F2 steps one frame while paused, F3 shows the frame time. Escape is the phone's back key.
With no display, the window is drawn offscreen (SDL's offscreen driver): --frames and
--screenshot-at still work, for tests and CI.)");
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
    command_->add_option("--record", record_, "Write the session's recording (needs --speed max to replay exactly)");
    command_->add_option("--size", size_, "Window size in pixels, WxH")->capture_default_str();
    command_->add_option("--frames", frames_, "Stop after this many frames (0: when the window closes)")
        ->check(CLI::NonNegativeNumber);
    command_
        ->add_option("--screenshot-at", screenshots_,
                     "SECONDS FILE: write the frame at that game time as a PNG (repeatable)")
        ->expected(2)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command_->add_flag("--autopilot", autopilot_, "The autopilot plays while you watch");
    command_
        ->add_option("--speed", speed_,
                     "realtime (each frame steps by its wall time) or max (fixed 60 Hz steps, as fast as it draws)")
        ->check(CLI::IsMember({"realtime", "max"}))
        ->capture_default_str();
}

int WindowCommand::Run() {
    auto given = [&](const CLI::App& app, const char* name) { return app.get_option(name)->count() > 0; };
    if (!given(*command_, "--seed") && given(parent_, "--seed")) seed_ = parent_.get_option("--seed")->as<uint64_t>();
    if (!given(*command_, "--device") && given(parent_, "--device"))
        device_ = parent_.get_option("--device")->as<std::string>();
    if (dataDir_.empty() && given(parent_, "--data-dir"))
        dataDir_ = parent_.get_option("--data-dir")->as<std::string>();

    int width = 0, height = 0;
    char x = 0;
    if (std::sscanf(size_.c_str(), "%d%c%d", &width, &x, &height) != 3 || x != 'x' || width < 64 || height < 64 ||
        width > 8192 || height > 8192) {
        std::cerr << "fieldline window: --size wants WxH, each 64..8192 (got " << size_ << ")\n";
        return kExitSetup;
    }
    std::vector<Shot> shots;
    for (size_t i = 0; i + 1 < screenshots_.size(); i += 2) {
        char* end = nullptr;
        const double t = std::strtod(screenshots_[i].c_str(), &end);
        if (end == screenshots_[i].c_str() || *end != '\0' || !(t >= 0)) {
            std::cerr << "fieldline window: --screenshot-at wants SECONDS FILE (got " << screenshots_[i] << ")\n";
            return kExitSetup;
        }
        shots.push_back({t, screenshots_[i + 1]});
    }
    const bool fixedStep = speed_ == "max";
    if (!record_.empty() && !fixedStep) {
        // A replay steps 60 Hz frames; a wall-clock session's frames would not match them.
        std::cerr << "fieldline window: --record needs --speed max (a replay steps fixed 60 Hz frames)\n";
        return kExitSetup;
    }

    std::string error;
    auto content = FindContent(
        ProcessContentSearch(content_.empty() ? std::nullopt : std::optional<std::filesystem::path>(content_)), error);
    if (!content) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitSetup;
    }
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

    Recording header;
    header.seed = seed_;
    header.levels = 1000000;  // the replay runs to the recorded end frame
    header.device = DeviceProfile::FromSpec(device_);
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
    setup.device = header.device;
    setup.seed = seed_;
    std::string backendError;
    setup.backend = MergeBackend(header.backend.defaultText, header.backend.defaultName, header.backend.overrideText,
                                 header.backend.overrideName.value_or("--backend"), offline_, backendError);
    if (!backendError.empty()) {
        std::cerr << "fieldline window: the backend file cannot be used: " << backendError << "\n";
        return kExitSetup;
    }
    if (!fixedStep) setup.clock = std::make_unique<WallClock>();
    setup.contracts = &contracts;
    setup.scenes = RegisterGameScenes;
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
    std::unique_ptr<WindowFrontEnd> window = factory(world);
    if (!window->Open(width, height, error)) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitSetup;
    }
    RecordingWriter writer;
    if (!record_.empty()) {
        if (!writer.Open(record_, header, error)) {
            std::cerr << "fieldline window: " << error << "\n";
            return kExitSetup;
        }
        world.input().SetRecorder([&writer](const InputEvent& e) { writer.Event(e); });
    }
    std::unique_ptr<Autopilot> autopilot;
    if (autopilot_) autopilot = std::make_unique<Autopilot>(world, AutopilotSkill{}, seed_);
    BothSources input(autopilot.get(), window.get());
    RunObserver observer(world);
    observer.SetLevelLimit(header.levels);
    if (!host.LoadContent(error)) {
        std::cerr << "fieldline window: " << error << "\n";
        return kExitContent;
    }
    host.Start();

    int exitCode = kExitOk;
    double drawMs = 0;
    int64_t drawn = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    while (frames_ == 0 || world.frame() < frames_) {
        if (!window->PollEvents()) break;
        const auto frameStart = std::chrono::steady_clock::now();
        if (!window->paused() || window->TakeSingleStep()) {
            host.Step(&input);
            observer.AfterFrame();
        }
        const auto drawStart = std::chrono::steady_clock::now();
        window->Draw(world);
        drawMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
        ++drawn;
        for (Shot& shot : shots)
            if (!shot.taken && world.time().unscaledTime >= shot.seconds) {
                shot.taken = true;
                if (!window->Screenshot(shot.file, error)) {
                    std::cerr << "fieldline window: " << error << "\n";
                    exitCode = kExitSetup;
                }
            }
        window->Present();
        if (!fixedStep) {
            // Paced to the application's target frame rate, as a phone's display is.
            const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(1.0 / fps)));
        }
    }
    host.Quit();
    const std::string worldHash = Hex(world.StateHash());
    const std::string prefsHash = Hex(PrefsHash(host.prefs().Snapshot()));
    writer.End(world.frame(), worldHash, prefsHash);
    for (const Shot& shot : shots)
        if (!shot.taken) {
            std::cerr << "fieldline window: the session ended before " << shot.seconds << " s: no "
                      << shot.file.string() << "\n";
            exitCode = kExitSetup;
        }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << "frames " << world.frame() << ", " << world.time().unscaledTime << " s of game time in " << wall
              << " s; drawing " << (drawn ? drawMs / static_cast<double>(drawn) : 0) << " ms a frame; worldHash "
              << worldHash << " prefsHash " << prefsHash << "\n";
    if (contracts.count() > 0 && exitCode == kExitOk) {
        std::cerr << "fieldline window: " << contracts.Summary() << "\n";
        exitCode = kExitContract;
    }
    return exitCode;
}

}  // namespace fl::app
