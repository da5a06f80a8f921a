/*
 * Checks how backend JSON becomes simulated ad behaviour and how that behaviour is counted
 * afterwards. Merging is tried with the content folder's own files, with a valid overlay and with
 * single mistakes that must leave the defaults standing. Fill rates are then run through real
 * loads in a World, where the seed decides the outcomes. The last test takes one ad from load to
 * close, reports its revenue to three services and reads the totals back out of the telemetry.
 */
#include <filesystem>

#include "AdsFixture.h"
#include "services/adjust/Adjust.h"
#include "services/admob/FullScreenAds.h"
#include "services/ads/AdFigures.h"
#include "services/appmetrica/AppMetrica.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/firebase/FirebaseApp.h"

namespace fl::test {
namespace {

TEST(AdBackendTest, TheShippedFileAndScenariosLoadCleanly) {
    LogCapture log;
    const ServiceBackend b = ServiceBackend::ForRun(SourceDir() / "content");
    // The streamed front() is evaluated only when the check fails, that is when there is an error
    // to show, so an empty list is not touched.
    EXPECT_TRUE(b.errors.empty()) << b.errors.front();
    EXPECT_EQ(b.ads.applovin.Format(AdFormat::Rewarded).network, "AppLovin");
    int scenarios = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "content/backend/scenarios")) {
        const ServiceBackend s = ServiceBackend::ForRun(SourceDir() / "content", entry.path());
        EXPECT_TRUE(s.errors.empty()) << entry.path() << ": " << s.errors.front();
        ++scenarios;
    }
    // The loop body would pass just as well on an empty folder, so the count makes sure that
    // scenarios were really loaded.
    EXPECT_GE(scenarios, 4) << "no fill, offline then online, EEA declines, show failures";
}

TEST(AdBackendTest, AdSectionsMergeFieldByFieldAndABadValueKeepsWhatItHad) {
    LogCapture log;
    ServiceBackend b;
    // The "all" section reaches each format and a format's own section goes on top, field by
    // field. Rewarded therefore takes its own fill list but keeps the EUR that came from "all",
    // while Banner has the rate 0.5.
    b.MergeJson(R"({"ads": {"admob": {"all": {"fill": 0.5, "currency": "EUR"}, "rewarded": {"fill": ["fail", "fill"]}},
                            "user": {"rewarded": "mixed"}},
                   "consent": {"region": "EEA", "decision": "decline", "latencyMs": {"form": 100}},
                   "outages": [{"from": 10, "to": 20}, {"from": 30}]})",
                "over.json");
    EXPECT_TRUE(b.errors.empty()) << b.errors.front();
    EXPECT_EQ(b.ads.admob.Format(AdFormat::Banner).fill.rate, 0.5);
    EXPECT_EQ(b.ads.admob.Format(AdFormat::Rewarded).fill.script, (std::vector<bool>{false, true}));
    EXPECT_EQ(b.ads.admob.Format(AdFormat::Rewarded).currency, "EUR");
    EXPECT_EQ(b.ads.user.rewarded, AdUserBackend::Rewarded::Mixed);
    EXPECT_EQ(b.consent.decision, ConsentBackend::Decision::Decline);
    EXPECT_EQ(b.consent.formMs, 100);
    ASSERT_EQ(b.outages.size(), 2u);
    // An outage without "to" has no end, so even a million seconds lies inside it. With "to" the
    // end is exclusive: 10 to 20 no longer covers 20.
    EXPECT_TRUE(b.outages[1].Covers(1e6));
    EXPECT_FALSE(b.outages[0].Covers(20));

    const struct {
        const char* json;
        const char* message;  // the start of the one error
    } cases[] = {
        {R"({"ads": {"applovin": {"banner": {"currency": "EUR"}}}})",
         "bad.json: /ads/applovin/banner/currency: expected \"USD\" (AppLovin MAX reports US dollars)"},
        {R"({"ads": {"admob": {"all": {"fill": 1.5}}}})", "bad.json: /ads/admob/all/fill: expected a rate from 0 to 1"},
        {R"({"ads": {"admob": {"interstitial": {"show": ["show", "maybe"]}}}})",
         "bad.json: /ads/admob/interstitial/show: expected a rate from 0 to 1 or a non-empty list"},
        {R"({"ads": {"user": {"rewarded": "sometimes"}}})", "bad.json: /ads/user/rewarded: expected one of \"watch\""},
        {R"({"consent": {"region": "Mars"}})", "bad.json: /consent/region: expected one of \"EEA\", \"NotEEA\""},
        {R"({"outages": [{"from": 20, "to": 10}]})", "bad.json: /outages/0/to: expected a time after \"from\""},
        {R"({"ads": {"admob": {"video": {}}}})", "bad.json: /ads/admob/video: unknown key, ignored"},
    };
    for (const auto& c : cases) {
        ServiceBackend bad;
        bad.MergeJson(c.json, "bad.json");
        ASSERT_EQ(bad.errors.size(), 1u) << c.json;
        // rfind with position 0 can match only at the start, so this is a prefix test and the rest
        // of a longer message may change freely.
        EXPECT_EQ(bad.errors[0].rfind(c.message, 0), 0u) << bad.errors[0];
        // The rejected values must not get through: a fill of 1.5 leaves the rate at 1.0, and EUR
        // for AppLovin leaves USD.
        EXPECT_EQ(bad.ads.admob.Format(AdFormat::Banner).fill.rate, 1.0);
        EXPECT_EQ(bad.ads.applovin.Format(AdFormat::Banner).currency, "USD");
        EXPECT_TRUE(bad.outages.empty());
    }
}

