/*
 * Plays the part of the AppLovin MAX SDK for the game. The public methods at the end find the
 * current ServicesSystem and pass their work to local helpers, which keep ad views and full-screen
 * ads in MaxState by format and ad unit, ask AdsState for outcomes, and record and raise the
 * events later on the main thread. The game must set a key and initialise before it creates, loads
 * or shows anything. Ad views then load, refresh and retry by themselves, while a full-screen ad
 * needs a new load for each show.
 */
#include "services/applovin/MaxSdk.h"

#include <algorithm>

#include "engine/core/ApplicationState.h"
#include "engine/core/Guarded.h"
#include "engine/core/World.h"
#include "services/ServicesSystem.h"
#include "services/applovin/MaxSdkCallbacks.h"
#include "services/detail/SdkState.h"

namespace fl {

using Json = nlohmann::ordered_json;
using services_detail::MaxState;

namespace {

constexpr std::string_view kService = "AppLovinMAX";
// Separates a show call from its displayed or failed event, so the game never gets the event from
// inside its own call.
constexpr int kShowDelayMs = 50;
constexpr int kImpressionAfterMs = 1000;
constexpr int kViewRefreshMs = 30'000;  // ad views load a new ad this often while on screen
constexpr int kViewRetryMs = 10'000;    // and retry a failed load after this long

// These codes go into the AdInfo the game receives. Telemetry uses DisplayName instead, so the two
// spellings must not be mixed.
std::string_view FormatCode(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Mrec: return "MREC";
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    return "BANNER";
}

std::string_view Prefix(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Mrec: return "MRec";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::AppOpen: return "AppOpen";
    }
    return "Banner";
}

// Builds the names events are recorded under, such as "MRec.OnAdLoaded". AdFigures matches what
// follows the dot, so changing that part changes the figures.
std::string Call(AdFormat format, std::string_view what) {
    return std::string(Prefix(format)) + "." + std::string(what);
}

// AdFigures files a record under its "format" and ignores one without it, so records about an ad
// start from here.
Json Base(AdFormat format, const std::string& unit) {
    return Json{{"adUnitId", unit}, {"format", DisplayName(format)}};
}

// Gives nullptr when there is no current World; callers must test for it before doing anything
// else.
ServicesSystem* Services(std::string_view call) {
    return ServicesSystem::Current(std::string("MaxSdk.") + std::string(call));
}

MaxState& State(ServicesSystem& s) { return s.sdk().max; }

// Work that reaches the game as a MAX event: after `latencyMs`, on the main thread.
void Later(ServicesSystem& services, int latencyMs, std::function<void()> work) {
    // Takes two hops: the scheduled job waits out the latency, then posts the work to the main
    // thread, where game handlers may run. The job keeps a reference to the services, which must
    // outlive it.
    services.Schedule(latencyMs, [&services, work = std::move(work)]() mutable {
        services.world().dispatcher().Post([work = std::move(work)] { GuardedCall("a MAX event", work); });
    });
}

MaxSdkBase::AdInfo Info(ServicesSystem& services, AdFormat format, const std::string& unit,
                        const std::string& placement = {}) {
    // The figures are read from the backend at this moment; views and full-screen slots store the
    // result, so later events of the same ad report the same revenue.
    const AdFormatBackend& b = services.sdk().ads.Backend(services_detail::AdNetwork::AppLovin, format);
    MaxSdkBase::AdInfo info;
    info.AdUnitIdentifier = unit;
    info.AdFormat = FormatCode(format);
    // An unnamed filling network is reported as AppLovin itself.
    info.NetworkName = b.network.empty() ? "AppLovin" : b.network;
    info.NetworkPlacement = unit;
    info.Placement = placement;
    info.CreativeIdentifier = "fl-creative";
    info.Revenue = b.revenue;
    info.RevenuePrecision = b.precision;
    return info;
}

Json InfoJson(const MaxSdkBase::AdInfo& info) {
    return Json{{"networkName", info.NetworkName},
                {"revenue", info.Revenue},
                {"revenuePrecision", info.RevenuePrecision},
                {"placement", info.Placement}};
}

MaxSdkBase::ErrorInfo Error(MaxSdkBase::ErrorCode code, std::string message) {
    MaxSdkBase::ErrorInfo e;
    e.Code = code;
    e.Message = std::move(message);
    return e;
}

Json ErrorJson(const MaxSdkBase::ErrorInfo& e) {
    return Json{{"code", static_cast<int>(e.Code)}, {"message", e.Message}};
}

// The load outcome now: nullopt when it fills.
std::optional<MaxSdkBase::ErrorInfo> LoadOutcome(ServicesSystem& services, AdFormat format) {
    auto& ads = services.sdk().ads;
    // Tested before the draw, so a load made offline does not use up an entry of a scripted fill
    // plan.
    if (!ads.Online()) return Error(MaxSdkBase::ErrorCode::NoNetwork, "No network connection");
    if (!ads.DrawFill(services_detail::AdNetwork::AppLovin, format))
        return Error(MaxSdkBase::ErrorCode::NoFill, "No Fill");
    return std::nullopt;
}

MaxSdkCallbacks::ViewEvents& ViewEventsOf(MaxState& m, AdFormat f) { return f == AdFormat::Mrec ? m.mrec : m.banner; }
// Rewarded ads have a richer event type, but the load, display and hide events are common to all
// three formats and can be raised through this one reference.
MaxSdkCallbacks::FullScreenEvents& FullEventsOf(MaxState& m, AdFormat f) {
    return f == AdFormat::Rewarded ? m.rewarded : f == AdFormat::AppOpen ? m.appOpen : m.interstitial;
}

// The SDK calls every format makes before it has started are refused.
bool Started(ServicesSystem& services, const std::string& call, Json args) {
    // Only the refusal is recorded here. When this returns true the caller records the call
    // itself, so it appears once.
    if (State(services).initialized) return true;
    services.Record(kService, call, std::move(args), "the SDK has not been initialised");
    return false;
}

// ---- ad views ----

void LoadView(ServicesSystem& services, AdFormat format, const std::string& unit);

void WatchViewImpression(ServicesSystem& services, AdFormat format, const std::string& unit) {
    auto& views = State(services).views;
    auto it = views.find({format, unit});
    // An impression needs a view that is visible and filled, with an ad that has not been counted
    // yet.
    if (it == views.end() || !it->second.visible || !it->second.hasAd || it->second.impressed) return;
    // A new token cancels the wait already running. Show at 0 ms, hide at 400 and show again at
    // 600: the job at 1000 finds an old token and stops, and the one at 1600 counts the
    // impression.
    const uint64_t token = ++it->second.visibleToken;
    Later(services, kImpressionAfterMs, [&services, format, unit, token] {
        auto& m = State(services);
        auto at = m.views.find({format, unit});
        // The view is looked up again because it may have been hidden, destroyed or refilled
        // during the wait.
        if (at == m.views.end() || at->second.visibleToken != token || !at->second.visible || !at->second.hasAd ||
            at->second.impressed)
            return;
        // Keeps a view that is hidden and shown again from being paid twice for one ad; the next
        // fill clears the flag.
        at->second.impressed = true;
        // Copied because a handler of the event raised below may destroy the view, and the info
        // stored in it with it.
        const MaxSdkBase::AdInfo info = at->second.info;
        Json args = Base(format, unit);
        args["adInfo"] = InfoJson(info);
        services.Record(kService, Call(format, "OnAdRevenuePaid"), std::move(args));
        ViewEventsOf(m, format).OnAdRevenuePaidEvent.Raise(unit, info);
        // The refresh time runs from the impression and not from the load. With the waits above, a
        // view that stays on screen asks for its next ad about 31 seconds after its ad came up.
        Later(services, kViewRefreshMs, [&services, format, unit] {
            auto& v = State(services).views;
            auto found = v.find({format, unit});
            if (found != v.end() && found->second.visible) LoadView(services, format, unit);
        });
    });
}

void LoadView(ServicesSystem& services, AdFormat format, const std::string& unit) {
    auto& view = State(services).views[{format, unit}];
    // Numbers this load, so the result of an older one that arrives after it is dropped.
    const uint64_t token = ++view.loadToken;
    services.Record(kService, Call(format, "Load"), Base(format, unit));
    // The outcome is settled when the load starts and only delivered later. Draws therefore follow
    // the order of the calls, and losing the network during the latency does not change the
    // result.
    const auto error = LoadOutcome(services, format);
    const int latency = services.sdk().ads.Backend(services_detail::AdNetwork::AppLovin, format).loadMs;
    Later(services, latency, [&services, format, unit, token, error] {
        auto& m = State(services);
        auto it = m.views.find({format, unit});
        if (it == m.views.end() || it->second.loadToken != token) return;  // destroyed or reloaded
        auto& events = ViewEventsOf(m, format);
        // A failure leaves hasAd and info alone, so a view whose refresh failed keeps its previous
        // ad.
        if (error) {
            Json args = Base(format, unit);
            args["errorInfo"] = ErrorJson(*error);
            services.Record(kService, Call(format, "OnAdLoadFailed"), std::move(args));
            events.OnAdLoadFailedEvent.Raise(unit, *error);
            // The SDK retries an ad view by itself.
            Later(services, kViewRetryMs, [&services, format, unit, token] {
                auto& v = State(services).views;
                auto found = v.find({format, unit});
                // Retries only if no other load has started for the view in the meantime.
                if (found != v.end() && found->second.loadToken == token) LoadView(services, format, unit);
            });
            return;
        }
        it->second.hasAd = true;
        // The new ad has its own impression to earn, so the flag has to be cleared before
        // WatchViewImpression runs.
        it->second.impressed = false;
        it->second.info = Info(services, format, unit);
        const MaxSdkBase::AdInfo info = it->second.info;
        Json args = Base(format, unit);
        args["adInfo"] = InfoJson(info);
        services.Record(kService, Call(format, "OnAdLoaded"), std::move(args));
        events.OnAdLoadedEvent.Raise(unit, info);
        // Does nothing while the view is hidden; SetViewVisible calls it again when the view is
        // shown. It looks the view up afresh, since the handlers just run may have destroyed it.
        WatchViewImpression(services, format, unit);
    });
}

void CreateView(AdFormat format, const std::string& unit, std::string position) {
    ServicesSystem* services = Services(format == AdFormat::Mrec ? "CreateMRec" : "CreateBanner");
    if (!services) return;
    const std::string call = format == AdFormat::Mrec ? "CreateMRec" : "CreateBanner";
    Json args = Base(format, unit);
    args["position"] = position;
    if (!Started(*services, call, args)) return;
    auto& views = State(*services).views;
    // A second create for the same unit is refused and the existing view keeps its position and
    // ad.
    if (views.count({format, unit})) {
        services->Record(kService, call, std::move(args), "an ad view with this ad unit already exists");
        return;
    }
    services->Record(kService, call, std::move(args));
    views[{format, unit}].position = std::move(position);
    views[{format, unit}].format = format;
    // Creating a view also loads it, so the game makes no load call of its own for banners and
    // MRecs.
    LoadView(*services, format, unit);
}

void SetViewVisible(AdFormat format, const std::string& unit, bool visible) {
    const std::string call = std::string(visible ? "Show" : "Hide") + (format == AdFormat::Mrec ? "MRec" : "Banner");
    ServicesSystem* services = Services(call);
    if (!services) return;
    auto& views = State(*services).views;
    auto it = views.find({format, unit});
    // The call is recorded whether or not the view exists; an empty reason means it was accepted.
    services->Record(kService, call, Base(format, unit), it == views.end() ? "no ad view with this ad unit" : "");
    if (it == views.end()) return;
    // Hiding keeps the view and its ad. An impression still being waited for sees the flag and is
    // not counted.
    it->second.visible = visible;
    if (visible) WatchViewImpression(*services, format, unit);
}

void DestroyView(AdFormat format, const std::string& unit) {
    const std::string call = format == AdFormat::Mrec ? "DestroyMRec" : "DestroyBanner";
    ServicesSystem* services = Services(call);
    if (!services) return;
    // Jobs already scheduled for the view are not cancelled; they look it up by key when they run
    // and stop if it is gone.
    const bool erased = State(*services).views.erase({format, unit}) > 0;
    services->Record(kService, call, Base(format, unit), erased ? "" : "no ad view with this ad unit");
}

// ---- full-screen ads ----

void LoadFull(AdFormat format, const std::string& unit) {
    const std::string call = format == AdFormat::Interstitial ? "LoadInterstitial"
                             : format == AdFormat::Rewarded   ? "LoadRewardedAd"
                                                              : "LoadAppOpenAd";
    ServicesSystem* services = Services(call);
    if (!services) return;
    if (!Started(*services, call, Base(format, unit))) return;
    // The slot is created by the first use of the ad unit and stays in the map afterwards, with
    // loading and ready telling its state.
    auto& ad = State(*services).fullScreen[{format, unit}];
    // A unit holds one ad at a time. A refused load raises no event, so the game has to rely on
    // the event of the load that came first.
    if (ad.loading || ad.ready) {
        services->Record(kService, call, Base(format, unit),
                         ad.loading ? "an ad is already loading for this ad unit" : "an ad is already loaded");
        return;
    }
    services->Record(kService, call, Base(format, unit));
    ad.loading = true;
    // Drawn at the call, as for ad views, so the fill order follows the order of the load calls.
    const auto error = LoadOutcome(*services, format);
    const int latency = services->sdk().ads.Backend(services_detail::AdNetwork::AppLovin, format).loadMs;
    Later(*services, latency, [services, format, unit, error] {
        auto& m = State(*services);
        auto& slot = m.fullScreen[{format, unit}];
        // Cleared before any event is raised, so a handler of the failure event can load the same
        // unit again at once.
        slot.loading = false;
        auto& events = FullEventsOf(m, format);
        if (error) {
            Json args = Base(format, unit);
            args["errorInfo"] = ErrorJson(*error);
            services->Record(kService, Call(format, "OnAdLoadFailed"), std::move(args));
            // Full-screen ads are not retried here; the next attempt has to come from the game.
            events.OnAdLoadFailedEvent.Raise(unit, *error);
            return;
        }
        slot.ready = true;
        slot.info = Info(*services, format, unit);
        const MaxSdkBase::AdInfo info = slot.info;
        Json args = Base(format, unit);
        args["adInfo"] = InfoJson(info);
        services->Record(kService, Call(format, "OnAdLoaded"), std::move(args));
        events.OnAdLoadedEvent.Raise(unit, info);
    });
}

bool IsReady(AdFormat format, const std::string& unit) {
    const std::string call = format == AdFormat::Interstitial ? "IsInterstitialReady"
                             : format == AdFormat::Rewarded   ? "IsRewardedAdReady"
                                                              : "IsAppOpenAdReady";
    ServicesSystem* services = Services(call);
    if (!services) return false;
    auto& m = State(*services);
    // Looks with find so that asking about an unknown unit does not create a slot for it.
    auto it = m.fullScreen.find({format, unit});
    const bool ready = m.initialized && it != m.fullScreen.end() && it->second.ready;
    Json args = Base(format, unit);
    args["result"] = ready;
    services->Record(kService, call, std::move(args));
    return ready;
}

void DisplayFailed(ServicesSystem& services, AdFormat format, const std::string& unit, MaxSdkBase::ErrorInfo error,
                   MaxSdkBase::AdInfo info) {
    // Captures copies of everything but the services, since the caller has returned by the time
    // the event is raised.
    Later(services, kShowDelayMs, [&services, format, unit, error, info] {
        Json args = Base(format, unit);
        args["errorInfo"] = ErrorJson(error);
        services.Record(kService, Call(format, "OnAdDisplayFailed"), std::move(args));
        FullEventsOf(State(services), format).OnAdDisplayFailedEvent.Raise(unit, error, info);
    });
}

void ShowFull(AdFormat format, const std::string& unit, const std::string& placement) {
    const std::string call = format == AdFormat::Interstitial ? "ShowInterstitial"
                             : format == AdFormat::Rewarded   ? "ShowRewardedAd"
                                                              : "ShowAppOpenAd";
    ServicesSystem* services = Services(call);
    if (!services) return;
    Json args = Base(format, unit);
    args["placement"] = placement;
    if (!Started(*services, call, args)) return;
    services->Record(kService, call, std::move(args));
    auto& m = State(*services);
    auto& slot = m.fullScreen[{format, unit}];
    // A show without a loaded ad still needs an info for its failure event, so one is made from
    // the backend's settings.
    MaxSdkBase::AdInfo info = slot.ready ? slot.info : Info(*services, format, unit, placement);
    // The stored info dates from the load, when the placement was not yet known.
    info.Placement = placement;
    auto& ads = services->sdk().ads;
    if (!slot.ready) {
        DisplayFailed(*services, format, unit, Error(MaxSdkBase::ErrorCode::FullscreenAdNotReady, "Ad not ready"),
                      info);
        return;
    }
    // Comes before the slot is marked as used, so an ad refused because another is on screen stays
    // loaded for a later show. It also comes before the draw, which is then not spent.
    if (ads.IsShowing()) {
        DisplayFailed(*services, format, unit,
                      Error(MaxSdkBase::ErrorCode::FullscreenAdAlreadyShowing, "Another ad is already showing"), info);
        return;
    }
    slot.ready = false;  // an ad shows once
    // A show that fails by the draw has already used the ad up, so the game must load again before
    // its next attempt.
    if (!ads.DrawShow(services_detail::AdNetwork::AppLovin, format)) {
        DisplayFailed(*services, format, unit, Error(MaxSdkBase::ErrorCode::AdDisplayFailed, "Ad failed to display"),
                      info);
        return;
    }
    services_detail::AdsState::Ending ending;
    // AdsState calls this from a worker job, hence the post to the main thread before anything is
    // recorded or raised.
    ending.close = [services, format, unit, info] {
        services->world().dispatcher().Post([services, format, unit, info] {
            GuardedCall("a MAX event", [&] {
                Json a = Base(format, unit);
                a["adInfo"] = InfoJson(info);
                services->Record(kService, Call(format, "OnAdHidden"), std::move(a));
                FullEventsOf(State(*services), format).OnAdHiddenEvent.Raise(unit, info);
            });
        });
    };
    // Only rewarded ads get a reward callback; AdsState skips an empty one. It also decides
    // whether the reward or the close is called first, so neither callback may rely on the other
    // having run.
    if (format == AdFormat::Rewarded)
        ending.reward = [services, unit, info] {
            services->world().dispatcher().Post([services, unit, info] {
                GuardedCall("a MAX event", [&] {
                    MaxSdkBase::Reward reward{"Reward", 1};
                    Json a = Base(AdFormat::Rewarded, unit);
                    a["reward"] = Json{{"label", reward.Label}, {"amount", reward.Amount}};
                    services->Record(kService, "Rewarded.OnAdReceivedReward", std::move(a));
                    State(*services).rewarded.OnAdReceivedRewardEvent.Raise(unit, reward, info);
                });
            });
        };
    // The IsShowing test above gives an early answer, but this one is decided under the lock, so a
    // show that began in between is still caught.
    if (!ads.BeginShow(ShowingAd{"AppLovin MAX", std::string(DisplayName(format)), unit}, std::move(ending))) {
        DisplayFailed(*services, format, unit,
                      Error(MaxSdkBase::ErrorCode::FullscreenAdAlreadyShowing, "Another ad is already showing"), info);
        return;
    }
    Later(*services, kShowDelayMs, [services, format, unit, info] {
        auto& events = FullEventsOf(State(*services), format);
        Json a = Base(format, unit);
        a["adInfo"] = InfoJson(info);
        // Passes a copy, because the same arguments are used again for the revenue record below.
        services->Record(kService, Call(format, "OnAdDisplayed"), a);
        events.OnAdDisplayedEvent.Raise(unit, info);
        // Revenue is reported together with the display. AdFigures counts a MAX impression from
        // this record, so without it the ad would not appear as shown.
        services->Record(kService, Call(format, "OnAdRevenuePaid"), std::move(a));
        events.OnAdRevenuePaidEvent.Raise(unit, info);
    });
}

}  // namespace

