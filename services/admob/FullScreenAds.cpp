/*
 * Loads and shows interstitial, rewarded and app-open ads over one shared path. Each class's Load
 * goes to LoadFormat, which settles the outcome at once but hands the ad or the error to the
 * callback after the format's latency. Each Show records the call and goes to ShowAd, which either
 * schedules a failure event or puts the ad on screen and schedules the opened, impression and paid
 * events. Scheduled jobs hold the FullScreenAd state by shared pointer, so events still have a
 * target after the game drops its ad object. The state's mutex guards its flags and the reward
 * callback.
 */
#include "services/admob/FullScreenAds.h"

#include "engine/core/World.h"
#include "services/ServicesSystem.h"
#include "services/admob/detail/AdMobCommon.h"
#include "services/admob/detail/AdMobState.h"
#include "services/detail/SdkState.h"

namespace fl::GoogleMobileAds::Api {

using Json = nlohmann::ordered_json;
using detail::FullScreenAd;

namespace {

// Formats without a case of their own fall to the interstitial name, so a new full-screen format
// needs a case here or its records carry the wrong class.
std::string_view ClassName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "RewardedAd";
        case AdFormat::AppOpen: return "AppOpenAd";
        default: return "InterstitialAd";
    }
}

// Builds the name used in records: AppOpen with "Load" gives "AppOpenAd.Load".
std::string Call(AdFormat format, std::string_view what) {
    return std::string(ClassName(format)) + "." + std::string(what);
}

Json Base(const FullScreenAd& ad) { return Json{{"adUnitId", ad.unitId}, {"format", DisplayName(ad.format)}}; }

// How long a loaded ad stays showable: an hour, four for app open.
double ExpirySeconds(AdFormat format) { return format == AdFormat::AppOpen ? 4 * 3600.0 : 3600.0; }

template <class Ad>
void LoadFormat(AdFormat format, const std::string& adUnitId,
                std::function<void(std::shared_ptr<Ad>, std::shared_ptr<LoadAdError>)> callback) {
    // An empty ad unit id does not end the load here: the call is recorded with a drop reason and
    // the callback still gets error 1 after the latency. Without current services nothing is
    // recorded and the callback is not called.
    ServicesSystem* services = ServicesSystem::Current(Call(format, "Load"));
    if (!services) return;
    detail::Record(*services, Call(format, "Load"), Json{{"adUnitId", adUnitId}, {"format", DisplayName(format)}},
                   adUnitId.empty() ? "the ad unit id is empty" : "");
    // Settled before the wait, so a change of outcome during the latency does not affect this
    // load.
    std::shared_ptr<LoadAdError> error =
        adUnitId.empty()
            ? std::make_shared<LoadAdError>(1, "com.google.android.gms.ads", "Invalid request: no ad unit id.")
            : detail::LoadOutcome(*services, format);
    const int latency = services->sdk().ads.Backend(services_detail::AdNetwork::AdMob, format).loadMs;
    services->Schedule(latency, [services, format, adUnitId, error, callback = std::move(callback)] {
        std::shared_ptr<Ad> ad;
        if (!error) {
            auto impl = std::make_shared<FullScreenAd>();
            impl->services = services;
            impl->unitId = adUnitId;
            impl->format = format;
            // Age counts from completion, not from the call to Load. An interstitial completed at
            // 100 s expires at 3700 s, an app-open ad at 14500 s.
            impl->loadedAt = services->world().time().unscaledTime;
            impl->response = detail::NewResponse(*services);
            ad = std::make_shared<Ad>(std::move(impl));
        }
        // The callback gets exactly one of the two: a null ad with an error, or an ad with a null
        // error.
        detail::Raise(*services, [services, format, adUnitId, error, ad, callback] {
            Json args{{"adUnitId", adUnitId}, {"format", DisplayName(format)}};
            if (error) args["error"] = Json{{"code", error->GetCode()}, {"message", error->GetMessage()}};
            detail::Record(*services, Call(format, error ? "OnAdFailedToLoad" : "OnAdLoaded"), std::move(args));
            if (callback) callback(ad, error);
        });
    });
}

