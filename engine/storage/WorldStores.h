#pragma once
// The stores a World keeps its player's progress in: the preferences (PlayerPrefs) and the
// data files. A World starts with fresh in-memory ones, so a test needs nothing and nothing
// passes from one World to the next; whoever boots a run installs the real ones on its World
// (the runner: the SQLite store and the data folder). Main thread only, like the World.
#include <filesystem>
#include <memory>

#include "engine/core/System.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/PreferencesStore.h"

namespace fl {

class WorldStores : public WorldSystem {
public:
    explicit WorldStores(World&);

    // nullptr goes back to a fresh in-memory store.
    void SetPreferences(std::shared_ptr<PreferencesStore> store);
    const std::shared_ptr<PreferencesStore>& preferences() const { return preferences_; }

    void SetDataFolder(std::filesystem::path folder);
    void SetDataFilesInMemory();
    DataFiles& dataFiles() { return *dataFiles_; }

    // The stores of the current World (World::Current). Without one, a broken contract: the
    // caller gets throwaway in-memory stores.
    static WorldStores& Current();

private:
    WorldStores();
    std::shared_ptr<PreferencesStore> preferences_;
    std::unique_ptr<DataFiles> dataFiles_;
};

}  // namespace fl
