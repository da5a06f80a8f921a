#pragma once
// A world with the service stand-ins and a fresh preferences store, and a stand-in for the
// ads manager's side of the settings registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ApplicationState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "services/ServicesSystem.h"

namespace fl::testing_support {

using MirelowMonetization::AdsManagement::AdsSetting;
using MirelowMonetization::AdsManagement::AdsSettingsOwner;
using MirelowMonetization::AdsManagement::AdsSettingsRegistry;

// What the ads manager will offer the package: its settings and its copy of showAppOpenOnLoad.
class SettingsOwner : public Behaviour, public AdsSettingsOwner {
public:
    AdsSetting settings;
    bool showAppOpenOnLoad = false;
    AdsSetting* OwnedAdsSettings() override { return &settings; }
    bool OwnShowAppOpenOnLoad() const override { return showAppOpenOnLoad; }
};

class ServicesWorld : public ::testing::Test {
protected:
    ServicesSystem& services() { return world.GetSystem<ServicesSystem>(); }
    TelemetryRecorder& telemetry() { return services().telemetry(); }

    // Registers a settings owner, as the ads manager does when it is created.
    SettingsOwner& AddSettingsOwner() {
        auto* owner = world.CreateGameObject("AdsManager")->AddComponent<SettingsOwner>();
        world.GetSystem<AdsSettingsRegistry>().Register(*owner);
        return *owner;
    }

    World world;
};

// Messages of a level that contain `fragment`.
inline std::vector<std::string> MessagesWith(const LogCapture& log, LogLevel level, std::string_view fragment) {
    std::vector<std::string> out;
    for (const auto& m : log.Messages(level))
        if (m.find(fragment) != std::string::npos) out.push_back(m);
    return out;
}

}  // namespace fl::testing_support
