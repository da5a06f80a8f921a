/*
 * Runs a banner's life from load to impression, paid event and refresh. The BannerView is a handle
 * on a shared ViewAd, which the scheduled jobs also hold, so a job can outlive the handle. LoadAd
 * and Show each lead to WatchImpression, and the impression schedules a refresh that loads again.
 * Jobs run on the worker thread, so the changing flags are guarded by the view's mutex, and tokens
 * let a job notice that a newer one has replaced it.
 */
#include "services/admob/BannerView.h"

#include "engine/core/ApplicationState.h"
#include "engine/core/World.h"
#include "services/ServicesSystem.h"
#include "services/admob/detail/AdMobCommon.h"
#include "services/admob/detail/AdMobState.h"
#include "services/detail/SdkState.h"

namespace fl::GoogleMobileAds::Api {

using Json = nlohmann::ordered_json;
using detail::ViewAd;

namespace {

constexpr int kImpressionAfterMs = 1000;  // on screen this long before it counts
constexpr int kRefreshMs = 60'000;        // the SDK's default banner refresh

Json Base(const ViewAd& v) { return Json{{"adUnitId", v.unitId}, {"format", DisplayName(v.format)}}; }

// A medium rectangle is a near-square view; banners are wide strips.
AdFormat FormatOf(const AdSize& size) {
    // 300x250 is Mrec, as 300 < 625; 320x50 is Banner, as 320 is not below 125. A zero or negative
    // side also gives Banner.
    return size.Width() > 0 && size.Height() > 0 && size.Width() < size.Height() * 5 / 2 ? AdFormat::Mrec
                                                                                         : AdFormat::Banner;
}

// The services pointer is null when no World is running, and the view's public calls test it
// before they record or schedule. The format is settled here from the size and later selects the
// fill odds, latency and revenue.
std::shared_ptr<ViewAd> MakeView(const std::string& unit, const AdSize& size, AdPosition position) {
    auto view = std::make_shared<ViewAd>();
    view->services = ServicesSystem::Current("BannerView");
    view->unitId = unit;
    view->size = size;
    view->position = position;
    view->format = FormatOf(size);
    return view;
}

// Declared early because WatchImpression and StartLoad lead to each other.
void StartLoad(const std::shared_ptr<ViewAd>& view, bool refresh);

// Once a loaded view has been on screen for a moment, its impression (and paid event) counts.
void WatchImpression(const std::shared_ptr<ViewAd>& view) {
    uint64_t token = 0;
    {
        std::lock_guard lock(view->mutex);
        // Both an ad and visibility are needed, and either may come first. Show and a finished
        // load therefore both call this function, and the later of the two starts the wait.
        if (!view->hasAd || !view->visible || view->impressed || view->destroyed) return;
        // A new token cancels the earlier wait. Shown at 0 ms, hidden at 400 and shown again at
        // 700, the view counts at about 1700 ms, not 1000.
        token = ++view->visibleToken;
    }
    ServicesSystem& services = *view->services;
    services.Schedule(kImpressionAfterMs, [view, token] {
        {
            std::lock_guard lock(view->mutex);
            // The state is tested again because the view may have been hidden, destroyed or shown
            // anew during the wait.
            if (view->visibleToken != token || !view->visible || !view->hasAd || view->impressed || view->destroyed)
                return;
            // Set under the lock before anything is raised, so one loaded ad counts at most once.
            view->impressed = true;
        }
        ServicesSystem& s = *view->services;
        const AdValue value = detail::PaidValue(s.sdk().ads.Backend(services_detail::AdNetwork::AdMob, view->format));
        // The lock is released by now, since Raise may run the handlers right here and a handler
        // may call a BannerView method that takes the same mutex. Listeners hear of the impression
        // before the payment.
        detail::Raise(s, [view, value] {
            detail::Record(*view->services, "BannerView.OnAdImpressionRecorded", Base(*view));
            view->impression.Raise();
            Json args = Base(*view);
            args["adValue"] = detail::ValueJson(value);
            detail::Record(*view->services, "BannerView.OnAdPaid", std::move(args));
            view->paid.Raise(value);
        });
        // The SDK refreshes a banner on screen with a new ad.
        s.Schedule(kRefreshMs, [view] {
            bool refresh = false;
            {
                std::lock_guard lock(view->mutex);
                // Visibility is read when the time is up, so a banner hidden at that moment asks
                // for no new ad.
                refresh = !view->destroyed && view->visible;
            }
            if (refresh) StartLoad(view, true);
        });
    });
}

// Called on the main thread (LoadAd) or a worker job (refresh).
void StartLoad(const std::shared_ptr<ViewAd>& view, bool refresh) {
    ServicesSystem& services = *view->services;
    uint64_t token = 0;
    {
        std::lock_guard lock(view->mutex);
        // Makes any load still in flight stale: if LoadAd is called during a refresh, only the
        // LoadAd result is reported.
        token = ++view->loadToken;
    }
    detail::Record(services, refresh ? "BannerView.Refresh" : "BannerView.LoadAd", [&] {
        Json args = Base(*view);
        args["collapsible"] = view->collapsible;
        return args;
    }());
    // The outcome is drawn when the request is made and carried into the job, so a network change
    // during the latency does not alter it.
    auto error = detail::LoadOutcome(services, view->format);
    const int latency = services.sdk().ads.Backend(services_detail::AdNetwork::AdMob, view->format).loadMs;
    services.Schedule(latency, [view, token, error] {
        ServicesSystem& s = *view->services;
        {
            std::lock_guard lock(view->mutex);
            // A destroyed view or a replaced load ends quietly, with neither a loaded nor a failed
            // event.
            if (view->destroyed || view->loadToken != token) return;
            if (!error) {
                view->hasAd = true;
                // Each new ad earns its own impression, which also keeps the refresh cycle going.
                view->impressed = false;
                view->response = detail::NewResponse(s);
            }  // a failed refresh keeps the ad on screen
        }
        if (error) {
            detail::Raise(s, [view, error] {
                Json args = Base(*view);
                args["error"] = Json{{"code", error->GetCode()}, {"message", error->GetMessage()}};
                detail::Record(*view->services, "BannerView.OnBannerAdLoadFailed", std::move(args));
                view->loadFailed.Raise(*error);
            });
            return;
        }
        detail::Raise(s, [view] {
            detail::Record(*view->services, "BannerView.OnBannerAdLoaded", Base(*view));
            view->loaded.Raise();
        });
        // Does nothing if the view is not shown yet; Show then starts the wait.
        WatchImpression(view);
    });
}

}  // namespace

// The events are taken from impl before it is moved from. Members are initialised in the order the
// class declares them, so impl_ must stay declared after the events.
BannerView::BannerView(std::shared_ptr<detail::ViewAd> impl)
    : OnBannerAdLoaded(impl->loaded),
      OnBannerAdLoadFailed(impl->loadFailed),
      OnAdPaid(impl->paid),
      OnAdClicked(impl->clicked),
      OnAdImpressionRecorded(impl->impression),
      OnAdFullScreenContentOpened(impl->opened),
      OnAdFullScreenContentClosed(impl->closed),
      impl_(std::move(impl)) {
    if (!impl_->services) return;
    Json args = Base(*impl_);
    args["size"] = Json{{"width", impl_->size.Width()}, {"height", impl_->size.Height()}};
    args["position"] = ToString(impl_->position);
    detail::Record(*impl_->services, "BannerView.Create", std::move(args));
}

BannerView::BannerView(const std::string& adUnitId, const AdSize& adSize, AdPosition position)
    : BannerView(MakeView(adUnitId, adSize, position)) {}

BannerView::BannerView(const std::string& adUnitId, const AdSize& adSize, int x, int y)
    : BannerView(MakeView(adUnitId, adSize, AdPosition::TopLeft)) {
    (void)x;
    (void)y;  // a custom point: the view keeps TopLeft as its nearest named place
}

// Pending jobs still share the ViewAd, see this flag and stop. Unlike Destroy, this records no
// telemetry.
BannerView::~BannerView() {
    std::lock_guard lock(impl_->mutex);
    impl_->destroyed = true;  // the SDK lets go of a view nobody holds
}

void BannerView::LoadAd(const AdRequest& request) {
    if (!impl_->services) return;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->destroyed) {
            detail::Record(*impl_->services, "BannerView.LoadAd", Base(*impl_), "the view has been destroyed");
            return;
        }
        // Only the presence of the key matters, not its value.
        impl_->collapsible = request.Extras.count("collapsible") > 0;
    }
    if (!request.Extras.empty()) {
        Json extras = Json::object();
        for (const auto& [k, v] : request.Extras) extras[k] = v;
        Json args = Base(*impl_);
        args["extras"] = std::move(extras);
        detail::Record(*impl_->services, "AdRequest.Extras", std::move(args));
    }
    StartLoad(impl_, false);
}

