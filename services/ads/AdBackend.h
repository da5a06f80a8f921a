#pragma once
// What the ad networks, the consent platform and the person watching do in a run: part of
// ServiceBackend, read from its "ads" and "consent" sections (see ServiceBackend.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

enum class AdFormat { Banner, Mrec, Interstitial, Rewarded, AppOpen };
inline constexpr AdFormat kAdFormats[] = {AdFormat::Banner, AdFormat::Mrec, AdFormat::Interstitial, AdFormat::Rewarded,
                                          AdFormat::AppOpen};
// "banner", "mrec", "interstitial", "rewarded", "appOpen": the backend's keys.
std::string_view BackendKey(AdFormat format);
// "Banner", "Mrec", "Interstitial", "Rewarded", "AppOpen": as the run report shows them.
std::string_view DisplayName(AdFormat format);

// Either a success rate (0..1, drawn from the run's seed) or a script of outcomes, one per
// attempt; the script's last entry repeats.
struct OutcomePlan {
    double rate = 1.0;
    std::vector<bool> script;  // empty: use the rate

    bool IsScripted() const { return !script.empty(); }
};

struct AdFormatBackend {
    OutcomePlan fill;        // a load fills
    int loadMs = 600;        // real time from the load call to its callback
    OutcomePlan show;        // a show presents (else: failed to show)
    double revenue = 0.001;  // per impression, in `currency`
    std::string currency = "USD";
    std::string precision = "Estimated";  // AdMob: Unknown, Estimated, PublisherProvided, Precise
    std::string network;                  // the filling network's name; empty: the SDK's own
};

struct AdNetworkBackend {
    int initMs = 300;
    AdFormatBackend formats[5];
    AdFormatBackend& Format(AdFormat f) { return formats[static_cast<int>(f)]; }
    const AdFormatBackend& Format(AdFormat f) const { return formats[static_cast<int>(f)]; }
};

// The person watching full-screen ads, when no front end does (AdViewer).
struct AdUserBackend {
    enum class Rewarded { Watch, CloseEarly, Mixed };  // "watch", "closeEarly", "mixed" (by the seed)
    Rewarded rewarded = Rewarded::Watch;
    double interstitialSeconds = 5;  // length of the video; the person closes at its end
    double rewardedSeconds = 15;
    double appOpenSeconds = 3;
    double closeEarlySeconds = 3;  // a rewarded ad closed early closes after this long
    // The reward reaches the game just after the close instead of just before (seen with
    // real networks; the game must still count it).
    bool rewardAfterClose = false;
};

struct AdsBackend {
    AdNetworkBackend admob;
    AdNetworkBackend applovin;
    AdUserBackend user;
    AdsBackend();  // AppLovin's formats fill as "AppLovin" and pay in USD
};

struct ConsentBackend {
    enum class Region { EEA, NotEEA };
    enum class Decision { Accept, Decline, Dismiss };  // "accept", "decline", "dismiss"
    Region region = Region::NotEEA;                    // overridden by a debug geography
    Decision decision = Decision::Accept;
    int updateMs = 300;
    int formMs = 2500;  // the person's time with the form
    bool updateFails = false;
    bool formFails = false;
};

// The network is down from `from` to `to` seconds of the run's real time (`to` absent: for
// the rest of the run).
struct NetworkOutage {
    double from = 0;
    std::optional<double> to;
    bool Covers(double seconds) const { return seconds >= from && (!to || seconds < *to); }
};

}  // namespace fl
