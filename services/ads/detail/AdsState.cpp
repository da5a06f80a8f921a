/*
 * Decides from the run's seed or a script whether ad loads and shows succeed, and holds the single
 * slot for the full-screen ad that both networks share. BeginShow fills the slot and schedules the
 * backend person's close; Close schedules one on request. Both jobs end in Finish, which lets only
 * a job that still matches the slot through, empties it and then runs the network's callbacks
 * without the lock. The AdViewer methods at the end forward to this state and record what was
 * asked.
 */
#include "services/ads/detail/AdsState.h"

#include <algorithm>

#include "engine/core/ApplicationState.h"
#include "engine/core/World.h"
#include "services/ServicesSystem.h"
#include "services/detail/SdkState.h"

namespace fl::services_detail {

std::string_view NetworkName(AdNetwork network) { return network == AdNetwork::AdMob ? "AdMob" : "AppLovin MAX"; }

const AdFormatBackend& AdsState::Backend(AdNetwork network, AdFormat format) const {
    const AdsBackend& ads = services_.backend().ads;
    return (network == AdNetwork::AdMob ? ads.admob : ads.applovin).Format(format);
}

bool AdsState::Online() const {
    return services_.world().application().internetReachability != NetworkReachability::NotReachable;
}

// Call with mutex_ held, as Draw does. The returned reference stays valid when other streams are
// added, since map nodes do not move.
Random& AdsState::Stream(std::pair<int, int> key) {
    auto it = streams_.find(key);
    if (it == streams_.end()) {
        // One stream per network, format and kind of draw, so adding a load elsewhere never
        // changes what this one draws.
        const uint64_t mix = services_.seed() ^ (0x9E3779B97F4A7C15ULL * static_cast<uint64_t>(key.first + 1)) ^
                             (0xC2B2AE3D27D4EB4FULL * static_cast<uint64_t>(key.second + 1));
        it = streams_.emplace(key, Random(mix)).first;
    }
    return it->second;
}

// The counter advances on each draw, scripted or not. A script of {true, false} gives true, false,
// false and so on, because the index stops at the last entry.
bool AdsState::Draw(const OutcomePlan& plan, std::pair<int, int> key, int& counter) {
    const int n = counter++;
    if (plan.IsScripted()) return plan.script[std::min<size_t>(static_cast<size_t>(n), plan.script.size() - 1)];
    // Rates at either end are settled without taking a number from the stream.
    if (plan.rate >= 1) return true;
    if (plan.rate <= 0) return false;
    return Stream(key).value() < plan.rate;
}

bool AdsState::DrawFill(AdNetwork network, AdFormat format) {
    std::lock_guard lock(mutex_);
    // Fills use even first keys and shows odd ones (AdMob 0 and 1, AppLovin 2 and 3), so the two
    // kinds of draw never share a stream.
    const std::pair<int, int> key{static_cast<int>(network) * 2, static_cast<int>(format)};
    return Draw(Backend(network, format).fill, key, fillCount_[key]);
}

bool AdsState::DrawShow(AdNetwork network, AdFormat format) {
    std::lock_guard lock(mutex_);
    const std::pair<int, int> key{static_cast<int>(network) * 2 + 1, static_cast<int>(format)};
    return Draw(Backend(network, format).show, key, showCount_[key]);
}

double AdsState::Now() const { return services_.world().time().unscaledTime; }

bool AdsState::BeginShow(ShowingAd ad, Ending ending) {
    const AdUserBackend& user = services_.backend().ads.user;
    uint64_t id = 0;
    double closeAfter = 0;
    bool watched = true;
    {
        std::lock_guard lock(mutex_);
        // Tested under the same lock that fills the slot below, so of two shows started at once
        // only one can win.
        if (showing_) return false;
        const double length = ad.format == "Rewarded"       ? user.rewardedSeconds
                              : ad.format == "Interstitial" ? user.interstitialSeconds
                                                            : user.appOpenSeconds;
        ad.shownAt = Now();
        ad.endsAt = ad.shownAt + length;
        if (ad.format == "Rewarded") {
            if (user.rewarded == AdUserBackend::Rewarded::CloseEarly) watched = false;
            if (user.rewarded == AdUserBackend::Rewarded::Mixed) {
                // Seeded once, at the first mixed draw; seeding per show would repeat the same
                // first number and so the same choice.
                if (!watchSeeded_) {
                    watchStream_.InitState(services_.seed() ^ 0xA5A5A5A5ULL);
                    watchSeeded_ = true;
                }
                watched = watchStream_.value() < 0.5f;
            }
        }
        // An early close cannot outlast the video: with 3 seconds set, a 15 second ad closes after
        // 3 and a 2 second ad after 2.
        closeAfter = watched ? length : std::min(user.closeEarlySeconds, length);
        id = nextId_++;
        showing_ = Current{id, std::move(ad), std::move(ending), false};
    }
    // Scheduled under either policy, because Finish reads the policy only when the job runs.
    // Switching to Manual during an ad therefore stops this close, and the ad then waits for
    // Close.
    services_.Schedule(static_cast<int>(closeAfter * 1000), [this, id, watched] { Finish(id, watched, false); });
    return true;
}

void AdsState::Finish(uint64_t id, bool watched, bool requested) {
    Ending ending;
    bool grantReward = false;
    {
        std::lock_guard lock(mutex_);
        // Ids are never reused, so a job left over from an ended show cannot close the ad that
        // came after it.
        if (!showing_ || showing_->id != id) return;
        // The backend's person only acts while nobody else holds the ad.
        if (!requested && (policy_ == AdViewer::Policy::Manual || showing_->closing)) return;
        grantReward = watched && showing_->ad.format == "Rewarded" && !showing_->ad.rewardGranted;
        // The callbacks are moved out and the slot emptied before the lock is released, so a
        // callback may call back into this class or start the next show.
        ending = std::move(showing_->ending);
        showing_.reset();
    }
    const bool afterClose = services_.backend().ads.user.rewardAfterClose;
    if (grantReward && !afterClose && ending.reward) ending.reward();
    if (ending.close) ending.close();
    if (grantReward && afterClose && ending.reward) ending.reward();
}

bool AdsState::IsShowing() const {
    std::lock_guard lock(mutex_);
    return showing_.has_value();
}

std::optional<ShowingAd> AdsState::Showing() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return std::nullopt;
    return showing_->ad;
}

