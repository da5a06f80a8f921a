/*
 * Plays a game's use of the simulated AppLovin MAX SDK: set the key, initialise, then load and
 * show by ad unit name while listening to the shared callback events. Start does the first part,
 * and calls made before it are refused and recorded with a reason. Unlike an AdMob ad, which is an
 * object, a MAX ad is known here only by its unit name, so the tests ask the SDK whether it is
 * ready. Time is stepped by hand, which lets loads, videos and an outage be placed exactly.
 */
#include <thread>

#include "AdsFixture.h"
#include "engine/core/ApplicationState.h"
#include "services/ads/AdViewer.h"
#include "services/applovin/MaxSdk.h"
#include "services/applovin/MaxSdkCallbacks.h"

namespace fl::test {
namespace {

const std::string kKey = "Zx9-" + std::string(78, 'k') + "_end";  // 86 characters, like a real key

class AppLovinTest : public AdsFixture {
protected:
    // The key has to be set before InitializeSdk, which refuses to start without one.
    // Initialisation takes 50 ms, so the world is stepped until it is done.
    void Start() {
        MaxSdk::SetSdkKey(kKey);
        MaxSdk::InitializeSdk();
        StepUntil([] { return MaxSdk::IsInitialized(); });
        ASSERT_TRUE(MaxSdk::IsInitialized());
    }
};

TEST_F(AppLovinTest, StartsWithItsKeyOnTheMainThreadAndNeverRecordsTheKeyOrTestDevices) {
    MaxSdk::LoadInterstitial("inter");  // before start: refused
    MaxSdk::InitializeSdk();            // no key yet: refused
    std::thread::id eventThread;
    bool success = false;
    // Subscribed before Start, because the event is raised while Start steps the world.
    ScopedConnection c = MaxSdkCallbacks::OnSdkInitializedEvent().Subscribe([&](const MaxSdkBase::SdkConfiguration& s) {
        eventThread = std::this_thread::get_id();
        success = s.IsSuccessfullyInitialized;
    });
    MaxSdk::SetTestDeviceAdvertisingIdentifiers({"38400000-8cf0-11bd-b23e-10b96e40000d"});
    Start();
    EXPECT_EQ(eventThread, mainThread);
    EXPECT_TRUE(success);

    const auto calls = telemetry().Calls("AppLovinMAX");
    // Five SDK calls have been made by now: the two refused ones, the test devices, the key and
    // the real start. The check also guards the indexing below.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0].dropped, "the SDK has not been initialised");
    EXPECT_EQ(calls[1].dropped, "no SDK key has been set");
    for (const auto& r : telemetry().Records()) {
        const std::string text = r.ToJson().dump();
        EXPECT_EQ(text.find(kKey), std::string::npos);
        EXPECT_EQ(text.find("38400000-8cf0-11bd-b23e-10b96e40000d"), std::string::npos);
    }
}

TEST_F(AppLovinTest, FullScreenAdsLoadShowPayInDollarsAndHide) {
    Start();
    std::vector<std::string> seen;
    auto& events = MaxSdkCallbacks::Rewarded();
    ScopedConnection c1 = events.OnAdLoadedEvent.Subscribe([&](const std::string&, const MaxSdkBase::AdInfo& info) {
        EXPECT_EQ(info.NetworkName, "AppLovin");
        seen.push_back("loaded");
    });
    ScopedConnection c2 = events.OnAdDisplayedEvent.Subscribe([&](auto&, auto&) { seen.push_back("displayed"); });
    ScopedConnection c3 = events.OnAdRevenuePaidEvent.Subscribe([&](auto&, const MaxSdkBase::AdInfo& info) {
        EXPECT_GT(info.Revenue, 0);
        seen.push_back("revenue");
    });
    ScopedConnection c4 =
        events.OnAdReceivedRewardEvent.Subscribe([&](auto&, auto&, auto&) { seen.push_back("reward"); });
    ScopedConnection c5 = events.OnAdHiddenEvent.Subscribe([&](auto&, auto&) { seen.push_back("hidden"); });
    ScopedConnection c6 = events.OnAdDisplayFailedEvent.Subscribe([&](auto&, const MaxSdkBase::ErrorInfo& e, auto&) {
        seen.push_back("failed " + std::to_string(static_cast<int>(e.Code)));
    });

    // Showing without a loaded ad is reported through the display-failed event with code -24, not
    // through a return value.
    MaxSdk::ShowRewardedAd("rewarded");  // nothing loaded
    StepSeconds(0.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed -24"}));
    // Emptied so that the final list holds the events of the successful show alone, in order.
    seen.clear();

    MaxSdk::LoadRewardedAd("rewarded");
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady("rewarded"));
    StepSeconds(0.2);
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady("rewarded"));
    MaxSdk::ShowRewardedAd("rewarded", "DoubleReward");
    // The ad stops being ready as soon as the show is requested, before any step, so it cannot be
    // shown twice.
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady("rewarded"));
    StepSeconds(0.5);
    ASSERT_TRUE(AdViewer::Current()->Showing());
    EXPECT_EQ(AdViewer::Current()->Showing()->network, "AppLovin MAX");
    // Together with the half second before, 3.5 s have passed since the show, enough for the 3 s
    // video, its reward and the hidden event.
    StepSeconds(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "displayed", "revenue", "reward", "hidden"}));
}

