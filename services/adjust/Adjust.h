/*
 * Callers fill one of the plain argument structs, then pass it to the matching static method of
 * Adjust, which reads it without changing it. The structs own copies of their text, so the views
 * given to constructors and setters need not outlive the call. Setters check nothing; an empty
 * token or source is noticed when the call is recorded.
 */
#pragma once
// Adjust: third-party sharing with granular options, ad revenue and events. Every call is one
// telemetry record (service "Adjust"); the app token is never recorded.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl::adjust {

enum class AdjustEnvironment { Sandbox, Production };

// A default-built config has an empty token and points at Production, so Sandbox has to be asked
// for.
struct AdjustConfig {
    AdjustConfig() = default;
    AdjustConfig(std::string_view token, AdjustEnvironment env) : appToken(token), environment(env) {}

    std::string appToken;  // the deployer's; never recorded
    AdjustEnvironment environment = AdjustEnvironment::Production;
};

// Holds two lists that differ in their value: granular options carry text, partner settings a
// bool. Adding appends, so the same partner and key can appear more than once.
struct AdjustThirdPartySharing {
    struct GranularOption {
        std::string partnerName, key, value;
    };
    struct PartnerSharingSetting {
        std::string partnerName, key;
        bool value = false;
    };

    // Passing false is not the same as passing nothing: the first stores an explicit false, the
    // second leaves isEnabled unset.
    explicit AdjustThirdPartySharing(std::optional<bool> enabled = std::nullopt) : isEnabled(enabled) {}

    std::optional<bool> isEnabled;  // unset: sharing state left unspecified
    std::vector<GranularOption> granularOptions;
    std::vector<PartnerSharingSetting> partnerSharingSettings;

    void AddGranularOption(std::string_view partnerName, std::string_view key, std::string_view value) {
        granularOptions.push_back({std::string(partnerName), std::string(key), std::string(value)});
    }
    void AddPartnerSharingSetting(std::string_view partnerName, std::string_view key, bool value) {
        partnerSharingSettings.push_back({std::string(partnerName), std::string(key), value});
    }
};

struct AdjustAdRevenue {
    explicit AdjustAdRevenue(std::string_view adRevenueSource) : source(adRevenueSource) {}

    std::string source;  // "admob_sdk", "applovin_max_sdk", ...
    std::optional<double> revenue;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
    // Unset and 0 differ: unset leaves the count out of the record.
    std::optional<int> adImpressionsCount;

    // Sets amount and currency together so that they stay a pair; a second call replaces both.
    void SetRevenue(double amount, std::string_view currencyCode) {
        revenue = amount;
        currency = currencyCode;
    }
    void SetAdRevenueNetwork(std::string_view network) { adRevenueNetwork = network; }
    void SetAdRevenueUnit(std::string_view unit) { adRevenueUnit = unit; }
    void SetAdRevenuePlacement(std::string_view placement) { adRevenuePlacement = placement; }
    void SetAdImpressionsCount(int count) { adImpressionsCount = count; }
};

// The token is the one value the constructor demands; without SetRevenue the revenue stays unset
// and the currency empty.
struct AdjustEvent {
    explicit AdjustEvent(std::string_view token) : eventToken(token) {}

    std::string eventToken;
    std::optional<double> revenue;
    std::string currency;
    std::string transactionId;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    std::vector<std::pair<std::string, std::string>> partnerParameters;

    void SetRevenue(double amount, std::string_view currencyCode) {
        revenue = amount;
        currency = currencyCode;
    }
    void SetTransactionId(std::string_view id) { transactionId = id; }
    // Appends without looking for the key: adding "a" twice keeps both entries, in call order.
    void AddCallbackParameter(std::string_view key, std::string_view value) {
        callbackParameters.emplace_back(key, value);
    }
    void AddPartnerParameter(std::string_view key, std::string_view value) {
        partnerParameters.emplace_back(key, value);
    }
};

// Holds no state of its own, since each call finds the current World's services anew. The order of
// calls is not enforced: an event tracked before InitSdk is recorded too, but the app token is
// registered as a secret only by InitSdk.
class Adjust {
public:
    static void InitSdk(const AdjustConfig& config);
    static void TrackThirdPartySharing(const AdjustThirdPartySharing& thirdPartySharing);
    static void TrackAdRevenue(const AdjustAdRevenue& adRevenue);
    static void TrackEvent(const AdjustEvent& adjustEvent);
};

}  // namespace fl::adjust