// Show: either a failure to present, or the ad on screen until the person closes it.
void ShowAd(const std::shared_ptr<FullScreenAd>& ad) {
    ServicesSystem* services = ad->services;
    if (!services) return;
    auto& ads = services->sdk().ads;
    const double now = services->world().time().unscaledTime;
    std::string why;
    {
        // Testing and setting shown under one lock stops two concurrent calls from both passing.
        // The flag is set whatever the result, so a refused attempt also uses up the ad. The order
        // of the tests picks the message when several reasons apply.
        std::lock_guard lock(ad->mutex);
        if (ad->destroyed)
            why = "The ad has been destroyed.";
        else if (ad->shown)
            why = "The ad has already been shown.";
        else if (now - ad->loadedAt >= ExpirySeconds(ad->format))
            why = "The ad has expired.";
        ad->shown = true;
    }
    // Each further step runs only while there is no reason to fail, so DrawShow is not called for
    // an ad already refused.
    if (why.empty() && ads.IsShowing()) why = "Another full-screen ad is being shown.";
    if (why.empty() && !ads.DrawShow(services_detail::AdNetwork::AdMob, ad->format))
        why = "The ad could not be presented.";
    if (why.empty()) {
        ShowingAd showing{"AdMob", std::string(DisplayName(ad->format)), ad->unitId};
        services_detail::AdsState::Ending ending;
        // The closures hold the state for as long as the ad is on screen, and run through Raise so
        // that closing and reward follow the game's choice of thread.
        ending.close = [ad] {
            detail::Raise(*ad->services, [ad] {
                detail::Record(*ad->services, Call(ad->format, "OnAdFullScreenContentClosed"), Base(*ad));
                ad->closed.Raise();
            });
        };
        if (ad->format == AdFormat::Rewarded)
            ending.reward = [ad] {
                detail::Raise(*ad->services, [ad] {
                    Reward reward{"Reward", 1};
                    Json args = Base(*ad);
                    args["reward"] = Json{{"type", reward.Type}, {"amount", reward.Amount}};
                    detail::Record(*ad->services, "RewardedAd.OnUserEarnedReward", std::move(args));
                    std::function<void(const Reward&)> callback;
                    {
                        // Copied under the lock and called outside it, because the callback may
                        // call Show or Destroy on this ad and the mutex is not recursive.
                        std::lock_guard lock(ad->mutex);
                        callback = ad->rewardCallback;
                    }
                    if (callback) callback(reward);
                });
            };
        // The IsShowing test above is an early answer; BeginShow can still refuse, and then the
        // failure branch below reports it.
        if (!ads.BeginShow(std::move(showing), std::move(ending))) why = "Another full-screen ad is being shown.";
    }
    if (!why.empty()) {
        // Failures come as an event after the same delay as a successful opening, not as a result
        // of Show.
        services->Schedule(detail::kShowDelayMs, [ad, why] {
            detail::Raise(*ad->services, [ad, why] {
                Json args = Base(*ad);
                args["error"] = Json{{"code", detail::kInternalError}, {"message", why}};
                detail::Record(*ad->services, Call(ad->format, "OnAdFullScreenContentFailed"), std::move(args));
                ad->failedToShow.Raise(AdError(detail::kInternalError, "com.google.android.gms.ads", why));
            });
        });
        return;
    }
    const AdValue value = detail::PaidValue(ads.Backend(services_detail::AdNetwork::AdMob, ad->format));
    // One job raises the three events, which fixes their order: opened, impression, paid. Each is
    // recorded before its handlers run.
    services->Schedule(detail::kShowDelayMs, [ad, value] {
        detail::Raise(*ad->services, [ad, value] {
            detail::Record(*ad->services, Call(ad->format, "OnAdFullScreenContentOpened"), Base(*ad));
            ad->opened.Raise();
            detail::Record(*ad->services, Call(ad->format, "OnAdImpressionRecorded"), Base(*ad));
            ad->impression.Raise();
            Json args = Base(*ad);
            args["adValue"] = detail::ValueJson(value);
            detail::Record(*ad->services, Call(ad->format, "OnAdPaid"), std::move(args));
            ad->paid.Raise(value);
        });
    });
}

}  // namespace

// The event members are references into the shared state. They are declared before impl_ and so
// bind first, while the impl parameter still holds the pointer; moving impl_ ahead of them in the
// class would make them bind through an emptied pointer.
FullScreenAdBase::FullScreenAdBase(std::shared_ptr<detail::FullScreenAd> impl)
    : OnAdPaid(impl->paid),
      OnAdClicked(impl->clicked),
      OnAdImpressionRecorded(impl->impression),
      OnAdFullScreenContentOpened(impl->opened),
      OnAdFullScreenContentClosed(impl->closed),
      OnAdFullScreenContentFailed(impl->failedToShow),
      impl_(std::move(impl)) {}

FullScreenAdBase::~FullScreenAdBase() = default;

// Uses the same age limit as ShowAd: at exactly 3600 s an interstitial has expired. Another ad on
// screen is not considered, so Show can still fail after this returns true.
bool FullScreenAdBase::CanShowAd() const {
    if (!impl_->services) return false;
    const double now = impl_->services->world().time().unscaledTime;
    std::lock_guard lock(impl_->mutex);
    return !impl_->destroyed && !impl_->shown && now - impl_->loadedAt < ExpirySeconds(impl_->format);
}

// Marks the ad so that a later Show fails. It does not close an ad on screen or cancel events
// already scheduled.
void FullScreenAdBase::Destroy() {
    if (!impl_->services) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->destroyed = true;
    }
    detail::Record(*impl_->services, Call(impl_->format, "Destroy"), Base(*impl_));
}

std::shared_ptr<ResponseInfo> FullScreenAdBase::GetResponseInfo() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->response;
}

std::string FullScreenAdBase::GetAdUnitID() const { return impl_->unitId; }

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback adLoadCallback) {
    LoadFormat<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(adLoadCallback));
}

void InterstitialAd::Show() {
    // Recorded before ShowAd makes its checks, so refused attempts appear too.
    if (impl_->services) detail::Record(*impl_->services, "InterstitialAd.Show", Base(*impl_));
    ShowAd(impl_);
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback adLoadCallback) {
    LoadFormat<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(adLoadCallback));
}

void RewardedAd::Show(std::function<void(const Reward&)> userRewardEarnedCallback) {
    if (impl_->services) detail::Record(*impl_->services, "RewardedAd.Show", Base(*impl_));
    {
        std::lock_guard lock(impl_->mutex);
        // Must come before ShowAd, which sets shown. A second Show while the first is running
        // finds shown set and leaves the first call's callback in place.
        if (!impl_->shown) impl_->rewardCallback = std::move(userRewardEarnedCallback);
    }
    ShowAd(impl_);
}

// Must match the reward that ShowAd builds for the callback.
Reward RewardedAd::GetRewardItem() const { return Reward{"Reward", 1}; }

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback adLoadCallback) {
    LoadFormat<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(adLoadCallback));
}

void AppOpenAd::Show() {
    if (impl_->services) detail::Record(*impl_->services, "AppOpenAd.Show", Base(*impl_));
    ShowAd(impl_);
}

}  // namespace fl::GoogleMobileAds::Api
