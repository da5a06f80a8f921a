/*
 * Drives AdMob from the consent question to the paid event: it starts the SDK, then loads, shows
 * and retires two kinds of banner, the medium rectangle, interstitials, rewarded ads and app-open
 * ads. A request picks a unit id by index, takes a new generation number and attaches its
 * handlers; a failed load moves the index to the next id. SDK events are queued to the update loop
 * and dropped there if the generation has moved on, so a replaced ad cannot touch the state of its
 * successor. AdsManager supplies the settings and gets back visibility flags and dismissals.
 * ShowConsentAndInitialize has to come first, as the first loads start in the SDK's initialization
 * callback.
 */
#include "game/monetization/AdNetworkAdmob.h"

#include <cmath>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/analytics/EventsTracker.h"
#include "game/analytics/FirebaseManager.h"
#include "game/mission/PrefsKeys.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/GameLog.h"
#include "game/monetization/MW_Extensions.h"
#include "game/monetization/RevenueManager.h"
#include "services/admob/ApplicationPreferences.h"
#include "services/admob/MobileAds.h"
#include "services/admob/ump/Consent.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl::MirelowMonetization::AdsManagement {

namespace gma = GoogleMobileAds::Api;
namespace ump = GoogleMobileAds::Ump::Api;
using GoogleMobileAds::Common::MobileAdsEventExecutor;

namespace {

// A fresh random GUID in its 36-character hyphenated form.
std::string NewGuid() {
    // One engine per thread, seeded once, so calls on different threads need no lock.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // Of these 128 random bits 122 reach the text: 60 from a (bits 12 to 15 are skipped) and 62
    // from b.
    const uint64_t a = rng(), b = rng();
    // 36 characters and the terminating zero.
    char text[37];
    // The literal 4 marks a random (version 4) GUID, and 0x8000 sets its variant bits: if the top
    // 16 bits of b are ffff, the mask leaves 3fff and the group prints as bfff. That group
    // therefore starts with 8, 9, a or b.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0x0fff),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
}

// Half is a fixed width of 320, not a share of the screen. The SDK derives the height from the
// width and the orientation at the time of the call.
gma::AdSize BannerSize(BannerWidth width) {
    return gma::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
        width == BannerWidth::Half ? 320 : gma::AdSize::FullWidth);
}

}  // namespace

// Queues work for the update loop and resolves the adapter there, not when queuing, so an adapter
// destroyed in between gets no call. Work receives the live adapter as its argument and needs to
// capture only plain values such as the generation.
template <class F>
void AdNetworkAdmob::PostTo(Ref<AdNetworkAdmob> self, F work) {
    MobileAdsEventExecutor::ExecuteInUpdate([self, work = std::move(work)]() mutable {
        if (AdNetworkAdmob* adapter = self.get()) work(*adapter);
    });
}

// Looked up anew at each call and null while there is no manager, so callers test the result.
AdsManager* AdNetworkAdmob::Manager() const { return AdsManager::Instance.get(); }

// Null without a manager or without its settings; the request methods then return before touching
// the ad they hold.
AdsSetting* AdNetworkAdmob::Settings() const {
    AdsManager* m = Manager();
    return m ? m->adsSettings.get() : nullptr;
}

// Test mode wins over the configured lists and ignores the index; a medium rectangle then uses the
// banner's test id. Otherwise an index outside the list gives an empty string, which the request
// methods take as "nothing to load": with two ids, index 2 is empty.
std::string AdNetworkAdmob::UnitFor(AdType type, const std::vector<std::string>& ids, int index) const {
    const AdsSetting* s = Settings();
    if (s && s->testAds) return MW_Extensions::GetAdmobTestID(type == AdType::Mrec ? AdType::Banner : type);
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : std::string();
}

// Does nothing without a tracker. The location is the one the manager last noted for this ad type,
// or None when there is no manager.
void AdNetworkAdmob::Report(AdsImpressionStatusType status, AdType type, std::string_view network) const {
    auto* tracker = EventsTracking::EventsTracker::Instance.get();
    AdsManager* m = Manager();
    if (!tracker) return;
    tracker->TrackAdImpressionStatus(status, type, m ? m->GetLastCallLocation(type) : AdCallLocation::None, 0,
                                     AdSdkType::Admob, network, "");
}

// Cuts the SDK's events off from the dying adapter. Work that is already queued is stopped by the
// null test in PostTo.
void AdNetworkAdmob::OnDestroy() {
    for (auto* handlers : {&bannerHandlers_, &collapsibleHandlers_, &mrecHandlers_, &interHandlers_, &rewardedHandlers_,
                           &appOpenHandlers_})
        for (auto& c : *handlers) c.Disconnect();
}

// ---------------------------------------------------------------- consent and start

void AdNetworkAdmob::ShowConsentAndInitialize() {
    const AdsSetting* s = Settings();
    // Without the consent message AdMob starts at once, and AfterConsent with its forwarding to
    // Adjust and Firebase is not run.
    if (!s || !s->showConsentMsg) {
        Initialize();
        return;
    }
    // Asked at every launch: the stored "ConsentAcquired" only spares the person the form; the
    // platform's answer decides whether ads may be requested.
    ump::ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = s->tagForUnderAgeOfConsent;
    // The setting's number is cast straight to the SDK's enum, so the two sets of values have to
    // agree.
    request.ConsentDebugSettings.DebugGeography = static_cast<ump::DebugGeography>(s->debugGeography);
    if (s->testAds && !consentTestDeviceHashedId.empty())
        request.ConsentDebugSettings.TestDeviceHashedIds.push_back(consentTestDeviceHashedId);
    Ref<AdNetworkAdmob> self(this);
    // The answer comes later, hence the checked reference. The error text is a local of the
    // callback, so OnConsentInfoUpdated may use its pointer during the call but not keep it.
    ump::ConsentInformation::Update(request, [self](std::shared_ptr<ump::FormError> error) {
        if (!self) return;
        const std::string message = error ? error->Message : std::string();
        self->OnConsentInfoUpdated(error ? &message : nullptr);
    });
}

