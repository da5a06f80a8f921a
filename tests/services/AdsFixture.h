#pragma once
// The services fixture with an ads backend whose latencies are easy to count: loads take
// 100 ms, start-up 50 ms, every ad fills and shows unless a test says otherwise.
#include <thread>

#include "ServicesFixture.h"

namespace fl::test {

inline ServiceBackend QuickAdsBackend() {
    ServiceBackend b = QuickBackend();
    for (AdNetworkBackend* n : {&b.ads.admob, &b.ads.applovin}) {
        n->initMs = 50;
        for (AdFormat f : kAdFormats) {
            n->Format(f).loadMs = 100;
            n->Format(f).fill = OutcomePlan{1.0, {}};
        }
    }
    b.ads.admob.Format(AdFormat::Interstitial).revenue = 0.0025;
    b.ads.user.interstitialSeconds = 2;
    b.ads.user.rewardedSeconds = 3;
    b.consent.updateMs = 100;
    b.consent.formMs = 500;
    return b;
}

class AdsFixture : public ServicesFixture {
protected:
    void SetUp() override { Use(QuickAdsBackend()); }
    // Steps `seconds` of the fixed 60 Hz clock.
    void StepSeconds(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world->Step();
    }
    std::vector<std::string> Calls(std::string_view service) {
        std::vector<std::string> out;
        for (const auto& r : telemetry().Calls(service)) out.push_back(r.call);
        return out;
    }
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace fl::test
