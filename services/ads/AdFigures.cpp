#include "services/ads/AdFigures.h"

#include <cstdio>
#include <set>

namespace fl {

namespace {

// The length test has to come first: the sizes are unsigned, so the subtraction would wrap for a
// text shorter than the tail.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

double Number(const nlohmann::ordered_json& j) { return j.is_number() ? j.get<double>() : 0.0; }
std::string Text(const nlohmann::ordered_json& j, const char* fallback) {
    return j.is_string() ? j.get<std::string>() : fallback;
}

std::string Money(const std::map<std::string, double>& byCurrency) {
    std::string out;
    for (const auto& [currency, amount] : byCurrency) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.6f %s", amount, currency.c_str());
        out += (out.empty() ? "" : ", ") + std::string(buffer);
    }
    return out.empty() ? "0" : out;
}

}  // namespace

bool AdFigures::IsAdService(std::string_view service) {
    return service == "GoogleMobileAds" || service == "UserMessagingPlatform" || service == "AppLovinMAX" ||
           service == "AdViewer" || service == "Network";
}

AdFigures AdFigures::From(const TelemetryRecorder& telemetry) {
    AdFigures f;
    for (const TelemetryRecord& r : telemetry.Records()) f.Add(r);
    return f;
}

void AdFigures::Add(const TelemetryRecord& r) {
    AdFigures& f = *this;
    static const std::set<std::string> admobLoads = {"BannerView.LoadAd", "BannerView.Refresh", "InterstitialAd.Load",
                                                     "RewardedAd.Load", "AppOpenAd.Load"};
    static const std::set<std::string> maxLoads = {"LoadInterstitial", "LoadRewardedAd", "LoadAppOpenAd"};
    const std::string& call = r.call;
    if (r.service == "GoogleMobileAds" || r.service == "AppLovinMAX") {
        const bool admob = r.service == "GoogleMobileAds";
        const std::string network = admob ? "AdMob" : "AppLovin MAX";
        // Records that belong to no format, such as a network's initialisation, have nothing to
        // count.
        if (!r.args.contains("format")) return;
        // Indexing creates the entry before the Accepted test, so a format whose calls were all
        // refused still appears in ToJson with zeroes.
        AdCounts& c = f.counts[{network, Text(r.args["format"], "?")}];
        if (!r.Accepted()) return;
        // AdMob loads are matched by full name. For MAX the game's own full-screen load calls
        // count, while ad views are matched by the ".Load" ending, which covers their automatic
        // refreshes and retries too.
        if (admob ? admobLoads.count(call) > 0 : (maxLoads.count(call) > 0 || EndsWith(call, ".Load")))
            ++c.requested;
        else if (EndsWith(call, ".OnBannerAdLoaded") || EndsWith(call, ".OnAdLoaded"))
            ++c.filled;
        else if (EndsWith(call, ".OnBannerAdLoadFailed") || EndsWith(call, ".OnAdFailedToLoad") ||
                 EndsWith(call, ".OnAdLoadFailed"))
            ++c.loadFailed;
        else if (EndsWith(call, ".OnAdFullScreenContentFailed") || EndsWith(call, ".OnAdDisplayFailed"))
            ++c.showFailed;
        else if (admob && EndsWith(call, ".OnAdImpressionRecorded"))
            ++c.shown;
        // Stands outside the chain above because a paid event adds money and not a count. The
        // value is in millionths: 2500 micros add 0.0025 to the currency's sum.
        if (admob && EndsWith(call, ".OnAdPaid") && r.args.contains("adValue")) {
            const auto& v = r.args["adValue"];
            f.networkRevenue[network][Text(v.value("currencyCode", nlohmann::ordered_json()), "?")] +=
                Number(v.value("valueMicros", nlohmann::ordered_json())) / 1e6;
        }
        // MAX has no impression event: each impression is one revenue event, in dollars.
        if (!admob && EndsWith(call, ".OnAdRevenuePaid")) {
            ++c.shown;
            if (r.args.contains("adInfo"))
                f.networkRevenue[network]["USD"] += Number(r.args["adInfo"].value("revenue", nlohmann::ordered_json()));
        }
        return;
    }
    // From here on only accepted calls of the analytics services matter; a refused one took no
    // revenue.
    if (!r.Accepted()) return;
    // Firebase gets ad revenue as an ordinary event, so the event's name has to be tested as well;
    // the other two have a call of their own for it.
    if (r.service == "FirebaseAnalytics" && call == "LogEvent" && r.args.value("name", "") == "ad_impression" &&
        r.args.contains("parameters")) {
        const auto& p = r.args["parameters"];
        f.serviceRevenue["Firebase"][Text(p.value("currency", nlohmann::ordered_json()), "?")] +=
            Number(p.value("value", nlohmann::ordered_json()));
    } else if (r.service == "Adjust" && call == "TrackAdRevenue") {
        f.serviceRevenue["Adjust"][Text(r.args.value("currency", nlohmann::ordered_json()), "?")] +=
            Number(r.args.value("revenue", nlohmann::ordered_json()));
    } else if (r.service == "AppMetrica" && call == "ReportAdRevenue") {
        f.serviceRevenue["AppMetrica"][Text(r.args.value("currency", nlohmann::ordered_json()), "?")] +=
            Number(r.args.value("adRevenue", nlohmann::ordered_json()));
    }
}