// A null error means the update succeeded. All three paths end in AfterConsent, run once:
// directly, or from the form's callback.
void AdNetworkAdmob::OnConsentInfoUpdated(const std::string* error) {
    if (error) {
        // The platform may still know an earlier decision: it alone says whether ads may be asked for.
        Debugger::GameLog::LogError(*error);
        AfterConsent();
        return;
    }
    if (ump::ConsentInformation::ConsentStatus() == ump::ConsentStatus::Required &&
        prefs::Get(prefs::kConsentAcquired) != 1) {
        Ref<AdNetworkAdmob> self(this);
        // AfterConsent has to wait until the form is closed or has failed, since CanRequestAds
        // depends on the person's choice. A form error is logged and the flow goes on.
        ump::ConsentForm::LoadAndShowConsentFormIfRequired([self](std::shared_ptr<ump::FormError> formError) {
            if (!self) return;
            if (formError) Debugger::GameLog::LogError(formError->Message);
            self->AfterConsent();
        });
        return;
    }
    AfterConsent();
}

void AdNetworkAdmob::AfterConsent() {
    // The flag is stored whenever ads may be requested, also where no form was needed, so 1 does
    // not prove that a form was answered.
    if (ump::ConsentInformation::CanRequestAds()) {
        Initialize();
        prefs::Set(prefs::kConsentAcquired, 1);
    }
    // Otherwise AdMob stays off for this run: no ad is requested without consent.
    MW_Extensions::LogDebug("Debug Consent=>" + std::string(ump::ToString(ump::ConsentInformation::ConsentStatus())));
    // Started whether or not ads may be requested, so a refusal is passed on as well.
    if (gameObject().activeInHierarchy()) StartRoutine(FirebaseAndAdjustInitialized());
}

// Gives '1' only if characters 0, 1, 2, 3, 6, 8 and 9 are all '1'; in the TCF string these are
// purposes 1, 2, 3, 4, 7, 9 and 10. "1111001011" passes although purposes 5, 6 and 8 are refused,
// while "1111111110" fails on the last. A string under ten characters, as when no answer is
// stored, counts as a refusal.
char AdNetworkAdmob::PersonalisedFrom(const std::string& purposeConsents) {
    if (purposeConsents.size() < 10) return '0';
    for (int i : {0, 1, 2, 3, 6, 8, 9})
        if (purposeConsents[i] != '1') return '0';
    return '1';
}

Routine AdNetworkAdmob::FirebaseAndAdjustInitialized() {
    // The choices are read before the waits below, so a change made during them is not picked up
    // by this run.
    const std::string consents = gma::ApplicationPreferences::GetString("IABTCF_PurposeConsents");
    const int gdprApplies = gma::ApplicationPreferences::GetInt("IABTCF_gdprApplies");
    const char personalised = PersonalisedFrom(consents);
    // Firebase is waited for only when it was started, and not for ever: Adjust gets the
    // consent even when Firebase never comes up.
    AdsManager* m = Manager();
    if (m && m->firebaseStarted()) {
        // The limit is 30 seconds of real time, so a stopped time scale cannot stretch it.
        const float until = Time::realtimeSinceStartup() + 30.f;
        co_await WaitUntil{
            [until] { return FirebaseManager::hasInitialized() || Time::realtimeSinceStartup() >= until; }};
    }
    co_await WaitForSeconds{5};
    // The one verdict fills both consent arguments; no separate choice is kept for them.
    MW_Extensions::UpdateAdjustConsentOptions(std::to_string(gdprApplies), personalised, personalised);
    // Asked again because the wait may have ended by its time limit rather than by Firebase coming
    // up.
    if (FirebaseManager::hasInitialized()) MW_Extensions::SendFirebaseConsentDetail(personalised);
}

void AdNetworkAdmob::Initialize() {
    MW_Extensions::LogDebug("Admob: Initializing");
    gma::MobileAds::SetRequestConfiguration(gma::RequestConfiguration{});
    Ref<AdNetworkAdmob> self(this);
    // Loads start in this callback and not after the call, because the SDK reports readiness
    // later.
    gma::MobileAds::Initialize([self](const gma::InitializationStatus&) {
        AdNetworkAdmob* a = self.get();
        if (!a) return;
        // Set before the requests: the Has methods and the banner, rectangle and app-open show
        // calls turn away while it is false.
        a->isInitialized = true;
        MW_Extensions::LogDebug("Admob: Initialized");
        ga::GameAnalytics::NewDesignEvent("Admob:Init");
        a->RequestRewarded();
        // One banner kind is loaded, never both here. The collapsible one appears as soon as it
        // has loaded, while the standard one stays hidden until it is shown.
        const AdsSetting* s = a->Settings();
        if (s && s->useAdmobCollapsableBanner)
            a->RequestCollapibleBanner();
        else
            a->RequestBanner();
        // The medium rectangle is left out of this first round; ShowMrec requests it when there is
        // no view.
        a->RequestInterstitial();
        a->RequestAppOpenAd();
        // Raised last, so listeners find the loads already started, though not necessarily
        // finished.
        if (AdsManager* m = a->Manager()) m->OnAdmobInitSuccess.Raise();
    });
}