TEST_F(AppLovinTest, ShowFailuresAndOutagesComeFromTheBackend) {
    ServiceBackend b = QuickAdsBackend();
    // The first show fails and the second one presents, while loads still fill.
    b.ads.applovin.Format(AdFormat::Interstitial).show = OutcomePlan{1.0, {false, true}};
    b.outages = {{1.0, 2.0}};
    Use(b);
    Start();
    std::vector<int> failures;
    int loadFailures = 0;
    auto& events = MaxSdkCallbacks::Interstitial();
    ScopedConnection c1 = events.OnAdDisplayFailedEvent.Subscribe(
        [&](auto&, const MaxSdkBase::ErrorInfo& e, auto&) { failures.push_back(static_cast<int>(e.Code)); });
    ScopedConnection c2 = events.OnAdLoadFailedEvent.Subscribe([&](auto&, const MaxSdkBase::ErrorInfo& e) {
        EXPECT_EQ(e.Code, MaxSdkBase::ErrorCode::NoNetwork);
        ++loadFailures;
    });
    // Start-up takes about 0.05 s and these two waits bring the run to about 0.65 s, so the failed
    // show is over before the outage begins at 1 s.
    MaxSdk::LoadInterstitial("inter");
    StepSeconds(0.3);
    MaxSdk::ShowInterstitial("inter");
    StepSeconds(0.3);
    EXPECT_EQ(failures, (std::vector<int>{-4205}));
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("inter")) << "a failed show uses the ad up";

    // The run now stands near 1.25 s. The load below fails by about 1.55 s, still inside the
    // outage, and the further second leads to about 2.55 s, when the network is back.
    StepSeconds(0.6);  // into the outage (1 s to 2 s of the run)
    EXPECT_EQ(world->application().internetReachability, NetworkReachability::NotReachable);
    MaxSdk::LoadInterstitial("inter");
    StepSeconds(0.3);
    EXPECT_EQ(loadFailures, 1);
    StepSeconds(1);
    EXPECT_NE(world->application().internetReachability, NetworkReachability::NotReachable);
    MaxSdk::LoadInterstitial("inter");
    StepSeconds(0.3);
    MaxSdk::ShowInterstitial("inter");
    StepSeconds(3);
    EXPECT_EQ(failures.size(), 1u) << "the second show presents";
    // The outage is recorded once when it begins and once when it ends, not on each step it lasts.
    EXPECT_EQ(telemetry().Calls("Network", "Down").size(), 1u);
    EXPECT_EQ(telemetry().Calls("Network", "Up").size(), 1u);
}

TEST_F(AppLovinTest, AdViewsLoadByThemselvesAndPayOnlyOnScreen) {
    Start();
    int loaded = 0, paid = 0;
    ScopedConnection c1 = MaxSdkCallbacks::Banner().OnAdLoadedEvent.Subscribe([&](auto&, auto&) { ++loaded; });
    ScopedConnection c2 = MaxSdkCallbacks::Banner().OnAdRevenuePaidEvent.Subscribe([&](auto&, auto&) { ++paid; });
    // Creating the banner also loads it, with no load call from the game, but it stays hidden and
    // earns nothing until ShowBanner.
    MaxSdk::CreateBanner("banner", MaxSdkBase::BannerPosition::BottomCenter);
    StepSeconds(3);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(MaxSdk::IsBannerShowing("banner"));
    MaxSdk::ShowBanner("banner");
    StepSeconds(1.5);
    EXPECT_EQ(paid, 1);
    MaxSdk::DestroyBanner("banner");
    MaxSdk::ShowBanner("banner");
    // A destroyed unit name is unknown again: the call is dropped, and the reason is recorded at
    // once, without a step.
    EXPECT_EQ(telemetry().Calls("AppLovinMAX", "ShowBanner").back().dropped, "no ad view with this ad unit");
}

}  // namespace
}  // namespace fl::test
