/*
 * Runs the remote-config chain end to end: Firebase starts, values are fetched and activated, six
 * keys are copied into RemoteData, and a completion event is raised. Each test describes the
 * server through a ServiceBackend, lets the fixture's Run set up and start everything, then checks
 * the stored values, the log, the telemetry and how often completion fired. The seeded defaults
 * differ from most server values, which is how a test tells a copied value from an untouched one.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/analytics/FirebaseManager.h"
#include "game/analytics/RemoteConfigManager.h"
#include "game/analytics/RemoteData.h"
#include "services/ServiceBackend.h"
#include "tests/game/analytics/ServicesTestSupport.h"

namespace fl {
namespace {

using MirelowMonetization::AdsManagement::FirebaseManager;
using MirelowMonetization::AdsManagement::RemoteConfigManager;
using testing_support::MessagesWith;
using testing_support::ServicesWorld;

// Seeded store, ads settings with gaps 30/20/7/9, and Firebase asked to start.
class RemoteChain : public ServicesWorld {
protected:
    // The order matters: the backend is configured before any service is used, the gaps are set
    // before the store and the defaults are created from them, and the subscription is in place
    // before Firebase starts, so a completion cannot be missed.
    void Run(ServiceBackend backend, double seconds = 3) {
        services().Configure(backend);
        auto& owner = AddSettingsOwner();
        owner.settings.interstitialGap = 30;
        owner.settings.appOpenGap = 20;
        owner.settings.bannerGap = 7;
        owner.settings.mrecGap = 9;
        data = world.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
        // A scene's own copy beside the surviving store: it subscribes to Firebase's start too.
        if (sceneCopy) world.CreateGameObject("RemoteData (scene copy)")->AddComponent<RemoteData>();
        RemoteConfigManager::InitRemoteDefaultValues();
        completion = RemoteConfigManager::onRemoteFetchComplete().Subscribe([this] {
            ++completions;
            // Once a callback arrives off the main thread the flag stays false, even if later ones
            // arrive on it.
            onMainThread = onMainThread && world.dispatcher().IsMainThread();
            initializedAtCompletion = RemoteConfigManager::hasInitialized();
        });
        // Removes messages from the setup, so tests can compare the complete log with an exact
        // list.
        log.Clear();
        FirebaseManager::InitFirebase();
        world.StepSeconds(seconds);
    }
    // The result of GetValue is dereferenced directly, so the key must exist in the store with
    // this value type.
    double Double(std::string_view key) { return data->GetValue<DoubleValue>(key)->value; }
    bool Bool(std::string_view key) { return data->GetValue<BooleanValue>(key)->value; }
    // Keeps log order, which is also the order in which the keys were copied.
    std::vector<std::string> Updates() { return MessagesWith(log, LogLevel::Info, "Updated value for key"); }

    static ServiceBackend Backend(std::map<std::string, std::string> values) {
        ServiceBackend b;
        b.remoteConfig.values = std::move(values);
        return b;
    }

    RemoteData* data = nullptr;
    // Has to be set before Run, which reads it while building the scene.
    bool sceneCopy = false;
    LogCapture log;
    ScopedConnection completion;
    int completions = 0;
    bool onMainThread = true;
    // Starts as true so that a test expecting false passes only if the callback really ran.
    bool initializedAtCompletion = true;
};

TEST_F(RemoteChain, MissingDependenciesLogOneErrorAndNothingElseHappens) {
    // The server offers 60, so the 30 found at the end shows that nothing was fetched and copied.
    ServiceBackend b = Backend({{"ShowInterstitialAdAfter", "60"}});
    b.firebase.dependencyStatus = firebase::DependencyStatus::UnavailableMissing;
    Run(b);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableMissing"});
    EXPECT_EQ(log.Messages(LogLevel::Info).size(), 0u);
    EXPECT_FALSE(FirebaseManager::hasInitialized());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(telemetry().Calls("FirebaseRemoteConfig").empty());
    EXPECT_TRUE(telemetry().Calls("FirebaseAnalytics", "SetAnalyticsCollectionEnabled").empty());
    EXPECT_EQ(Double("ShowInterstitialAdAfter"), 30);
}

// No network, a throttled or a failed fetch: the defaults stay, no event, no log beyond the ask.
class FailedFetch : public RemoteChain, public ::testing::WithParamInterface<std::string> {};

TEST_P(FailedFetch, StopsSilently) {
    ServiceBackend b = Backend({{"ShowInterstitialAdAfter", "60"}});
    // Offline cuts the whole backend off, while the other two outcomes are scripted for the fetch
    // alone. Any parameter other than "offline" and "throttled" counts as a plain failure.
    if (GetParam() == "offline") b.SetOffline();
    else b.remoteConfig.fetchOutcomes = {GetParam() == "throttled" ? FetchOutcome::Throttled : FetchOutcome::Failure};
    Run(b);
    EXPECT_TRUE(FirebaseManager::hasInitialized());
    // One line means one attempt: the second fetch, which a successful run makes, is never asked
    // for.
    EXPECT_EQ(log.Messages(LogLevel::Info), std::vector<std::string>{"Fetching data..."});
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(RemoteConfigManager::hasInitialized());
    EXPECT_EQ(Double("ShowInterstitialAdAfter"), 30);
    EXPECT_TRUE(telemetry().Calls("FirebaseRemoteConfig", "ActivateAsync").empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FailedFetch, ::testing::Values("failure", "throttled", "offline"));

TEST_F(RemoteChain, ASuccessfulFetchCopiesTheSixKeysRaisesTheEventOnceThenInitialises) {
    Run(Backend({{"AppOpenPlace", "true"},
                 {"ShowAppOpenAdAfter", "20.7"},
                 {"ShowInterstitialAdAfter", "12.9"},
                 {"ShowBannerAdAfter", "12.9"},
                 // "ShowMRECAdAfter" is not on the server: it reads the seeded default
                 {"ShowMREC_SettingsPlace", "false"},
                 {"PlayerHealth", "500"},   // not copied
                 {"MedKit", "false"}}));    // not copied
    // ShowMRECAdAfter is reported as updated although the server lacks it, because its default is
    // copied like any other value.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"Updated value for key 'AppOpenPlace'.",
                                                   "Updated value for key 'ShowAppOpenAdAfter'.",
                                                   "Updated value for key 'ShowInterstitialAdAfter'.",
                                                   "Updated value for key 'ShowBannerAdAfter'.",
                                                   "Updated value for key 'ShowMRECAdAfter'.",
                                                   "Updated value for key 'ShowMREC_SettingsPlace'."}));
    EXPECT_TRUE(Bool("AppOpenPlace"));
    // The server's 20.7 loses its fraction, giving 20. That is also the seeded gap, so the log
    // line above is what shows that the key was copied.
    EXPECT_EQ(Double("ShowAppOpenAdAfter"), 20);
    EXPECT_EQ(Double("ShowInterstitialAdAfter"), 12);  // truncated toward zero
    // The banner interval keeps its fraction but passes through a float, so it comes back as about
    // 12.8999996 and differs from the double 12.9.
    EXPECT_EQ(Double("ShowBannerAdAfter"), static_cast<double>(12.9f));  // single precision
    EXPECT_NE(Double("ShowBannerAdAfter"), 12.9);
    EXPECT_EQ(Double("ShowMRECAdAfter"), 9);
    EXPECT_FALSE(Bool("ShowMREC_SettingsPlace"));
    EXPECT_EQ(Double("PlayerHealth"), 100);
    EXPECT_TRUE(Bool("MedKit"));

    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(initializedAtCompletion);  // the second fetch had not been activated yet
    EXPECT_TRUE(RemoteConfigManager::hasInitialized());
    EXPECT_NE(RemoteConfigManager::app(), nullptr);
    EXPECT_EQ(MessagesWith(log, LogLevel::Info, "Fetching data...").size(), 2u);
    // The expected text stops after the minutes, so the test does not depend on the second in
    // which each fetch finished.
    EXPECT_EQ(MessagesWith(log, LogLevel::Info, "Remote data loaded and ready (last fetch time 1/1/2026 9:00:").size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);

    // The fetches always ask the server; nothing more happens later in the run.
    const auto fetches = telemetry().Calls("FirebaseRemoteConfig", "FetchAsync");
    ASSERT_EQ(fetches.size(), 2u);
    // Five more seconds would reveal a repeated fetch or a second completion.
    world.StepSeconds(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(telemetry().Calls("FirebaseRemoteConfig", "FetchAsync").size(), 2u);
}

TEST_F(RemoteChain, ASecondStoreInTheSceneDoesNotFetchOrCompleteAgain) {
    sceneCopy = true;
    Run(Backend({{"ShowInterstitialAdAfter", "12"}}));
    EXPECT_EQ(completions, 1);
    // Both stores subscribe to Firebase's start, yet the counts equal those of a run with a single
    // store.
    EXPECT_EQ(telemetry().Calls("FirebaseRemoteConfig", "FetchAsync").size(), 2u);  // the first and the second fetch
    EXPECT_EQ(telemetry().Calls("FirebaseRemoteConfig", "SetDefaultsAsync").size(), 1u);
    EXPECT_TRUE(RemoteConfigManager::hasInitialized());
    EXPECT_EQ(Double("ShowInterstitialAdAfter"), 12);
}

TEST_F(RemoteChain, AnUnreadableValueStopsTheCopyAtThatKey) {
    Run(Backend({{"AppOpenPlace", "true"}, {"ShowAppOpenAdAfter", "40"}, {"ShowInterstitialAdAfter", "soon"},
                 {"ShowBannerAdAfter", "1"}}));
    // Keys are copied one at a time in a fixed order. The third one, "soon", raises a format
    // error, so the first two stay changed and nothing is rolled back.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"Updated value for key 'AppOpenPlace'.",
                                                   "Updated value for key 'ShowAppOpenAdAfter'."}));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Error fetching remote config: The input string 'soon' was not in a correct format."});
    EXPECT_TRUE(Bool("AppOpenPlace"));
    EXPECT_EQ(Double("ShowAppOpenAdAfter"), 40);
    EXPECT_EQ(Double("ShowInterstitialAdAfter"), 30);
    // The server's valid "1" for the banner is never reached, so the seeded 7 remains.
    EXPECT_EQ(Double("ShowBannerAdAfter"), 7);
    // Completion is raised after the copy, so a copy that breaks off does not raise it.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(RemoteConfigManager::hasInitialized());  // the second fetch was already asked for
}

TEST_F(RemoteChain, WholeSecondIntervalsSaturateAndNaNKeepsTheCurrentValue) {
    Run(Backend({{"ShowAppOpenAdAfter", "1e12"}, {"ShowInterstitialAdAfter", "NaN"}, {"ShowBannerAdAfter", "-3.5"}}));
    // 1e12 does not fit in 32 bits, so it is held at the maximum, 2147483647, instead of wrapping.
    EXPECT_EQ(Double("ShowAppOpenAdAfter"), std::numeric_limits<int32_t>::max());
    // Unlike unreadable text, NaN parses as a number. That key is skipped with a warning, and
    // copying goes on to the banner key and to completion.
    EXPECT_EQ(Double("ShowInterstitialAdAfter"), 30);
    EXPECT_EQ(MessagesWith(log, LogLevel::Warning, "'ShowInterstitialAdAfter' is not a number").size(), 1u);
    // Negative values are passed through, and -3.5 is exact in single precision, so it compares
    // equal without a cast.
    EXPECT_EQ(Double("ShowBannerAdAfter"), -3.5);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace fl
