#include <chrono>
#include <limits>

#include "ServicesFixture.h"
#include "engine/core/ApplicationState.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/firebase/FirebaseApp.h"
#include "services/firebase/FirebaseRemoteConfig.h"

namespace fl::test {
namespace {

using namespace firebase;
using namespace std::chrono_literals;

class FirebaseTest : public ServicesFixture {
protected:
    // Fetches with a cache expiration of zero; the task once it has ended.
    Task<> Fetch() {
        // The finished task is returned even when it faulted, so the caller decides which outcome
        // it expects.
        auto task = FirebaseRemoteConfig::DefaultInstance()->FetchAsync(0ms);
        StepUntil([&] { return task.IsCompleted(); });
        return task;
    }
    bool Activate() {
        auto task = FirebaseRemoteConfig::DefaultInstance()->ActivateAsync();
        StepUntil([&] { return task.IsCompleted(); });
        // The result tells whether this activation put newer values in place. It is false when the
        // last fetch is already active.
        return task.Result();
    }
    FirebaseRemoteConfig& config() { return *FirebaseRemoteConfig::DefaultInstance(); }
};

TEST_F(FirebaseTest, DependencyStatusComesFromTheBackendAndAFailedCheckDropsAnalytics) {
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        // A new World brings an empty recorder and an unfinished check, so the two events below
        // are at index 0 and 1 in both rounds.
        world = std::make_unique<World>();
        ServiceBackend backend = QuickBackend();
        backend.firebase.dependencyStatus = status;
        Use(backend);
        auto task = FirebaseApp::CheckAndFixDependenciesAsync();
        // Logged after the check has started but before any frame is stepped. With a latency of
        // 100 ms the check needs 6 frames, so this event comes too early whatever the final status
        // is.
        FirebaseAnalytics::LogEvent("beforeCheck");
        StepUntil([&] { return task.IsCompleted(); });
        EXPECT_EQ(task.Result(), status);
        FirebaseAnalytics::LogEvent("afterCheck");

        const auto events = telemetry().FirebaseEvents();
        ASSERT_EQ(events.size(), 2u);
        // Before the check has finished the SDK cannot take anything yet.
        EXPECT_EQ(events[0].dropped, "the Firebase dependency check has not finished");
        if (status == DependencyStatus::Available)
            EXPECT_TRUE(events[1].Accepted());
        else
            EXPECT_EQ(events[1].dropped, "Firebase dependencies are not available (UnavailableMissing)");
    }
}

TEST_F(FirebaseTest, AnalyticsRecordsTypedParametersInOrderAndDropsWhatTheSdkWould) {
    Use(QuickBackend());
    auto check = FirebaseApp::CheckAndFixDependenciesAsync();
    StepUntil([&] { return check.IsCompleted(); });
    FirebaseAnalytics::LogEvent("ad_impression", {{"ad_platform", "Admob"}, {"value", 0.0025}, {"count", 3}});
    FirebaseAnalytics::LogEvent("levelStarted", "level", 4);
    FirebaseAnalytics::LogEvent("firebase_reserved");
    // This name has 52 characters, 12 above the limit of 40.
    FirebaseAnalytics::LogEvent("this_event_name_is_far_too_long_for_firebase_to_take");
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(false);
    FirebaseAnalytics::LogEvent("whileDisabled");

    const auto events = telemetry().FirebaseEvents();
    // All five calls are recorded in call order, the dropped ones included. The assertion stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_TRUE(events[0].Accepted());
    EXPECT_EQ(events[0].args["parameters"].dump(), R"({"ad_platform":"Admob","value":0.0025,"count":3})");
    // An int argument must stay an integer in the record; the text comparison above would also
    // fail if it were written as 3.0.
    EXPECT_TRUE(events[0].args["parameters"]["count"].is_number_integer());
    EXPECT_EQ(events[1].args["parameters"].dump(), R"({"level":4})");
    EXPECT_NE(events[2].dropped.find("reserved prefix firebase_"), std::string::npos);
    EXPECT_NE(events[3].dropped.find("longer than 40"), std::string::npos);
    EXPECT_EQ(events[4].dropped, "analytics collection is disabled");
    EXPECT_EQ(telemetry().FirebaseEvents("levelStarted").size(), 1u);
}

TEST_F(FirebaseTest, EventParametersFollowTheSdkLimits) {
    Use(QuickBackend());
    auto check = FirebaseApp::CheckAndFixDependenciesAsync();
    StepUntil([&] { return check.IsCompleted(); });
    // Builds n distinct integer parameters: many(26) gives p0 to p25, one more than an event may
    // carry.
    auto many = [](int n) {
        std::vector<Parameter> list;
        for (int i = 0; i < n; ++i) list.emplace_back("p" + std::to_string(i), i);
        return list;
    };
    // The limits are tested in pairs, at the last accepted value and one beyond: 25 and 26
    // parameters, names of 40 and 41 characters, text values of 100 and 101.
    const struct {
        std::vector<Parameter> parameters;
        const char* dropped;  // a part of the reason; nullptr: taken
    } cases[] = {
        {many(25), nullptr},
        {many(26), "at most 25"},
        {{{std::string(40, 'a'), 1}}, nullptr},
        {{{std::string(41, 'a'), 1}}, "longer than 40"},
        {{{"ga_session", 1}}, "reserved prefix ga_"},
        {{{"google_thing", 1}}, "reserved prefix google_"},
        {{{"1st", 1}}, "does not start with a letter"},
        {{{"text", std::string(100, 'x')}}, nullptr},
        {{{"text", std::string(101, 'x')}}, "longer than 100"},
    };
    // All cases log under one event name, so the filtered list keeps the order of the table and
    // events[i] belongs to cases[i].
    for (const auto& c : cases) FirebaseAnalytics::LogEvent("rules", c.parameters);
    const auto events = telemetry().FirebaseEvents("rules");
    ASSERT_EQ(events.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        if (!cases[i].dropped)
            EXPECT_TRUE(events[i].Accepted()) << events[i].dropped;
        else
            EXPECT_NE(events[i].dropped.find(cases[i].dropped), std::string::npos) << events[i].dropped;
    }
}

TEST_F(FirebaseTest, FetchOutcomesSetLastFetchStatusAndFaultTheTask) {
    struct Case {
        FetchOutcome outcome;
        bool online;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    // The last row combines a Success outcome with no connection: the fetch must fail with reason
    // Error, so being offline takes precedence over the configured outcome.
    const Case cases[] = {
        {FetchOutcome::Success, true, LastFetchStatus::Success, FetchFailureReason::Invalid},
        {FetchOutcome::Failure, true, LastFetchStatus::Failure, FetchFailureReason::Error},
        {FetchOutcome::Throttled, true, LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {FetchOutcome::Success, false, LastFetchStatus::Failure, FetchFailureReason::Error},  // no internet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.outcome)) + (c.online ? "" : " offline"));
        world = std::make_unique<World>();
        ServiceBackend backend = QuickBackend();
        backend.remoteConfig.fetchOutcomes = {c.outcome};
        backend.internetReachable = c.online;
        Use(backend);
        // Checked before any fetch, so Pending here means that nothing has been fetched in this
        // World yet.
        EXPECT_EQ(config().Info().lastFetchStatus, LastFetchStatus::Pending);

        world->StepFrames(60);  // one second in: the fetch time shows it
        auto task = config().FetchAsync(0ms);
        // The fetch latency of 250 ms is 15 frames at 60 Hz. After 14 steps the task must still be
        // open, and the single step below must finish it, which pins the latency to the exact
        // frame.
        world->StepFrames(14);
        EXPECT_FALSE(task.IsCompleted()) << "250 ms is 15 frames";
        world->Step();
        ASSERT_TRUE(task.IsCompleted());
        const ConfigInfo info = config().Info();
        EXPECT_EQ(info.lastFetchStatus, c.status);
        EXPECT_EQ(task.IsFaulted(), c.status != LastFetchStatus::Success);
        if (c.status == LastFetchStatus::Success) {
            // The clock starts at 09:00:00. The fetch begins after 60 frames, at 1.000 s, and ends
            // 15 frames later, at 1.250 s; the recorded time is therefore that of completion, not
            // of the request. ToString leaves out the milliseconds.
            EXPECT_EQ(info.fetchTime.ToIsoString(), "2026-01-01T09:00:01.250Z");
            EXPECT_EQ(info.fetchTime.ToString(), "1/1/2026 9:00:01 AM");
        } else {
            EXPECT_EQ(info.lastFetchFailureReason, c.reason);
            // A failed fetch does not set the fetch time. No earlier fetch succeeded in this
            // World, so it is still zero.
            EXPECT_EQ(info.fetchTime.unixMilliseconds, 0);
        }
        if (c.outcome == FetchOutcome::Throttled) {
            // The throttle window runs from the end of the fetch: 09:00:01.250 plus the one hour
            // in force here gives 10:00:01.250.
            EXPECT_EQ(info.throttledEndTime.ToIsoString(), "2026-01-01T10:00:01.250Z");
            EXPECT_NE(task.ExceptionMessage().find("throttled"), std::string::npos);
        }
    }
}

TEST_F(FirebaseTest, OutcomeListGivesOnePerFetchAndThrottlingHoldsUntilItsEnd) {
    ServiceBackend backend = QuickBackend();
    backend.remoteConfig.fetchOutcomes = {FetchOutcome::Throttled, FetchOutcome::Success};
    backend.remoteConfig.throttleSeconds = 2;
    Use(backend);
    EXPECT_TRUE(Fetch().IsFaulted());
    // Had this refused fetch used up an outcome, it would have taken Success and not faulted. The
    // list advances only when the server is really asked.
    EXPECT_TRUE(Fetch().IsFaulted()) << "still inside the throttle window: the server is not asked";
    // The window opened when the first fetch ended, and the refused one came after that, so two
    // more seconds surely pass its end.
    world->StepSeconds(2);
    EXPECT_TRUE(Fetch().IsCompletedSuccessfully()) << "the second server fetch takes the list's second outcome";
}

TEST_F(FirebaseTest, ValuesComeFromActivatedFetchThenDefaultsThenStatic) {
    Use(QuickBackend());
    // Two of these keys, AppOpenPlace and ShowInterstitialAdAfter, also exist on the server with
    // other values, so a read shows which source won. MedKit and Lives exist only here.
    auto defaults = config().SetDefaultsAsync(
        {{"AppOpenPlace", false}, {"ShowInterstitialAdAfter", 5.0}, {"MedKit", true}, {"Lives", 3}});
    StepUntil([&] { return defaults.IsCompleted(); });

    EXPECT_EQ(config().GetValue("AppOpenPlace").Source(), ValueSource::DefaultValue);
    EXPECT_FALSE(config().GetValue("AppOpenPlace").BooleanValue());
    EXPECT_EQ(config().GetValue("Lives").LongValue(), 3);

    ASSERT_TRUE(Fetch().IsCompletedSuccessfully());
    EXPECT_EQ(config().GetValue("AppOpenPlace").Source(), ValueSource::DefaultValue) << "fetched, not active yet";
    EXPECT_TRUE(Activate());
    EXPECT_FALSE(Activate()) << "nothing newer to activate";

    EXPECT_TRUE(config().GetValue("AppOpenPlace").BooleanValue());
    EXPECT_EQ(config().GetValue("AppOpenPlace").Source(), ValueSource::RemoteValue);
    // The server holds the text "12.9". It becomes a number only on reading and replaces the
    // default of 5.0.
    EXPECT_DOUBLE_EQ(config().GetValue("ShowInterstitialAdAfter").DoubleValue(), 12.9);
    // Absent on the server: the default handed over.
    EXPECT_TRUE(config().GetValue("MedKit").BooleanValue());
    EXPECT_EQ(config().GetValue("MedKit").Source(), ValueSource::DefaultValue);
    // Nowhere: the static value.
    const ConfigValue none = config().GetValue("Nowhere");
    EXPECT_EQ(none.Source(), ValueSource::StaticValue);
    EXPECT_FALSE(none.BooleanValue());
    EXPECT_EQ(none.DoubleValue(), 0);
    // The keys are the union of active remote values and defaults, sorted and without duplicates.
    // Text comes from the server alone, and asking for "Nowhere" above did not create a key.
    EXPECT_EQ(config().Keys(),
              (std::vector<std::string>{"AppOpenPlace", "Lives", "MedKit", "ShowInterstitialAdAfter", "Text"}));
}

TEST_F(FirebaseTest, ReadingAValueAsTheWrongTypeThrowsFormatException) {
    struct Case {
        const char* text;
        std::optional<bool> boolean;   // nullopt: throws
        std::optional<double> number;  // nullopt: throws
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Boolean and number are judged separately for the same text: "1" reads as both, "YES" only as
    // a boolean. Numbers may have surrounding spaces and an exponent, and one too large for a
    // double, such as 1e400, becomes infinity, while the word "inf", a decimal comma and
    // hexadecimal are refused.
    const Case cases[] = {
        {"true", true, std::nullopt},   {"YES", true, std::nullopt}, {"off", false, std::nullopt},
        {"1", true, 1.0},               {"0", false, 0.0},           {"", false, std::nullopt},
        {" 12.9 ", std::nullopt, 12.9}, {"-3e2", std::nullopt, -300}, {"1e400", std::nullopt, inf},
        {"abc", std::nullopt, std::nullopt}, {"12,5", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt}, {"0x10", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        const ConfigValue value(c.text, ValueSource::RemoteValue);
        // Tests whether a value is expected, not whether it is true: "off" holds an optional
        // containing false and still takes the comparison branch.
        if (c.boolean)
            EXPECT_EQ(value.BooleanValue(), *c.boolean);
        else
            EXPECT_THROW(value.BooleanValue(), FormatException);
        if (c.number)
            EXPECT_EQ(value.DoubleValue(), *c.number);
        else
            EXPECT_THROW(value.DoubleValue(), FormatException);
    }
    // Kept out of the table because NaN is unequal to itself, so EXPECT_EQ could not confirm it.
    EXPECT_TRUE(std::isnan(ConfigValue("NaN", ValueSource::RemoteValue).DoubleValue()));
    // EXPECT_THROW checks only the type. Catching by hand lets the message be compared, and FAIL
    // covers the case where nothing is thrown.
    try {
        (void)ConfigValue("abc", ValueSource::RemoteValue).BooleanValue();
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "ConfigValue 'abc' is not a boolean value");
    }
    try {
        (void)ConfigValue("abc", ValueSource::RemoteValue).DoubleValue();
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "The input string 'abc' was not in a correct format.");
    }
}

TEST_F(FirebaseTest, TheRemoteConfigChainRunsAsTheGameDrivesIt) {
    // Dependencies, fetch, info, activate, defaults, read, second fetch: each continuation on
    // the main thread, in a frame fixed by the backend's latencies.
    Use(QuickBackend());
    std::vector<std::pair<std::string, int64_t>> steps;
    // Pairs each step with the frame it ran in. The continuations hold references to `mark` and
    // `steps`, which stay alive because the stepping happens inside this function.
    auto mark = [&](std::string what) { steps.emplace_back(std::move(what), world->frame()); };
    // This statement only starts the check and returns. Each continuation starts the next
    // operation, so the chain advances solely through the stepping below.
    FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([&](Task<DependencyStatus> check) {
        mark("dependencies " + std::string(ToString(check.Result())));
        FirebaseRemoteConfig::DefaultInstance()->FetchAsync(0ms).ContinueWithOnMainThread([&](Task<>) {
            const ConfigInfo info = FirebaseRemoteConfig::DefaultInstance()->Info();
            mark("fetched " + std::string(ToString(info.lastFetchStatus)));
            FirebaseRemoteConfig::DefaultInstance()->ActivateAsync().ContinueWithOnMainThread([&](Task<bool>) {
                mark("activated");
                FirebaseRemoteConfig::DefaultInstance()
                    ->SetDefaultsAsync({{"ShowBannerAdAfter", 5.0}})
                    .ContinueWithOnMainThread([&](Task<>) {
                        auto* rc = FirebaseRemoteConfig::DefaultInstance();
                        mark("read " + std::to_string(static_cast<int>(rc->GetValue("ShowInterstitialAdAfter").DoubleValue())) +
                             " " + std::to_string(static_cast<int>(rc->GetValue("ShowBannerAdAfter").DoubleValue())));
                        // "Text" holds "abc", which is not a number. The exception must be caught
                        // and logged by whatever runs the continuation, not escape through the
                        // World's step.
                        rc->GetValue("Text").DoubleValue();  // throws: the rest of this continuation is skipped
                        mark("unreachable");
                    });
            });
        });
    });
    // The last step is due in frame 27. The extra frames would reveal a late or additional entry,
    // such as "unreachable".
    world->StepFrames(40);
    // Each frame is the previous one plus a latency: 6 for the check, 6 + 15 = 21 for the fetch,
    // 21 + 3 = 24 for activation, 24 + 3 = 27 for the defaults. In "read 12 5" the cast cuts the
    // server's 12.9 to 12, and 5 is the default that the server does not override.
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"dependencies Available", 6}, {"fetched Success", 21}, {"activated", 24}, {"read 12 5", 27}};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(log.Contains("exception in a Firebase continuation: The input string 'abc' was not in a correct format."));
}

}  // namespace
}  // namespace fl::test
