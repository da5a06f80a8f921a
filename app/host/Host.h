#pragma once
// The one boot of every front end. A Host opens the data folder (its preferences store and data
// files), configures the service stand-ins and their telemetry, owns the World, builds the
// objects that survive scene loads, registers the scenes and steps frames from an input
// source and a clock. `fieldline play` is a Host plus the autopilot and its verdict; the desktop
// front end is a Host plus a window.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/host/ContractCounter.h"
#include "app/host/DataFolderLock.h"
#include "app/host/InputSource.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Time.h"
#include "scenes/Persistent.h"
#include "scenes/content/ContentPaths.h"
#include "services/ServiceBackend.h"

namespace fl {
class World;
class PreferencesStore;
class ServicesSystem;
}  // namespace fl

namespace fl::app {

// Fills the build list; false with `error` set when the content cannot be played at all.
using SceneRegistrar = std::function<bool(World&, const ContentPaths&, std::string& error)>;

struct HostSetup {
    std::filesystem::path dataFolder;  // an existing folder (PrepareDataDir)
    std::filesystem::path contentDir;  // FindContent
    std::filesystem::path cacheDir;    // baked navmeshes are kept here (DefaultCacheDir); empty: none
    DeviceProfile device = DeviceProfile::Mid();
    uint64_t seed = 1;
    ServiceBackend backend;
    std::unique_ptr<Clock> clock;  // null: a fixed 60 Hz clock
    bool telemetryFile = true;     // write telemetry/run-<time>.jsonl in the data folder
    // The release contract policy to date with each frame; null where the caller keeps its own
    // handler (tests fail on a broken contract instead).
    ContractCounter* contracts = nullptr;
    SceneRegistrar scenes;  // null: the game's own scenes
    // Objects of the front end's own that survive scene loads, built before the first scene. The
    // game's service singletons are not among them: its start-up scene builds them.
    std::span<const PersistentObject> persistent;
    // Called once the store is open, before the World exists (a replay restores the recorded
    // progress here; a recording reads the starting progress).
    std::function<void(PreferencesStore&, const std::filesystem::path& dataFolder)> onStoreOpen;
};

class Host {
public:
    explicit Host(HostSetup setup);
    ~Host();  // the World goes first, then the store closes, then the folder is unlocked
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Locks the data folder, opens the stores and builds the World with its services; false with
    // `error` set when the data folder cannot be used or another process holds it.
    bool Open(std::string& error);
    // Builds the objects that survive scene loads and registers the scenes; false with `error`
    // set when the content leaves nothing to play.
    bool LoadContent(std::string& error);
    // Loads the first scene of the build list.
    void Start();
    // One frame: the input source feeds the frame's input, then the World steps.
    void Step(InputSource* input = nullptr);
    // The application quits (OnApplicationQuit reaches every component).
    void Quit();

    World& world() { return *world_; }
    PreferencesStore& prefs() { return *store_; }
    ServicesSystem& services();
    const HostSetup& setup() const { return setup_; }
    // Coins an earlier run left owed and this one paid at Open, before anything else.
    int64_t settledOwed() const { return settledOwed_; }

private:
    HostSetup setup_;
    std::unique_ptr<DataFolderLock> lock_;  // held until the store has closed
    std::shared_ptr<PreferencesStore> store_;
    std::unique_ptr<World> world_;
    int64_t settledOwed_ = 0;
};

}  // namespace fl::app
