#include "ServicesFixture.h"
#include "services/adjust/Adjust.h"
#include "services/appmetrica/AppMetrica.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/firebase/FirebaseApp.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl::test {
namespace {

using ga::GameAnalytics;

class SdkCallsTest : public ServicesFixture {};

TEST_F(SdkCallsTest, GameAnalyticsDropsEventsBeforeInitializeAndIdsTheSdkRejects) {
    Use(QuickBackend());
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    // Sent before Initialize on purpose. It stays dropped; the later initialisation does not send
    // it again.
    GameAnalytics::NewDesignEvent("MainMenu");
    GameAnalytics::Initialize();
    EXPECT_TRUE(GameAnalytics::IsInitialized());
    GameAnalytics::NewDesignEvent("Admob:Interstitial:Show");
    GameAnalytics::NewDesignEvent("MainMenu:Play:Level3:Wave2:Progression Complete:Shop");
    // The double colon makes an empty fifth part. This id also has six parts, yet the reason
    // checked below names part 5, so an empty part is reported ahead of the excessive count.
    GameAnalytics::NewDesignEvent("MainMenu:Play:Level1:Wave1::Home");
    GameAnalytics::NewDesignEvent("levelProgression", {{"ProgType", "Started"}, {"Stage", "2"}});
    // 2.5 has an exact binary form, so the float passed here equals the double it is compared with
    // later. A value such as 0.99f would not.
    GameAnalytics::NewDesignEvent("Weapons", 2.5f);
    GameAnalytics::NewResourceEvent(ga::GAResourceFlowType::Sink, "USD", 0.99f, "Consumable", "Pack");

    // DesignEvents lists the ids of refused events too, so its order matches the indexes used on
    // `design` below.
    EXPECT_EQ(telemetry().DesignEvents(),
              (std::vector<std::string>{"MainMenu", "Admob:Interstitial:Show",
                                        "MainMenu:Play:Level3:Wave2:Progression Complete:Shop",
                                        "MainMenu:Play:Level1:Wave1::Home", "levelProgression", "Weapons"}));
    const auto design = telemetry().Calls("GameAnalytics", "NewDesignEvent");
    EXPECT_EQ(design[0].dropped, "GameAnalytics is not initialised");
    EXPECT_TRUE(design[1].Accepted());
    EXPECT_EQ(design[2].dropped, "the event id has 6 parts; at most 5 are allowed");
    EXPECT_EQ(design[3].dropped, "part 5 of the event id must have 1 to 64 characters");
    EXPECT_EQ(design[4].args["customFields"].dump(), R"({"ProgType":"Started","Stage":"2"})");
    EXPECT_EQ(design[5].args["eventValue"], 2.5);
    const auto resource = telemetry().Calls("GameAnalytics", "NewResourceEvent");
    ASSERT_EQ(resource.size(), 1u);
    EXPECT_TRUE(resource[0].Accepted());
    EXPECT_EQ(resource[0].args["flowType"], "Sink");
}

TEST_F(SdkCallsTest, AppMetricaInstanceFollowsTheBackendAndEventsCarryTheirJson) {
    ServiceBackend backend = QuickBackend();
    backend.appMetrica.present = false;
    Use(backend);
    EXPECT_EQ(appmetrica::AppMetrica::Instance(), nullptr);

    backend.appMetrica.present = true;
    // Configuring again takes effect on the running World: Instance changes from null to an object
    // without a restart.
    Use(backend);
    appmetrica::AppMetrica* metrica = appmetrica::AppMetrica::Instance();
    ASSERT_NE(metrica, nullptr);
    metrica->ReportEvent("Extras", R"({"Admob":{"Interstitial":"Show"}})");
    // The stray quote after Level makes this invalid JSON. The raw text must survive unchanged in
    // AppMetricaEvents, while the general record carries a `jsonError` entry.
    metrica->ReportEvent("GameData", R"({"Level"3":"x"})");
    metrica->ReportAdRevenue({0.0025, "USD", appmetrica::AdType::Other, "Admob_Native", "unit-1"});

