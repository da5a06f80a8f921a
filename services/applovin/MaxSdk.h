#pragma once
// AppLovin MAX: SDK start-up with the SDK key, banners and medium rectangles (ad views),
// interstitial, rewarded and app-open ads, and their events (MaxSdkCallbacks.h).
//
// The key and the test-device advertising ids are secrets: they become telemetry secrets and
// are recorded only as "***" or a count. Events are raised on the main thread (the plugin's
// own hand-off from the SDK's threads), at deterministic frames. Every call and every event
// is a telemetry record (service "AppLovinMAX").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class MaxSdkBase {
public:
    enum class BannerPosition : int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        Centered = 3,
        CenterLeft = 4,
        CenterRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8
    };
    enum class AdViewPosition : int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        Centered = 3,
        CenterLeft = 4,
        CenterRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8
    };

    enum class ErrorCode : int32_t {
        Unspecified = -1,
        NoFill = 204,
        AdLoadFailed = -5001,
        AdDisplayFailed = -4205,
        NetworkError = -1000,
        NetworkTimeout = -1001,
        NoNetwork = -1009,
        FullscreenAdAlreadyShowing = -23,
        FullscreenAdNotReady = -24,
    };

    // What MAX tells about a filled ad. Revenue is in US dollars (-1 when unknown).
    struct AdInfo {
        std::string AdUnitIdentifier;
        std::string AdFormat;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
        std::string NetworkName;
        std::string NetworkPlacement;
        std::string Placement;
        std::string CreativeIdentifier;
        double Revenue = -1;
        std::string RevenuePrecision;  // "publisher_defined", "exact", "estimated", "undefined"
        std::string DspName;
    };

    struct ErrorInfo {
        ErrorCode Code = ErrorCode::Unspecified;
        std::string Message;
        int MediatedNetworkErrorCode = 0;
        std::string MediatedNetworkErrorMessage;
        std::string AdLoadFailureInfo;
        std::string ToString() const;
    };

    struct Reward {
        std::string Label;
        int Amount = 0;
        bool IsValid() const { return !Label.empty() && Amount > 0; }
    };

    struct SdkConfiguration {
        bool IsSuccessfullyInitialized = false;
        std::string CountryCode;  // "DE", "US", ...: the backend's consent region
    };

    struct Color {
        float r = 0, g = 0, b = 0, a = 0;
    };
};

std::string_view ToString(MaxSdkBase::BannerPosition position);
std::string_view ToString(MaxSdkBase::AdViewPosition position);

class MaxSdk : public MaxSdkBase {
public:
    static void SetSdkKey(std::string_view sdkKey);
    static void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& advertisingIdentifiers);
    // Raises MaxSdkCallbacks::OnSdkInitializedEvent once, after the backend's latency.
    static void InitializeSdk();
    static bool IsInitialized();

    // Ad views load (and refresh) by themselves once created; they stay hidden until shown.
    static void CreateBanner(const std::string& adUnitIdentifier, BannerPosition bannerPosition);
    static void SetBannerBackgroundColor(const std::string& adUnitIdentifier, Color color);
    static void ShowBanner(const std::string& adUnitIdentifier);
    static void HideBanner(const std::string& adUnitIdentifier);
    static void DestroyBanner(const std::string& adUnitIdentifier);

    static void CreateMRec(const std::string& adUnitIdentifier, AdViewPosition mrecPosition);
    // x, y: density-independent pixels from the top left of the screen.
    static void CreateMRec(const std::string& adUnitIdentifier, float x, float y);
    static void ShowMRec(const std::string& adUnitIdentifier);
    static void HideMRec(const std::string& adUnitIdentifier);
    static void DestroyMRec(const std::string& adUnitIdentifier);

    static void LoadInterstitial(const std::string& adUnitIdentifier);
    static bool IsInterstitialReady(const std::string& adUnitIdentifier);
    static void ShowInterstitial(const std::string& adUnitIdentifier, const std::string& placement = {},
                                 const std::string& customData = {});

    static void LoadRewardedAd(const std::string& adUnitIdentifier);
    static bool IsRewardedAdReady(const std::string& adUnitIdentifier);
    static void ShowRewardedAd(const std::string& adUnitIdentifier, const std::string& placement = {},
                               const std::string& customData = {});

    static void LoadAppOpenAd(const std::string& adUnitIdentifier);
    static bool IsAppOpenAdReady(const std::string& adUnitIdentifier);
    static void ShowAppOpenAd(const std::string& adUnitIdentifier, const std::string& placement = {},
                              const std::string& customData = {});

    // ---- for tests and the front end ----
    static bool IsBannerShowing(const std::string& adUnitIdentifier);
    static bool IsMRecShowing(const std::string& adUnitIdentifier);
};

class MaxSdkUtils {
public:
    // Screen dots per inch / 160, as Android's display density.
    static float GetScreenDensity();
};

}  // namespace fl
