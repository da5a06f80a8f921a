/*
 * Looks up the current World's store on every call, so no store is cached here.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/storage/WorldStores.h"

namespace fl {

std::shared_ptr<PreferencesStore> PlayerPrefs::ActiveStore() { return WorldStores::Current().preferences(); }

PreferencesStore& PlayerPrefs::Store() { return *WorldStores::Current().preferences(); }

}  // namespace fl