// The enum's value is the index, so the names must stay in the enum's order. A value outside the
// table, negative ones included after the unsigned cast, reads "BottomCenter".
std::string_view ToString(MaxSdkBase::BannerPosition position) {
    static constexpr std::string_view names[] = {"TopLeft",    "TopCenter",    "TopRight",
                                                 "Centered",   "CenterLeft",   "CenterRight",
                                                 "BottomLeft", "BottomCenter", "BottomRight"};
    const auto i = static_cast<size_t>(position);
    return i < std::size(names) ? names[i] : "BottomCenter";
}

std::string_view ToString(MaxSdkBase::AdViewPosition position) {
    // Relies on both enums numbering their positions alike; a change to one must be made to the
    // other.
    return ToString(static_cast<MaxSdkBase::BannerPosition>(position));
}

std::string MaxSdkBase::ErrorInfo::ToString() const {
    return "(code: " + std::to_string(static_cast<int>(Code)) + ", message: " + Message + ")";
}

void MaxSdk::SetSdkKey(std::string_view sdkKey) {
    ServicesSystem* services = Services("SetSdkKey");
    if (!services) return;
    // Registered as a secret before the call is recorded, and the record itself only shows whether
    // a key was given.
    services->AddSecret(sdkKey);
    // An empty key counts as no key, even after a valid one, and InitializeSdk then refuses to
    // start.
    State(*services).keySet = !sdkKey.empty();
    services->Record(kService, "SetSdkKey", Json{{"sdkKey", sdkKey.empty() ? "" : "***"}},
                     sdkKey.empty() ? "the SDK key is empty" : "");
}