void BannerView::Show() {
    if (!impl_->services) return;
    bool destroyed = false;
    {
        std::lock_guard lock(impl_->mutex);
        destroyed = impl_->destroyed;
        // May be set before an ad has loaded; the wish to be visible is kept until then.
        if (!destroyed) impl_->visible = true;
    }
    detail::Record(*impl_->services, "BannerView.Show", Base(*impl_), destroyed ? "the view has been destroyed" : "");
    if (!destroyed) WatchImpression(impl_);
}

// The ad is kept, so a later Show can display it without a new load. A waiting impression job
// finds the view hidden and gives up.
void BannerView::Hide() {
    if (!impl_->services) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->visible = false;
    }
    detail::Record(*impl_->services, "BannerView.Hide", Base(*impl_));
}

// Final for the view: nothing here clears the destroyed flag, so later LoadAd and Show calls are
// only recorded as dropped.
void BannerView::Destroy() {
    if (!impl_->services) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->destroyed = true;
        impl_->visible = false;
        impl_->hasAd = false;
    }
    detail::Record(*impl_->services, "BannerView.Destroy", Base(*impl_));
}

void BannerView::SetPosition(AdPosition position) {
    if (!impl_->services) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->position = position;
    }
    Json args = Base(*impl_);
    args["position"] = ToString(position);
    detail::Record(*impl_->services, "BannerView.SetPosition", std::move(args));
}

