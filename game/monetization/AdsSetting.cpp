/*
 * Turns deployment JSON into a filled settings object, starting from the defaults in the class and
 * overwriting them field by field. Load reads the file under a size limit and hands the text to
 * FromJson, which parses it, runs a table pairing each key with a typed FieldReader overload,
 * warns about unknown keys and finally checks the form of the SDK key. Problems in the input are
 * logged, and the caller still gets a usable object. The overloads assign only after their checks
 * pass, so a rejected value leaves the default in place.
 */
#include "game/monetization/AdsSetting.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonPointer.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace fl::MirelowMonetization::AdsManagement {

// Leaves useAdmobCollapsableBanner alone, and that flag overrides bannerAdSdkType for showing.
// Forcing Applovin here therefore does not by itself move a collapsible banner away from AdMob. A
// new per-format network field has to be added to this list too.
void AdsSetting::OverrideAllPrioritiesTo(AdSdkType prioritySdk) {
    bannerAdSdkType = prioritySdk;
    mrecAdSdkType = prioritySdk;
    interstitialAdPriority = prioritySdk;
    rewardedAdPriority = prioritySdk;
    appOpenSdkType = prioritySdk;
}

namespace {

using nlohmann::json;

// Reads one field. Messages say what was expected and never echo the value: some fields
// hold keys that must not reach a log.
class FieldReader {
public:
    // Keeps only a view of the name, so the string behind `source` must outlive the reader.
    explicit FieldReader(std::string_view source) : source_(source) {}

    void Error(std::string_view field, std::string_view expected) const {
        Log::Error(std::string(source_) + "#/" + std::string(field) + ": expected " + std::string(expected) +
                   "; the default is used");
    }

    // The type test is strict: 1 or "true" is reported as an error, not converted.
    void Read(const json& v, std::string_view f, bool& out) const {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            Error(f, "true or false");
    }
    void Read(const json& v, std::string_view f, std::string& out) const {
        if (v.is_string())
            out = v.get<std::string>();
        else
            Error(f, "a string");
    }
    void Read(const json& v, std::string_view f, std::vector<std::string>& out) const {
        bool ok = v.is_array();
        // Every element is checked before `out` is touched, so ["a", 3] is refused as a whole and
        // the default list survives. An empty array passes and empties the list.
        if (ok)
            for (const auto& e : v) ok = ok && e.is_string();
        if (!ok) return Error(f, "an array of strings");
        out.clear();
        for (const auto& e : v) out.push_back(e.get<std::string>());
    }
    void Read(const json& v, std::string_view f, int32_t& out) const {
        // The range is tested in 64 bits before narrowing: 3000000000 is refused instead of
        // wrapping. 5.0 is refused as well, because JSON text with a fraction is parsed as a
        // floating-point number.
        if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            v.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            out = static_cast<int32_t>(v.get<int64_t>());
        } else {
            Error(f, "a whole number of seconds (32-bit)");
        }
    }
    void Read(const json& v, std::string_view f, float& out) const {
        // Whole numbers are accepted here, so 1 is read as 1.0.
        if (v.is_number() && std::isfinite(v.get<double>()))
            out = static_cast<float>(v.get<double>());
        else
            Error(f, "a number");
    }
    template <DescribedEnum E>
    void Read(const json& v, std::string_view f, E& out) const {
        // Decided at compile time per enumeration: flag sets take an array, other enumerations a
        // single name.
        if constexpr (FlagSetEnum<E>) {
            // A flag set: an array of member names, combined.
            bool ok = v.is_array();
            // Collects in a local value, so an unknown name halfway through discards the names
            // before it as well. An empty array is valid and gives the value 0.
            auto set = static_cast<std::underlying_type_t<E>>(0);
            if (ok) {
                for (const auto& e : v) {
                    auto member = e.is_string() ? EnumParse<E>(e.get<std::string>()) : std::nullopt;
                    if (!member) {
                        ok = false;
                        break;
                    }
                    // The cast is needed because `|` promotes a narrow underlying type to int.
                    set = static_cast<decltype(set)>(set | EnumRaw(*member));
                }
            }
            if (ok)
                out = static_cast<E>(set);
            else
                Error(f, "an array of member names (" + Names<E>() + ")");
        } else {
            auto value = v.is_string() ? EnumParse<E>(v.get<std::string>()) : std::nullopt;
            if (value)
                out = *value;
            else
                Error(f, "one of " + Names<E>());
        }
    }
    void Read(const json& v, std::string_view f, std::shared_ptr<Sprite>& out) const {
        if (!v.is_string()) return Error(f, "the name of a sprite asset");
        // The catalogue logs an unknown name itself.
        if (World::Current()) out = AssetCatalog::Load<Sprite>(v.get<std::string>());
    }

private:
    template <class E>
    static std::string Names() {
        std::string text;
        for (const auto& e : EnumEntries<E>()) {
            if (!text.empty()) text += ", ";
            text += e.name;
        }
        return text;
    }
    std::string_view source_;
};

// A key as one JSON pointer token ('~' and '/' escaped).
std::string PointerToken(std::string_view key) { return JsonPointerToken(key); }

// Checks form only: length and alphabet. A key copied with a trailing space has 87 characters and
// fails at the size test.
bool LooksLikeSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (char c : key) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

