/*
 * Answers questions about the device, forwards consent, shows toasts and formats text, with no
 * state of its own. The first-launch mark lives in the preferences, toasts are queued on the
 * World's application, and the debug switches are read from the registered ads settings at each
 * call. LogDebug and LogError turn their argument into text before the switches are checked, so
 * that work is done even when nothing is shown.
 */
#include "game/monetization/MW_Extensions.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/mission/PrefsKeys.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "game/monetization/GameLog.h"
#include "services/adjust/Adjust.h"
#include "services/firebase/FirebaseAnalytics.h"

namespace fl::MirelowMonetization {

bool MW_Extensions::InternetAvailable() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

bool MW_Extensions::ShowAppOpenAfterwards() {
    // The key's presence decides, not its value. Asking changes the next answer, so a caller that
    // needs the result twice must keep it.
    if (prefs::Has(prefs::kShowAppOpenAfterwards)) return true;
    prefs::Set(prefs::kShowAppOpenAfterwards, 1);
    return false;
}

std::string MW_Extensions::GetAdmobTestID(AdType type) {
    switch (type) {
        case AdType::Banner:
        case AdType::Mrec: return "ca-app-pub-3940256099942544/6300978111";
        case AdType::Interstitial: return "ca-app-pub-3940256099942544/1033173712";
        case AdType::Rewarded: return "ca-app-pub-3940256099942544/5224354917";
        case AdType::AppOpen: return "ca-app-pub-3940256099942544/9257395921";
        case AdType::NativeAd: return "ca-app-pub-3940256099942544/2247696110";
    }
    // Reached only by a value cast from outside the declared formats.
    return {};
}

float MW_Extensions::RamSize() { return RamSizeFor(SystemInfo::systemMemorySize()); }

float MW_Extensions::RamSizeFor(int systemMemoryMB) {
    // ceil(MB / 102.4) / 10, in whole tenths so that 1024 MB is exactly 1.0 and never 1.1
    // through a rounding error in the division.
    if (systemMemoryMB <= 0) return 0.f;
    // Adding 1023 before the integer division rounds up: 1024 MB gives 11263 / 1024 = 10 tenths,
    // or 1.0, while 1025 MB gives 11273 / 1024 = 11, or 1.1. The 64-bit type keeps the
    // multiplication by 10 from overflowing.
    const long long tenths = (static_cast<long long>(systemMemoryMB) * 10 + 1023) / 1024;
    return static_cast<float>(tenths) / 10.f;
}

void MW_Extensions::LogDebugText(const std::string& text) {
    // Without an ads manager the package's debug output stays silent, as with its switches off.
    auto* registry = AdsManagement::AdsSettingsRegistry::Current();
    // Null both when there is no registry and when the owner has gone or holds no settings.
    const auto* settings = registry ? registry->Settings() : nullptr;
    if (settings && settings->debugLogs && settings->showDebugOnToast) ShowAndroidToast(text, false);
}

void MW_Extensions::LogErrorText(const std::string& text) {
    auto* registry = AdsManagement::AdsSettingsRegistry::Current();
    const auto* settings = registry ? registry->Settings() : nullptr;
    if (settings && settings->debugLogs) Debugger::GameLog::LogError(text);
}

void MW_Extensions::ShowAndroidToast(std::string_view message, bool /*logOnDebug*/) {
    World* world = World::Current();
    if (!world) return;  // no activity to show it on
    world->application().androidToasts.emplace_back(message);
}

void MW_Extensions::SendFirebaseConsentDetail(char ad_Personalization) {
    using firebase::ConsentStatus;
    using firebase::ConsentType;
    // Anything but '1' counts as a refusal, including '0' and characters that are not digits.
    const ConsentStatus status = ad_Personalization == '1' ? ConsentStatus::Granted : ConsentStatus::Denied;
    firebase::FirebaseAnalytics::SetConsent({{ConsentType::AnalyticsStorage, status},
                                             {ConsentType::AdStorage, status},
                                             {ConsentType::AdUserData, status},
                                             {ConsentType::AdPersonalization, status}});
}

void MW_Extensions::UpdateAdjustConsentOptions(std::string_view isEurArea, char isAdsPersonalized, char isAdUserData) {
    adjust::AdjustThirdPartySharing sharing;  // enabled state left unspecified
    // isEurArea is passed on as given, unlike the two characters below, which are reduced to "1"
    // or "0".
    sharing.AddGranularOption("google_dma", "eea", isEurArea);
    sharing.AddGranularOption("google_dma", "ad_personalization", isAdsPersonalized == '1' ? "1" : "0");
    sharing.AddGranularOption("google_dma", "ad_user_data", isAdUserData == '1' ? "1" : "0");
    adjust::Adjust::TrackThirdPartySharing(sharing);
}

namespace {
// Plain range tests do not depend on the locale and leave the bytes of non-ASCII UTF-8 text
// unchanged.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string MW_Extensions::FirstLetterSmall(std::string_view input) {
    std::string out(input);
    if (!out.empty()) out[0] = AsciiLower(out[0]);
    return out;
}

std::string MW_Extensions::FirstLetterCapital(std::string_view input) {
    std::string out(input);
    if (!out.empty()) out[0] = AsciiUpper(out[0]);
    return out;
}

std::string MW_Extensions::DictionaryToString(const BoxedMap& dictionary) {
    std::string text = "{";
    // Each pair ends in ", ", which the loop below strips from the end. With a = 1 and b = "x, "
    // the result is "{a : 1, b : x}"; a null last value leaves "{a :}", and an empty map gives
    // "{}".
    for (const auto& [key, value] : dictionary) text += key + " : " + ToText(value) + ", ";
    while (!text.empty() && (text.back() == ',' || text.back() == ' ')) text.pop_back();
    return text + "}";
}

}  // namespace fl::MirelowMonetization