// Handlers go first, so that destroying the view cannot call back into the adapter. An empty list
// and a null view are fine, so it can be repeated. Status flags, index and generation are left to
// the caller.
void AdNetworkAdmob::ReleaseView(std::unique_ptr<BannerView>& view, std::vector<Connection>& handlers) {
    for (auto& c : handlers) c.Disconnect();
    handlers.clear();
    if (view) view->Destroy();
    view.reset();
}

// ---------------------------------------------------------------- standard banner

void AdNetworkAdmob::RequestBanner() {
    Ref<AdNetworkAdmob> self(this);
    const AdsSetting* s = Settings();
    if (!s) return;
    MW_Extensions::LogDebug("Admob: Creating Banner, index: " + std::to_string(_bannerIndex));
    // Resolved before the old view is released: with no usable id the present banner stays as it
    // is.
    const std::string unit = UnitFor(AdType::Banner, s->bannerIds, _bannerIndex);
    if (unit.empty()) return;
    ReleaseView(_bannerView, bannerHandlers_);
    // Kept for the paid event, which needs the unit and type. The collapsible banner writes the
    // same field.
    _bannerImp = {unit, AdType::Banner};
    _bannerView = std::make_unique<BannerView>(unit, BannerSize(s->admobBannerSize),
                                               static_cast<gma::AdPosition>(s->admobBannerPos));
    // Callbacks capture this number. Events queued by an earlier view carry a smaller one and are
    // ignored.
    const uint32_t gen = ++bannerGen_;
    BannerView& v = *_bannerView;
    bannerHandlers_.push_back(v.OnBannerAdLoaded.Subscribe([self, gen] {
        PostTo(self, [gen](AdNetworkAdmob& a) {
            // DestroyBanner leaves the generation alone, so a load event queued just before it
            // still matches; the test for the view catches that case.
            if (gen != a.bannerGen_ || !a._bannerView) return;
            a.Report(AdsImpressionStatusType::Loaded, AdType::Banner);
            MW_Extensions::LogDebug("admob: Banner Ad Loaded");
            // The SDK would display a loaded banner by itself. It is hidden first, and the manager
            // then decides whether to show it.
            a._bannerView->Hide();
            const AdsSetting* st = a.Settings();
            if (st && (st->bannerAdSdkType == AdSdkType::Admob || st->useAdmobCollapsableBanner))
                if (AdsManager* m = a.Manager()) m->CheckShowBannerOnLoad();
        });
    }));
    // An opened overlay is the sign that the banner was tapped, so it is reported as a click.
    bannerHandlers_.push_back(v.OnAdFullScreenContentOpened.Subscribe([self, gen] {
        PostTo(self, [gen](AdNetworkAdmob& a) {
            if (gen == a.bannerGen_) a.Report(AdsImpressionStatusType::Click, AdType::Banner);
        });
    }));
    bannerHandlers_.push_back(v.OnAdFullScreenContentClosed.Subscribe([self, gen] {
        PostTo(self, [gen](AdNetworkAdmob& a) {
            if (gen == a.bannerGen_) a.Report(AdsImpressionStatusType::Close, AdType::Banner);
        });
    }));
    bannerHandlers_.push_back(v.OnBannerAdLoadFailed.Subscribe([self, gen](const gma::LoadAdError&) {
        PostTo(self, [gen](AdNetworkAdmob& a) {
            if (gen != a.bannerGen_) return;
            const AdsSetting* st = a.Settings();
            // With three ids, failures at 0 and 1 lead to requests for 1 and 2; a failure at 2
            // makes the index 3, which ends the round, drops the view and returns to 0. No timer
            // follows: the next try comes with ShowBanner. A successful load leaves the index
            // alone, so the next request starts at the id that worked.
            ++a._bannerIndex;
            if (st && a._bannerIndex < static_cast<int>(st->bannerIds.size())) {
                a.RequestBanner();
            } else {
                a.ReleaseView(a._bannerView, a.bannerHandlers_);
                a._bannerIndex = 0;
                a._bannerStatus = false;
            }
            a.Report(AdsImpressionStatusType::NoInventory, AdType::Banner);
        });
    }));
    bannerHandlers_.push_back(v.OnAdPaid.Subscribe([self, gen](const gma::AdValue& value) {
        // The SDK's value is only a reference argument of this event, so its fields are copied
        // before the work is queued.
        AdmobPaidValue paid{value.Value, value.CurrencyCode, static_cast<int>(value.Precision)};
        PostTo(self, [gen, paid](AdNetworkAdmob& a) {
            if (gen == a.bannerGen_) RevenueManager::ReportRevenue_Admob(&paid, a._bannerImp);
        });
    }));
    // Loading starts after all handlers are attached, so no early event is missed.
    v.LoadAd(gma::AdRequest{});
}

void AdNetworkAdmob::ShowBanner() {
    MW_Extensions::LogDebug("Admob: Show Banner Called");
    if (!isInitialized) {
        MW_Extensions::LogDebug("Admob: Not Initialized");
        return;
    }
    // Shared by both banner kinds: while either counts as shown, another call changes nothing.
    if (_bannerStatus) return;
    const AdsSetting* s = Settings();
    // Here showing means requesting, because RequestCollapibleBanner displays the view as part of
    // the load.
    if (s && s->useAdmobCollapsableBanner) {
        RequestCollapibleBanner();
        return;
    }
    // Nothing appears during this call. Once the banner has loaded, its handler asks the manager
    // whether to show it.
    if (!_bannerView) {
        RequestBanner();
        return;
    }
    MW_Extensions::LogDebug("Admob: Showing Banner");
    _bannerStatus = true;
    if (AdsManager* m = Manager()) m->bannerIsVisible = true;
    _bannerView->Show();
    Report(AdsImpressionStatusType::Show, AdType::Banner);
}