// The outcomes of 40 interstitial loads at a fill rate of one half, for a seed.
std::vector<bool> FillsFor(uint64_t seed) {
    World world;
    auto& services = world.GetSystem<ServicesSystem>();
    ServiceBackend b = QuickAdsBackend();
    // With an empty script the rate decides each load, which is what makes the seed matter.
    b.ads.admob.Format(AdFormat::Interstitial).fill = OutcomePlan{0.5, {}};
    services.Configure(b);
    services.SetSeed(seed);
    std::vector<bool> fills;
    for (int i = 0; i < 40; ++i)
        GoogleMobileAds::Api::InterstitialAd::Load("unit", {}, [&](auto ad, auto) { fills.push_back(ad != nullptr); });
    // Thirty steps are half a second at 60 Hz, well past the 100 ms a load takes, and the caller
    // checks that all 40 outcomes came.
    for (int i = 0; i < 30; ++i) world.Step();
    return fills;
}

TEST(AdBackendTest, FillRatesAreDrawnFromTheSeed) {
    const auto a = FillsFor(7), again = FillsFor(7), other = FillsFor(8);
    ASSERT_EQ(a.size(), 40u);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    const auto filled = std::count(a.begin(), a.end(), true);
    // Half of 40 is 20 with a standard deviation of about 3.2, so the bounds lie nearly four
    // deviations out and hold for almost any seed.
    EXPECT_GT(filled, 8);
    EXPECT_LT(filled, 32);
}

class AdFiguresTest : public AdsFixture {};

TEST_F(AdFiguresTest, CountsAdsPerNetworkAndFormatAndRevenuePerServiceInItsCurrency) {
    ServiceBackend b = QuickAdsBackend();
    // The script makes the first load fail and the second fill, so two loads give one ad to show.
    b.ads.admob.Format(AdFormat::Interstitial).fill = OutcomePlan{1.0, {false, true}};
    b.ads.admob.Format(AdFormat::Interstitial).currency = "EUR";
    Use(b);
    using GoogleMobileAds::Api::InterstitialAd;
    std::shared_ptr<InterstitialAd> ad;
    for (int i = 0; i < 2; ++i)
        InterstitialAd::Load("unit", {}, [&](auto loaded, auto) {
            // A load without fill passes null, which must not overwrite the ad that is kept.
            if (loaded) ad = loaded;
        });
    StepSeconds(0.5);
    ASSERT_NE(ad, nullptr);
    ad->Show();
    // The ad runs for 2 s, so it has opened, paid and closed by the end of these 3 s.
    StepSeconds(3);
    // What the game reports, to each service, after the paid event.
    auto check = firebase::FirebaseApp::CheckAndFixDependenciesAsync();
    StepUntil([&] { return check.IsCompleted(); });
    firebase::FirebaseAnalytics::LogEvent("ad_impression", {{"value", 0.0025}, {"currency", "EUR"}});
    adjust::AdjustAdRevenue revenue("admob_sdk");
    revenue.SetRevenue(0.0025, "EUR");
    adjust::Adjust::TrackAdRevenue(revenue);
    appmetrica::AppMetrica::Instance()->ReportAdRevenue({0.0025, "EUR"});  // not activated: dropped

    const AdFigures f = AdFigures::From(telemetry());
    // at() throws on a missing network or format, so an absent entry fails the test instead of
    // reading as zeros.
    const AdCounts c = f.counts.at({"AdMob", "Interstitial"});
    EXPECT_EQ(c, (AdCounts{2, 1, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(f.networkRevenue.at("AdMob").at("EUR"), 0.0025);
    EXPECT_DOUBLE_EQ(f.serviceRevenue.at("Firebase").at("EUR"), 0.0025);
    EXPECT_DOUBLE_EQ(f.serviceRevenue.at("Adjust").at("EUR"), 0.0025);
    EXPECT_EQ(f.serviceRevenue.count("AppMetrica"), 0u) << "a dropped report is not revenue";
    EXPECT_EQ(f.ToJson()["ads"]["AdMob"]["Interstitial"]["shown"], 1);
}

}  // namespace
}  // namespace fl::test
