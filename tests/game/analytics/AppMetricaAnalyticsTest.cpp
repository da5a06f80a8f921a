/*
 * Checks how a list of strings becomes the nested JSON of an AppMetrica event, and in which cases
 * no event is sent. The tests report through ReportMetricaEvent and read the result back from the
 * recorded telemetry, or call BuildJson directly where the exact bytes matter.
 */
#include <gtest/gtest.h>

#include "game/analytics/AppMetricaAnalytics.h"
#include "services/ServiceBackend.h"
#include "tests/game/analytics/ServicesTestSupport.h"

namespace fl {
namespace {

using EventsTracking::ApMetrica::AnalyticsType;
using EventsTracking::ApMetrica::AppMetricaAnalytics;
using testing_support::ServicesWorld;

class MetricaEvents : public ServicesWorld {};

// A single element gives a bare JSON string. With four, the first three become nested keys and the
// last becomes the innermost value.
TEST_F(MetricaEvents, ElementsNestOneLevelPerElementBeforeTheLast) {
    struct Case {
        std::vector<std::string> data;
        std::string json;
    };
    const Case cases[] = {
        {{"Home"}, R"("Home")"},
        {{"Level3", "Start"}, R"({"Level3":"Start"})"},
        {{"Admob", "Interstitial", "Show"}, R"({"Admob":{"Interstitial":"Show"}})"},
        {{"Level3", "Wave2", "Settings", "Home"}, R"({"Level3":{"Wave2":{"Settings":"Home"}}})"},
    };
    for (const auto& c : cases) AppMetricaAnalytics::ReportMetricaEvent(AnalyticsType::GameData, c.data);
    AppMetricaAnalytics::ReportMetricaEvent(AnalyticsType::Extras, {});  // ignored
    const auto events = telemetry().AppMetricaEvents();
    ASSERT_EQ(events.size(), 4u);
    // Records are compared by index, so the reports must be recorded in call order. The enum value
    // arrives as the event name "GameData".
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(events[i], (AppMetricaEventRecord{"GameData", cases[i].json}));
    for (const auto& r : telemetry().Calls("AppMetrica", "ReportEvent")) EXPECT_FALSE(r.args.contains("jsonError"));
}

TEST_F(MetricaEvents, ElementsAreEscapedSoTheJsonKeepsItsShape) {
    // The explicit length 13 ends the string at the control byte: 3 letters, a tab, 4 letters, a
    // newline, 3 letters and \x01.
    const std::string json =
        AppMetricaAnalytics::BuildJson({"say \"hi\"", "back\\slash", std::string("tab\tline\nnul\x01", 13)});
    // In a raw literal the backslashes are plain characters, so this compares the escaped text
    // itself; the parse below shows that the original characters come back.
    EXPECT_EQ(json, R"({"say \"hi\"":{"back\\slash":"tab\tline\nnul\u0001"}})");
    const auto parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed["say \"hi\""]["back\\slash"], std::string("tab\tline\nnul\x01", 13));
    EXPECT_EQ(AppMetricaAnalytics::BuildJson({"caf\xc3\xa9", "Fin"}), "{\"caf\xc3\xa9\":\"Fin\"}");  // bytes as given
}

TEST_F(MetricaEvents, NoActivatedInstanceSkipsTheReport) {
    // The presence flag is the one difference from a default backend, so the empty record list
    // comes from it.
    ServiceBackend b;
    b.appMetrica.present = false;
    services().Configure(b);
    AppMetricaAnalytics::ReportMetricaEvent(AnalyticsType::Extras, {"A", "B"});
    EXPECT_TRUE(telemetry().AppMetricaEvents().empty());
}

}  // namespace
}  // namespace fl