    EXPECT_EQ(telemetry().AppMetricaEvents(),
              (std::vector<AppMetricaEventRecord>{{"Extras", R"({"Admob":{"Interstitial":"Show"}})"},
                                                  {"GameData", R"({"Level"3":"x"})"}}));
    const auto events = telemetry().Calls("AppMetrica", "ReportEvent");
    EXPECT_EQ(events[0].args["value"]["Admob"]["Interstitial"], "Show");
    EXPECT_TRUE(events[1].args.contains("jsonError")) << "broken JSON text is visible";
    const auto revenue = telemetry().Calls("AppMetrica", "ReportAdRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    // Compared as text, so the order of the fields is part of the check as well as their values.
    EXPECT_EQ(revenue[0].args.dump(),
              R"({"adRevenue":0.0025,"currency":"USD","adType":"Other","adNetwork":"Admob_Native","adUnitId":"unit-1"})");
}

TEST_F(SdkCallsTest, AppMetricaDropsReportsUntilActivatedWithAKey) {
    Use(QuickBackend());
    appmetrica::AppMetrica* metrica = appmetrica::AppMetrica::Instance();
    ASSERT_NE(metrica, nullptr);
    metrica->ReportEvent("Early");
    metrica->ReportAdRevenue({0.01, "USD"});
    appmetrica::AppMetrica::Activate(appmetrica::AppMetricaConfig(""));  // no key: still not active
    metrica->ReportEvent("NoKey");
    // Only calls from here on are accepted. The two events and the revenue reported earlier keep
    // their dropped state, because nothing is queued for a later activation.
    appmetrica::AppMetrica::Activate(appmetrica::AppMetricaConfig("metrica-api-key"));
    metrica->ReportEvent("Late", "{}");
    metrica->ReportAdRevenue({0.01, "USD"});

    const auto events = telemetry().Calls("AppMetrica", "ReportEvent");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].dropped, "AppMetrica has not been activated");
    EXPECT_EQ(events[1].dropped, "AppMetrica has not been activated");
    EXPECT_TRUE(events[2].Accepted());
    const auto revenue = telemetry().Calls("AppMetrica", "ReportAdRevenue");
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_FALSE(revenue[0].Accepted());
    EXPECT_TRUE(revenue[1].Accepted());
}

TEST_F(SdkCallsTest, AdjustAndFirebaseConsentAreRecordedAsGiven) {
    Use(QuickBackend());
    adjust::AdjustThirdPartySharing sharing;
    sharing.AddGranularOption("google_dma", "eea", "1");
    sharing.AddGranularOption("google_dma", "ad_personalization", "0");
    adjust::Adjust::TrackThirdPartySharing(sharing);
    adjust::AdjustAdRevenue revenue("applovin_max_sdk");
    revenue.SetRevenue(0.01, "USD");
    revenue.SetAdRevenueNetwork("AppLovin");
    revenue.SetAdRevenueUnit("Rewarded_unit");
    adjust::Adjust::TrackAdRevenue(revenue);
    // AnalyticsStorage is passed first, but the record lists AdStorage first, so the expected text
    // does not follow the order of this call.
    firebase::FirebaseAnalytics::SetConsent({{firebase::ConsentType::AnalyticsStorage, firebase::ConsentStatus::Denied},
                                             {firebase::ConsentType::AdStorage, firebase::ConsentStatus::Denied}});

    const auto adjustCalls = telemetry().Calls("Adjust");
    ASSERT_EQ(adjustCalls.size(), 2u);
    // `isEnabled` was never set and shows as null instead of being left out. The granular options
    // keep the order in which they were added, even for the same partner.
    EXPECT_EQ(adjustCalls[0].args.dump(),
              R"({"isEnabled":null,"granularOptions":[{"partnerName":"google_dma","key":"eea","value":"1"},)"
              R"({"partnerName":"google_dma","key":"ad_personalization","value":"0"}],"partnerSharingSettings":[]})");
    EXPECT_EQ(adjustCalls[1].args.dump(),
              R"({"source":"applovin_max_sdk","revenue":0.01,"currency":"USD","adRevenueNetwork":"AppLovin",)"
              R"("adRevenueUnit":"Rewarded_unit"})");
    EXPECT_EQ(telemetry().Calls("FirebaseAnalytics", "SetConsent")[0].args.dump(),
              R"({"consentSettings":{"AdStorage":"Denied","AnalyticsStorage":"Denied"}})");
}

TEST_F(SdkCallsTest, KeysNeverReachTelemetry) {
    Use(QuickBackend());
    const std::string sdkKey(86, 'K');
    // None of the SDK calls below receives this key as its own setting, so it has to be registered
    // by hand before it turns up in an event.
    services().AddSecret(sdkKey);
    GameAnalytics::SetSettings({"game-key-123", "secret-key-456", "1.0"});
    appmetrica::AppMetrica::Activate(appmetrica::AppMetricaConfig("metrica-api-key"));
    adjust::Adjust::InitSdk({"adjust-token", adjust::AdjustEnvironment::Production});
    // A key that leaks into an event by mistake is still hidden.
    firebase::FirebaseAnalytics::LogEvent("debug", "text", "key=" + sdkKey);
    GameAnalytics::Initialize();
    // Repeats keys that were given to AppMetrica and GameAnalytics, one as a whole value and one
    // inside a longer text. Masking must work across services and not only in the call that
    // brought the key.
    GameAnalytics::NewDesignEvent("Config", {{"apiKey", "metrica-api-key"}, {"note", "secret-key-456 oops"}});

    std::string all;
    // Searches the serialized records, so a key would be found in whichever field or service it
    // appeared.
    for (const auto& r : telemetry().Records()) all += r.ToJson().dump() + "\n";
    for (const char* secret : {"game-key-123", "secret-key-456", "metrica-api-key", "adjust-token"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    EXPECT_EQ(all.find(sdkKey), std::string::npos);
    // The key was only a part of this text, after "key=", yet the entire value is replaced.
    EXPECT_EQ(telemetry().FirebaseEvents("debug")[0].args["parameters"]["text"], "***");
    EXPECT_EQ(telemetry().Calls("AppMetrica", "Activate")[0].args["apiKey"], "***");
}

TEST_F(SdkCallsTest, CallsWithoutAWorldAreLoggedAndIgnored) {
    // Destroys the World and its services while the fixture's log capture lives on, so the message
    // can still be checked below.
    world.reset();
    firebase::FirebaseAnalytics::LogEvent("lost");
    GameAnalytics::NewDesignEvent("lost");
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    EXPECT_EQ(appmetrica::AppMetrica::Instance(), nullptr);
    // The caller still gets a usable task, but one that is not complete: without a World no frames
    // run to finish it.
    EXPECT_FALSE(firebase::FirebaseApp::CheckAndFixDependenciesAsync().IsCompleted());
    EXPECT_TRUE(log.Contains("FirebaseAnalytics.LogEvent: no World is running; the call is ignored"));
}

}  // namespace
}  // namespace fl::test
