// The start-up objects built from the deployment settings: the ads manager with its adapters,
// and AppMetrica's activation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/monetization/AdNetworkAdmob.h"
#include "game/monetization/AdNetworkAppLovin.h"
#include "game/monetization/AdsManager.h"
#include "scenes/common/AdsObjects.h"
#include "scenes/common/AppMetricaStart.h"
#include "services/ServicesSystem.h"
#include "services/appmetrica/AppMetrica.h"

namespace fl {
namespace {

// FIELDLINE_SOURCE_DIR wins when it is set. Otherwise the root is three folders up from this
// source file, so the path compiled in as __FILE__ must still resolve at run time.
std::filesystem::path ContentDir() {
    const char* root = std::getenv("FIELDLINE_SOURCE_DIR");
    return (root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / "../../..") /
           "content";
}

TEST(StartUpObjects, TheAdsManagerComesWithBothAdaptersAndTheDeploymentSettings) {
    World world;
    using MirelowMonetization::AdsManagement::AdsManager;
    GameObject* go = world.CreateGameObject("AdsManager");
    // The object stays inactive while its components and settings are put on, and is switched on
    // before AdsManager::Instance is read.
    go->SetActive(false);
    BuildAdsManagerObject(world, *go, ContentPaths::At(ContentDir()));
    go->SetActive(true);
    AdsManager* ads = AdsManager::Instance.get();
    ASSERT_EQ(ads, go->GetComponent<AdsManager>());
    EXPECT_TRUE(ads->admob.As<MirelowMonetization::AdsManagement::AdNetworkAdmob>());
    EXPECT_TRUE(ads->applovin.As<MirelowMonetization::AdsManagement::AdNetworkAppLovin>());
    ASSERT_TRUE(ads->adsSettings);
    // Comparing just the length means a failure prints two numbers and not the key itself.
    EXPECT_EQ(ads->adsSettings->maxSDKKey.size(), 86u);
    EXPECT_EQ(MirelowMonetization::AdsManagement::IAdsManager::Instance(), ads);
}

TEST(StartUpObjects, AppMetricaIsActivatedOnlyWithAKey) {
    // Its own folder: the release and sanitizer trees may run this at the same time.
    const auto dir =
        std::filesystem::temp_directory_path() / ("fl-appmetrica-start-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "settings");
    struct Case {
        const char* text;
        bool activated;
    };
    // One usable key, one of the wrong JSON type, and one file without the section: the last two
    // must both end in no activation.
    for (const Case& c : {Case{R"({"appMetrica": {"apiKey": "secret-api-key"}})", true},
                          Case{R"({"appMetrica": {"apiKey": 7}})", false}, Case{R"({"gameAnalytics": {}})", false}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the builder reads it. Opening it also truncates what the previous case wrote.
        std::ofstream(dir / "settings/analytics_settings.json") << c.text;
        World world;
        LogCapture log;
        GameObject* go = world.CreateGameObject("AppMetrica");
        BuildAppMetricaObject(world, *go, ContentPaths::At(dir));
        auto& telemetry = world.GetSystem<ServicesSystem>().telemetry();
        EXPECT_EQ(telemetry.Calls("AppMetrica", "Activate").size(), c.activated ? 1u : 0u) << c.text;
        // The log must name the setting's JSON pointer exactly when activation did not happen, so
        // a wrong type and a missing section are both reported.
        EXPECT_EQ(log.Contains("#/appMetrica/apiKey"), !c.activated) << c.text;
        EXPECT_FALSE(log.Contains("secret-api-key"));
        for (const auto& r : telemetry.Records())
            EXPECT_EQ(r.ToJson().dump().find("secret-api-key"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fl
