#pragma once
// Every designer choice of the ads package: ad units, intervals, network priorities, consent
// and logging switches, and the names of the preference keys the event tracker reads. A
// deployment file fills it (content/settings/ads_settings.json); the ads manager holds it and
// writes the remote intervals and, when it has to, the network choices into it at run time.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/TrackingEnums.h"
#include "game/monetization/AdSdkEnums.h"
#include "game/monetization/AdSdkType.h"
#include "game/monetization/AdType.h"

namespace fl {
class Sprite;
}

namespace fl::MirelowMonetization::AdsManagement {

class AdsSetting {
public:
    // AdMob ad units per format, tried in order when a load fails.
    std::vector<std::string> bannerIds;
    std::vector<std::string> mrecIds;
    std::vector<std::string> interstitialIds;
    std::vector<std::string> rewardedIds;
    std::vector<std::string> appOpenIds;
    // The deployer's MAX SDK key. No default in code, and never logged, toasted or sent.
    std::string maxSDKKey;
    std::string maxBanner;
    std::string maxInterstitial;
    std::string maxRewarded;
    std::string maxAppOpen;
    std::string maxMrecId;
    // Advertising ids of test devices, handed to MAX when testAds is set.
    std::vector<std::string> maxTestGoogleAdvIds;
    BannerWidth admobBannerSize = BannerWidth::Full;
    admob::AdPosition admobBannerPos = admob::AdPosition::Bottom;  // the collapsible banner is always at the bottom
    admob::AdPosition admobMrecPos = admob::AdPosition::BottomLeft;
    max::BannerPosition applovinBannerPos = max::BannerPosition::BottomCenter;  // not read: always bottom centre
    max::AdViewPosition applovinMrecPos = max::AdViewPosition::BottomCenter;
    bool useCustomApplovinMrecPos = false;
    float screenRectPointX = 0.5f;  // fractions of the screen for the custom MAX MREC point
    float screenRectPointY = 1.f;
    bool debugLogs = false;         // enables MW_Extensions::LogDebug and LogError
    bool showDebugOnToast = false;  // LogDebug shows a toast (also needs debugLogs)
    // Intervals in seconds; the remote values replace them once fetched.
    int32_t interstitialGap = 5;
    int32_t appOpenGap = 5;
    int32_t bannerGap = 5;
    int32_t mrecGap = 5;
    bool showMediationOn2Gb = false;  // also start MAX on 1.0 to 2.0 GB devices
    bool autoplayInterstitial = false;
    bool showAppOpenOnLoad = false;
    bool showBannerOnLoad = false;
    bool testAds = false;
    bool blockInterstitials = false;
    bool blockBanner = false;
    AdSdkType bannerAdSdkType = AdSdkType::Applovin;
    bool useAdmobCollapsableBanner = false;  // overrides bannerAdSdkType for showing
    AdSdkType mrecAdSdkType = AdSdkType::Admob;
    AdSdkType interstitialAdPriority = AdSdkType::Applovin;  // asked first; the other is the fallback
    AdSdkType rewardedAdPriority = AdSdkType::Applovin;
    AdSdkType appOpenSdkType = AdSdkType::Applovin;
    PaidEventsSDKs paidEventsSDKs = PaidEventsSDKs::None;
    bool showConsentMsg = false;
    bool tagForUnderAgeOfConsent = false;
    admob::DebugGeography debugGeography = admob::DebugGeography::Disabled;
    EventsTracking::SDKType eventsSdkType = EventsTracking::SDKType::None;
    bool showLogsOnEditor = false;
    bool showLogsOnDevice = false;
    bool showLogsOnAndroidToast = false;
    // Int preference keys the event tracker reads. Only "Coins" is written by the game.
    std::string userCashPref = "Coins";
    std::string soundSettingsPref = "SoundToggle";
    std::string musicSettingPref = "MusicToggle";
    std::string hapticSettingPref = "HapticsToggle";
    std::string userLevPref = "Level";
    std::shared_ptr<Sprite> adLoadingIcon;  // rewarded-ad buttons show it while no ad is ready

    // Every format's network becomes `prioritySdk`.
    void OverrideAllPrioritiesTo(AdSdkType prioritySdk);

    // The settings a deployment file describes: an object of field name -> value, enumeration
    // values by name, flag sets as arrays of member names, the icon by asset name. A field
    // that is missing keeps its default; a field of the wrong shape logs an error naming
    // `source` and its JSON pointer and keeps its default; text that is not JSON, or not an
    // object, logs an error and gives every default. Never fails.
    static AdsSetting FromJson(std::string_view text, std::string_view source);
    // The same from a file; a missing or unreadable file logs an error and gives the defaults.
    static AdsSetting Load(const std::filesystem::path& path);
};

}  // namespace fl::MirelowMonetization::AdsManagement