// The view is kept, so the next ShowBanner can display it without another request.
void AdNetworkAdmob::HideBanner() {
    if (_bannerView) _bannerView->Hide();
    if (AdsManager* m = Manager()) m->bannerIsVisible = false;
    _bannerStatus = false;
}

// After this ShowBanner finds no view and has to request one, starting again at the first id.
void AdNetworkAdmob::DestroyBanner() {
    ReleaseView(_bannerView, bannerHandlers_);
    _bannerIndex = 0;
    _bannerStatus = false;
}

// ---------------------------------------------------------------- collapsible banner

void AdNetworkAdmob::RequestCollapibleBanner() {
    Ref<AdNetworkAdmob> self(this);
    const AdsSetting* s = Settings();
    if (!s) return;
    // Noted even if the call returns just below, since Update retries only while a banner is
    // wanted.
    collapsibleWanted_ = true;
    // One request at a time; a failed round waits for its pause (or this show request).
    if (collapsibleInFlight_) return;
    // A negative time means that no retry is due. Clearing it here keeps Update from requesting
    // again in the next frame.
    collapsibleRoundAt_ = -1;
    MW_Extensions::LogDebug("RequestCollapsableBanner");
    const std::string unit = UnitFor(AdType::Banner, s->bannerIds, _bannerIndex);
    if (unit.empty()) return;
    ReleaseView(_collapsableBannerView, collapsibleHandlers_);
    _bannerImp = {unit, AdType::Banner};
    // The position is fixed to the bottom and does not follow admobBannerPos, because the
    // "collapsible" extra below names the same edge.
    _collapsableBannerView =
        std::make_unique<BannerView>(unit, BannerSize(s->admobBannerSize), gma::AdPosition::Bottom);
    gma::AdRequest request;
    request.Extras["collapsible"] = "bottom";
    // A new id for each request, so no two requests share one.
    request.Extras["collapsible_request_id"] = NewGuid();
    const uint32_t gen = ++collapsibleGen_;
    BannerView& v = *_collapsableBannerView;
    // Captured by value in the handlers; it points to a literal, so it stays valid in queued work.
    constexpr std::string_view kNetwork = "Collaps_Banner_Admob";
    collapsibleHandlers_.push_back(v.OnBannerAdLoaded.Subscribe([self, gen, kNetwork] {
        PostTo(self, [gen, kNetwork](AdNetworkAdmob& a) {
            if (gen != a.collapsibleGen_) return;
            a.collapsibleInFlight_ = false;
            a.Report(AdsImpressionStatusType::Loaded, AdType::Banner, kNetwork);
            MW_Extensions::LogDebug("admob: CollapsBanner Ad Loaded");
            // The view was told to show right after its load began, so loaded also means visible,
            // and Loaded and Show are reported together.
            a._bannerStatus = true;
            if (AdsManager* m = a.Manager()) m->bannerIsVisible = true;
            a.Report(AdsImpressionStatusType::Show, AdType::Banner, kNetwork);
        });
    }));
    collapsibleHandlers_.push_back(v.OnBannerAdLoadFailed.Subscribe([self, gen](const gma::LoadAdError&) {
        PostTo(self, [gen](AdNetworkAdmob& a) {
            if (gen != a.collapsibleGen_) return;
            // Has to be cleared before the next id is requested, or RequestCollapibleBanner would
            // return at its in-flight test and the walk would stop.
            a.collapsibleInFlight_ = false;
            const AdsSetting* st = a.Settings();
            // Walk the unit list as the standard banner does, then pause before the next round.
            ++a._bannerIndex;
            if (st && a._bannerIndex < static_cast<int>(st->bannerIds.size())) {
                a.RequestCollapibleBanner();
                return;
            }
            // The round is over: with two ids this is reached after both have failed. The next one
            // starts at the first id when Update sees the pause has passed, or earlier if a show
            // request comes in.
            a._bannerIndex = 0;
            a.ReleaseView(a._collapsableBannerView, a.collapsibleHandlers_);
            a._bannerStatus = false;
            a.collapsibleRoundAt_ = Time::realtimeSinceStartup() + kCollapsibleRoundPause;
        });
    }));
    collapsibleHandlers_.push_back(v.OnAdFullScreenContentOpened.Subscribe([self, gen, kNetwork] {
        PostTo(self, [gen, kNetwork](AdNetworkAdmob& a) {
            if (gen == a.collapsibleGen_) a.Report(AdsImpressionStatusType::Click, AdType::Banner, kNetwork);
        });
    }));
    collapsibleHandlers_.push_back(v.OnAdFullScreenContentClosed.Subscribe([self, gen, kNetwork] {
        PostTo(self, [gen, kNetwork](AdNetworkAdmob& a) {
            if (gen == a.collapsibleGen_) a.Report(AdsImpressionStatusType::Close, AdType::Banner, kNetwork);
        });
    }));
    collapsibleHandlers_.push_back(v.OnAdPaid.Subscribe([self, gen](const gma::AdValue& value) {
        AdmobPaidValue paid{value.Value, value.CurrencyCode, static_cast<int>(value.Precision)};
        PostTo(self, [gen, paid](AdNetworkAdmob& a) {
            if (gen == a.collapsibleGen_) RevenueManager::ReportRevenue_Admob(&paid, a._bannerImp);
        });
    }));
    MW_Extensions::LogDebug("collapsible=>");
    // Set only when a load really starts; the early returns above leave it false, so it cannot
    // block later requests.
    collapsibleInFlight_ = true;
    v.LoadAd(request);
    // Called before the ad has arrived, so that it appears on loading without a further call.
    v.Show();
}

