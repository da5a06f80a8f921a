#pragma once
// Turns game and ad happenings into analytics: named events with parameters to Firebase
// Analytics, design events to GameAnalytics and event paths to AppMetrica. Keeps the session
// counters (persisted on pause and destroy) and sets the user properties once the SDKs are
// up. The first tracker becomes Instance and survives scene loads; a later one destroys its
// object. Main thread only.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/analytics/StoreProduct.h"
#include "game/analytics/TrackingEnums.h"
#include "game/monetization/AdSdkType.h"
#include "game/monetization/AdType.h"
#include "game/monetization/BoxedValue.h"
#include "services/ServiceValue.h"

namespace fl::MirelowMonetization::EventsTracking {

class EventsTracker : public Behaviour {
public:
    using SDKType = EventsTracking::SDKType;

    static Ref<EventsTracker> Instance;

    // Copied from the ads settings by the ads manager.
    SDKType sdkType = SDKType::None;
    bool showLogsOnEditor = false;  // no effect on a device
    bool showLogsOnDevice = false;
    bool showLogsOnAndroidToast = false;
    std::string userCashPref = "Coins";
    std::string soundSettingsPref = "SoundToggle";
    std::string musicSettingPref = "MusicToggle";
    std::string hapticSettingPref = "HapticsToggle";
    std::string userLevPref = "Level";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void SetSettings(SDKType eventsSdkType, bool showLogsOnEditor, bool showLogsOnDevice, bool showLogsOnAndroidToast);
    void SetPrefs(std::string userCashPref, std::string soundSettingsPref, std::string musicSettingPref,
                  std::string hapticSettingPref, std::string userLevPref);

    // A Firebase Analytics event, without parameters when `parameters` is none.
    void TrackEvent(std::string_view eventName, const std::optional<BoxedMap>& parameters = std::nullopt);
    void SetUserProperty(std::string_view key, const BoxedValue& value);
    void TrackGameAnalyticsEvent(std::string_view value);

    void TrackAdImpressionStatus(AdsImpressionStatusType adsImpressionStatusType, AdType adType,
                                 AdCallLocation adCallLocation, double revenue,
                                 AdsManagement::AdSdkType adSdkType, std::string_view network,
                                 std::string_view adUnitId);
    void AdShown(AdType adType, AdCallLocation adCallLocation, std::string_view adUnitId, std::string_view networkName);

    void TrackLevelProgressionStatus(LevelProgressStatusType levelProgStatusType, int stage, std::string_view itemUsed,
                                     std::string_view itemUsedCost, std::string_view environment);
    void TrackLevelProgression(LevelProgressStatusType progressionType, int stage, int levNum,
                               std::string_view environment);

    void TrackSpendingTransaction(GameItemPurchaseSources transactionSource, int amount, int currencyBalanceAfterSpent,
                                  PurchasableGameItemType purchasedGameItem, int stageId);
    void TrackEarningTransaction(GameItemPurchaseSources transactionSource, int amount, int currencyBalanceAfterEarning,
                                 GameEarningSource gameEarningSource, int stageId);
    void TrackTransaction(int stageId, int amount, GameItemPurchaseSources gameItemPurchaseSources,
                          int currencyBalanceAfterTransaction, bool spending, PurchasableGameItemType spentToBuyItem,
                          GameEarningSource gameEarningSource);

    void TrackGameItemPurchased(int stageID, PurchasableGameItemType purchasableGameItemType, std::string_view itemName,
                                int itemLevel, int itemCost, GameItemPurchaseSources gameItemPurchaseSources);
    void TrackItemUnlocking(int stageID, PurchasableGameItemCategory upgradeType,
                            PurchasableGameItemType purchasableUpgrade, int upgradeLevel, int upgradeCost,
                            GameItemPurchaseSources gameItemPurchaseSources);
    void TrackTutorialStepStatus(int stageID, TutorialStepType tutorialStepType, int level);
    void TrackOfferInteractionStatus(InteractionStatusType interactionStatusType, PurchasableGameItemType offerType,
                                     int stageId);
    // Ignored in the first 2 s of scaled time after a scene load.
    void TrackSettingChanges(int stageId);
    void InAppPurchased(const StoreProduct& product);

    bool LogOnGoogleAnalytics() const;
    bool LogOnGameAnalytics() const;
    bool LogOnAppMetrica() const;
    int UserCash() const;
    int UserLevel() const;
    std::string InstallSource() const;

    // Counters, for the game's screens and for tests.
    int sessionPlayTime() const { return _sessionPlayTime; }
    int totalPlayTime() const { return _totalPlayTime; }
    int sessionCount() const { return _sessionCount; }
    int adCount() const { return _adCount; }
    int adCountOfType(AdType type) const;
    int offerShownCount() const { return _offerShownCount; }
    int userTransactionCountSoFar() const { return _userTransactionCountSoFar; }
    // The start-up routine has set the user properties.
    bool sdksInitialized() const { return sdksInitialized_; }

private:
    Routine AdsInitializationRoutine();
    void SaveCounters() const;
    void DebugLog(std::string_view message) const;
    void DebugLogError(std::string_view error) const;
    void Output(const std::string& text, bool isError) const;
    int ReadSwitch(const std::string& key) const;

    int _sessionPlayTime = 0;
    int _totalPlayTime = 0;
    int _sessionCount = 0;
    int _adCount = 0;
    std::array<int, EnumCount<AdType>()> _adCountsPerType{};
    int _offerShownCount = 0;
    std::array<int, EnumCount<PurchasableGameItemType>()> _purchasableOfferShownCounts{};
    int _userTransactionCountSoFar = 0;
    float _oneSecondTimer = 0;
    bool isInstance_ = false;  // only the live tracker writes its counters back
    bool sdksInitialized_ = false;
    std::map<std::string, ServiceValue> gameAnalyticsProperties_;
};

}  // namespace fl::MirelowMonetization::EventsTracking
