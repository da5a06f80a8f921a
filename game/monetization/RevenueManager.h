#pragma once
// Turns one paid-advert callback from either network into the game's revenue reports: the
// event tracker's completed-impression events, Firebase's "ad_impression", Adjust ad revenue
// and AppMetrica ad revenue, to the services the ads settings select. Stateless; main thread.
#include <cstdint>
#include <string>

#include "game/monetization/AdType.h"
#include "game/monetization/AdmobImpressionData.h"
#include "services/appmetrica/AppMetrica.h"

namespace fl::MirelowMonetization::AdsManagement {

// AdMob's paid value, as its paid event carries it.
struct AdmobPaidValue {
    int64_t valueMicros = 0;
    std::string currencyCode;  // ISO 4217
    int precision = 0;
};

// MAX's ad info on a revenue event.
struct MaxRevenueInfo {
    double revenue = 0;  // US dollars
    std::string networkName;
    std::string adUnitIdentifier;
    std::string placement;
};

class RevenueManager {
public:
    // Nothing without a paid value.
    static void ReportRevenue_Admob(const AdmobPaidValue* admobAd, const AdmobImpressionData& data);
    // Nothing without ad info.
    static void ReportRevenue_Applovin(const MaxRevenueInfo* maxAd, AdType adType);
    static appmetrica::AdType GetAdType(AdType adType);
    static bool isValidPlacementName(AdType adType) {
        return adType == AdType::Interstitial || adType == AdType::Rewarded;
    }
};

}  // namespace fl::MirelowMonetization::AdsManagement
