#pragma once
// Starts GameAnalytics with the deployer's keys. The first manager becomes Instance and
// survives scene loads; a later one destroys its object.
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl {

class GameAnalyticsManager : public Behaviour, public ga::IGameAnalyticsATTListener {
public:
    static Ref<GameAnalyticsManager> Instance;

    // The deployer's keys; no default in code (content/settings/analytics_settings.json).
    ga::GameAnalyticsSettings settings;

    void Awake() override;
    void OnDestroy() override;

    // On iOS asks for tracking authorisation and starts on any answer; here it starts at once.
    void InitializeGameAnalytics();

    void GameAnalyticsATTListenerNotDetermined() override { ga::GameAnalytics::Initialize(); }
    void GameAnalyticsATTListenerRestricted() override { ga::GameAnalytics::Initialize(); }
    void GameAnalyticsATTListenerDenied() override { ga::GameAnalytics::Initialize(); }
    void GameAnalyticsATTListenerAuthorized() override { ga::GameAnalytics::Initialize(); }

    // {"gameAnalytics": {"gameKey": ..., "secretKey": ..., "build": ...}}. A missing or bad
    // file or field logs an error naming the file and JSON pointer (never a key) and leaves
    // the field empty.
    static ga::GameAnalyticsSettings LoadSettings(const std::filesystem::path& path);
    static ga::GameAnalyticsSettings SettingsFromJson(std::string_view text, std::string_view source);
};

}  // namespace fl
