// The ads manager with both adapters against the ad network, consent and analytics stand-ins:
// the start-up order, consent gating, revenue, and the sound behaviour where networks misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/analytics/EventsTracker.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/RemoteData.h"
#include "game/monetization/AdNetworkAdmob.h"
#include "game/monetization/AdNetworkAppLovin.h"
#include "game/monetization/AdsManager.h"
#include "services/ServiceBackend.h"
#include "tests/game/analytics/ServicesTestSupport.h"

namespace fl {
namespace {

using namespace testing_support;
using MirelowMonetization::AdsManagement::AdNetworkAdmob;
using MirelowMonetization::AdsManagement::AdNetworkAppLovin;
using MirelowMonetization::AdsManagement::AdSdkType;
using MirelowMonetization::AdsManagement::AdsManager;
using MirelowMonetization::AdsManagement::PaidEventsSDKs;
using MirelowMonetization::EventsTracking::AdCallLocation;
using MirelowMonetization::EventsTracking::EventsTracker;
using MirelowMonetization::EventsTracking::SDKType;

// A long run of one letter does not turn up in a record by chance, so finding it in a dump means
// the key itself got out.
const std::string kSdkKey(86, 'k');

// The records whose arguments mention `fragment`.
std::vector<TelemetryRecord> Only(const std::vector<TelemetryRecord>& records, std::string_view fragment) {
    // Searches the arguments as dumped JSON text, so a match may lie in a key, a value or a nested
    // object. The records keep their order.
    std::vector<TelemetryRecord> out;
    for (const auto& r : records)
        if (r.args.dump().find(fragment) != std::string::npos) out.push_back(r);
    return out;
}

// Makes a fresh object on each call, so a test can change its copy freely. The ids name their
// network, which lets a record be traced to the adapter that made it. The two AdMob banner units
// matter to the test that counts requests per round.
std::shared_ptr<AdsSetting> TestSettings() {
    auto s = std::make_shared<AdsSetting>();
    s->bannerIds = {"admob-banner-1", "admob-banner-2"};
    s->mrecIds = {"admob-mrec"};
    s->interstitialIds = {"admob-inter-1", "admob-inter-2"};
    s->rewardedIds = {"admob-rewarded"};
    s->appOpenIds = {"admob-appopen"};
    s->maxSDKKey = kSdkKey;
    s->maxBanner = "max-banner";
    s->maxInterstitial = "max-inter";
    s->maxRewarded = "max-rewarded";
    s->maxAppOpen = "max-appopen";
    s->maxMrecId = "max-mrec";
    return s;
}

// Configure the services with Backend first where a test needs it, then start the game objects
// with Launch; the adapters send their first requests soon after that.
class StandIns : public ServicesWorld {
protected:
    void Backend(std::string_view json) {
        ServiceBackend backend;
        backend.MergeJson(json, "test-backend.json");
        // An ASSERT leaves only this helper, not the test that called it: on bad JSON the services
        // keep their former set-up and the test is marked as failed.
        ASSERT_TRUE(backend.errors.empty()) << backend.errors.front();
        services().Configure(backend);
    }
    void Launch(std::shared_ptr<AdsSetting> s = TestSettings()) {
        settings = std::move(s);
        world.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
        tracker = world.CreateGameObject("EventsTracker")->AddComponent<EventsTracker>();
        GameObject* root = world.CreateGameObject("AdsManager");
        // Kept inactive while the adapters and settings are attached. Switched on last, the
        // manager and its children wake with their references filled in.
        root->SetActive(false);
        admob = world.CreateGameObject("Admob", &root->transform())->AddComponent<AdNetworkAdmob>();
        applovin = world.CreateGameObject("Applovin", &root->transform())->AddComponent<AdNetworkAppLovin>();
        ads = root->AddComponent<AdsManager>();
        ads->adsSettings = settings;
        ads->admob = admob;
        ads->applovin = applovin;
        ads->eventsTracker = tracker;
        root->SetActive(true);
    }
    // Index of the first record of service.call, or -1.
    int First(std::string_view service, std::string_view call) const {
        const auto& records = const_cast<StandIns*>(this)->telemetry().Records();
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].service == service && records[i].call == call) return static_cast<int>(i);
        // -1 sorts before each real index, so a missing call would pass as the smaller side of a
        // "less than" check. A test has to rule it out first.
        return -1;
    }
    size_t Count(std::string_view service, std::string_view call) { return telemetry().Calls(service, call).size(); }
    // AdMob loads of any format.
    size_t AdmobLoads() {
        size_t n = 0;
        for (const char* c : {"BannerView.LoadAd", "InterstitialAd.Load", "RewardedAd.Load", "AppOpenAd.Load"})
            n += Count("GoogleMobileAds", c);
        return n;
    }
    // MAX loads of three full-screen formats; its banner and medium rectangle are not counted.
    size_t MaxLoads() {
        size_t n = 0;
        for (const char* c : {"LoadInterstitial", "LoadRewardedAd", "LoadAppOpenAd"}) n += Count("AppLovinMAX", c);
        return n;
    }