// Since the raised generation silences the pending callbacks, the in-flight flag they would have
// cleared is reset here. Clearing the wanted flag and the retry time stops Update from bringing
// the banner back.
void AdNetworkAdmob::DestroyCollapibleBanner() {
    ReleaseView(_collapsableBannerView, collapsibleHandlers_);
    ++collapsibleGen_;  // a load on its way is forgotten
    collapsibleInFlight_ = false;
    collapsibleWanted_ = false;
    collapsibleRoundAt_ = -1;
    _bannerIndex = 0;
    _bannerStatus = false;
}

void AdNetworkAdmob::Update() {
    // The first test is needed because -1 would otherwise always count as a time gone by. The
    // request clears the retry time, so one pause gives one request.
    if (collapsibleRoundAt_ >= 0 && collapsibleWanted_ && Time::realtimeSinceStartup() >= collapsibleRoundAt_)
        RequestCollapibleBanner();
}

// ---------------------------------------------------------------- medium rectangle

gma::AdSize AdNetworkAdmob::MrecSizeFor(float dpi) {
    // 480 dpi is the base for 300 x 250, and the size grows as density falls: 240 dpi gives scale
    // 0.5 and 600 x 500, 960 dpi gives 2 and 150 x 125. Fractions are cut off.
    float scale = dpi / 480.f;
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(scale > 0.f) || !std::isfinite(scale)) scale = 1.f;  // unknown density: the plain 300 x 250
    return {static_cast<int>(300.f / scale), static_cast<int>(250.f / scale)};
}

void AdNetworkAdmob::RequestMrec() {
    Ref<AdNetworkAdmob> self(this);
    const AdsSetting* s = Settings();
    AdsManager* m = Manager();
    // The manager is required as well, because the position is read from it and not from the
    // settings.
    if (!s || !m) return;
    const std::string unit = UnitFor(AdType::Mrec, s->mrecIds, _mrecIndex);
    if (unit.empty()) return;
    ReleaseView(_mrecView, mrecHandlers_);
    _mrecImp = {unit, AdType::Mrec};
    _mrecView =
        std::make_unique<BannerView>(unit, MrecSizeFor(Screen::dpi()), static_cast<gma::AdPosition>(m->AdmobMRECPos));
    const uint32_t gen = ++mrecGen_;
    BannerView& v = *_mrecView;
    // Same walk as the standard banner: the next id is requested until the list ends, then the
    // view is dropped and the index returns to 0. The failures are not reported to the tracker.
    mrecHandlers_.push_back(v.OnBannerAdLoadFailed.Subscribe([self, gen](const gma::LoadAdError&) {
        PostTo(self, [gen](AdNetworkAdmob& a) {
            if (gen != a.mrecGen_) return;
            const AdsSetting* st = a.Settings();
            ++a._mrecIndex;
            if (st && a._mrecIndex < static_cast<int>(st->mrecIds.size())) {
                a.RequestMrec();
                return;
            }
            a.ReleaseView(a._mrecView, a.mrecHandlers_);
            a._mrecIndex = 0;
            a._mrecStatus = false;
        });
    }));
    mrecHandlers_.push_back(v.OnAdPaid.Subscribe([self, gen](const gma::AdValue& value) {
        // Copied before queuing, as the reference ends with the event. The generation test then
        // ensures that _mrecImp still describes the view that earned the money.
        AdmobPaidValue paid{value.Value, value.CurrencyCode, static_cast<int>(value.Precision)};
        PostTo(self, [gen, paid](AdNetworkAdmob& a) {
            if (gen == a.mrecGen_) RevenueManager::ReportRevenue_Admob(&paid, a._mrecImp);
        });
    }));
    mrecHandlers_.push_back(v.OnAdFullScreenContentClosed.Subscribe([self, gen] {
        PostTo(self, [gen](AdNetworkAdmob& a) {
            if (gen == a.mrecGen_) a.Report(AdsImpressionStatusType::Close, AdType::Mrec);
        });
    }));
    mrecHandlers_.push_back(v.OnAdFullScreenContentOpened.Subscribe([self, gen] {
        PostTo(self, [gen](AdNetworkAdmob& a) {
            if (gen == a.mrecGen_) a.Report(AdsImpressionStatusType::Click, AdType::Mrec);
        });
    }));
    v.LoadAd(gma::AdRequest{});
}

void AdNetworkAdmob::ShowMrec() {
    if (!isInitialized) {
        Log::Error("Admob is not initialized");
        return;
    }
    if (_mrecStatus) return;
    // This call only starts the load; showing through this method takes a later call, made once
    // the view exists.
    if (!_mrecView) {
        RequestMrec();
        return;
    }
    // No handler listens for the rectangle's load, so Loaded is reported here together with Show.
    Report(AdsImpressionStatusType::Loaded, AdType::Mrec);
    Report(AdsImpressionStatusType::Show, AdType::Mrec);
    _mrecStatus = true;
    if (AdsManager* m = Manager()) m->mrecIsVisible = true;
    _mrecView->Show();
}

// Keeps the view for the next ShowMrec; DestroyMrec is the one that gives it up.
void AdNetworkAdmob::HideMrec() {
    if (_mrecView) _mrecView->Hide();
    if (AdsManager* m = Manager()) m->mrecIsVisible = false;
    _mrecStatus = false;
}

void AdNetworkAdmob::DestroyMrec() {
    ReleaseView(_mrecView, mrecHandlers_);
    _mrecStatus = false;
    _mrecIndex = 0;
}

// ---------------------------------------------------------------- interstitial

