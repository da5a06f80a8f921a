/*
 * Reads preferences from the engine's PlayerPrefs store, giving an empty string or 0 when no World
 * is current or the key is missing.
 */
#include "services/admob/ApplicationPreferences.h"

#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"

namespace fl::GoogleMobileAds::Api {

std::string ApplicationPreferences::GetString(std::string_view key) {
    if (!World::Current()) return {};
    return PlayerPrefs::GetString(key, "");
}

int ApplicationPreferences::GetInt(std::string_view key) {
    if (!World::Current()) return 0;
    return PlayerPrefs::GetInt(key, 0);
}

}  // namespace fl::GoogleMobileAds::Api
