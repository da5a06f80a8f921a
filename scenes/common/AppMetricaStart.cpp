/*
 * Reads the AppMetrica key from the analytics settings and activates the service with it; an
 * unreadable file or unusable key logs an error and returns before activation.
 */
#include "scenes/common/AppMetricaStart.h"

#include <string>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "services/appmetrica/AppMetrica.h"

namespace fl {

void BuildAppMetricaObject(World&, GameObject&, const ContentPaths& content) {
    const auto file = content.File("settings/analytics_settings.json");
    std::string error;
    const auto root = ReadJsonFile(file, JsonLimits::Settings(), error);
    if (!root) {
        Log::Error(file.string() + ": cannot be read; AppMetrica stays off (" + error + ")");
        return;
    }
    const auto section = root->is_object() ? root->find("appMetrica") : root->end();
    // When the section is absent or not an object, key merely repeats section. The test below
    // checks section first, so {"appMetrica": 5} stops there and key is never compared with
    // another container's end.
    const auto key = section != root->end() && section->is_object() ? section->find("apiKey") : section;
    if (section == root->end() || !section->is_object() || key == section->end() || !key->is_string() ||
        key->get<std::string>().empty()) {
        Log::Error(file.string() + "#/appMetrica/apiKey: expected the deployer's API key; AppMetrica stays off");
        return;
    }
    appmetrica::AppMetricaConfig config(key->get<std::string>());
    appmetrica::AppMetrica::Activate(config);
}

}  // namespace fl