void AdNetworkAdmob::RequestInterstitial() {
    const AdsSetting* s = Settings();
    // One load at a time: a second call while one is running changes nothing.
    if (!s || interLoading_) return;
    const std::string unit = UnitFor(AdType::Interstitial, s->interstitialIds, _interIndex);
    if (unit.empty()) return;
    _interImp = {unit, AdType::Interstitial};
    // The old ad is detached and destroyed before its successor loads, so at most one interstitial
    // is held.
    for (auto& c : interHandlers_) c.Disconnect();
    interHandlers_.clear();
    if (_interstitialAd) _interstitialAd->Destroy();
    _interstitialAd.reset();
    // Set after the early returns, so it is true only with a load whose callback will clear it.
    interLoading_ = true;
    const uint32_t gen = ++interGen_;
    Ref<AdNetworkAdmob> self(this);
    gma::InterstitialAd::Load(
        unit, gma::AdRequest{},
        [self, gen](std::shared_ptr<gma::InterstitialAd> ad, std::shared_ptr<gma::LoadAdError> error) {
            // The shared pointers are captured by value and keep the ad and the error alive until
            // the queued work runs.
            MobileAdsEventExecutor::ExecuteInUpdate([self, gen, ad, error] {
                AdNetworkAdmob* a = self.get();
                if (!a || gen != a->interGen_) return;
                // Cleared before the outcome is handled, because the failure branch calls
                // RequestInterstitial, which would otherwise turn away.
                a->interLoading_ = false;
                if (ad && !error) {
                    a->_interstitialAd = ad;
                    a->interHandlers_.push_back(ad->OnAdFullScreenContentOpened.Subscribe([self, gen] {
                        PostTo(self, [gen](AdNetworkAdmob& x) {
                            if (gen == x.interGen_) x.Report(AdsImpressionStatusType::Click, AdType::Interstitial);
                        });
                    }));
                    // The new request disconnects this very handler. That happens in queued work,
                    // after the event itself has finished.
                    a->interHandlers_.push_back(ad->OnAdFullScreenContentClosed.Subscribe([self, gen] {
                        PostTo(self, [gen](AdNetworkAdmob& x) {
                            if (gen != x.interGen_) return;
                            // The manager is told before the next load starts. Setting the index
                            // to 0 lets that load try the first id again, whichever one served
                            // this ad.
                            if (AdsManager* m = x.Manager()) m->InterstitialDismissed();
                            x.Report(AdsImpressionStatusType::Close, AdType::Interstitial);
                            x._interIndex = 0;
                            x.RequestInterstitial();
                        });
                    }));
                    // A show that fails is settled like a close, so the time scale and the next
                    // load come back.
                    a->interHandlers_.push_back(
                        ad->OnAdFullScreenContentFailed.Subscribe([self, gen](const gma::AdError&) {
                            PostTo(self, [gen](AdNetworkAdmob& x) {
                                if (gen != x.interGen_) return;
                                if (AdsManager* m = x.Manager()) m->InterstitialDismissed();
                                x._interIndex = 0;
                                x.RequestInterstitial();
                            });
                        }));
                    a->interHandlers_.push_back(ad->OnAdPaid.Subscribe([self, gen](const gma::AdValue& value) {
                        AdmobPaidValue paid{value.Value, value.CurrencyCode, static_cast<int>(value.Precision)};
                        PostTo(self, [gen, paid](AdNetworkAdmob& x) {
                            if (gen == x.interGen_) RevenueManager::ReportRevenue_Admob(&paid, x._interImp);
                        });
                    }));
                    return;
                }
                const AdsSetting* st = a->Settings();
                // A failed load tries the next id at once. After the last one the index returns to
                // 0 and nothing more is scheduled; HasInterstitial with doRequest can start a new
                // round. NoInventory is reported for each failed id, not for each round.
                ++a->_interIndex;
                if (st && a->_interIndex < static_cast<int>(st->interstitialIds.size()))
                    a->RequestInterstitial();
                else
                    a->_interIndex = 0;
                a->Report(AdsImpressionStatusType::NoInventory, AdType::Interstitial);
            });
        });
}

// An ad that is held but can no longer be shown counts as missing, and doRequest replaces it. The
// answer is false even when a load has just been started.
bool AdNetworkAdmob::HasInterstitial(bool doRequest) {
    if (!isInitialized) return false;
    if (_interstitialAd && _interstitialAd->CanShowAd()) return true;
    if (doRequest) RequestInterstitial();
    return false;
}

// Does nothing without a loaded ad. The next load is not started here but by the close or failure
// handler.
void AdNetworkAdmob::ShowInterstitial() {
    if (!_interstitialAd) return;
    Report(AdsImpressionStatusType::Loaded, AdType::Interstitial);
    Report(AdsImpressionStatusType::Show, AdType::Interstitial);
    _interstitialAd->Show();
}

// ---------------------------------------------------------------- rewarded

