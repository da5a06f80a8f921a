#include "app/fieldline/play/PlaySession.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "app/fieldline/autopilot/Autopilot.h"
#include "app/fieldline/play/FlowRoute.h"
#include "app/fieldline/play/Recording.h"
#include "app/fieldline/play/StateDigest.h"
#include "app/host/BackendFiles.h"
#include "app/host/DataDir.h"
#include "engine/core/ApplicationState.h"
#include "engine/core/Assert.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/storage/PrefsCheckpoints.h"
#include "services/ServiceBackend.h"
#include "services/ServicesSystem.h"

namespace fl::app {

namespace {

// A scene that starts no level for this long leaves nothing to play.
constexpr double kNoDirectorSeconds = 120;

// `mkdtemp` overwrites the six X characters in place, so the pattern has to be a writable string
// and holds the real folder name afterwards. With the prefix "fieldline-fresh-" each call gets a
// folder of its own, so two runs at the same time don't share progress.
std::optional<std::filesystem::path> MakeTempFolder(const std::string& prefix, std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary data folder from " + pattern;
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

// A data file the game writes is a small record; anything larger is not one of them (a stray
// file in the folder) and is left out of the recording rather than read into memory.
constexpr std::uintmax_t kMaxRecordedDataFile = 1 << 20;

// The data files directly in the folder (not the preferences database, the telemetry folder,
// the lock or temporaries, whose names SafeName refuses).
std::map<std::string, std::string> ReadDataFiles(const std::filesystem::path& folder) {
    // Builds the starting set of files for the recording header, keyed by bare file name so that a
    // replay can write them into another folder. A file that cannot be read is left out.
    std::map<std::string, std::string> files;
    DataFiles data(folder);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        // The prefix test, rather than an equality test, also drops files whose names merely begin
        // with the database's name.
        if (name.rfind(PreferencesStore::kFileName, 0) == 0 || !DataFiles::SafeName(name)) continue;
        // `file_size` reports failure through `ec`, so an entry whose size is unknown is skipped
        // just like one that is too large.
        if (const auto size = entry.file_size(ec); ec || size > kMaxRecordedDataFile) {
            Log::Warning("recording: " + entry.path().string() + " is not a data file of the game (over " +
                         std::to_string(kMaxRecordedDataFile) + " bytes); it is not recorded");
            continue;
        }
        if (auto content = data.Read(name)) files[name] = *content;
    }
    return files;
}

// Rebuilds the backend from text held in the header, not from the files, so live runs and replays
// take the same route and a replay works after the backend files have changed or gone. The
// fallback name is only there for messages when no override was given.
ServiceBackend BackendOf(const RecordedBackend& b, std::string& overrideError) {
    return MergeBackend(b.defaultText, b.defaultName, b.overrideText, b.overrideName.value_or("--backend"), b.offline,
                        overrideError);
}

void CountService(std::map<std::string, ServiceCounts>& out, const TelemetryRecord& r) {
    ServiceCounts& c = out[r.service];
    c.calls += 1;
    if (r.call.find("Event") == std::string::npos) return;
    if (r.Accepted())
        c.eventsSent += 1;
    else
        c.eventsDropped += 1;
}

// The summary's service and advert figures, counted as the records are made: a long run keeps
// only its latest records in memory (the file has them all). Service workers record too.
struct TelemetryTally {
    std::mutex mutex;
    std::map<std::string, ServiceCounts> services;
    AdFigures ads;
    void Add(const TelemetryRecord& r) {
        std::lock_guard lock(mutex);
        CountService(services, r);
        ads.Add(r);
    }
};
// Enough for the latest level's calls; the rest is on disk.
constexpr size_t kTelemetryHeld = 1024;

// Puts the process-wide state a run installs back as it was, whatever way the run ends.
struct Restore {
    // Being a destructor, this covers the early returns of `Run` and exceptions too. `Run`
    // declares its instance before the host, so the host is torn down first and whatever it logs
    // then still falls under the run's console settings.
    ~Restore() {
        Log::SetConsoleEnabled(true);
        Log::SetConsoleLevel(LogLevel::Info);
    }
};

}  // namespace

PlaySession::PlaySession(PlayOptions options, SceneRegistrar registrar)
    : options_(std::move(options)), registrar_(std::move(registrar)) {}

PlayResult PlaySession::Run(std::ostream& out) {
    PlayResult result;
    // Broken contracts are counted, not fatal: the release policy (a worker thread may report one).
    ContractCounter contracts;
    // A run that broke a contract ends with its code whatever else happened (the violation may
    // be why); the message keeps both.
    auto fail = [&](int code, std::string message) {
        result.exitCode = code;
        result.error = std::move(message);
        if (code != kExitSetup && code != kExitContract && contracts.count() > 0) {
            result.exitCode = kExitContract;
            result.error = contracts.Summary() + "; then: " + result.error;
        }
        return result;
    };
    const bool live = !options_.quiet && !options_.json;
    std::string error;

    // ---- what to play ----
    std::optional<Recording> replay;
    if (options_.replay) {
        replay = Recording::Read(*options_.replay, error);
        if (!replay) return fail(kExitSetup, error);
    }
    Recording header;
    if (replay) {
        header = *replay;
        header.events.clear();
    } else {
        header.seed = options_.seed;
        header.levels = options_.levels;
        header.skill = options_.skill.name;
        header.flow = options_.flow == PlayFlow::Sniper ? "sniper" : "main";
        auto device = DeviceProfile::Load(options_.device, error);
        if (!device) return fail(kExitSetup, error);
        header.device = *device;
        const auto defaultFile = ServiceBackend::DefaultFile(options_.contentDir);
        header.backend.defaultName = defaultFile.string();
        header.backend.defaultText = ReadTextFile(defaultFile, error);
        if (options_.backend) {
            header.backend.overrideName = options_.backend->string();
            header.backend.overrideText = ReadTextFile(*options_.backend, error);
            if (!header.backend.overrideText) return fail(kExitSetup, "cannot read the backend file " + error);
        }
        header.backend.offline = options_.offline;
    }
    if (header.levels < 1) return fail(kExitSetup, "--levels must be at least 1");

    // ---- the data folder ----
    std::optional<std::filesystem::path> folder;
    if (replay || options_.fresh)
        folder = MakeTempFolder(replay ? "fieldline-replay-" : "fieldline-fresh-", error);
    else
        folder = PrepareDataDir(options_.dataDir.value_or(DefaultDataDir()), error);
    if (!folder) return fail(kExitSetup, error);
    result.summary.dataFolder = folder->string();

    Restore restore;
    if (options_.quiet) Log::SetConsoleEnabled(false);
    Log::SetConsoleLevel(LogLevel::Warning);  // the game's info lines would drown the report

    const std::string contentHash = Hex(FolderHash(options_.contentDir));
    if (replay && !replay->contentHash.empty() && replay->contentHash != contentHash)
        Log::Warning("replay: the content differs from the recorded run's; the replay may part ways with it");
    header.contentHash = contentHash;

    HostSetup setup;
    setup.dataFolder = *folder;
    setup.contentDir = options_.contentDir;
    setup.cacheDir = DefaultCacheDir();
    setup.device = header.device;
    setup.seed = header.seed;
    std::string backendError;
    setup.backend = BackendOf(header.backend, backendError);
    if (!backendError.empty()) return fail(kExitSetup, "the backend file cannot be used: " + backendError);
    setup.scenes = registrar_;
    // A window session's frames lasted what its wall clock said; the replay steps the same.
    if (replay && !replay->steps.empty()) setup.clock = std::make_unique<RecordedClock>(replay->steps);
    setup.contracts = &contracts;
    setup.onStoreOpen = [&](PreferencesStore& store, const std::filesystem::path& dataFolder) {
        if (replay) {
            // The recorded run's starting progress, so the replay plays the same levels.
            for (const auto& [key, value] : replay->prefs)
                if (!RestorePreference(store, key, value))
                    Log::Warning("replay: preference " + key + " has no readable value '" + value + "'");
            DataFiles files(dataFolder);
            for (const auto& [name, content] : replay->files) files.Write(name, content);
        } else {
            header.prefs = store.Snapshot();
            header.files = ReadDataFiles(dataFolder);
        }
    };
    TelemetryTally tally;  // outlives the host, whose services record until they stop
    Host host(std::move(setup));
    World* world = nullptr;

    RecordingWriter writer;
    std::unique_ptr<RunObserver> observerPtr;
    std::unique_ptr<Autopilot> autopilot;
    const auto wallStart = std::chrono::steady_clock::now();
    auto finish = [&] {
        if (!world || !observerPtr) return;
        RunObserver& observer = *observerPtr;
        ServicesSystem& services = host.services();
        result.summary.AddLevels(observer.results());
        result.summary.frames = world->frame();
        result.summary.simulatedSeconds = world->time().unscaledTime;
        result.summary.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        {
            std::lock_guard lock(tally.mutex);
            result.summary.services = tally.services;
            result.summary.ads = tally.ads;
        }
        result.summary.telemetryFile = services.telemetry().FilePath().string();
        result.summary.logWarnings = observer.warnings();
        result.summary.logErrors = observer.errors();
        result.summary.contractViolations = contracts.count();
        result.summary.skill = options_.skill.name;
        if (autopilot) result.summary.autopilot = autopilot->stats();
        observer.LedgerTag();
        result.summary.afterLevel = observer.afterLevel();
        result.events = observer.events();
        result.firstErrors = observer.firstErrors();
        result.storageErrors = host.prefs().Problems();
        for (const std::string& e : services.backend().errors) result.storageErrors.push_back(e);
    };

    try {
        if (!host.Open(error)) return fail(kExitSetup, error);
        host.services().telemetry().AddSink([&tally](const TelemetryRecord& r) { tally.Add(r); });
        host.services().telemetry().KeepInMemory(kTelemetryHeld);
        world = &host.world();
        observerPtr = std::make_unique<RunObserver>(*world);
        observerPtr->SetLevelLimit(header.levels);
        observerPtr->SetKeepEvents(options_.keepEvents);
        observerPtr->onEvent = [&](const RunEvent& e) {
            if (live) out << EventLine(e) << std::endl;
        };
        observerPtr->NoteSettled(host.settledOwed());
        if (options_.record && !writer.Open(*options_.record, header, error)) return fail(kExitSetup, error);
        result.summary.recordingFile = options_.record   ? options_.record->string()
                                       : options_.replay ? options_.replay->string()
                                                         : std::string();
        result.summary.replay = replay.has_value();
        if (writer.isOpen()) world->input().SetRecorder([&writer](const InputEvent& e) { writer.Event(e); });
        // The person in front of the adverts is no input: a replay runs it again.
        std::unique_ptr<AdPilot> replayAds;
        if (replay) {
            world->input().Scripted().Push(replay->events);
            replayAds = std::make_unique<AdPilot>(*world, options_.ads, header.seed);
        } else {
            autopilot = std::make_unique<Autopilot>(*world, options_.skill, header.seed);
            autopilot->SetAdPolicy(options_.ads);
            autopilot->SetShopPolicy(options_.shop);
        }
        RunObserver& observer = *observerPtr;

        if (!host.LoadContent(error)) {
            finish();
            return fail(kExitContent, error);
        }
        FlowRoute route(header.flow);
        if (!route.Start(host, error)) {
            finish();
            return fail(kExitContent, error);
        }
        const double maxSeconds = header.levels * options_.maxLevelSeconds + kNoDirectorSeconds;
        while (observer.levelsEnded() < header.levels) {
            if (replay && replay->endFrame && world->frame() >= *replay->endFrame) break;
            if (replayAds) replayAds->Act();
            host.Step(autopilot.get());
            observer.AfterFrame();
            if (!observer.contentProblem().empty()) {
                finish();
                return fail(kExitContent, observer.contentProblem());
            }
            route.AfterFrame(*world, observer.levelsEnded() < header.levels);
            if (observer.levelActive() && observer.levelSeconds() > options_.maxLevelSeconds) {
                finish();
                return fail(kExitCrash, "the level has not ended after " +
                                            std::to_string(static_cast<int>(options_.maxLevelSeconds)) +
                                            " s of play: the run is stuck at frame " + std::to_string(world->frame()));
            }
            if (observer.secondsWithoutDirector() > kNoDirectorSeconds) {
                finish();
                return fail(kExitContent, "scene \"" + world->scenes().GetActiveScene().name +
                                              "\" started no level in " +
                                              std::to_string(static_cast<int>(kNoDirectorSeconds)) + " s");
            }
            if (world->time().unscaledTime > maxSeconds) {
                finish();
                return fail(kExitCrash, "the run has not finished after " +
                                            std::to_string(static_cast<int>(maxSeconds)) + " s of play");
            }
            if (options_.speed == RunSpeed::Realtime)
                std::this_thread::sleep_until(wallStart +
                                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(world->time().unscaledTime)));
        }
        host.Quit();
    } catch (const ContractViolation&) {
        // Broken outside every guarded callback: the runner's own calls cannot go on.
        finish();
        return fail(kExitContract, contracts.Summary() + "; it stopped the run at frame " +
                                       std::to_string(world ? world->frame() : 0));
    } catch (const std::exception& e) {
        finish();
        return fail(kExitCrash,
                    "the game loop crashed at frame " + std::to_string(world ? world->frame() : 0) + ": " + e.what());
    }

