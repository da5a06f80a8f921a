/*
 * Gives game code the preferences and data files of the World it runs in. Both start in memory and
 * the setters swap them whole; Current() finds them through the thread's World, or hands out
 * throwaway ones.
 */
#include "engine/storage/WorldStores.h"

#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace fl {

WorldStores::WorldStores(World&) : WorldStores() {}

WorldStores::WorldStores()
    : preferences_(PreferencesStore::InMemory()), dataFiles_(std::make_unique<DataFiles>(DataFiles::InMemory())) {}

void WorldStores::SetPreferences(std::shared_ptr<PreferencesStore> store) {
    preferences_ = store ? std::move(store) : PreferencesStore::InMemory();
}

void WorldStores::SetDataFolder(std::filesystem::path folder) {
    // The old DataFiles dies here, so references taken from dataFiles() end with it.
    dataFiles_ = std::make_unique<DataFiles>(std::move(folder));
}

void WorldStores::SetDataFilesInMemory() { dataFiles_ = std::make_unique<DataFiles>(DataFiles::InMemory()); }

WorldStores& WorldStores::Current() {
    if (World* world = World::Current()) return world->GetSystem<WorldStores>();
    ReportContractViolation(
        "PlayerPrefs or data files with no World on this thread: reach them from game code "
        "of a World (or open a World::Scope); worker threads post to the dispatcher",
        __FILE__, __LINE__);
    // The handler returned: stores that forget, made fresh for each call.
    thread_local std::unique_ptr<WorldStores> detached;
    // Destroys the stores returned by this thread's previous detached call; don't hold that
    // reference across calls.
    detached.reset(new WorldStores());
    return *detached;
}

}  // namespace fl