void AdNetworkAdmob::RequestRewarded() {
    const AdsSetting* s = Settings();
    // Same single-load rule as the interstitial, with its own flag, index and generation, so the
    // two kinds can load side by side.
    if (!s || rewardedLoading_) return;
    const std::string unit = UnitFor(AdType::Rewarded, s->rewardedIds, _rewardIndex);
    if (unit.empty()) return;
    _rewardedImp = {unit, AdType::Rewarded};
    for (auto& c : rewardedHandlers_) c.Disconnect();
    rewardedHandlers_.clear();
    if (_rewardedAd) _rewardedAd->Destroy();
    _rewardedAd.reset();
    rewardedLoading_ = true;
    const uint32_t gen = ++rewardedGen_;
    Ref<AdNetworkAdmob> self(this);
    gma::RewardedAd::Load(
        unit, gma::AdRequest{},
        [self, gen](std::shared_ptr<gma::RewardedAd> ad, std::shared_ptr<gma::LoadAdError> error) {
            MobileAdsEventExecutor::ExecuteInUpdate([self, gen, ad, error] {
                AdNetworkAdmob* a = self.get();
                if (!a || gen != a->rewardedGen_) return;
                a->rewardedLoading_ = false;
                if (ad && !error) {
                    a->_rewardedAd = ad;
                    a->rewardedHandlers_.push_back(ad->OnAdFullScreenContentOpened.Subscribe([self, gen] {
                        PostTo(self, [gen](AdNetworkAdmob& x) {
                            if (gen == x.rewardedGen_) x.Report(AdsImpressionStatusType::Click, AdType::Rewarded);
                        });
                    }));
                    a->rewardedHandlers_.push_back(ad->OnAdFullScreenContentClosed.Subscribe([self, gen] {
                        PostTo(self, [gen](AdNetworkAdmob& x) {
                            if (gen != x.rewardedGen_) return;
                            x.Report(AdsImpressionStatusType::Close, AdType::Rewarded);
                            x._rewardIndex = 0;
                            x.RequestRewarded();
                            // False reports the close, not a refused reward: an earned reward is
                            // sent as true from ShowRewardedAd, so the manager can get both values
                            // for one ad. The next load is already under way when it is told.
                            if (AdsManager* m = x.Manager()) m->OnRewardedAdDismissed(false);
                        });
                    }));
                    a->rewardedHandlers_.push_back(
                        ad->OnAdFullScreenContentFailed.Subscribe([self, gen](const gma::AdError&) {
                            // A failed show earns nothing and is passed on as false, with a new
                            // load from the first id, so whoever waits for the result is not left
                            // hanging.
                            PostTo(self, [gen](AdNetworkAdmob& x) {
                                if (gen != x.rewardedGen_) return;
                                x._rewardIndex = 0;
                                x.RequestRewarded();
                                if (AdsManager* m = x.Manager()) m->OnRewardedAdDismissed(false);
                            });
                        }));
                    a->rewardedHandlers_.push_back(ad->OnAdPaid.Subscribe([self, gen](const gma::AdValue& value) {
                        AdmobPaidValue paid{value.Value, value.CurrencyCode, static_cast<int>(value.Precision)};
                        PostTo(self, [gen, paid](AdNetworkAdmob& x) {
                            if (gen == x.rewardedGen_) RevenueManager::ReportRevenue_Admob(&paid, x._rewardedImp);
                        });
                    }));
                    return;
                }
                const AdsSetting* st = a->Settings();
                // The next id is requested at once; after the last one the round ends and a later
                // HasRewarded with doRequest can begin again.
                ++a->_rewardIndex;
                if (st && a->_rewardIndex < static_cast<int>(st->rewardedIds.size()))
                    a->RequestRewarded();
                else
                    a->_rewardIndex = 0;
                a->Report(AdsImpressionStatusType::NoInventory, AdType::Rewarded);
            });
        });
}

// Tells whether an ad can be shown now; a load begun here only helps a later call.
bool AdNetworkAdmob::HasRewarded(bool doRequest) {
    if (!isInitialized) return false;
    if (_rewardedAd && _rewardedAd->CanShowAd()) return true;
    if (doRequest) RequestRewarded();
    return false;
}

void AdNetworkAdmob::ShowRewardedAd() {
    if (!_rewardedAd) return;
    Report(AdsImpressionStatusType::Loaded, AdType::Rewarded);
    Report(AdsImpressionStatusType::Show, AdType::Rewarded);
    Ref<AdNetworkAdmob> self(this);
    // Runs when the reward is earned. There is no generation test: closing the ad starts a new
    // request and raises the number, and a reward queued behind the close would then be lost.
    _rewardedAd->Show([self](const gma::Reward&) {
        MobileAdsEventExecutor::ExecuteInUpdate([self] {
            if (!self) return;
            if (AdsManager* m = self->Manager()) m->OnRewardedAdDismissed(true);
        });
    });
}

// ---------------------------------------------------------------- app open

