#pragma once
// The per-World state the ad stand-ins share: seeded outcome draws, the one full-screen ad on
// screen and who closes it. Internal to services/. Touched from the main thread and from the
// worker's jobs, so everything is behind one mutex; no callback runs while it is held.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Random.h"
#include "services/ServiceBackend.h"
#include "services/ads/AdViewer.h"

namespace fl {
class ServicesSystem;
}

namespace fl::services_detail {

enum class AdNetwork { AdMob, AppLovin };
std::string_view NetworkName(AdNetwork network);  // "AdMob", "AppLovin MAX"

class AdsState {
public:
    explicit AdsState(ServicesSystem& services) : services_(services) {}

    const AdFormatBackend& Backend(AdNetwork network, AdFormat format) const;
    // Whether the next load fills, and the next show presents (in call order, seeded).
    bool DrawFill(AdNetwork network, AdFormat format);
    bool DrawShow(AdNetwork network, AdFormat format);
    bool Online() const;

    // How the network presents the ad's end: `reward` (rewarded ads only) and `close`. Both
    // are called from a worker job; each network raises its events as its SDK does.
    struct Ending {
        std::function<void()> reward;
        std::function<void()> close;
    };
    // False when another full-screen ad is on screen. Otherwise it shows from now, and the
    // backend's person closes it unless the viewer's policy is Manual.
    bool BeginShow(ShowingAd ad, Ending ending);
    bool IsShowing() const;
    std::optional<ShowingAd> Showing() const;
    bool Close(bool watchedToEnd);
    void SetPolicy(AdViewer::Policy policy);
    AdViewer::Policy GetPolicy() const;

    AdViewer& viewer() { return viewer_; }

private:
    bool Draw(const OutcomePlan& plan, std::pair<int, int> key, int& counter);
    Random& Stream(std::pair<int, int> key);
    // Ends show `id` (a worker job): the reward when watched, then the close (or the other way
    // round when the backend says so).
    void Finish(uint64_t id, bool watched, bool requested);
    double Now() const;

    ServicesSystem& services_;
    AdViewer viewer_{services_};
    mutable std::mutex mutex_;
    std::map<std::pair<int, int>, Random> streams_;
    std::map<std::pair<int, int>, int> fillCount_, showCount_;
    Random watchStream_{0};
    bool watchSeeded_ = false;

    struct Current {
        uint64_t id = 0;
        ShowingAd ad;
        Ending ending;
        bool closing = false;
    };
    std::optional<Current> showing_;
    uint64_t nextId_ = 1;
    AdViewer::Policy policy_ = AdViewer::Policy::Backend;
};

}  // namespace fl::services_detail
