/*
 * Converts a paid-advert callback into one revenue figure and passes it on in a fixed order: the
 * event tracker first, then Firebase, Adjust and AppMetrica. The two entry points share the
 * helpers that find the settings, look up the last call location and build the Firebase event. The
 * tracker is told whatever the settings select, while missing settings count as selecting no
 * service. Nothing is remembered between calls, so a callback delivered twice is reported twice.
 */
#include "game/monetization/RevenueManager.h"

#include <vector>

#include "game/analytics/EventsTracker.h"
#include "game/analytics/FirebaseManager.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/MW_Extensions.h"
#include "services/adjust/Adjust.h"
#include "services/firebase/FirebaseAnalytics.h"

namespace fl::MirelowMonetization::AdsManagement {

namespace {

// Null without a manager or without settings assigned to it; both entry points then read the
// selection as None.
AdsSetting* Settings() {
    AdsManager* ads = AdsManager::Instance.get();
    return ads ? ads->adsSettings.get() : nullptr;
}

// The location is the manager's last one for this format, read when the revenue arrives rather
// than when the advert was requested.
EventsTracking::AdCallLocation LastCallLocation(AdType type) {
    AdsManager* ads = AdsManager::Instance.get();
    return ads ? ads->GetLastCallLocation(type) : EventsTracking::AdCallLocation::None;
}

void Track(AdType type, double revenue, AdSdkType sdk, std::string_view network, std::string_view unit) {
    if (auto* tracker = EventsTracking::EventsTracker::Instance.get())
        tracker->TrackAdImpressionStatus(AdsImpressionStatusType::Complete, type, LastCallLocation(type), revenue, sdk,
                                         network, unit);
}

// Both networks come through here, so their impressions carry the same parameter names. They stay
// distinguishable by platform and by the prefix callers put on the format, as in "Admob_Banner"
// and "Applovin_Banner".
void LogImpression(std::string_view platform, std::string_view source, std::string_view unit, const std::string& format,
                   double revenue, std::string_view currency) {
    firebase::FirebaseAnalytics::LogEvent("ad_impression", {{"ad_platform", platform},
                                                            {"ad_source", source},
                                                            {"ad_unit_name", unit},
                                                            {"ad_format", format},
                                                            {"value", revenue},
                                                            {"currency", currency}});
}

}  // namespace

appmetrica::AdType RevenueManager::GetAdType(AdType adType) {
    switch (adType) {
        case AdType::Banner: return appmetrica::AdType::Banner;
        case AdType::Mrec: return appmetrica::AdType::Mrec;
        case AdType::Interstitial: return appmetrica::AdType::Interstitial;
        case AdType::Rewarded: return appmetrica::AdType::Rewarded;
        case AdType::AppOpen: return appmetrica::AdType::Other;
        case AdType::NativeAd: return appmetrica::AdType::Native;
    }
    // Reached by a value that matches no case above, so the caller still gets a usable category.
    return appmetrica::AdType::Other;
}

void RevenueManager::ReportRevenue_Admob(const AdmobPaidValue* admobAd, const AdmobImpressionData& data) {
    if (!admobAd) return;
    // The paid value counts millionths of a currency unit: 2500 micros become about 0.0025. The
    // division happens in float and is widened afterwards, so the result holds roughly seven
    // significant digits.
    const double revenue = static_cast<double>(static_cast<float>(admobAd->valueMicros) / 1000000.f);
    // Every service gets the paid value's own currency; a value that names none is in dollars.
    const std::string currency = admobAd->currencyCode.empty() ? std::string("USD") : admobAd->currencyCode;
    Track(data.adType, revenue, AdSdkType::Admob, "Simple_Admob", data.adUnit);

    const AdsSetting* settings = Settings();
    const PaidEventsSDKs sdks = settings ? settings->paidEventsSDKs : PaidEventsSDKs::None;
    // Being selected is not enough: Firebase must also have started. An impression that arrives
    // earlier is skipped here, not queued.
    if (sdks != PaidEventsSDKs::None && HasFlag(sdks, PaidEventsSDKs::Firebase) && FirebaseManager::hasInitialized())
        LogImpression("Admob", "Simple_Admob", data.adUnit, "Admob_" + EnumName(data.adType), revenue, currency);
    if (sdks != PaidEventsSDKs::None && HasFlag(sdks, PaidEventsSDKs::Adjust)) {
        adjust::AdjustAdRevenue adRevenue("admob_sdk");
        adRevenue.SetRevenue(revenue, currency);
        adjust::Adjust::TrackAdRevenue(adRevenue);
    }
    if (sdks != PaidEventsSDKs::None && HasFlag(sdks, PaidEventsSDKs::AppMetrica)) {
        // With no AppMetrica instance the report is dropped; the services before it have already
        // had theirs.
        if (auto* metrica = appmetrica::AppMetrica::Instance())
            metrica->ReportAdRevenue(
                appmetrica::AdRevenue(revenue, currency, GetAdType(data.adType), "Admob_Native", data.adUnit));
    }
    // Missing settings reach this line too, but LogError writes only when the settings have
    // debugLogs, so that case stays silent.
    if (sdks == PaidEventsSDKs::None) MW_Extensions::LogError("No SDK was selected to send Ads Paid Events");
}

void RevenueManager::ReportRevenue_Applovin(const MaxRevenueInfo* maxAd, AdType adType) {
    if (!maxAd) return;
    // Already in dollars, so unlike AdMob's micros it needs no scaling, and "USD" is fixed in the
    // reports below.
    const double revenue = maxAd->revenue;
    Track(adType, revenue, AdSdkType::Applovin, maxAd->networkName, maxAd->adUnitIdentifier);

    // Firebase gets MAX revenue whenever it has started, whatever the selection says.
    if (FirebaseManager::hasInitialized())
        LogImpression("AppLovin", maxAd->networkName, maxAd->adUnitIdentifier, "Applovin_" + EnumName(adType), revenue,
                      "USD");
    const AdsSetting* settings = Settings();
    const PaidEventsSDKs sdks = settings ? settings->paidEventsSDKs : PaidEventsSDKs::None;
    if (sdks != PaidEventsSDKs::None && HasFlag(sdks, PaidEventsSDKs::Adjust)) {
        adjust::AdjustAdRevenue adRevenue("applovin_max_sdk");
        adRevenue.SetRevenue(revenue, "USD");
        adRevenue.SetAdRevenueNetwork(maxAd->networkName);
        // Format and unit are joined, so unit "abc" shown as a banner is reported as "Banner_abc".
        adRevenue.SetAdRevenueUnit(EnumName(adType) + "_" + maxAd->adUnitIdentifier);
        adjust::Adjust::TrackAdRevenue(adRevenue);
    }
    if (sdks != PaidEventsSDKs::None && HasFlag(sdks, PaidEventsSDKs::AppMetrica)) {
        if (auto* metrica = appmetrica::AppMetrica::Instance())
            metrica->ReportAdRevenue(
                appmetrica::AdRevenue(revenue, "USD", GetAdType(adType), maxAd->networkName, maxAd->adUnitIdentifier));
    }
    // Judges the selection only; Firebase may already have received this impression above.
    if (sdks == PaidEventsSDKs::None) MW_Extensions::LogError("No SDK was selected to send Ads Paid Events");
}

}  // namespace fl::MirelowMonetization::AdsManagement