void MaxSdk::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& advertisingIdentifiers) {
    ServicesSystem* services = Services("SetTestDeviceAdvertisingIdentifiers");
    if (!services) return;
    for (const auto& id : advertisingIdentifiers) services->AddSecret(id);
    // Only the number of identifiers is recorded, not the identifiers.
    services->Record(kService, "SetTestDeviceAdvertisingIdentifiers",
                     Json{{"advertisingIdentifiers", advertisingIdentifiers.size()}});
}

void MaxSdk::InitializeSdk() {
    ServicesSystem* services = Services("InitializeSdk");
    if (!services) return;
    auto& m = State(*services);
    // Serves as both the reason given in the record and the test for leaving early; empty means
    // the call goes ahead.
    std::string dropped;
    if (!m.keySet)
        dropped = "no SDK key has been set";
    else if (m.initializing || m.initialized)
        dropped = "the SDK is already initialising or initialised";
    services->Record(kService, "InitializeSdk", Json::object(), dropped);
    if (!dropped.empty()) return;
    // Blocks a second InitializeSdk during the latency, before initialized is set.
    m.initializing = true;
    Later(*services, services->backend().ads.applovin.initMs, [services] {
        auto& state = State(*services);
        state.initializing = false;
        // Set even when the device is offline. The configuration then reports failure and loads
        // are accepted but end in NoNetwork.
        state.initialized = true;
        MaxSdkBase::SdkConfiguration config;
        config.IsSuccessfullyInitialized = services->sdk().ads.Online();
        // Derived from the consent section's region, so the country agrees with it: EEA gives "DE"
        // and anything else "US".
        config.CountryCode = services->backend().consent.region == ConsentBackend::Region::EEA ? "DE" : "US";
        services->Record(
            kService, "OnSdkInitialized",
            Json{{"isSuccessfullyInitialized", config.IsSuccessfullyInitialized}, {"countryCode", config.CountryCode}});
        // Raised after the state is set, so a handler can create views and load ads straight away.
        state.onSdkInitialized.Raise(config);
    });
}