void AdNetworkAdmob::RequestAppOpenAd() {
    const AdsSetting* s = Settings();
    // There is no loading guard as for the other full-screen ads. A call during a load starts
    // another one, and the generation test discards the earlier answer.
    if (!s) return;
    const std::string unit = UnitFor(AdType::AppOpen, s->appOpenIds, _appOpenIndex);
    if (unit.empty()) return;
    for (auto& c : appOpenHandlers_) c.Disconnect();
    appOpenHandlers_.clear();
    if (_appOpenAd) _appOpenAd->Destroy();
    _appOpenAd.reset();
    MW_Extensions::LogDebug("Admob: Loading App open");
    // Tells ShowAppOpen that an ad is on its way, so that it does not start a second load.
    _loadingAppOpen = true;
    _appOpenImp = {unit, AdType::AppOpen};
    const uint32_t gen = ++appOpenGen_;
    Ref<AdNetworkAdmob> self(this);
    gma::AppOpenAd::Load(
        unit, gma::AdRequest{},
        [self, gen](std::shared_ptr<gma::AppOpenAd> ad, std::shared_ptr<gma::LoadAdError> error) {
            MobileAdsEventExecutor::ExecuteInUpdate([self, gen, ad, error] {
                AdNetworkAdmob* a = self.get();
                if (!a || gen != a->appOpenGen_) return;
                a->_loadingAppOpen = false;
                if (!ad || error) {
                    MW_Extensions::LogDebug("Admob: App open Not Loaded");
                    if (error) MW_Extensions::LogDebug("App open error is " + error->ToString());
                    if (ad) MW_Extensions::LogDebug("App open responseInfo is loaded");
                    // Retries are counted there, so a run of failures comes to an end.
                    a->LoadNextAppOpen();
                    return;
                }
                MW_Extensions::LogDebug("Admob: App open Loaded");
                a->_appOpenAd = ad;
                a->appOpenHandlers_.push_back(ad->OnAdFullScreenContentOpened.Subscribe([self, gen] {
                    PostTo(self, [gen](AdNetworkAdmob& x) {
                        // Set when the ad is really on screen, not when Show is called;
                        // OnAppOpenClosed clears it.
                        if (gen == x.appOpenGen_) x._mIsShowingAppOpenAd = true;
                    });
                }));
                // A show that fails goes through the close path, so the manager releases the
                // app-open block and brings the banners back.
                a->appOpenHandlers_.push_back(
                    ad->OnAdFullScreenContentFailed.Subscribe([self, gen](const gma::AdError&) {
                        PostTo(self, [gen](AdNetworkAdmob& x) {
                            if (gen == x.appOpenGen_) x.OnAppOpenClosed();
                        });
                    }));
                a->appOpenHandlers_.push_back(ad->OnAdFullScreenContentClosed.Subscribe([self, gen] {
                    PostTo(self, [gen](AdNetworkAdmob& x) {
                        if (gen != x.appOpenGen_) return;
                        x.Report(AdsImpressionStatusType::Close, AdType::AppOpen);
                        x.OnAppOpenClosed();
                    });
                }));
                a->appOpenHandlers_.push_back(ad->OnAdPaid.Subscribe([self, gen](const gma::AdValue& value) {
                    AdmobPaidValue paid{value.Value, value.CurrencyCode, static_cast<int>(value.Precision)};
                    PostTo(self, [gen, paid](AdNetworkAdmob& x) {
                        if (gen == x.appOpenGen_) RevenueManager::ReportRevenue_Admob(&paid, x._appOpenImp);
                    });
                }));
                // A successful load gives the full number of retries back to the next one.
                a->currentAppOpenLoadingTry = 0;
                AdsManager* m = a->Manager();
                // Serves a show that was asked for before the ad was ready. The flag is cleared
                // first so it is served once, and the call goes through the manager rather than
                // straight to this adapter's ShowAppOpen.
                if (m && m->_showAppOpenOnLoad) {
                    m->_showAppOpenOnLoad = false;
                    m->ShowAppOpen(AdCallLocation::LoadingScreen);
                }
            });
        });
}

// Common end for a closed ad and a failed show. The used ad is detached and destroyed, the
// replacement starts loading from the first id, and the manager is told last, when the showing
// flag is already down.
void AdNetworkAdmob::OnAppOpenClosed() {
    _appOpenIndex = 0;
    for (auto& c : appOpenHandlers_) c.Disconnect();
    appOpenHandlers_.clear();
    if (_appOpenAd) _appOpenAd->Destroy();
    _appOpenAd.reset();
    _mIsShowingAppOpenAd = false;
    RequestAppOpenAd();
    if (AdsManager* m = Manager()) m->AppOpenDismissed();
}

// Moves on after a failed load. Unlike the other kinds the index wraps round, so the limit on
// tries and not the length of the list ends the walk: with two ids the order is 0, 1, 0, 1 and so
// on. Starting from a count of 0, there are at most maxAppOpenLoadingTries loads after the first.
void AdNetworkAdmob::LoadNextAppOpen() {
    ++_appOpenIndex;
    MW_Extensions::LogDebug("Loading Next App open : Index: " + std::to_string(_appOpenIndex));
    MW_Extensions::LogDebug("Admob: Destroying App open");
    _mIsShowingAppOpenAd = false;
    for (auto& c : appOpenHandlers_) c.Disconnect();
    appOpenHandlers_.clear();
    if (_appOpenAd) _appOpenAd->Destroy();
    _appOpenAd.reset();
    const AdsSetting* s = Settings();
    if (!s || _appOpenIndex >= static_cast<int>(s->appOpenIds.size())) _appOpenIndex = 0;
    if (currentAppOpenLoadingTry < maxAppOpenLoadingTries) {
        ++currentAppOpenLoadingTry;
        RequestAppOpenAd();
    }
}

void AdNetworkAdmob::ShowAppOpen() {
    MW_Extensions::LogDebug("Admob: Show App open Called");
    AdsManager* m = Manager();
    // The manager's flag is tested besides the adapter's own, which knows only about AdMob's ad.
    if (!m || m->ShowingAppOpen) return;
    if (!isInitialized || _mIsShowingAppOpenAd) {
        MW_Extensions::LogDebug("Admob: Either Not Initialized or Already Showing App open");
        return;
    }
    if (_appOpenAd && _appOpenAd->CanShowAd()) {
        MW_Extensions::LogDebug("Admob: Showing App open");
        // Banners are hidden before the ad opens; the close path lets the manager bring them back.
        m->HideAllBanners(true, true);
        Report(AdsImpressionStatusType::Loaded, AdType::AppOpen);
        Report(AdsImpressionStatusType::Show, AdType::AppOpen);
        _appOpenAd->Show();
        return;
    }
    // With no load running, the retries start afresh and the miss is reported. If one is running
    // it is left alone and nothing is reported.
    if (!_loadingAppOpen) {
        MW_Extensions::LogDebug("Admob: App open was null");
        currentAppOpenLoadingTry = 0;
        RequestAppOpenAd();
        Report(AdsImpressionStatusType::NoInventory, AdType::AppOpen);
    }
    // Reached only when AdMob had no ad to show. If AdMob is the chosen app-open network, the
    // manager's applovin adapter is asked to fill this one call.
    if (m->adsSettings->appOpenSdkType == AdSdkType::Admob && !m->ShowingAppOpen && m->applovin)
        m->applovin->ShowAppOpen();
}

}  // namespace fl::MirelowMonetization::AdsManagement