// Converts density-independent pixels to screen pixels: a height of 50 at 400 dpi gives 125.
// Without a World the density is taken as 2.5, as in the adaptive size.
float BannerView::GetHeightInPixels() const {
    World* world = World::Current();
    const float density = world ? std::max(world->application().device.dpi, 1.f) / 160.f : 2.5f;
    return static_cast<float>(impl_->size.Height()) * density;
}

float BannerView::GetWidthInPixels() const {
    World* world = World::Current();
    const float density = world ? std::max(world->application().device.dpi, 1.f) / 160.f : 2.5f;
    return static_cast<float>(impl_->size.Width()) * density;
}

bool BannerView::IsCollapsible() const {
    std::lock_guard lock(impl_->mutex);
    // A collapsible request counts only once an ad has arrived.
    return impl_->collapsible && impl_->hasAd;
}

// Gives the response of the last successful load, which a failed refresh or Destroy leaves in
// place.
std::shared_ptr<ResponseInfo> BannerView::GetResponseInfo() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->response;
}

std::string BannerView::GetAdUnitID() const { return impl_->unitId; }

// True only when an ad is really on screen: after Show but before the load completes it is still
// false.
bool BannerView::IsVisible() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->visible && impl_->hasAd && !impl_->destroyed;
}

AdPosition BannerView::Position() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->position;
}

AdSize BannerView::Size() const { return impl_->size; }

}  // namespace fl::GoogleMobileAds::Api