    std::shared_ptr<AdsSetting> settings;
    EventsTracker* tracker = nullptr;
    AdsManager* ads = nullptr;
    AdNetworkAdmob* admob = nullptr;
    AdNetworkAppLovin* applovin = nullptr;
};

TEST_F(StandIns, StartUpRunsFirebaseThenConsentAndAdmobThenMaxAndFetchesOnceFirebaseIsReady) {
    auto s = TestSettings();
    // Choosing Google Analytics is what brings Firebase into the start-up; with the plain settings
    // nothing asks for it.
    s->eventsSdkType = SDKType::GoogleAnalytics;
    s->showConsentMsg = true;
    Launch(s);
    world.StepSeconds(6);
    const int firebase = First("FirebaseApp", "CheckAndFixDependenciesAsync");
    const int fetch = First("FirebaseRemoteConfig", "FetchAsync");
    const int consent = First("UserMessagingPlatform", "ConsentInformation.Update");
    const int mobileAds = First("GoogleMobileAds", "MobileAds.Initialize");
    const int max = First("AppLovinMAX", "InitializeSdk");
    // Anchors the chain: with firebase at 0 or more, each later "greater than" also proves that
    // its own call was made, since a missing one would be -1.
    ASSERT_GE(firebase, 0);
    EXPECT_LT(firebase, consent);
    EXPECT_LT(consent, mobileAds);
    EXPECT_LT(mobileAds, max);
    // The fetch is compared with Firebase alone; its place among consent and the ad networks is
    // left open.
    EXPECT_GT(fetch, firebase);
    EXPECT_TRUE(MirelowMonetization::AdsManagement::FirebaseManager::hasInitialized());
    EXPECT_TRUE(admob->isInitialized && applovin->isInitialized);
    EXPECT_GT(AdmobLoads(), 0u);
    EXPECT_GT(MaxLoads(), 0u);
    // The key reaches MAX only, never a record or the log.
    for (const auto& r : telemetry().Records()) EXPECT_EQ(r.ToJson().dump().find(kSdkKey), std::string::npos);
}

TEST_F(StandIns, WithoutConsentAdmobRequestsNothingWhileMaxStillServes) {
    struct Case {
        const char* consent;
        int consentAcquiredBefore;  // a returning player's stored flag
        bool admobServes;
    };
    // The outcome turns on whether the question was settled. A dismissed or failed form leaves it
    // open and AdMob stays silent. A refusal is an answer, so it serves, as it does where no
    // consent is needed.
    const Case cases[] = {
        {R"({"region": "EEA", "decision": "dismiss"})", 0, false},
        {R"({"region": "EEA", "decision": "dismiss"})", 1, false},  // the stored flag alone decides nothing
        {R"({"region": "EEA", "formFails": true})", 0, false},
        {R"({"region": "EEA", "decision": "decline"})", 0, true},  // non-personalised ads
        {R"({"region": "EEA", "decision": "accept"})", 0, true},
        {R"({"region": "NotEEA"})", 0, true},
    };
    // Each row gets its own world, services and stored flag, so no answer carries over to the
    // next.
    for (const Case& c : cases) {
        World w;
        auto& svc = w.GetSystem<ServicesSystem>();
        ServiceBackend backend;
        // The row holds just the inner object; here it is wrapped into {"consent": {...}}, the
        // form the services read.
        backend.MergeJson(std::string(R"({"consent": )") + c.consent + "}", "consent.json");
        svc.Configure(backend);
        PlayerPrefs::SetInt("ConsentAcquired", c.consentAcquiredBefore);
        auto s = TestSettings();
        s->showConsentMsg = true;
        w.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
        GameObject* root = w.CreateGameObject("AdsManager");
        root->SetActive(false);
        auto* a = w.CreateGameObject("Admob", &root->transform())->AddComponent<AdNetworkAdmob>();
        auto* b = w.CreateGameObject("Applovin", &root->transform())->AddComponent<AdNetworkAppLovin>();
        auto* m = root->AddComponent<AdsManager>();
        m->adsSettings = s;
        m->admob = a;
        m->applovin = b;
        root->SetActive(true);
        w.StepSeconds(10);
        const auto& t = svc.telemetry();
        size_t admobLoads = t.Calls("GoogleMobileAds", "BannerView.LoadAd").size() +
                            t.Calls("GoogleMobileAds", "InterstitialAd.Load").size() +
                            t.Calls("GoogleMobileAds", "RewardedAd.Load").size();
        // Exactly one request for the consent state in each row, also where the stored flag says
        // that consent was given before.
        EXPECT_EQ(t.Calls("UserMessagingPlatform", "ConsentInformation.Update").size(), 1u) << c.consent;
        // Compares yes with yes, not numbers: how many loads are sent does not matter, only
        // whether there are any.
        EXPECT_EQ(admobLoads > 0, c.admobServes) << c.consent << " stored " << c.consentAcquiredBefore;
        EXPECT_EQ(a->isInitialized, c.admobServes) << c.consent;
        // Consent for AdMob must not hold up MAX, so this holds in the rows where AdMob stays
        // uninitialised too.
        EXPECT_GT(t.Calls("AppLovinMAX", "LoadInterstitial").size(), 0u) << c.consent;
    }
}

