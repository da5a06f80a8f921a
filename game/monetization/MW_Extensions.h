#pragma once
// Small platform utilities of the ads package: network check, device memory, Google's sample
// ad units, Android toasts, consent forwarding to Firebase and Adjust, string helpers and
// the package's debug output. Main thread only.
#include <string>
#include <string_view>

#include "game/monetization/AdType.h"
#include "game/monetization/BoxedValue.h"
#include "game/monetization/EnumInfo.h"
#include "game/monetization/ObjectText.h"

namespace fl::MirelowMonetization {

class MW_Extensions {
public:
    // Build-time platform flags, as they read in the Android device build.
    static constexpr bool IOSPlatform = false;
    static constexpr bool AndroidPlatform = true;
    static constexpr bool NotEditor = true;
    static constexpr bool InEditor = false;  // true only inside the engine's editor

    // True unless the device reports no network; carrier and local networks both count.
    static bool InternetAvailable();
    // False the first time after installation (and creates "ShowAppOpenAfterwards" = 1),
    // true from then on.
    static bool ShowAppOpenAfterwards();
    // Google's published sample AdMob unit for the format; Banner and Mrec share the banner
    // unit. Empty for a value that is not a format.
    static std::string GetAdmobTestID(AdType type);
    // Device memory in gigabytes, rounded up to the next tenth (1024 MB to the GB).
    static float RamSize();
    // Memory in megabytes to RamSize's gigabytes.
    static float RamSizeFor(int systemMemoryMB);

    // A toast of the text when the ads settings have both debugLogs and showDebugOnToast;
    // nothing otherwise. Never writes to the log.
    template <class T>
    static void LogDebug(const T& obj) {
        LogDebugText(TextOf(obj));
    }
    // GameLog::LogError of the text when the ads settings have debugLogs; nothing otherwise.
    template <class T>
    static void LogError(const T& obj) {
        LogErrorText(TextOf(obj));
    }

    // A short Android toast; nothing when there is no activity (no World). `logOnDebug` is
    // accepted and ignored.
    static void ShowAndroidToast(std::string_view message, bool logOnDebug = false);

    // Consent to Firebase Analytics: analytics storage, ad storage, ad user data and ad
    // personalisation are all granted when the character is '1', all denied otherwise.
    static void SendFirebaseConsentDetail(char ad_Personalization);
    // Consent to Adjust: the "google_dma" partner's "eea", "ad_personalization" and
    // "ad_user_data" options, the last two "1" only for the character '1'.
    static void UpdateAdjustConsentOptions(std::string_view isEurArea, char isAdsPersonalized, char isAdUserData);

    // The input with its first character in lower or upper case (ASCII; callers pass
    // enumeration names). An empty input stays empty.
    static std::string FirstLetterSmall(std::string_view input);
    static std::string FirstLetterCapital(std::string_view input);
    // "{key : value, key : value}", with every trailing ',' and ' ' trimmed before the brace
    // (also those that end the last value's text).
    static std::string DictionaryToString(const BoxedMap& dictionary);

    // The value's position among its enumeration's declared values; -1 when undeclared.
    template <DescribedEnum E>
    static int EnumIndex(E value) {
        return ::fl::EnumIndex(value);
    }

private:
    static void LogDebugText(const std::string& text);
    static void LogErrorText(const std::string& text);
};

}  // namespace fl::MirelowMonetization
