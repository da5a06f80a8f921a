/*
 * Drives the simulated AdMob SDK through a World stepped at 60 Hz and checks what a game would
 * see: callbacks and their threads, error codes, event order, money and telemetry. Full-screen
 * tests load an ad through LoadAd, subscribe to its events, show it and then step past its length,
 * while the AdViewer plays the person in front of the screen. Since callbacks may arrive on an SDK
 * thread, results shared with them are often atomics or sit behind a lock. The step lengths depend
 * on the latencies and ad lengths set in QuickAdsBackend.
 */
#include <atomic>
#include <thread>

#include "AdsFixture.h"
#include "engine/core/ApplicationState.h"
#include "services/admob/BannerView.h"
#include "services/admob/FullScreenAds.h"
#include "services/admob/MobileAds.h"
#include "services/ads/AdViewer.h"

namespace fl::test {
namespace {

using namespace GoogleMobileAds::Api;
using GoogleMobileAds::Common::MobileAdsEventExecutor;

class AdMobTest : public AdsFixture {
protected:
    // Loads an interstitial (or rewarded ad) and steps until its callback has come.
    template <class Ad>
    std::shared_ptr<Ad> LoadAd(std::shared_ptr<LoadAdError>* error = nullptr) {
        // The callback writes to these locals by reference, so the function has to wait for it
        // before it returns.
        std::shared_ptr<Ad> loaded;
        std::atomic<bool> done{false};
        Ad::Load("unit-1", AdRequest{}, [&](std::shared_ptr<Ad> ad, std::shared_ptr<LoadAdError> e) {
            loaded = std::move(ad);
            if (error) *error = std::move(e);
            // Set last on purpose: the callback may run on an SDK thread, and once the stepping
            // thread sees this atomic as true, the ad and the error are already written.
            done = true;
        });
        StepUntil([&] { return done.load(); });
        return loaded;
    }
};

TEST_F(AdMobTest, InitialisesOnTheMainThreadAndRaisesAdEventsOnAnSdkThreadUnlessAsked) {
    std::thread::id initThread, loadThread, executorThread;
    MobileAds::Initialize([&](const InitializationStatus& status) {
        initThread = std::this_thread::get_id();
        // A failed ASSERT inside the callback leaves the callback alone, and the test body goes
        // on.
        ASSERT_NE(status.getAdapterStatusForClassName("com.google.android.gms.ads.MobileAds"), nullptr);
    });
    const int64_t initFrame = StepUntil([] { return MobileAds::IsInitialized(); });
    EXPECT_EQ(initFrame, 3);  // 50 ms at 60 Hz
    EXPECT_EQ(initThread, mainThread);

    std::atomic<bool> executed{false};
    InterstitialAd::Load("unit-1", AdRequest{}, [&](std::shared_ptr<InterstitialAd>, std::shared_ptr<LoadAdError>) {
        loadThread = std::this_thread::get_id();
        // Called from the load callback, this hands the inner function over to the main thread,
        // which is how a game gets back there without changing the setting used below.
        MobileAdsEventExecutor::ExecuteInUpdate([&] {
            executorThread = std::this_thread::get_id();
            executed = true;
        });
    });
    StepUntil([&] { return executed.load(); });
    EXPECT_NE(loadThread, mainThread) << "the load callback comes from an SDK thread";
    EXPECT_EQ(executorThread, mainThread);

    // From here the same kind of load must call back on the main thread. loadThread is written
    // again by the second callback, so the last check compares the new value.
    MobileAds::SetRaiseAdEventsOnUnityMainThread(true);
    std::atomic<bool> done{false};
    InterstitialAd::Load("unit-1", AdRequest{}, [&](std::shared_ptr<InterstitialAd>, std::shared_ptr<LoadAdError>) {
        loadThread = std::this_thread::get_id();
        done = true;
    });
    StepUntil([&] { return done.load(); });
    EXPECT_EQ(loadThread, mainThread);
}

TEST_F(AdMobTest, ScriptedFillGivesNoFillThenAdsAndOfflineGivesNetworkErrors) {
    ServiceBackend b = QuickAdsBackend();
    b.ads.admob.Format(AdFormat::Interstitial).fill = OutcomePlan{1.0, {false, false, true}};
    Use(b);
    std::vector<int> codes;  // -1: filled
    for (int i = 0; i < 4; ++i) {
        std::shared_ptr<LoadAdError> error;
        auto ad = LoadAd<InterstitialAd>(&error);
        // Code 3 is AdMob's no fill, and the 2 expected further down is its network error.
        codes.push_back(ad ? -1 : error->GetCode());
        // A load gives either an ad or an error, not both and not neither.
        EXPECT_EQ(ad == nullptr, error != nullptr);
    }
    EXPECT_EQ(codes, (std::vector<int>{3, 3, -1, -1})) << "fail, fail, fill; the last entry repeats";

    // The script's repeated last entry would still fill, so the failure that follows comes from
    // the lost connection alone.
    world->application().internetReachability = NetworkReachability::NotReachable;
    std::shared_ptr<LoadAdError> error;
    EXPECT_EQ(LoadAd<InterstitialAd>(&error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetCode(), 2);
}

TEST_F(AdMobTest, AnInterstitialOpensPaysInItsCurrencyAndClosesWhenThePersonDoes) {
    ServiceBackend b = QuickAdsBackend();
    b.ads.admob.Format(AdFormat::Interstitial).currency = "EUR";
    Use(b);
    auto ad = LoadAd<InterstitialAd>();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(ad->CanShowAd());
    std::vector<std::string> seen;
    AdValue paid;
    std::mutex m;  // events come from the SDK thread
    auto log = [&](std::string what) {
        std::lock_guard lock(m);
        seen.push_back(std::move(what));
    };
    ScopedConnection c1 = ad->OnAdFullScreenContentOpened.Subscribe([&] { log("opened"); });
    ScopedConnection c2 = ad->OnAdImpressionRecorded.Subscribe([&] { log("impression"); });
    // The value is stored before "paid" is logged, so a log that holds the entry implies the value
    // is there.
    ScopedConnection c3 = ad->OnAdPaid.Subscribe([&](const AdValue& v) {
        paid = v;
        log("paid");
    });
    ScopedConnection c4 = ad->OnAdFullScreenContentClosed.Subscribe([&] { log("closed"); });
    ScopedConnection c5 = ad->OnAdFullScreenContentFailed.Subscribe([&](const AdError&) { log("failed"); });
    ad->Show();
    StepSeconds(0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid"}));
    // AdMob counts in millionths of the currency unit: the backend's revenue of 0.0025 becomes
    // 0.0025 x 1,000,000 = 2500.
    EXPECT_EQ(paid.Value, 2500);
    EXPECT_EQ(paid.CurrencyCode, "EUR");
    ASSERT_TRUE(AdViewer::Current()->Showing());
    EXPECT_EQ(AdViewer::Current()->Showing()->format, "Interstitial");
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";

    // With the half second already stepped this makes 2.5 s, past the ad's 2 s.
    StepSeconds(2);  // the person watches its 2 s and closes it
    EXPECT_EQ(seen.back(), "closed");
    EXPECT_FALSE(AdViewer::Current()->Showing());

    ad->Show();  // again: the SDK refuses
    StepSeconds(0.2);
    EXPECT_EQ(seen.back(), "failed");
}

TEST_F(AdMobTest, RewardedAdsFollowThePersonsBehaviour) {
    using R = AdUserBackend::Rewarded;
    // Reward and close can come in either order when the video is watched, so a game must not
    // assume one. Closing early gives a close and no reward.
    const struct {
        R behaviour;
        bool rewardAfterClose;
        std::vector<std::string> expected;
    } cases[] = {
        {R::Watch, false, {"reward", "closed"}},
        {R::Watch, true, {"closed", "reward"}},
        {R::CloseEarly, false, {"closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        // Each case gets its own world, and its backend is applied after the swap, so nothing from
        // the previous case's ad carries over.
        world = std::make_unique<World>();
        ServiceBackend b = QuickAdsBackend();
        b.ads.user.rewarded = c.behaviour;
        b.ads.user.rewardAfterClose = c.rewardAfterClose;
        b.ads.user.closeEarlySeconds = 1;
        Use(b);
        auto ad = LoadAd<RewardedAd>();
        ASSERT_NE(ad, nullptr);
        std::vector<std::string> seen;
        ScopedConnection closed = ad->OnAdFullScreenContentClosed.Subscribe([&] { seen.push_back("closed"); });
        ad->Show([&](const Reward& r) {
            EXPECT_GT(r.Amount, 0);
            seen.push_back("reward");
        });
        // The video lasts 3 s. A watcher is checked at 2.5 s, before anything may be reported, and
        // again at 4 s, after the end. An early closer leaves at 1 s, so 1.5 s is already past the
        // close.
        StepSeconds(c.behaviour == R::CloseEarly ? 1.5 : 2.5);
        if (c.behaviour != R::CloseEarly) EXPECT_TRUE(seen.empty()) << "nothing before the video's end";
        StepSeconds(1.5);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(AdMobTest, AManualViewerHoldsTheAdUntilItClosesIt) {
    AdViewer& viewer = *AdViewer::Current();
    EXPECT_EQ(viewer.BackendBehaviour().rewardedSeconds, 3);
    // Under the manual policy an ad stays up until the test calls Close, whose argument says
    // whether the person watched to the end.
    viewer.SetPolicy(AdViewer::Policy::Manual);
    auto first = LoadAd<RewardedAd>();
    auto second = LoadAd<RewardedAd>();
    ASSERT_TRUE(first && second);
    int rewards = 0, closes = 0;
    ScopedConnection c1 = first->OnAdFullScreenContentClosed.Subscribe([&] { ++closes; });
    ScopedConnection c2 = second->OnAdFullScreenContentClosed.Subscribe([&] { ++closes; });

    first->Show([&](const Reward&) { ++rewards; });
    StepSeconds(10);  // far past the video's 3 s: nobody closes it
    ASSERT_TRUE(viewer.Showing());
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(viewer.Close(false));
    EXPECT_FALSE(viewer.Close(false)) << "one close per ad";
    // Close only asks for the ad to end. The closed event is expected within the next two steps,
    // not inside the call.
    world->Step();
    world->Step();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0) << "closed early: no reward";

    second->Show([&](const Reward&) { ++rewards; });
    StepSeconds(0.5);
    // Asked at 0.5 s, the close is accepted but held back until the 3 s video is over: at 2.5 s
    // the count is still 1, and by 3.5 s both the reward and the second close have come.
    EXPECT_TRUE(viewer.Close(true));  // watched to the end: the close waits for it
    StepSeconds(2);
    EXPECT_EQ(closes, 1);
    StepSeconds(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(viewer.Close(true)) << "nothing is showing";
}

TEST_F(AdMobTest, BannerImpressionsNeedTheViewOnScreenAndSizesTellBannerFromMrec) {
    BannerView banner("banner-unit",
                      AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
                      AdPosition::Bottom);
    // 300 by 250 is the medium rectangle size. Nothing else here says which format the view has,
    // so the recorded "Mrec" must come from the size.
    BannerView mrec("mrec-unit", AdSize(300, 250), AdPosition::BottomLeft);
    std::atomic<int> loaded{0}, impressions{0};
    std::atomic<int64_t> micros{0};
    ScopedConnection c1 = banner.OnBannerAdLoaded.Subscribe([&] { ++loaded; });
    ScopedConnection c2 = banner.OnAdImpressionRecorded.Subscribe([&] { ++impressions; });
    ScopedConnection c3 = banner.OnAdPaid.Subscribe([&](const AdValue& v) { micros += v.Value; });
    banner.LoadAd(AdRequest{});
    world->Step();
    // One step after LoadAd the 100 ms load is still under way, so the banner finishes loading
    // while hidden. That separates being loaded, which counts once, from being seen, which does
    // not count yet.
    banner.Hide();  // what a game does until it wants the banner on screen
    StepSeconds(3);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(impressions, 0) << "a hidden banner records no impression";
    banner.Show();
    // Showing the view is enough for the impression and its payment; no second LoadAd is needed.
    StepSeconds(1.5);
    EXPECT_EQ(impressions, 1);
    EXPECT_GT(micros, 0);
    EXPECT_TRUE(banner.IsVisible());

    mrec.LoadAd(AdRequest{});
    StepSeconds(0.5);
    const auto loads = telemetry().Calls("GoogleMobileAds", "BannerView.LoadAd");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].args["format"], "Banner");
    EXPECT_EQ(loads[1].args["format"], "Mrec");

    // A destroyed view's load never calls back.
    BannerView gone("banner-unit", AdSize::Banner(), AdPosition::Top);
    std::atomic<int> goneLoaded{0};
    ScopedConnection c4 = gone.OnBannerAdLoaded.Subscribe([&] { ++goneLoaded; });
    gone.LoadAd(AdRequest{});
    // No step lies between load and destroy, so the load is certainly still pending. The second
    // stepped afterwards is ten times its 100 ms.
    gone.Destroy();
    StepSeconds(1);
    EXPECT_EQ(goneLoaded, 0);
}

TEST_F(AdMobTest, CollapsibleExtrasAreRecordedAndTestDeviceIdsAreNot) {
    RequestConfiguration config;
    config.TestDeviceIds = {"333422B3F7088CEC57E7E9C24342C760"};
    MobileAds::SetRequestConfiguration(config);
    BannerView view("banner-unit", AdSize::Banner(), AdPosition::Bottom);
    AdRequest request;
    request.Extras["collapsible"] = "bottom";
    request.Extras["collapsible_request_id"] = "0f8fad5b-d9cb-469f-a165-70867728950e";
    view.LoadAd(request);
    StepSeconds(0.5);
    EXPECT_TRUE(view.IsCollapsible());
    const auto extras = telemetry().Calls("GoogleMobileAds", "AdRequest.Extras");
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras[0].args["extras"]["collapsible"], "bottom");
    // Each record is searched as its whole JSON text, so the id would be found in whichever field
    // it turned up.
    for (const auto& r : telemetry().Records())
        EXPECT_EQ(r.ToJson().dump().find("333422B3F7088CEC57E7E9C24342C760"), std::string::npos);
}

}  // namespace
}  // namespace fl::test