    finish();
    result.summary.worldHash = Hex(world->StateHash());
    result.summary.prefsHash = Hex(PrefsHash(host.prefs().Snapshot()));
    writer.End(world->frame(), result.summary.worldHash, result.summary.prefsHash);

    if (replay && replay->endFrame) {
        const bool same = replay->worldHash == result.summary.worldHash &&
                          replay->prefsHash == result.summary.prefsHash && *replay->endFrame == world->frame();
        result.summary.replayVerdict = same ? "the same end state as the recording"
                                            : "DIFFERS from the recording (world " + replay->worldHash +
                                                  ", preferences " + replay->prefsHash + ", frame " +
                                                  std::to_string(*replay->endFrame) + ")";
        if (!same) {
            result.exitCode = kExitReplayMismatch;
            result.error = "the replay did not reproduce the recorded run";
        }
    } else if (replay) {
        result.summary.replayVerdict = "the recording has no end line (its run did not finish); nothing to compare";
    }

    if (result.exitCode == kExitOk && (host.prefs().FellBack() || host.prefs().LostWrites())) {
        result.exitCode = kExitNotSaved;
        result.error = "the run's progress could not be saved to " + folder->string();
    }
    if (contracts.count() > 0 && (result.exitCode == kExitOk || result.exitCode == kExitNotSaved)) {
        result.exitCode = kExitContract;
        result.error = contracts.Summary();
    } else if (contracts.count() > 0) {
        fail(result.exitCode, result.error);
    }
    return result;
}

void PlaySession::PrintResult(std::ostream& out, const PlayResult& result, const PlayOptions& options) {
    if (options.json) {
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        for (const RunEvent& e : result.events) events.push_back(EventJson(e));
        nlohmann::ordered_json doc = {
            {"events", events}, {"summary", SummaryJson(result.summary)}, {"exitCode", result.exitCode}};
        if (!result.error.empty()) doc["error"] = result.error;
        if (!result.firstErrors.empty()) doc["gameErrors"] = result.firstErrors;
        doc["storageErrors"] = result.storageErrors;
        out << doc.dump(2) << "\n";
        return;
    }
    PrintSummary(out, result.summary);
}

}  // namespace fl::app