nlohmann::ordered_json AdFigures::ToJson() const {
    nlohmann::ordered_json counted = nlohmann::ordered_json::object();
    for (const auto& [key, c] : counts)
        counted[key.first][key.second] = {{"requested", c.requested},
                                          {"filled", c.filled},
                                          {"loadFailed", c.loadFailed},
                                          {"shown", c.shown},
                                          {"showFailed", c.showFailed}};
    return {{"ads", counted}, {"networkRevenue", networkRevenue}, {"serviceRevenue", serviceRevenue}};
}

std::vector<std::pair<std::string, std::string>> AdFigures::Rows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    AdCounts total;
    // Fills are left out of the sum because the headline row does not show them.
    for (const auto& [key, c] : counts) {
        total.requested += c.requested;
        total.shown += c.shown;
        total.loadFailed += c.loadFailed;
        total.showFailed += c.showFailed;
    }
    // Load and show failures are merged here: 1 failed load and 2 failed shows read "3 failed".
    // The detail rows below keep them apart.
    rows.emplace_back("ads", std::to_string(total.requested) + " requested, " + std::to_string(total.shown) +
                                 " shown, " + std::to_string(total.loadFailed + total.showFailed) + " failed");
    for (const auto& [key, c] : counts) {
        // Skips the all-zero entries that refused calls leave behind.
        if (c == AdCounts{}) continue;
        rows.emplace_back("  " + std::string(key.first == "AdMob" ? "AdMob " : "MAX ") + key.second,
                          std::to_string(c.requested) + " requested, " + std::to_string(c.filled) + " filled, " +
                              std::to_string(c.shown) + " shown, " + std::to_string(c.loadFailed) +
                              " failed to load, " + std::to_string(c.showFailed) + " failed to show");
    }
    rows.emplace_back("ad revenue", "paid by each network, then as each service took it");
    // The networks and services are fixed lists, so their rows appear in the same order in each
    // summary, with "0" where nothing was paid.
    for (const auto& [network, label] : {std::pair{"AdMob", "  AdMob"}, std::pair{"AppLovin MAX", "  MAX"}}) {
        auto it = networkRevenue.find(network);
        rows.emplace_back(label, it == networkRevenue.end() ? "0" : Money(it->second));
    }
    for (const char* service : {"Firebase", "Adjust", "AppMetrica"}) {
        auto it = serviceRevenue.find(service);
        rows.emplace_back(std::string("  to ") + service, it == serviceRevenue.end() ? "0" : Money(it->second));
    }
    return rows;
}

}  // namespace fl
