/*
 * Checks the small value types and helpers the ad code rests on: flag enums and their names, the
 * ads settings loader, the string, memory and consent helpers, and the logging front ends. Plain
 * TEST cases call static functions directly, while those on the MW_ExtensionsWorld fixture first
 * put the world's application, preferences or settings into a state and then call. Results are
 * read back from return values, captured log entries, recorded telemetry calls or the toast list.
 * Log captures are created before the call under test, since they stand in for the output a user
 * would see.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/analytics/TrackingEnums.h"
#include "game/monetization/AdSdkType.h"
#include "game/monetization/AdType.h"
#include "game/monetization/AdsSetting.h"
#include "game/monetization/GameLog.h"
#include "game/monetization/MW_Extensions.h"
#include "tests/game/analytics/ServicesTestSupport.h"

namespace fl {
namespace {

using MirelowMonetization::MW_Extensions;
using MirelowMonetization::AdsManagement::AdSdkType;
using MirelowMonetization::AdsManagement::AdsSetting;
using MirelowMonetization::AdsManagement::PaidEventsSDKs;
using testing_support::MessagesWith;
using testing_support::ServicesWorld;

// Firebase is bit 1, Adjust 2 and GameAnalytics 4, so AppMetrica with value 6 is the union of the
// last two and has no bit of its own. HasFlag(value, member) therefore has to compare (value &
// member) with the whole member; testing for a non-zero result would report AppMetrica wherever
// Adjust alone is set.
TEST(AdEnumerations, PaidEventsMembershipMeansAllOfAMembersBits) {
    EXPECT_EQ(EnumRaw(PaidEventsSDKs::AppMetrica), 6);
    // The index is a position among the declared members, not the value: 6 sits at index 4. A
    // value that matches no member, such as 8, gives -1.
    EXPECT_EQ(MW_Extensions::EnumIndex(PaidEventsSDKs::AppMetrica), 4);
    EXPECT_EQ(MW_Extensions::EnumIndex(static_cast<PaidEventsSDKs>(8)), -1);

    const auto appMetrica = PaidEventsSDKs::AppMetrica;
    EXPECT_TRUE(HasFlag(appMetrica, PaidEventsSDKs::Adjust));  // AppMetrica reporting reaches Adjust too
    EXPECT_TRUE(HasFlag(appMetrica, PaidEventsSDKs::GameAnalytics));
    EXPECT_FALSE(HasFlag(appMetrica, PaidEventsSDKs::Firebase));
    const auto adjustAndFirebase = PaidEventsSDKs::Adjust | PaidEventsSDKs::Firebase;  // 3
    // 3 & 6 leaves 2, which is not the whole of 6. For GameAnalytics alone in the next check, 4 &
    // 6 leaves 4, again short of 6.
    EXPECT_FALSE(HasFlag(adjustAndFirebase, PaidEventsSDKs::AppMetrica));
    EXPECT_FALSE(HasFlag(PaidEventsSDKs::GameAnalytics, PaidEventsSDKs::AppMetrica));

    EXPECT_EQ(EnumName(PaidEventsSDKs::AppMetrica), "AppMetrica");
    // The combined value is 7. The name is built from the widest members that fit, so 6 is taken
    // as AppMetrica and the remaining 1 as Firebase, with Adjust and GameAnalytics not listed
    // again. The parts are printed in rising order of value.
    EXPECT_EQ(EnumName(PaidEventsSDKs::AppMetrica | PaidEventsSDKs::Firebase), "Firebase, AppMetrica");
    // 9 is 8 + 1 and no member covers the 8, so the whole value falls back to its number instead
    // of naming the Firebase part.
    EXPECT_EQ(EnumName(static_cast<PaidEventsSDKs>(9)), "9");
    EXPECT_EQ(EnumName(static_cast<AdType>(7)), "7");
    EXPECT_EQ(EnumName(AdType::NativeAd), "NativeAd");
    EXPECT_EQ(EnumIndex(MirelowMonetization::EventsTracking::AdCallLocation::MoreKeys), 12);
}

// Banner and mrec start on different networks, so the loop proves that the override really
// replaced a value and did not just find the defaults.
TEST(AdsSettingTest, OverrideAllPrioritiesSetsEveryFormatsNetwork) {
    AdsSetting s;
    EXPECT_EQ(s.bannerAdSdkType, AdSdkType::Applovin);
    EXPECT_EQ(s.mrecAdSdkType, AdSdkType::Admob);
    // Switched on before the override to show that only the networks change and other switches
    // keep what they had.
    s.useAdmobCollapsableBanner = true;
    s.OverrideAllPrioritiesTo(AdSdkType::Admob);
    for (AdSdkType t :
         {s.bannerAdSdkType, s.mrecAdSdkType, s.interstitialAdPriority, s.rewardedAdPriority, s.appOpenSdkType})
        EXPECT_EQ(t, AdSdkType::Admob);
    EXPECT_TRUE(s.useAdmobCollapsableBanner);
}

TEST(AdsSettingTest, TheDeploymentFileLoadsWithItsKeyAndLogsNothing) {
    LogCapture log;
    const char* root = std::getenv("FIELDLINE_SOURCE_DIR");
    // Without the environment variable the root is found from this source file: its folder is
    // tests/game/monetization, so three steps up lead to the project root.
    const std::filesystem::path source =
        root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / "../../..";
    const AdsSetting s = AdsSetting::Load(source / "content/settings/ads_settings.json");
    // The conditional keeps the failure text from indexing an empty log; when something was
    // logged, the first message is shown as the reason.
    EXPECT_EQ(log.Entries().size(), 0u) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    // Compared by length alone, so a failure prints two numbers and not the key.
    EXPECT_EQ(s.maxSDKKey.size(), 86u);
    EXPECT_FALSE(s.bannerIds.empty());
    // 1 | 6 is 7, a value that also holds the Adjust bit because AppMetrica includes it.
    EXPECT_EQ(s.paidEventsSDKs, PaidEventsSDKs::Firebase | PaidEventsSDKs::AppMetrica);
    using MirelowMonetization::EventsTracking::SDKType;
    EXPECT_EQ(s.eventsSdkType, SDKType::GoogleAnalytics | SDKType::GameAnalytics | SDKType::AppMetrica);
    EXPECT_EQ(s.userCashPref, "Coins");
}

// A bad field costs only itself: the loader reports it, leaves the default in place and goes on,
// so the good appOpenGap and paidEventsSDKs in the same text still arrive.
TEST(AdsSettingTest, BadFieldsNameFileAndPointerKeepDefaultsAndNeverEchoTheKey) {
    const std::string badKey = "short-secret-key-value";
    LogCapture log;
    // The raw string is closed and reopened around badKey so that the same variable can be
    // searched for in the log later. The second argument is the name that prefixes the messages.
    const AdsSetting s = AdsSetting::FromJson(R"({
        "interstitialGap": 7.5, "appOpenGap": 12, "admobBannerPos": "Sideways", "bannerIds": ["a", 3],
        "paidEventsSDKs": ["Adjust", "Firebase"], "testAds": "yes", "maxSDKKey": ")" +
                                                  badKey + R"(",
        "unknownSwitch": true, "_comment": "ignored"})",
                                              "ads.json");
    EXPECT_EQ(s.interstitialGap, 5);  // kept its default
    EXPECT_EQ(s.appOpenGap, 12);
    EXPECT_EQ(s.admobBannerPos, admob::AdPosition::Bottom);
    // One wrong element rejects the whole list; the valid "a" in front of the 3 is not kept.
    EXPECT_TRUE(s.bannerIds.empty());
    EXPECT_EQ(s.paidEventsSDKs, PaidEventsSDKs::Adjust | PaidEventsSDKs::Firebase);
    EXPECT_FALSE(s.testAds);
    EXPECT_TRUE(s.maxSDKKey.empty());  // not the shape of a MAX key
    // Messages address a field as file name, '#' and JSON pointer. Exactly one error per bad field
    // is expected, so a field must not be reported both when it is read and again afterwards.
    for (const char* pointer : {"ads.json#/interstitialGap", "ads.json#/admobBannerPos", "ads.json#/bannerIds",
                                "ads.json#/testAds", "ads.json#/maxSDKKey"})
        EXPECT_EQ(MessagesWith(log, LogLevel::Error, pointer).size(), 1u) << pointer;
    // An unknown name is a warning and not an error, as no setting was lost; a name with a leading
    // underscore serves as a note and is passed over silently.
    EXPECT_EQ(MessagesWith(log, LogLevel::Warning, "ads.json#/unknownSwitch").size(), 1u);
    EXPECT_FALSE(log.Contains(badKey));
    EXPECT_FALSE(log.Contains("_comment"));

    LogCapture broken;
    // The text breaks off after the comma. Though the 9 comes before the break, nothing is taken
    // from text that fails to parse, and the gap stays at 5.
    const AdsSetting d = AdsSetting::FromJson("{\"interstitialGap\": 9,", "broken.json");
    EXPECT_EQ(d.interstitialGap, 5);
    EXPECT_EQ(MessagesWith(broken, LogLevel::Error, "broken.json: not valid JSON").size(), 1u);
    LogCapture missing;
    AdsSetting::Load("/nonexistent/ads_settings.json");
    EXPECT_TRUE(missing.Contains("/nonexistent/ads_settings.json: cannot be read"));
}

// The size in MB is divided by 1024 and rounded up to one decimal: 1025 / 1024 is 1.00098 and
// becomes 1.1, while 3800 / 1024 is 3.71 and becomes 3.8. Exact multiples stay as they are, so
// 2048 must not drift up to 2.1.
TEST(MW_ExtensionsTest, RamSizeRoundsUpToTheNextTenthOfAGigabyte) {
    const std::pair<int, float> cases[] = {{1023, 1.0f}, {1024, 1.0f}, {1025, 1.1f}, {2048, 2.0f},
                                           {2049, 2.1f}, {3800, 3.8f}, {5120, 5.0f}, {8192, 8.0f}};
    for (auto [mb, gb] : cases) EXPECT_FLOAT_EQ(MW_Extensions::RamSizeFor(mb), gb) << mb << " MB";
    World world;
    world.application().device.systemMemoryMB = 2049;
    EXPECT_FLOAT_EQ(MW_Extensions::RamSize(), 2.1f);
}

TEST(MW_ExtensionsTest, StringHelpers) {
    EXPECT_EQ(MW_Extensions::FirstLetterSmall("LevelComplete"), "levelComplete");
    EXPECT_EQ(MW_Extensions::FirstLetterCapital("show"), "Show");
    EXPECT_EQ(MW_Extensions::FirstLetterSmall(""), "");

    // Entries are joined as "key : value, " and the tail is trimmed once at the end. That trim
    // also explains "e :" below, where an empty value leaves a space after the colon that goes
    // with the final separator.
    EXPECT_EQ(MW_Extensions::DictionaryToString({}), "{}");
    EXPECT_EQ(
        MW_Extensions::DictionaryToString({{"a", 1}, {"b", std::string("x")}, {"c", 0.5}, {"d", true}, {"e", {}}}),
        "{a : 1, b : x, c : 0.5, d : True, e :}");
    // The trim also eats a comma and space that end the last value's own text.
    EXPECT_EQ(MW_Extensions::DictionaryToString({{"key", std::string("value, ")}}), "{key : value}");
    // A character literal converts readily to bool in C++, so this also guards against "literal"
    // being printed as True.
    EXPECT_EQ(MW_Extensions::DictionaryToString({{"f", 2.5f}, {"s", "literal"}}), "{f : 2.5, s : literal}");
}

TEST(MW_ExtensionsTest, SampleAdUnits) {
    EXPECT_EQ(MW_Extensions::GetAdmobTestID(AdType::Banner), MW_Extensions::GetAdmobTestID(AdType::Mrec));
    std::vector<std::string> units;
    // Mrec is left out because it shares the banner's unit, which would break the uniqueness check
    // below.
    for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::Rewarded, AdType::AppOpen, AdType::NativeAd}) {
        units.push_back(MW_Extensions::GetAdmobTestID(t));
        EXPECT_EQ(units.back().rfind("ca-app-pub-3940256099942544/", 0), 0u);
    }
    // std::unique drops only neighbouring duplicates, so the list has to be sorted first; an
    // unchanged end then means five different units.
    std::sort(units.begin(), units.end());
    EXPECT_EQ(std::unique(units.begin(), units.end()), units.end());
    EXPECT_EQ(MW_Extensions::GetAdmobTestID(static_cast<AdType>(9)), "");
    // Checked while compiling, so the four platform flags must stay constant expressions, and a
    // wrong one stops the build instead of failing a test.
    static_assert(MW_Extensions::AndroidPlatform && MW_Extensions::NotEditor && !MW_Extensions::IOSPlatform &&
                  !MW_Extensions::InEditor);
}

// Adds nothing to ServicesWorld; TEST_F takes the suite name from the class, so this groups the
// tests below under a name of their own.
class MW_ExtensionsWorld : public ServicesWorld {};

TEST_F(MW_ExtensionsWorld, ShowAppOpenAfterwardsIsFalseOnlyTheFirstTime) {
    EXPECT_FALSE(PlayerPrefs::HasKey("ShowAppOpenAfterwards"));
    EXPECT_FALSE(MW_Extensions::ShowAppOpenAfterwards());
    // The fallback of -1 tells a stored 1 from a missing entry. The first call both answers false
    // and writes this mark, which makes each later call answer true.
    EXPECT_EQ(PlayerPrefs::GetInt("ShowAppOpenAfterwards", -1), 1);
    EXPECT_TRUE(MW_Extensions::ShowAppOpenAfterwards());
    EXPECT_TRUE(MW_Extensions::ShowAppOpenAfterwards());
}

TEST_F(MW_ExtensionsWorld, InternetFollowsReachability) {
    world.application().internetReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_TRUE(MW_Extensions::InternetAvailable());
    world.application().internetReachability = NetworkReachability::NotReachable;
    EXPECT_FALSE(MW_Extensions::InternetAvailable());
}

TEST_F(MW_ExtensionsWorld, ConsentCharactersGrantOnlyForOne) {
    const std::pair<char, bool> cases[] = {{'1', true}, {'0', false}, {'\0', false}, {'y', false}};
    for (auto [c, granted] : cases) {
        // The recorded calls pile up across rounds, so they are cleared to keep the counts of one
        // below true for each character.
        telemetry().Clear();
        MW_Extensions::SendFirebaseConsentDetail(c);
        // The leading "1" is fixed and ends up as the "eea" value, whereas the two characters set
        // the personalization and user data values. Only '1' grants; the null character and 'y'
        // count as denied.
        MW_Extensions::UpdateAdjustConsentOptions("1", c, c);
        const auto consent = telemetry().Calls("FirebaseAnalytics", "SetConsent");
        ASSERT_EQ(consent.size(), 1u);
        const auto& settings = consent[0].args["consentSettings"];
        ASSERT_EQ(settings.size(), 4u);
        for (const char* type : {"AnalyticsStorage", "AdStorage", "AdUserData", "AdPersonalization"})
            EXPECT_EQ(settings[type], granted ? "Granted" : "Denied") << type << " for " << int(c);
        const auto sharing = telemetry().Calls("Adjust", "TrackThirdPartySharing");
        ASSERT_EQ(sharing.size(), 1u);
        EXPECT_TRUE(sharing[0].args["isEnabled"].is_null());  // left unspecified
        const std::string flag = granted ? "1" : "0";
        // The three options are compared as an array, so their order matters as well as their
        // values: "eea" first, then personalization, then user data.
        const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(
            R"([{"partnerName":"google_dma","key":"eea","value":"1"},
                {"partnerName":"google_dma","key":"ad_personalization","value":")" +
            flag + R"("},
                {"partnerName":"google_dma","key":"ad_user_data","value":")" +
            flag + R"("}])");
        EXPECT_EQ(sharing[0].args["granularOptions"], expected);
    }
}

TEST_F(MW_ExtensionsWorld, DebugOutputFollowsTheAdsSettings) {
    LogCapture log;
    // Held by reference, so toasts added by the later calls are visible here.
    auto& toasts = world.application().androidToasts;
    MW_Extensions::LogDebug("before the ads manager");  // no settings yet: silent
    MW_Extensions::LogError("before the ads manager");
    // The returned owner's settings are changed in place below, and each change acts on the very
    // next call without a reload.
    auto& owner = AddSettingsOwner();
    MW_Extensions::LogDebug("off");
    MW_Extensions::LogError("off");
    owner.settings.debugLogs = true;
    MW_Extensions::LogDebug("no toast switch");
    // debugLogs alone is enough for LogError, but LogDebug also needs the toast switch, which is
    // why "no toast switch" turns up nowhere.
    MW_Extensions::LogError(42);
    owner.settings.showDebugOnToast = true;
    MW_Extensions::LogDebug(2.5);
    EXPECT_EQ(toasts, std::vector<std::string>{"2.5"});
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"42"});
    EXPECT_EQ(log.Entries().size(), 1u);  // LogDebug never writes to the log
}

TEST_F(MW_ExtensionsWorld, GameLogForwardsAtTheSameSeverityWithContext) {
    LogCapture log;
    GameObject* go = world.CreateGameObject("Sender");
    Debugger::GameLog::Log("info");
    Debugger::GameLog::Log(std::string("with context"), go);
    Debugger::GameLog::Log(3);
    Debugger::GameLog::LogWarning("careful");
    Debugger::GameLog::LogError("bad", go);
    Debugger::GameLog::LogError(false);
    const auto entries = log.Entries();
    // Six calls must give six entries in call order; the assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(entries.size(), 6u);
    // The context is recorded as the object's name, not as a pointer to it.
    EXPECT_EQ(entries[1].context, "Sender");
    EXPECT_EQ(entries[2].message, "3");
    EXPECT_EQ(entries[3].level, LogLevel::Warning);
    EXPECT_EQ(entries[4].level, LogLevel::Error);
    EXPECT_EQ(entries[4].context, "Sender");
    EXPECT_EQ(entries[5].message, "False");
}

}  // namespace
}  // namespace fl
