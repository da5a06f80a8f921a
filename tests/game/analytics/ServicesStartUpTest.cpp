// The whole remote-configuration chain and the tracker's start-up against the stand-ins, with
// the deployment settings and the default backend, and no scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/analytics/EventsTracker.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "game/analytics/RemoteConfigManager.h"
#include "game/analytics/RemoteData.h"
#include "services/ServiceBackend.h"
#include "tests/game/analytics/ServicesTestSupport.h"

namespace fl {
namespace {

using MirelowMonetization::AdsManagement::AdsSetting;
using MirelowMonetization::AdsManagement::FirebaseManager;
using MirelowMonetization::AdsManagement::RemoteConfigManager;
using MirelowMonetization::EventsTracking::EventsTracker;
using testing_support::ServicesWorld;

std::filesystem::path SourceDir() {
    const char* root = std::getenv("FIELDLINE_SOURCE_DIR");
    return root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / "../../..";
}

class ServicesStartUp : public ServicesWorld {};

TEST_F(ServicesStartUp, RemoteChainAndTrackerStartUpWithTheDeploymentSettings) {
    // Capture starts ahead of the configuration, so the key and error checks at the end cover the
    // whole start-up.
    LogCapture log;
    const auto source = SourceDir();
    services().Configure(ServiceBackend::Load(ServiceBackend::DefaultFile(source / "content")));
    auto& owner = AddSettingsOwner();
    owner.settings = AdsSetting::Load(source / "content/settings/ads_settings.json");
    owner.showAppOpenOnLoad = owner.settings.showAppOpenOnLoad;
    ASSERT_EQ(owner.settings.maxSDKKey.size(), 86u);
    const auto gaSettings = GameAnalyticsManager::LoadSettings(source / "content/settings/analytics_settings.json");
    ASSERT_FALSE(gaSettings.gameKey.empty());

    // What the ads manager's start-up does, in its order.
    auto* remote = world.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
    world.CreateGameObject("GameAnalytics")->AddComponent<GameAnalyticsManager>()->settings = gaSettings;
    auto* tracker = world.CreateGameObject("EventsTracker")->AddComponent<EventsTracker>();
    tracker->SetSettings(owner.settings.eventsSdkType, owner.settings.showLogsOnEditor,
                         owner.settings.showLogsOnDevice, owner.settings.showLogsOnAndroidToast);
    tracker->SetPrefs(owner.settings.userCashPref, owner.settings.soundSettingsPref, owner.settings.musicSettingPref,
                      owner.settings.hapticSettingPref, owner.settings.userLevPref);
    int completions = 0;
    // Subscribed before initialisation so that a completion raised early is still counted. The
    // scoped connection ends before the counter it captures by reference, because locals are
    // destroyed in reverse order.
    ScopedConnection c = RemoteConfigManager::onRemoteFetchComplete().Subscribe([&] { ++completions; });
    RemoteConfigManager::InitRemoteDefaultValues();
    FirebaseManager::InitFirebase();
    world.StepSeconds(4);

    EXPECT_TRUE(FirebaseManager::hasInitialized());
    EXPECT_TRUE(RemoteConfigManager::hasInitialized());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(remote->GetValue<DoubleValue>("ShowInterstitialAdAfter")->value, 5);
    EXPECT_TRUE(tracker->sdksInitialized());
    EXPECT_EQ(telemetry().Calls("FirebaseAnalytics", "SetUserProperty").size(), 3u);
    // A rejected record prints its service, call and drop reason, which points straight at the
    // event that broke a rule.
    for (const auto& r : telemetry().Records()) EXPECT_TRUE(r.Accepted()) << r.service << "." << r.call << ": " << r.dropped;

    // Later events flow to every service the settings name.
    tracker->TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Rewarded,
                                     MirelowMonetization::EventsTracking::AdCallLocation::Home, 0.01,
                                     MirelowMonetization::AdsManagement::AdSdkType::Admob, "Simple_Admob", "unit");
    // One impression must fan out to three services. The design event joins network, ad type and
    // status, so Admob, Rewarded and Complete become "Admob:Rewarded:Complete".
    EXPECT_EQ(telemetry().FirebaseEvents("adImpressionComplete").size(), 1u);
    EXPECT_EQ(telemetry().DesignEvents().back(), "Admob:Rewarded:Complete");
    EXPECT_EQ(telemetry().AppMetricaEvents().size(), 1u);

    // The deployer's keys reach neither the log nor any service.
    for (const std::string& secret : {owner.settings.maxSDKKey, gaSettings.gameKey, gaSettings.secretKey}) {
        // Log text and recorded payloads are searched separately, since a key could leak through
        // one and not the other.
        EXPECT_FALSE(log.Contains(secret));
        for (const auto& r : telemetry().Records()) EXPECT_EQ(r.ToJson().dump().find(secret), std::string::npos);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fl
