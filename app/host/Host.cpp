/*
 * Boots and drives one game: Open makes the store and the World, LoadContent fills the World,
 * Start loads scene 0 and Step then runs one frame per call. All but Open use world_ without a
 * null check, so Open must have returned true first. Lock, store and World are acquired in that
 * order and released in reverse.
 */
#include "app/host/Host.h"

#include "app/host/GameScenes.h"
#include "engine/core/ApplicationState.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/storage/PrefsCheckpoints.h"
#include "engine/storage/WorldStores.h"
#include "game/mission/level/RewardLedger.h"
#include "services/ServicesSystem.h"

namespace fl::app {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}

Host::Host(HostSetup setup) : setup_(std::move(setup)) {
    if (!setup_.scenes) setup_.scenes = RegisterGameScenes;
}

Host::~Host() {
    world_.reset();
    if (store_) store_->Close();
    lock_.reset();
}

ServicesSystem& Host::services() { return world_->GetSystem<ServicesSystem>(); }

bool Host::Open(std::string& error) {
    // The test is on world_, so an Open refused by the folder lock can be tried again on the same
    // Host.
    if (world_) {
        error = "the host is already open";
        return false;
    }
    // Nothing in the folder is opened before it is ours.
    lock_ = DataFolderLock::Acquire(setup_.dataFolder, error);
    if (!lock_) return false;
    store_ = PreferencesStore::Open(setup_.dataFolder);
    // A run killed after a win (or a box) left coins owed: they reach the balance first.
    settledOwed_ = RewardLedger::SettleOwed(*store_);
    // Owed coins are already settled here, so a callback that reads the starting progress sees
    // them in it.
    if (setup_.onStoreOpen) setup_.onStoreOpen(*store_, setup_.dataFolder);

    world_ = std::make_unique<World>();
    WorldStores& stores = world_->GetSystem<WorldStores>();
    stores.SetPreferences(store_);
    stores.SetDataFolder(setup_.dataFolder);
    // A supplied clock is moved into the World, so setup().clock is null from here on.
    world_->SetClock(setup_.clock ? std::move(setup_.clock) : std::make_unique<FixedClock>(kFrameSeconds));
    world_->random().InitState(setup_.seed);
    world_->application().device = setup_.device;
    world_->application().persistentDataPath = setup_.dataFolder;
    ServicesSystem& services = world_->GetSystem<ServicesSystem>();
    services.Configure(setup_.backend);
    services.SetSeed(setup_.seed);
    if (setup_.telemetryFile) services.telemetry().OpenFile(setup_.dataFolder);
    world_->GetSystem<PrefsCheckpoints>();
    if (!setup_.cacheDir.empty())
        world_->GetSystem<NavMeshSystem>().SetCache(std::make_shared<NavMeshCache>(setup_.cacheDir / "navmesh"));
    return true;
}

bool Host::LoadContent(std::string& error) {
    BuildPersistentObjects(*world_, setup_.persistent, ContentPaths::At(setup_.contentDir));
    if (!setup_.scenes(*world_, ContentPaths::At(setup_.contentDir), error)) {
        error = "the content cannot be played: " + error;
        return false;
    }
    // A registrar can return true without having registered a scene; Start loads index 0, so an
    // empty list is refused here.
    if (world_->scenes().sceneCountInBuildSettings() == 0) {
        error = "the content gives no scene to play";
        return false;
    }
    return true;
}

void Host::Start() { world_->scenes().LoadNow(0); }

// With frame() at 41, the contract counter is set to 42 before BeforeFrame runs, so a violation
// raised while feeding input carries the same number as one in the step it feeds.
void Host::Step(InputSource* input) {
    // Violations are dated with the frame about to run.
    if (setup_.contracts) setup_.contracts->SetFrame(world_->frame() + 1);
    if (input) input->BeforeFrame();
    world_->Step();
}

// This only notifies: the World, the store and the folder lock stay until the Host is destroyed.
void Host::Quit() { world_->NotifyApplicationQuit(); }

}  // namespace fl::app
