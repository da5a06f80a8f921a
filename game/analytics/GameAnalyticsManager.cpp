/*
 * Keeps one manager alive across scenes and hands GameAnalytics its keys before starting it,
 * directly or through the iOS tracking request. The static loaders build those keys from JSON:
 * LoadSettings reads the text and SettingsFromJson parses it, both logging and returning empty
 * settings when the input is unusable. Nothing here assigns the result to `settings`, which has to
 * be filled before InitializeGameAnalytics.
 */
#include "game/analytics/GameAnalyticsManager.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/monetization/MW_Extensions.h"

namespace fl {

Ref<GameAnalyticsManager> GameAnalyticsManager::Instance;

void GameAnalyticsManager::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void GameAnalyticsManager::OnDestroy() {
    // A duplicate destroyed by Awake can get here too; the check keeps it from clearing the
    // surviving manager's Instance.
    if (Instance.get() == this) Instance.Reset();
}

void GameAnalyticsManager::InitializeGameAnalytics() {
    ga::GameAnalytics::SetSettings(settings);
    // This object is the listener: whichever answer comes back, its override calls Initialize, so
    // the settings have to be handed over before the request.
    if (MirelowMonetization::MW_Extensions::IOSPlatform) ga::GameAnalytics::RequestTrackingAuthorization(*this);
    else ga::GameAnalytics::Initialize();
}

ga::GameAnalyticsSettings GameAnalyticsManager::SettingsFromJson(std::string_view text, std::string_view source) {
    ga::GameAnalyticsSettings out;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(std::string(source) + ": not valid JSON (byte " + std::to_string(e.byte) +
                   "); GameAnalytics starts without keys");
        return out;
    } catch (const nlohmann::json::exception&) {  // a number out of range
        Log::Error(std::string(source) + ": not valid JSON (a number out of range); GameAnalytics starts without keys");
        return out;
    }
    const auto section = root.is_object() ? root.find("gameAnalytics") : root.end();
    // These tests run before `section` is read; for example [] or {"gameAnalytics": 5} stops here
    // with empty settings.
    if (!root.is_object() || section == root.end() || !section->is_object()) {
        Log::Error(std::string(source) + "#/gameAnalytics: expected an object; GameAnalytics starts without keys");
        return out;
    }
    // An absent key leaves its field empty without a log; a value of another type, such as a
    // numeric build, is logged.
    auto read = [&](const char* name, std::string& field) {
        auto it = section->find(name);
        if (it == section->end()) return;
        if (it->is_string()) field = it->get<std::string>();
        else Log::Error(std::string(source) + "#/gameAnalytics/" + name + ": expected a string; left empty");
    };
    read("gameKey", out.gameKey);
    read("secretKey", out.secretKey);
    read("build", out.build);
    return out;
}

ga::GameAnalyticsSettings GameAnalyticsManager::LoadSettings(const std::filesystem::path& path) {
    std::string why;
    const auto text = ReadBoundedFile(path, JsonLimits::Settings().maxBytes, why);
    if (!text) {
        Log::Error(path.string() + ": cannot be read; GameAnalytics starts without keys (" + why + ")");
        return {};
    }
    return SettingsFromJson(*text, path.string());
}

}  // namespace fl