bool AdsState::Close(bool watchedToEnd) {
    uint64_t id = 0;
    double delay = 0;
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || showing_->closing) return false;
        // Marks the ad as taken: a second Close returns false and the backend's timed close gives
        // way in Finish.
        showing_->closing = true;
        id = showing_->id;
        // With the end at 20 s and the time at 12 s the close waits 8 s; once the end has passed
        // it waits no longer.
        if (watchedToEnd) delay = std::max(0.0, showing_->ad.endsAt - Now());
    }
    services_.Schedule(static_cast<int>(delay * 1000), [this, id, watchedToEnd] { Finish(id, watchedToEnd, true); });
    return true;
}

void AdsState::SetPolicy(AdViewer::Policy policy) {
    std::lock_guard lock(mutex_);
    policy_ = policy;
}

AdViewer::Policy AdsState::GetPolicy() const {
    std::lock_guard lock(mutex_);
    return policy_;
}

}  // namespace fl::services_detail

namespace fl {

AdViewer* AdViewer::Current() {
    ServicesSystem* services = ServicesSystem::Current("AdViewer.Current");
    return services ? &services->sdk().ads.viewer() : nullptr;
}

std::optional<ShowingAd> AdViewer::Showing() const { return services_->sdk().ads.Showing(); }

// The attempt is recorded either way; a non-empty last argument marks it as refused.
bool AdViewer::Close(bool watchedToEnd) {
    const bool closing = services_->sdk().ads.Close(watchedToEnd);
    services_->Record("AdViewer", "Close", nlohmann::ordered_json{{"watchedToEnd", watchedToEnd}},
                      closing ? "" : "no full-screen ad is waiting for a close");
    return closing;
}

void AdViewer::SetPolicy(Policy policy) {
    services_->sdk().ads.SetPolicy(policy);
    services_->Record("AdViewer", "SetPolicy",
                      nlohmann::ordered_json{{"policy", policy == Policy::Manual ? "Manual" : "Backend"}});
}

AdViewer::Policy AdViewer::GetPolicy() const { return services_->sdk().ads.GetPolicy(); }

const AdUserBackend& AdViewer::BackendBehaviour() const { return services_->backend().ads.user; }

}  // namespace fl
