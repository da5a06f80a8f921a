/*
 * Drives an EventsTracker inside a simulated game world and checks what it leaves behind: recorded
 * Firebase, GameAnalytics and AppMetrica calls, log messages, Android toasts and PlayerPrefs
 * counters. A test usually gets its tracker from the fixture's Make, calls Track methods or steps
 * the world, then reads the telemetry. Recorded calls pile up until Clear, so counts and indexes
 * cover everything sent since then. Start-up, play time and destruction progress as the world is
 * stepped, so the number of seconds or frames stepped is part of each expectation.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/analytics/EventsTracker.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "services/gameanalytics/GameAnalytics.h"
#include "tests/game/analytics/ServicesTestSupport.h"

namespace fl {
namespace {

using namespace MirelowMonetization::EventsTracking;
using MirelowMonetization::AdsManagement::AdSdkType;
using MirelowMonetization::AdsManagement::FirebaseManager;
using testing_support::MessagesWith;
using testing_support::ServicesWorld;
using Json = nlohmann::ordered_json;

// The GoogleAnalytics flag is the one that covers Firebase: the install-date test passes it alone
// and then reads FirebaseAnalytics calls.
constexpr SDKType kAll = SDKType::GoogleAnalytics | SDKType::GameAnalytics | SDKType::AppMetrica;

// Make refills the tracker pointer on each call. A test that needs a second tracker has to destroy
// the first and step the world before calling Make again, because a tracker that finds a live
// Instance destroys itself.
class Tracker : public ServicesWorld {
protected:
    // A tracker sending everywhere, with errors on the device log; Firebase and GameAnalytics up.
    EventsTracker& Make(SDKType sdk = kAll, bool startServices = true) {
        // Firebase is asked to start first, and the half second gives that start time to finish
        // before the tracker exists. With startServices false the scene clock is also left
        // untouched, which the settings test depends on.
        if (startServices) {
            FirebaseManager::InitFirebase();
            world.StepSeconds(0.5);
            ga::GameAnalytics::Initialize();
        }
        tracker = world.CreateGameObject("EventsTracker")->AddComponent<EventsTracker>();
        // The settings arrive after AddComponent has returned, so work done at creation, such as
        // reading the stored counters, cannot depend on the flags passed here.
        tracker->SetSettings(sdk, false, true, false);
        return *tracker;
    }
    // Parameters of the Firebase events named `name`, in order.
    std::vector<Json> Params(std::string_view name) {
        // The list is empty when no such event was sent, so callers check its size or use at(0)
        // before reading. It is returned by value, which is why tests copy an element out instead
        // of keeping a reference into the temporary.
        std::vector<Json> out;
        for (const auto& r : telemetry().FirebaseEvents(name)) out.push_back(r.args["parameters"]);
        return out;
    }
    // An ordered_json object keeps insertion order, so the result shows the order in which
    // parameters were added, and comparing it with a list checks both the names and their order.
    static std::vector<std::string> Keys(const Json& object) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : object.items()) keys.push_back(k);
        return keys;
    }
    EventsTracker* tracker = nullptr;
};

TEST_F(Tracker, TheAdImpressionCatalogue) {
    auto& t = Make();
    PlayerPrefs::SetInt("Coins", 250);
    PlayerPrefs::SetInt("Level", 4);
    // Two completed interstitials here and one rewarded ad below bring the tracker to 3 ads in
    // total, 2 of them interstitials.
    for (int i = 0; i < 2; ++i)
        t.TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Interstitial, AdCallLocation::LevelComplete,
                                  0.01, AdSdkType::Admob, "Simple_Admob", "unit-i");
    t.TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Rewarded, AdCallLocation::Home, 0.02,
                              AdSdkType::Applovin, "AppLovin", "unit-r");
    // Drops the recorded calls but not the tracker's own counters, so the events below start from
    // a total of 3.
    telemetry().Clear();
    t.TrackAdImpressionStatus(AdsImpressionStatusType::Show, AdType::Interstitial, AdCallLocation::WaveComplete, 0,
                              AdSdkType::Admob, "Simple_Admob", "unit-i");
    t.TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Interstitial, AdCallLocation::LevelComplete,
                              0.0025, AdSdkType::Admob, "Simple_Admob", "unit-i");

    const auto events = telemetry().FirebaseEvents();
    // The Show call sends one event and the Complete call sends two, adShown and then
    // adImpressionComplete.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].args["name"], "adImpressionShow");
    EXPECT_EQ(events[1].args["name"], "adShown");  // before the complete-status impression
    EXPECT_EQ(events[2].args["name"], "adImpressionComplete");

    const Json show = events[0].args["parameters"];
    EXPECT_EQ(Keys(show), (std::vector<std::string>{"level", "currencyBalanceCash", "playtime", "revenue", "network",
                                                    "location", "adCount", "adTypeCount", "type", "status"}));
    EXPECT_EQ(show["adCount"], 3);  // only completed ads count
    EXPECT_EQ(show["adTypeCount"], 2);
    EXPECT_EQ(show["location"], "waveComplete");
    EXPECT_EQ(show["status"], "show");

    // Comparing ordered_json objects with == also compares member order, so the keys in the
    // literal must stay in the order the tracker writes them.
    EXPECT_EQ(events[1].args["parameters"], Json::parse(R"({"type":"Interstitial","location":"levelComplete",
                                                           "adUnitId":"unit-i","network":"Simple_Admob"})"));
    const Json complete = events[2].args["parameters"];
    // Level and cash balance come from the Level and Coins prefs set at the top, not from the
    // call.
    EXPECT_EQ(complete["level"], 4);
    EXPECT_EQ(complete["currencyBalanceCash"], 250);
    EXPECT_EQ(complete["revenue"], 0.0025);
    // The completed interstitial is counted before its event is built: the total goes from 3 to 4
    // and the interstitial count from 2 to 3.
    EXPECT_EQ(complete["adCount"], 4);
    EXPECT_EQ(complete["adTypeCount"], 3);
    EXPECT_EQ(complete["type"], "interstitial");
    EXPECT_EQ(complete["status"], "complete");
    EXPECT_EQ(t.adCount(), 4);
    EXPECT_EQ(t.adCountOfType(AdType::Rewarded), 1);

    // The first segment comes from the AdSdkType argument, while the Firebase network field
    // carries the network name, Simple_Admob. There are two entries for three Firebase events
    // because adShown has no counterpart here or in AppMetrica.
    EXPECT_EQ(telemetry().DesignEvents(),
              (std::vector<std::string>{"Admob:Interstitial:Show", "Admob:Interstitial:Complete"}));
    EXPECT_EQ(telemetry().AppMetricaEvents(),
              (std::vector<AppMetricaEventRecord>{{"Extras", R"({"Admob":{"Interstitial":"Show"}})"},
                                                  {"Extras", R"({"Admob":{"Interstitial":"Complete"}})"}}));
}

TEST_F(Tracker, ACompletedAdWithoutAUnitSkipsAdShownOnly) {
    auto& t = Make();
    // Starting the capture after Make keeps messages from service start-up out of the exact list
    // compared below.
    LogCapture log;
    t.TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Banner, AdCallLocation::Banner, 0.001,
                              AdSdkType::Applovin, "net", "");
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Event Tracker: Error: Can't Log Ad Shown event as Ad unit is null "});
    EXPECT_TRUE(telemetry().FirebaseEvents("adShown").empty());
    // The missing unit does not stop the impression event itself, but its adCount is still 0, so
    // this completed ad was not added to the total.
    ASSERT_EQ(Params("adImpressionComplete").size(), 1u);
    EXPECT_EQ(Params("adImpressionComplete")[0]["adCount"], 0);
}

TEST_F(Tracker, LevelProgressionStatus) {
    auto& t = Make();
    PlayerPrefs::SetInt("Level", 6);
    t.TrackLevelProgressionStatus(LevelProgressStatusType::Quit, 2, "medkit", "50", "Desert");
    // Quitting sends levelQuit alone. The general levelProgression event goes out for Completed
    // further down, to Firebase and GameAnalytics alike.
    EXPECT_TRUE(telemetry().FirebaseEvents("levelProgression").empty());
    EXPECT_TRUE(telemetry().DesignEvents().empty());
    ASSERT_EQ(Params("levelQuit").size(), 1u);
    const Json quit = Params("levelQuit")[0];
    EXPECT_EQ(Keys(quit), (std::vector<std::string>{"level", "stageID", "currencyBalanceCash", "playtimeTotal",
                                                    "playTimeSession", "sessionCount", "levelType",
                                                    "totalLevelsTypePlayed", "itemUsed", "itemUsedCOST", "endReason"}));
    EXPECT_EQ(quit["endReason"], "Quit");
    // The cost is passed in as text and stays text in the event, so the comparison is with "50"
    // and not with the number 50.
    EXPECT_EQ(quit["itemUsedCOST"], "50");
    // No SessionCount is stored in this test, so creating the tracker makes this session number 1.
    EXPECT_EQ(quit["sessionCount"], 1);

    t.TrackLevelProgressionStatus(LevelProgressStatusType::Completed, 2, "", "0", "Desert");
    const auto names = telemetry().FirebaseEvents();
    // Index 0 is still the levelQuit event from the first half. The Completed call adds
    // levelProgression and then levelCompleted.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1].args["name"], "levelProgression");
    // All four values are strings, including the stage from the argument and the level number from
    // the Level pref.
    EXPECT_EQ(names[1].args["parameters"],
              Json::parse(R"({"ProgType":"Completed","Environment":"Desert","Stage":"2","LevelNumber":"6"})"));
    EXPECT_EQ(names[2].args["name"], "levelCompleted");
    const auto design = telemetry().Calls("GameAnalytics", "NewDesignEvent");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].args["eventName"], "levelProgression");
    EXPECT_EQ(design[0].args["customFields"]["LevelNumber"], "6");
}

TEST_F(Tracker, LevelProgressionWaitsForFirebaseLikeEveryOtherEvent) {
    auto& t = Make(kAll, false);
    // Switched on after Make, so the toasts checked below come from the tracking call and whatever
    // follows it.
    t.showLogsOnAndroidToast = true;
    LogCapture log;
    t.TrackLevelProgression(LevelProgressStatusType::Started, 1, 1, "City");
    // The event is refused with an error, and no Firebase event is recorded.
    EXPECT_TRUE(telemetry().FirebaseEvents().empty());
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"Event Tracker: Error: LogEvent: Firebase Not Initialized"});
    const auto& toasts = world.application().androidToasts;
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.front(), "Event Tracker: Error: LogEvent: Firebase Not Initialized");
    // Refusal by Firebase does not end the call, since the GameAnalytics branch still runs and
    // reports last. That toast appears although this test never started GameAnalytics itself.
    EXPECT_EQ(toasts.back(),
              "EventsTracker: EventLogged(GameAnalytics):levelProgression with properties: {ProgType : Started, "
              "Environment : City, Stage : 1, LevelNumber : 1}");
}

TEST_F(Tracker, TransactionsAndPurchases) {
    auto& t = Make();
    t.TrackSpendingTransaction(GameItemPurchaseSources::Cash, 120, 380, PurchasableGameItemType::VehicleUpgrade, 3);
    t.TrackEarningTransaction(GameItemPurchaseSources::Diamonds, 5, 15, GameEarningSource::CashMultiplier, 3);
    ASSERT_EQ(Params("transactionSink").size(), 1u);
    // The level is 0 because no Level pref is set. The balance key follows the currency:
    // CurrencyBalanceCash here, CurrencyBalanceDiamonds for the earning below.
    EXPECT_EQ(Params("transactionSink")[0], Json::parse(R"({"currencySpentID":1,"currencySpentAmount":120,
        "currencyName":"cash","offerID":"vehicleUpgrade","currencySource":"none","CurrencyBalanceCash":380,
        "level":0,"stageID":3,"Playtime":0,"transactionCount":1,"transactionStatus":"Sink"})"));
    ASSERT_EQ(Params("transactionSource").size(), 1u);
    const Json source = Params("transactionSource")[0];
    EXPECT_EQ(source["CurrencyBalanceDiamonds"], 15);
    EXPECT_EQ(source["offerID"], "undefined");
    EXPECT_EQ(source["currencySource"], "cashMultiplier");
    // Spending and earning share one transaction counter, so the earning that follows the first
    // spending is number 2.
    EXPECT_EQ(source["transactionCount"], 2);

    LogCapture log;
    // A cost of 50 contradicts payment by rewarded ad. The tracker logs an error, sends the event
    // anyway and replaces the cost with 0.
    t.TrackGameItemPurchased(3, PurchasableGameItemType::PowerUpExample, "Sniper_2", 2, 50,
                             GameItemPurchaseSources::RewardedAd);
    t.TrackItemUnlocking(3, PurchasableGameItemCategory::Weapon, PurchasableGameItemType::VehicleUnlock, 1, 75,
                         GameItemPurchaseSources::Cash);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Event Tracker: Error: no need to spend coins if user watching rewarded ad"});
    const Json item = Params("itemPurchased").at(0);
    EXPECT_EQ(Keys(item), (std::vector<std::string>{"level", "stageID", "currencyBalanceCash", "playtime", "itemType",
                                                    "itemID", "itemLevel", "itemSystem", "itemCost"}));
    EXPECT_EQ(item["itemCost"], 0);
    EXPECT_EQ(item["itemSystem"], "rewardedAd");
    EXPECT_EQ(item["itemType"], "powerUpExample");
    const Json unlocked = Params("itemUnlocked").at(0);
    EXPECT_EQ(unlocked["upgradeCost"], 75);
    // The upgradeType is taken from the category argument, Weapon, and not from the VehicleUnlock
    // item type. The cost of 75 is kept because the source is cash.
    EXPECT_EQ(unlocked["upgradeType"], "weapon");

    t.TrackOfferInteractionStatus(InteractionStatusType::Shown, PurchasableGameItemType::CashMultiplier, 1);
    t.TrackOfferInteractionStatus(InteractionStatusType::Clicked, PurchasableGameItemType::CashMultiplier, 1);
    t.TrackTutorialStepStatus(1, TutorialStepType::AdInterstitialShown, 9);
    // Showing and clicking are counted separately: after one of each, both counts are 1.
    EXPECT_EQ(Params("offerInteractionClicked").at(0)["interactionCount"], 1);
    EXPECT_EQ(Params("offerInteractionShown").at(0)["offerCount"], 1);
    // The level is 9 although no Level pref exists, so for tutorial steps it comes from the call,
    // unlike the 0 in transactionSink.
    EXPECT_EQ(Params("tutorialInProgress").at(0),
              Json::parse(R"({"level":9,"currencyBalanceCash":0,"playtime":0,"stageID":1,"stepID":9,
                              "stepName":"adInterstitialShown"})"));

    t.InAppPurchased({"EUR", 0.99, "No Ads", ProductType::NonConsumable});
    EXPECT_EQ(Params("purchase").at(0), Json::parse(R"({"store":"PlayStore","currency":"EUR","currencyAmount":"0.99",
                                                        "productName":"No Ads","productCategory":"NonConsumable"})"));
    const auto resource = telemetry().Calls("GameAnalytics", "NewResourceEvent");
    // The telemetry was not cleared in this test, so this is the total for the transactions, item
    // events, offers, tutorial step and purchase together.
    ASSERT_EQ(resource.size(), 1u);
    EXPECT_TRUE(resource[0].Accepted());
}

TEST_F(Tracker, SettingsChangesAreIgnoredInTheFirstTwoSecondsOfTheScene) {
    // Passing false keeps Make from stepping its half second. With it, the 1.5 seconds below would
    // already end at the two-second limit.
    auto& t = Make(kAll, false);
    FirebaseManager::InitFirebase();
    world.StepSeconds(1.5);
    t.TrackSettingChanges(1);
    EXPECT_TRUE(telemetry().FirebaseEvents("settingsChanged").empty());
    // Brings the scene to 2.1 seconds, just past the limit, so the same call is now accepted.
    world.StepSeconds(0.6);
    PlayerPrefs::SetInt("MusicToggle", 0);
    t.TrackSettingChanges(1);
    ASSERT_EQ(Params("settingsChanged").size(), 1u);
    const Json p = Params("settingsChanged")[0];
    EXPECT_EQ(Keys(p), (std::vector<std::string>{"level", "currencyBalanceCash", "playtime", "stageID", "music",
                                                 "sounds", "haptics"}));
    // Music is off because its pref was set to 0. Sounds and haptics have no stored value here and
    // read as on.
    EXPECT_EQ(p["music"], "off");
    EXPECT_EQ(p["sounds"], "on");
    EXPECT_EQ(p["haptics"], "on");
}

TEST_F(Tracker, PlayTimeCountsScaledSeconds) {
    auto& t = Make(SDKType::None, false);
    world.Step();
    EXPECT_EQ(t.totalPlayTime(), 1);  // the first frame counts at once
    // With a time scale of 0 the 300 frames add no scaled time, so the count must not move.
    Time::timeScale(0.f);
    world.StepFrames(300);
    EXPECT_EQ(t.totalPlayTime(), 1);
    Time::timeScale(1.f);
    // At 60 frames a second, 600 frames are ten seconds and the other ten are slack. The expected
    // value is the earlier 1 plus 10, and the tolerance of 1 absorbs where the frames fall around
    // a second's edge.
    world.StepFrames(610);  // ten seconds: one count per second, plus a frame
    EXPECT_NEAR(t.totalPlayTime(), 11, 1);
    const int before = t.totalPlayTime();
    Time::timeScale(0.5f);
    world.StepFrames(1220);  // twenty real seconds, ten scaled
    EXPECT_NEAR(t.totalPlayTime() - before, 10, 1);
    // No TotalPlayTime was stored beforehand, so the total and this session's time are equal.
    EXPECT_EQ(t.sessionPlayTime(), t.totalPlayTime());
}

TEST_F(Tracker, CountersAreReadAtCreationAndWrittenOnPauseAndDestroy) {
    PlayerPrefs::SetInt("SessionCount", 4);
    PlayerPrefs::SetInt("TotalPlayTime", 100);
    PlayerPrefs::SetInt("UserTransactionCountSoFar", 7);
    auto& t = Make(SDKType::None, false);
    // The stored 4 becomes 5 in memory at creation, while the pref keeps 4 until a pause or
    // destroy writes it.
    EXPECT_EQ(t.sessionCount(), 5);
    EXPECT_EQ(t.totalPlayTime(), 100);
    // Counts as transaction 8 even though no SDK is selected, so the counter does not depend on an
    // event being sent.
    t.TrackEarningTransaction(GameItemPurchaseSources::Cash, 1, 1, GameEarningSource::None, 0);
    world.Step();  // one play-time count

    // A second tracker destroys itself without touching the stored counters.
    auto* copy = world.CreateGameObject("Copy")->AddComponent<EventsTracker>();
    EXPECT_TRUE(copy->gameObject().IsDestroyPending());
    // Completes the copy's destruction. If that wrote counters as the real tracker's does, the two
    // stored values checked below would have changed.
    world.Step();
    EXPECT_EQ(EventsTracker::Instance.get(), &t);
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayTime"), 100);

    world.NotifyApplicationPause(false);
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 4);  // resuming writes nothing
    world.NotifyApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 5);
    // The stored 100 plus the one count from the first frame. The second step falls within the
    // same second and adds nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayTime"), 101);
    EXPECT_EQ(PlayerPrefs::GetInt("UserTransactionCountSoFar"), 8);

    t.TrackEarningTransaction(GameItemPurchaseSources::Cash, 1, 1, GameEarningSource::None, 0);
    world.Destroy(&t.gameObject());
    // Destroy only marks the object, and this step carries it out. The counters are written then
    // and Instance is emptied, so t must not be used afterwards.
    world.Step();
    EXPECT_FALSE(EventsTracker::Instance);
    EXPECT_EQ(PlayerPrefs::GetInt("UserTransactionCountSoFar"), 9);
}

TEST_F(Tracker, TheInstallDateIsTheDevicesLocalDate) {
    ServiceBackend backend;
    backend.clockStartUnixMs = 1767236400000;  // 2026-01-01T03:00:00Z: still New Year's Eve at UTC-5
    // The clock and the UTC offset are set before Make, so the services and the tracker start with
    // them in place.
    services().Configure(backend);
    world.application().device.utcOffsetMinutes = -300;
    Make(SDKType::GoogleAnalytics);
    world.StepSeconds(1);
    std::string installDate;
    for (const auto& r : telemetry().Calls("FirebaseAnalytics", "SetUserProperty"))
        if (r.args["name"] == "InstallDate") installDate = r.args["property"];
    // At UTC-5 the moment is 22:00 on 31 December, but the time of day is dropped, so the property
    // shows midnight of that date.
    EXPECT_EQ(installDate, "12/31/2025 12:00:00 AM");
}

TEST_F(Tracker, StartUpSetsTheUserPropertiesOnceTheSdksAreUp) {
    // Without this object the tracker would have no manager to start GameAnalytics through.
    world.CreateGameObject("GameAnalytics")->AddComponent<GameAnalyticsManager>();
    auto& t = Make(SDKType::GoogleAnalytics | SDKType::GameAnalytics, false);
    t.showLogsOnAndroidToast = true;
    world.StepSeconds(2);
    EXPECT_TRUE(ga::GameAnalytics::IsInitialized());  // the tracker started it through the manager
    EXPECT_FALSE(t.sdksInitialized());  // Firebase is not up
    EXPECT_TRUE(telemetry().Calls("FirebaseAnalytics", "SetUserProperty").empty());
    // A reference to the application's own list, so the later checks also see toasts added after
    // this point.
    const auto& toasts = world.application().androidToasts;
    EXPECT_EQ(toasts.front(), "EventsTracker: Log: Firebase not Initialized, waiting for Initialization");

    FirebaseManager::InitFirebase();
    world.StepSeconds(1);
    ASSERT_TRUE(t.sdksInitialized());
    EXPECT_EQ(toasts.back(), "EventsTracker: Log: Events SDKs Initialized");
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTime_MW_EventsTrackerRun"), 1);
    std::vector<std::pair<std::string, std::string>> properties;
    for (const auto& r : telemetry().Calls("FirebaseAnalytics", "SetUserProperty"))
        properties.emplace_back(r.args["name"], r.args["property"]);
    // Firebase receives the session count as the text "1", while the GameAnalytics fields below
    // hold it as the number 1.
    EXPECT_EQ(properties, (std::vector<std::pair<std::string, std::string>>{
                              {"InstallDate", "1/1/2026 12:00:00 AM"}, {"Network", "undefined"}, {"Sessions", "1"}}));
    EXPECT_TRUE(telemetry().Calls("GameAnalytics", "SetCustomId").empty());
    const auto fields = telemetry().Calls("GameAnalytics", "SetGlobalCustomEventFields");
    // One call for each of the three properties, and the last one carries the complete set.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields.back().args["customFields"],
              Json::parse(R"({"InstallDate":"1/1/2026 12:00:00 AM","Network":"undefined","Sessions":1})"));
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "EventsTracker: SettingUserProperty(GoogleAnalytics): Sessions, 1"),
              toasts.end());

    // The next launch sends no install date.
    world.Destroy(&t.gameObject());
    // Finishes the destruction, which stores SessionCount 1 and frees Instance. Otherwise the next
    // tracker would destroy itself and Sessions would not reach 2.
    world.Step();
    telemetry().Clear();
    // Firebase is still running from before, so no services need starting.
    // FirstTime_MW_EventsTrackerRun is still stored, which is what holds back the install date.
    auto& next = Make(SDKType::GoogleAnalytics, false);
    world.StepSeconds(1);
    ASSERT_TRUE(next.sdksInitialized());
    properties.clear();
    for (const auto& r : telemetry().Calls("FirebaseAnalytics", "SetUserProperty"))
        properties.emplace_back(r.args["name"], r.args["property"]);
    EXPECT_EQ(properties,
              (std::vector<std::pair<std::string, std::string>>{{"Network", "undefined"}, {"Sessions", "2"}}));
}

TEST_F(Tracker, NoInternetKeepsTheStartUpWaiting) {
    world.application().internetReachability = NetworkReachability::NotReachable;
    auto& t = Make(SDKType::GoogleAnalytics);
    t.showLogsOnAndroidToast = true;
    world.StepSeconds(3.5);
    EXPECT_FALSE(t.sdksInitialized());
    const auto& toasts = world.application().androidToasts;
    // Attempts come about a second apart, at roughly 0, 1, 2 and 3 seconds, which makes four
    // within 3.5 seconds.
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "EventsTracker: Log: No Internet Re-Running Initialization"), 4);
    world.application().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Slightly more than one retry interval, so the next attempt falls inside it and finds the
    // network back.
    world.StepSeconds(1.1);
    EXPECT_TRUE(t.sdksInitialized());
}

}  // namespace
}  // namespace fl