// Stays false between InitializeSdk and the end of its latency, and leaves no record of being
// asked.
bool MaxSdk::IsInitialized() {
    ServicesSystem* services = Services("IsInitialized");
    return services && State(*services).initialized;
}

void MaxSdk::CreateBanner(const std::string& adUnitIdentifier, BannerPosition bannerPosition) {
    CreateView(AdFormat::Banner, adUnitIdentifier, std::string(ToString(bannerPosition)));
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitIdentifier, Color color) {
    ServicesSystem* services = Services("SetBannerBackgroundColor");
    if (!services) return;
    Json args = Base(AdFormat::Banner, adUnitIdentifier);
    // Only recorded, as red, green, blue and alpha; no view state changes.
    args["color"] = Json::array({color.r, color.g, color.b, color.a});
    services->Record(kService, "SetBannerBackgroundColor", std::move(args));
}

void MaxSdk::ShowBanner(const std::string& adUnitIdentifier) {
    SetViewVisible(AdFormat::Banner, adUnitIdentifier, true);
}
void MaxSdk::HideBanner(const std::string& adUnitIdentifier) {
    SetViewVisible(AdFormat::Banner, adUnitIdentifier, false);
}
void MaxSdk::DestroyBanner(const std::string& adUnitIdentifier) { DestroyView(AdFormat::Banner, adUnitIdentifier); }