TEST_F(StandIns, ConsentReachesAdjustEvenWhenFirebaseIsNeverStarted) {
    Backend(R"({"consent": {"region": "EEA", "decision": "accept"}})");
    auto s = TestSettings();
    s->showConsentMsg = true;  // and neither analytics nor revenue asks for Firebase
    Launch(s);
    world.StepSeconds(12);
    // Without this check the test could pass through the ordinary Firebase route and prove nothing
    // about Adjust on its own.
    EXPECT_EQ(First("FirebaseApp", "CheckAndFixDependenciesAsync"), -1);
    const auto sharing = telemetry().Calls("Adjust", "TrackThirdPartySharing");
    // Must stop here on a wrong count, because the next line reads element 0.
    ASSERT_EQ(sharing.size(), 1u);
    EXPECT_EQ(sharing[0].args["granularOptions"][0]["value"], "1");  // the EEA flag
    // Firebase was not started, so no consent may be sent to it either.
    EXPECT_EQ(Count("FirebaseAnalytics", "SetConsent"), 0u);
}

TEST_F(StandIns, AdmobRevenueKeepsItsOwnCurrencyForEveryService) {
    // Neither the amount nor the currency is a round default, so a report that falls back to
    // dollars shows up at once.
    Backend(R"({"ads": {"admob": {"interstitial": {"revenue": 0.0025, "currency": "EUR"}}}})");
    auto s = TestSettings();
    // Both networks have an interstitial ready; the priority makes sure that AdMob's is the one
    // shown and paid.
    s->interstitialAdPriority = AdSdkType::Admob;
    s->paidEventsSDKs = PaidEventsSDKs::Firebase | PaidEventsSDKs::AppMetrica;  // AppMetrica holds Adjust's bit
    s->eventsSdkType = SDKType::GoogleAnalytics;
    PlayerPrefs::SetInt("InterGapOver", 1);
    Launch(s);
    world.StepSeconds(5);
    ads->PlayInterstitialAd(AdCallLocation::LevelComplete);
    world.StepSeconds(8);
    // The banner pays too once its interval has run out; the interstitial's reports are the EUR ones.
    const auto adjust = Only(telemetry().Calls("Adjust", "TrackAdRevenue"), "admob_sdk");
    const auto metrica = Only(telemetry().Calls("AppMetrica", "ReportAdRevenue"), "Interstitial");
    const auto firebase = Only(telemetry().FirebaseEvents("ad_impression"), "Admob_Interstitial");
    // Exactly one report per service: none would mean a lost payment, two a doubled one.
    ASSERT_EQ(adjust.size(), 1u);
    ASSERT_EQ(metrica.size(), 1u);
    ASSERT_EQ(firebase.size(), 1u);
    EXPECT_EQ(adjust[0].args["currency"], "EUR");
    EXPECT_EQ(adjust[0].args["source"], "admob_sdk");
    EXPECT_NEAR(adjust[0].args["revenue"].get<double>(), 0.0025, 1e-9);
    EXPECT_EQ(metrica[0].args["currency"], "EUR");
    EXPECT_EQ(metrica[0].args["adType"], "Interstitial");
    EXPECT_NE(firebase[0].ToJson().dump().find("EUR"), std::string::npos);
    // The tracker's own count moves once for the advert, not once for each service it was reported
    // to.
    EXPECT_EQ(tracker->adCountOfType(AdType::Interstitial), 1);
}

