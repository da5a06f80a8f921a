/*
 * Checks how the settings of the simulated services are put together and handed to a World. ForRun
 * starts from the content folder's default file and can add an override file and an offline
 * switch, and MergeJson lays more JSON over what is already there. A value that can't be used adds
 * a line to errors and leaves the field as it was, while the good values beside it are still
 * taken. ServicesSystem::Configure then carries the result into the world, where reachability
 * shows up in the application state.
 */
#include <fstream>

#include "ServicesFixture.h"
#include "engine/core/ApplicationState.h"

namespace fl::test {
namespace {

using firebase::DependencyStatus;

TEST(BackendTest, TheDefaultFileLoadsCleanlyWithTheDesignerServerValues) {
    LogCapture log;
    const ServiceBackend b = ServiceBackend::ForRun(SourceDir() / "content");
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(b.errors.empty()) << b.errors.front();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(b.internetReachable);
    EXPECT_EQ(b.firebase.dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(b.remoteConfig.OutcomeOfFetch(0), FetchOutcome::Success);
    EXPECT_TRUE(b.appMetrica.present);
    // Server values are held as text, whatever they stand for. The whole map is compared, so
    // adding a key to the default file means adding it here too.
    const std::map<std::string, std::string> expected = {{"AppOpenPlace", "false"},
                                                         {"ShowAppOpenAdAfter", "5"},
                                                         {"ShowBannerAdAfter", "5"},
                                                         {"ShowInterstitialAdAfter", "5"},
                                                         {"ShowMRECAdAfter", "5"}};
    EXPECT_EQ(b.remoteConfig.values, expected);
}

TEST(BackendTest, ABadValueNamesFileAndPointerAndKeepsWhatItHad) {
    struct Case {
        const char* json;
        const char* message;  // the start of the one error
    };
    // Each entry holds exactly one mistake, as the loop expects one error from each. In the "a/b"
    // case the slash inside the key is written "~1", the JSON pointer escape, so it can't be taken
    // for a step down into another object.
    const Case cases[] = {
        {R"({"firebase": {"dependencyStatus": "Avail"}})",
         "over.json: /firebase/dependencyStatus: expected one of Available, UnavailableDisabled, UnavailableInvalid, "
         "UnavailableMissing, UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther; "
         "got \"Avail\"; using Available"},
        {R"({"remoteConfig": {"fetchOutcome": ["success", "maybe"]}})",
         "over.json: /remoteConfig/fetchOutcome/1: expected \"success\", \"failure\" or \"throttled\"; got \"maybe\"; "
         "using \"success\""},
        {R"({"remoteConfig": {"latencyMs": {"fetch": -5}}})",
         "over.json: /remoteConfig/latencyMs/fetch: expected a whole number from 0 to 600000; got -5; using 400"},
        {R"({"remoteConfig": {"values": {"a/b": [1]}}})",
         "over.json: /remoteConfig/values/a~1b: expected a boolean, a number, a string or null; got [1]"},
        {R"({"internetReachable": "yes"})", "over.json: /internetReachable: expected true or false; got \"yes\"; using true"},
        {R"({"clockStart": "tomorrow"})", "over.json: /clockStart: expected a UTC time"},
        {R"({"appMetrica": 3})", "over.json: /appMetrica: expected an object; got 3"},
        {R"([1, 2])", "over.json: /: expected an object; got [1,2]; nothing taken from the file"},
        {R"({"firebase": {"dependencyStatus": )", "over.json: not valid JSON (parse error at line 1, column 35"},
        // A number no double holds is refused like any other invalid text, not thrown past the reader.
        {R"({"latencyJitterMs": 1e999})", "over.json: not valid JSON (number overflow parsing '1e999')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        // A new backend for each case, without the default file, so what the checks below find are
        // the built-in values and no case sees another's changes.
        ServiceBackend b;
        b.MergeJson(c.json, "over.json");
        // Must stop the test on a wrong count, because the next line indexes the list.
        ASSERT_EQ(b.errors.size(), 1u);
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // test; the tail of a message, such as the parser's own wording, is left open.
        EXPECT_EQ(b.errors[0].rfind(c.message, 0), 0u) << b.errors[0];
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        // Every field still holds its built-in default.
        EXPECT_EQ(b.firebase.dependencyStatus, DependencyStatus::Available);
        // For ["success", "maybe"] one outcome remains and not two: the bad second entry adds
        // nothing to the list.
        EXPECT_EQ(b.remoteConfig.fetchOutcomes, std::vector<FetchOutcome>{FetchOutcome::Success});
        EXPECT_EQ(b.remoteConfig.fetchMs, 400);
        EXPECT_TRUE(b.internetReachable);
        EXPECT_TRUE(b.appMetrica.present);
        EXPECT_TRUE(b.remoteConfig.values.empty());
    }
}

TEST(BackendTest, AnOverrideMergesOverTheDefaultAndKeepsTheRestEvenBesideABadKey) {
    LogCapture log;
    // Starts from the default file this time, so a key the override leaves alone shows that file's
    // value and not just an empty map.
    ServiceBackend b = ServiceBackend::ForRun(SourceDir() / "content");
    b.MergeJson(R"({
        "firebase": {"dependencyStatus": "UnavailableUpdating", "latencyMs": {"checkDependencies": "slow"}},
        "remoteConfig": {"fetchOutcome": "throttled", "values": {"ShowBannerAdAfter": 12.9, "AppOpenPlace": null,
                                                                   "Note": "x"}},
        "appMetrica": {"present": false},
        "typo": 1
    })",
                "run.json");
    EXPECT_EQ(b.firebase.dependencyStatus, DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(b.firebase.checkDependenciesMs, 150) << "the default file's value stays";
    // A single outcome may be written as a plain string in place of a list, and it covers later
    // fetches too: index 3 is still throttled.
    EXPECT_EQ(b.remoteConfig.OutcomeOfFetch(3), FetchOutcome::Throttled);
    // The number is kept as its text, so 12.9 is neither rounded nor cut to 12.
    EXPECT_EQ(b.remoteConfig.values.at("ShowBannerAdAfter"), "12.9");
    EXPECT_EQ(b.remoteConfig.values.count("AppOpenPlace"), 0u) << "null removes a server value";
    EXPECT_EQ(b.remoteConfig.values.at("ShowMRECAdAfter"), "5");
    EXPECT_EQ(b.remoteConfig.values.at("Note"), "x");
    EXPECT_FALSE(b.appMetrica.present);
    // Two mistakes, two errors, in this order: the bad latency, then the unknown key. Neither
    // stops the other keys from being merged.
    ASSERT_EQ(b.errors.size(), 2u);
    EXPECT_EQ(b.errors[0].rfind("run.json: /firebase/latencyMs/checkDependencies: expected a whole number", 0), 0u);
    EXPECT_EQ(b.errors[1], "run.json: /typo: unknown key, ignored");
}

TEST(BackendTest, AMissingFileAndOfflineAreHandled) {
    LogCapture log;
    // The last argument takes the run offline. The override file does not exist, which costs one
    // error and does not prevent a usable backend from being returned.
    ServiceBackend b = ServiceBackend::ForRun(SourceDir() / "content", SourceDir() / "no-such-backend.json", true);
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_NE(b.errors[0].find("no-such-backend.json: cannot be read"), std::string::npos);
    EXPECT_FALSE(b.internetReachable);
    // The default file alone gives Success for this fetch, as the first test shows; being offline
    // overrides that.
    EXPECT_EQ(b.remoteConfig.OutcomeOfFetch(0), FetchOutcome::Failure);

    World world;
    world.GetSystem<ServicesSystem>().Configure(b);
    EXPECT_EQ(world.application().internetReachability, NetworkReachability::NotReachable);
    b.internetReachable = true;
    // Configure can be called again on the same world, and the later call replaces the
    // reachability set by the earlier one. Reachable is reported as a local area network.
    world.GetSystem<ServicesSystem>().Configure(b);
    EXPECT_EQ(world.application().internetReachability, NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace fl::test