void MaxSdk::CreateMRec(const std::string& adUnitIdentifier, AdViewPosition mrecPosition) {
    CreateView(AdFormat::Mrec, adUnitIdentifier, std::string(ToString(mrecPosition)));
}

// The coordinates are kept as text with six decimals: 10 and 20 become "(10.000000, 20.000000)".
void MaxSdk::CreateMRec(const std::string& adUnitIdentifier, float x, float y) {
    CreateView(AdFormat::Mrec, adUnitIdentifier, "(" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

void MaxSdk::ShowMRec(const std::string& adUnitIdentifier) { SetViewVisible(AdFormat::Mrec, adUnitIdentifier, true); }
void MaxSdk::HideMRec(const std::string& adUnitIdentifier) { SetViewVisible(AdFormat::Mrec, adUnitIdentifier, false); }
void MaxSdk::DestroyMRec(const std::string& adUnitIdentifier) { DestroyView(AdFormat::Mrec, adUnitIdentifier); }

void MaxSdk::LoadInterstitial(const std::string& id) { LoadFull(AdFormat::Interstitial, id); }
bool MaxSdk::IsInterstitialReady(const std::string& id) { return IsReady(AdFormat::Interstitial, id); }
// The last parameter has no name because it is not used; the same holds for the other two show
// calls.
void MaxSdk::ShowInterstitial(const std::string& id, const std::string& placement, const std::string&) {
    ShowFull(AdFormat::Interstitial, id, placement);
}

void MaxSdk::LoadRewardedAd(const std::string& id) { LoadFull(AdFormat::Rewarded, id); }
bool MaxSdk::IsRewardedAdReady(const std::string& id) { return IsReady(AdFormat::Rewarded, id); }
void MaxSdk::ShowRewardedAd(const std::string& id, const std::string& placement, const std::string&) {
    ShowFull(AdFormat::Rewarded, id, placement);
}

void MaxSdk::LoadAppOpenAd(const std::string& id) { LoadFull(AdFormat::AppOpen, id); }
bool MaxSdk::IsAppOpenAdReady(const std::string& id) { return IsReady(AdFormat::AppOpen, id); }
void MaxSdk::ShowAppOpenAd(const std::string& id, const std::string& placement, const std::string&) {
    ShowFull(AdFormat::AppOpen, id, placement);
}

bool MaxSdk::IsBannerShowing(const std::string& id) {
    ServicesSystem* services = Services("IsBannerShowing");
    if (!services) return false;
    auto& views = State(*services).views;
    auto it = views.find({AdFormat::Banner, id});
    // Being shown is not enough: until the first load fills, a visible banner still answers false.
    return it != views.end() && it->second.visible && it->second.hasAd;
}

bool MaxSdk::IsMRecShowing(const std::string& id) {
    ServicesSystem* services = Services("IsMRecShowing");
    if (!services) return false;
    auto& views = State(*services).views;
    auto it = views.find({AdFormat::Mrec, id});
    return it != views.end() && it->second.visible && it->second.hasAd;
}

float MaxSdkUtils::GetScreenDensity() {
    World* world = World::Current();
    // Android counts 160 dpi as density 1, so 480 dpi gives 3. The lower limit of 1 dpi keeps a
    // device without a known dpi from giving zero.
    return world ? std::max(world->application().device.dpi, 1.f) / 160.f : 2.5f;
}

Event<const MaxSdkBase::SdkConfiguration&>& MaxSdkCallbacks::OnSdkInitializedEvent() {
    static Event<const MaxSdkBase::SdkConfiguration&> none;  // without a World: never raised
    ServicesSystem* services = Services("Callbacks");
    return services ? State(*services).onSdkInitialized : none;
}

namespace {
// The member pointer picks the event group out of the current state. Without a World the caller
// gets a static fallback shared by all groups of the same type, so subscribing never meets a null;
// those handlers are not carried over to a World made later.
template <class E>
E& EventsOr(E MaxState::*member) {
    static E none;
    ServicesSystem* services = ServicesSystem::Current("MaxSdkCallbacks");
    return services ? State(*services).*member : none;
}
}  // namespace

MaxSdkCallbacks::ViewEvents& MaxSdkCallbacks::Banner() { return EventsOr(&MaxState::banner); }
MaxSdkCallbacks::ViewEvents& MaxSdkCallbacks::MRec() { return EventsOr(&MaxState::mrec); }
MaxSdkCallbacks::FullScreenEvents& MaxSdkCallbacks::Interstitial() { return EventsOr(&MaxState::interstitial); }
MaxSdkCallbacks::RewardedEvents& MaxSdkCallbacks::Rewarded() { return EventsOr(&MaxState::rewarded); }
MaxSdkCallbacks::FullScreenEvents& MaxSdkCallbacks::AppOpen() { return EventsOr(&MaxState::appOpen); }

}  // namespace fl