TEST_F(StandIns, MaxRevenueGoesOnlyWhereTheSelectionSays) {
    auto s = TestSettings();
    s->paidEventsSDKs = PaidEventsSDKs::Adjust | PaidEventsSDKs::Firebase;  // 3: not AppMetrica
    PlayerPrefs::SetInt("InterGapOver", 1);
    Launch(s);
    world.StepSeconds(5);
    ads->PlayInterstitialAd(AdCallLocation::LevelComplete);
    world.StepSeconds(8);
    // The banner may earn during these seconds too, so the records are narrowed to the
    // interstitial by its unit prefix.
    const auto adjust = Only(telemetry().Calls("Adjust", "TrackAdRevenue"), "Interstitial_");
    ASSERT_EQ(adjust.size(), 1u);
    EXPECT_EQ(adjust[0].args["source"], "applovin_max_sdk");
    EXPECT_EQ(adjust[0].args["currency"], "USD");
    // The unit is the format and the ad unit id joined by an underscore.
    EXPECT_EQ(adjust[0].args["adRevenueUnit"], "Interstitial_max-inter");
    // Counted without a filter, so a banner payment sent there would fail the test as well.
    EXPECT_EQ(Count("AppMetrica", "ReportAdRevenue"), 0u);
}

TEST_F(StandIns, ARewardThatArrivesJustAfterTheCloseStillPays) {
    // The advert runs 4 s and closes before its reward is reported, so the close alone must not be
    // taken as a refusal.
    Backend(R"({"ads": {"user": {"rewarded": "watch", "rewardAfterClose": true, "rewardedSeconds": 4}}})");
    Launch();
    world.StepSeconds(5);
    std::vector<bool> results;
    ads->PlayRewardedAd(AdCallLocation::LevelComplete, [&](bool r) { results.push_back(r); });
    world.StepSeconds(8);
    // Comparing the whole list catches a wrong value and a second answer, such as false at the
    // close followed by true.
    EXPECT_EQ(results, std::vector<bool>{true});
}

class FailedShows : public StandIns, public ::testing::WithParamInterface<AdSdkType> {};

TEST_P(FailedShows, AreSettledAndTheNextAdvertIsRequested) {
    const bool onAdmob = GetParam() == AdSdkType::Admob;
    // The show list is used in order: the first attempt fails and a later one works. The network
    // name is spliced in, so the other network keeps its normal behaviour.
    Backend(std::string(R"({"ads": {")") + (onAdmob ? "admob" : "applovin") +
            R"(": {"all": {"show": ["fail", "show"]}}}})");
    auto s = TestSettings();
    s->rewardedAdPriority = s->interstitialAdPriority = GetParam();
    Launch(s);
    world.StepSeconds(5);
    // Translates the format into the load call of the network under test. Anything but Rewarded
    // counts as an interstitial.
    auto loads = [&](AdType type) {
        if (onAdmob)
            return Count("GoogleMobileAds", type == AdType::Rewarded ? "RewardedAd.Load" : "InterstitialAd.Load");
        return Count("AppLovinMAX", type == AdType::Rewarded ? "LoadRewardedAd" : "LoadInterstitial");
    };
    // Taken after the start-up loads, so growth beyond it must come from the failed show.
    const size_t rewardedLoads = loads(AdType::Rewarded);
    std::vector<bool> results;
    ads->PlayRewardedAd(AdCallLocation::Home, [&](bool r) { results.push_back(r); });
    world.StepSeconds(2);
    // The caller hears of the failure exactly once. Without an answer it would wait for a reward
    // that cannot come.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(ads->RewardedAdPending());
    EXPECT_GT(loads(AdType::Rewarded), rewardedLoads);  // the next one is on its way

    PlayerPrefs::SetInt("InterGapOver", 1);
    const size_t interstitialLoads = loads(AdType::Interstitial);
    Time::timeScale(0.01f);  // as under a settings screen
    ads->PlayInterstitialAd(AdCallLocation::WaveComplete);
    // Two real seconds at 0.01 are just 0.02 game seconds, so a recovery timed on game time would
    // hardly have moved by the check below.
    world.StepSeconds(2);
    EXPECT_EQ(Time::timeScale(), 1.f);  // the interstitial's failure gave the time back
    EXPECT_GT(loads(AdType::Interstitial), interstitialLoads);
}