AdsSetting AdsSetting::FromJson(std::string_view text, std::string_view source) {
    AdsSetting s;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // Logs only the byte offset, since the library's own message can quote the input, and the
        // input may contain the SDK key.
        Log::Error(std::string(source) + ": not valid JSON (byte " + std::to_string(e.byte) +
                   "); every ads setting keeps its default");
        return s;
    } catch (const json::exception&) {  // a number out of range
        Log::Error(std::string(source) +
                   ": not valid JSON (a number out of range); every ads setting keeps its default");
        return s;
    }
    if (!root.is_object()) {
        Log::Error(std::string(source) + "#: expected an object of ads settings; every setting keeps its default");
        return s;
    }
    // Shared by the table's lambdas and the key check at the end. The lambdas hold references to
    // `r` and `s`, so the table must not outlive this call.
    FieldReader r(source);
    // Declaration order, so a file reads like the settings asset.
    const std::vector<std::pair<std::string_view, std::function<void(const json&, std::string_view)>>> fields = {
#define FL_FIELD(name)                                                          \
    {                                                                           \
#name, [&](const json& v, std::string_view f) { r.Read(v, f, s.name); } \
    }
        FL_FIELD(bannerIds),
        FL_FIELD(mrecIds),
        FL_FIELD(interstitialIds),
        FL_FIELD(rewardedIds),
        FL_FIELD(appOpenIds),
        FL_FIELD(maxSDKKey),
        FL_FIELD(maxBanner),
        FL_FIELD(maxInterstitial),
        FL_FIELD(maxRewarded),
        FL_FIELD(maxAppOpen),
        FL_FIELD(maxMrecId),
        FL_FIELD(maxTestGoogleAdvIds),
        FL_FIELD(admobBannerSize),
        FL_FIELD(admobBannerPos),
        FL_FIELD(admobMrecPos),
        FL_FIELD(applovinBannerPos),
        FL_FIELD(applovinMrecPos),
        FL_FIELD(useCustomApplovinMrecPos),
        FL_FIELD(screenRectPointX),
        FL_FIELD(screenRectPointY),
        FL_FIELD(debugLogs),
        FL_FIELD(showDebugOnToast),
        FL_FIELD(interstitialGap),
        FL_FIELD(appOpenGap),
        FL_FIELD(bannerGap),
        FL_FIELD(mrecGap),
        FL_FIELD(showMediationOn2Gb),
        FL_FIELD(autoplayInterstitial),
        FL_FIELD(showAppOpenOnLoad),
        FL_FIELD(showBannerOnLoad),
        FL_FIELD(testAds),
        FL_FIELD(blockInterstitials),
        FL_FIELD(blockBanner),
        FL_FIELD(bannerAdSdkType),
        FL_FIELD(useAdmobCollapsableBanner),
        FL_FIELD(mrecAdSdkType),
        FL_FIELD(interstitialAdPriority),
        FL_FIELD(rewardedAdPriority),
        FL_FIELD(appOpenSdkType),
        FL_FIELD(paidEventsSDKs),
        FL_FIELD(showConsentMsg),
        FL_FIELD(tagForUnderAgeOfConsent),
        FL_FIELD(debugGeography),
        FL_FIELD(eventsSdkType),
        FL_FIELD(showLogsOnEditor),
        FL_FIELD(showLogsOnDevice),
        FL_FIELD(showLogsOnAndroidToast),
        FL_FIELD(userCashPref),
        FL_FIELD(soundSettingsPref),
        FL_FIELD(musicSettingPref),
        FL_FIELD(hapticSettingPref),
        FL_FIELD(userLevPref),
        FL_FIELD(adLoadingIcon),
#undef FL_FIELD
    };
    for (const auto& [name, read] : fields) {
        auto it = root.find(std::string(name));
        // An absent key is skipped silently, while an explicit null counts as present and is
        // reported as the wrong type.
        if (it != root.end()) read(*it, name);
    }
    // Catches misspellings that the loop above cannot see: "bannerGpa" would otherwise leave
    // bannerGap at 5 with no hint why.
    for (const auto& [key, value] : root.items()) {
        bool known = false;
        for (const auto& f : fields) known = known || f.first == key;
        // Keys starting with '_' are notes for whoever deploys the file.
        if (!known && !(key.size() > 0 && key[0] == '_'))
            Log::Warning(std::string(source) + "#/" + PointerToken(key) + ": not an ads setting; ignored");
    }
    // Runs after the table has filled the field. An empty key means none was given and passes
    // without an error; a malformed one is cleared, so later code sees either an empty key or one
    // of the right form.
    if (!s.maxSDKKey.empty() && !LooksLikeSdkKey(s.maxSDKKey)) {
        r.Error("maxSDKKey", "the 86-character MAX SDK key (letters, digits, '-' and '_')");
        s.maxSDKKey.clear();
    }
    return s;
}

AdsSetting AdsSetting::Load(const std::filesystem::path& path) {
    std::string why;
    // `why` receives the reason for a failure, which goes into the log line below.
    const auto text = ReadBoundedFile(path, JsonLimits::Settings().maxBytes, why);
    if (!text) {
        Log::Error(path.string() + ": cannot be read; every ads setting keeps its default (" + why + ")");
        return AdsSetting{};
    }
    // The temporary path string lives until FromJson returns, which is long enough for the views
    // taken of it.
    return FromJson(*text, path.string());
}

}  // namespace fl::MirelowMonetization::AdsManagement
