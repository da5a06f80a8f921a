#include "engine/storage/PlayerPrefs.h"

#include <utility>

namespace fl {
namespace {

std::shared_ptr<PreferencesStore>& Active() {
    static std::shared_ptr<PreferencesStore> active;
    return active;
}

}  // namespace

void PlayerPrefs::SetActiveStore(std::shared_ptr<PreferencesStore> store) { Active() = std::move(store); }

std::shared_ptr<PreferencesStore> PlayerPrefs::ActiveStore() {
    Store();
    return Active();
}

PreferencesStore& PlayerPrefs::Store() {
    std::shared_ptr<PreferencesStore>& active = Active();
    if (!active) active = PreferencesStore::InMemory();
    return *active;
}

}  // namespace fl