// The network's name becomes the suffix of the test name, so a failure says which adapter broke.
INSTANTIATE_TEST_SUITE_P(BothNetworks, FailedShows, ::testing::Values(AdSdkType::Admob, AdSdkType::Applovin),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

TEST_F(StandIns, TheCollapsibleBannerWalksItsUnitsOnceThenPausesBeforeTheNextRound) {
    // With a fill of 0 no banner is ever delivered, so each request fails and the walk goes on to
    // the next unit.
    Backend(R"({"ads": {"admob": {"banner": {"fill": 0}}}})");
    auto s = TestSettings();
    s->useAdmobCollapsableBanner = true;
    s->bannerGap = 1000;  // no automatic show in between
    Launch(s);
    world.StepSeconds(20);
    // One round: both units once, never two requests at a time.
    EXPECT_EQ(Count("GoogleMobileAds", "BannerView.LoadAd"), 2u);
    world.StepSeconds(30);
    // 50 s in, a second round of two has been added to the first. Retrying without a pause would
    // have sent far more.
    EXPECT_EQ(Count("GoogleMobileAds", "BannerView.LoadAd"), 4u);
    ads->ShowBanner(AdCallLocation::Banner);  // a show request starts a round at once
    // No step lies between, so the fifth request must be sent inside the call itself and not by a
    // later frame.
    EXPECT_EQ(Count("GoogleMobileAds", "BannerView.LoadAd"), 5u);
    ads->ShowBanner(AdCallLocation::Banner);  // one in flight already
    // The fifth request cannot have been answered without a step, so the second call has to leave
    // it alone.
    EXPECT_EQ(Count("GoogleMobileAds", "BannerView.LoadAd"), 5u);
}

TEST_F(StandIns, TestDevicesReachMaxOnlyWithTestAds) {
    // The same device id is set in both passes, so testAds alone decides whether it is passed on.
    for (bool testAds : {false, true}) {
        World w;
        auto s = TestSettings();
        s->testAds = testAds;
        s->maxTestGoogleAdvIds = {"test-device-advertising-id"};
        w.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
        GameObject* root = w.CreateGameObject("AdsManager");
        auto* b = w.CreateGameObject("Applovin", &root->transform())->AddComponent<AdNetworkAppLovin>();
        auto* m = root->AddComponent<AdsManager>();
        m->adsSettings = s;
        m->applovin = b;
        // Opened before the first step, so it covers the start of the MAX SDK, where the key and
        // the device ids are in use.
        LogCapture log;
        w.StepSeconds(2);
        const auto& t = w.GetSystem<ServicesSystem>().telemetry();
        // The call itself is recorded, but the loop below insists that the record does not contain
        // the id.
        EXPECT_EQ(t.Calls("AppLovinMAX", "SetTestDeviceAdvertisingIdentifiers").size(), testAds ? 1u : 0u);
        for (const auto& r : t.Records())
            EXPECT_EQ(r.ToJson().dump().find("test-device-advertising-id"), std::string::npos);
        EXPECT_FALSE(log.Contains(kSdkKey));
        EXPECT_FALSE(log.Contains("test-device-advertising-id"));
    }
}

TEST(AdmobSizesAndConsent, MediumRectangleScalesByDensityAndAnUnknownDensityGivesThePlainSize) {
    struct Case {
        float dpi;
        int w, h;
    };
    // Half the density doubles both sides: 240 against 480 gives 600 by 500. Zero, a negative
    // value and NaN are no usable densities; scaling by them would give an infinite, negative or
    // undefined size, so they fall back to 300 by 250.
    for (Case c : {Case{480, 300, 250}, Case{240, 600, 500}, Case{0, 300, 250}, Case{-160, 300, 250},
                   Case{std::nanf(""), 300, 250}}) {
        const auto size = AdNetworkAdmob::MrecSizeFor(c.dpi);
        EXPECT_EQ(size.Width(), c.w) << c.dpi;
        EXPECT_EQ(size.Height(), c.h) << c.dpi;
    }
}

TEST(AdmobSizesAndConsent, PersonalisedNeedsPurposesOneToFourSevenNineAndTen) {
    // Position 0 holds purpose 1. This string has 1 to 4, 7, 9 and 10 set and 5, 6 and 8 at zero,
    // so it is the smallest grant that suffices.
    EXPECT_EQ(AdNetworkAdmob::PersonalisedFrom("1111001011"), '1');
    EXPECT_EQ(AdNetworkAdmob::PersonalisedFrom("1111111111"), '1');
    // Differs from the first string in its last digit, purpose 10, and that alone turns the
    // answer.
    EXPECT_EQ(AdNetworkAdmob::PersonalisedFrom("1111001010"), '0');
    // Five digits end before purpose 7. A purpose beyond the end counts as not granted, and the
    // string must not be read past its length.
    EXPECT_EQ(AdNetworkAdmob::PersonalisedFrom("11111"), '0');
}

}  // namespace
}  // namespace fl
