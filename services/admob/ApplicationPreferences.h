#pragma once
// The SDK's access to the Android application preferences, where the consent platform writes
// the IAB TCF strings ("IABTCF_PurposeConsents", "IABTCF_gdprApplies", ...). Missing keys
// read as "" and 0. Held in the engine's preferences store, so they last between runs.
#include <string>
#include <string_view>

namespace fl::GoogleMobileAds::Api {

class ApplicationPreferences {
public:
    static std::string GetString(std::string_view key);
    static int GetInt(std::string_view key);
};

}  // namespace fl::GoogleMobileAds::Api
