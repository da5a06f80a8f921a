/*
 * Turns game happenings (ads, levels, currency, items, offers, settings, purchases) into analytics
 * events and keeps the running counters sent along with them. One instance survives scene changes:
 * Awake loads the stored counters, Start launches a routine that waits for the SDKs, Update counts
 * played seconds, and pausing or destroying writes the counters back. The tracking methods raise
 * their counters first, then build a map of named values and pass it to TrackEvent, the usual way
 * to Firebase. Some also report to GameAnalytics or AppMetrica. TrackEvent keeps no queue, so an
 * event raised before Firebase is up is lost.
 */
#include "game/analytics/EventsTracker.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/analytics/AppMetricaAnalytics.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/monetization/GameLog.h"
#include "game/monetization/MW_Extensions.h"
#include "services/ServicesSystem.h"
#include "services/firebase/DateTime.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl::MirelowMonetization::EventsTracking {

using AdsManagement::FirebaseManager;
using ::fl::EventsTracking::ApMetrica::AnalyticsType;
using ::fl::EventsTracking::ApMetrica::AppMetricaAnalytics;

Ref<EventsTracker> EventsTracker::Instance;

namespace {

// Lower shapes the values sent inside events, Upper the suffixes of event names and of one
// parameter key. Both start from EnumName, so renaming an enum value changes what the dashboards
// receive.
template <class E>
std::string Lower(E value) {
    return MW_Extensions::FirstLetterSmall(EnumName(value));
}
template <class E>
std::string Upper(E value) {
    return MW_Extensions::FirstLetterCapital(EnumName(value));
}

// Widens a boxed value to the types the service layer takes: int32_t becomes int64_t and float
// becomes double. std::visit needs a matching overload for each alternative of BoxedValue, so a
// type added there must be handled here too.
ServiceValue ToServiceValue(const BoxedValue& value) {
    struct Visitor {
        // An empty value becomes an empty string, so its field is still present in the event.
        ServiceValue operator()(std::monostate) const { return std::string(); }
        ServiceValue operator()(bool b) const { return b; }
        ServiceValue operator()(int32_t i) const { return int64_t{i}; }
        ServiceValue operator()(int64_t i) const { return i; }
        ServiceValue operator()(float f) const { return static_cast<double>(f); }
        ServiceValue operator()(double d) const { return d; }
        ServiceValue operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

// Firebase takes integers, doubles and strings; anything else goes as its text.
firebase::Parameter ToParameter(const std::string& name, const BoxedValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return firebase::Parameter(name, int64_t{*i});
    if (const auto* f = std::get_if<float>(&value)) return firebase::Parameter(name, static_cast<double>(*f));
    if (const auto* d = std::get_if<double>(&value)) return firebase::Parameter(name, *d);
    if (const auto* s = std::get_if<std::string>(&value)) return firebase::Parameter(name, *s);
    // Reached by what the four tests above do not match, such as a bool, an empty value or an
    // int64_t. A field boxed as int32_t therefore arrives as a number, and one boxed as int64_t as
    // text.
    return firebase::Parameter(name, ToText(value));
}

// Today at midnight on the device's clock (its own time zone), as the platform writes a date.
std::string Today() {
    ServicesSystem* services = ServicesSystem::Current("EventsTracker InstallDate");
    // Without a services system the time counts as 0, which gives the date of the Unix epoch.
    const int64_t now = services ? services->NowLocalUnixMs() : 0;
    constexpr int64_t kDayMs = 86'400'000;
    // Cuts off the part of the day already passed: 90,000,000 ms leaves a remainder of 3,600,000,
    // so midnight is 86,400,000.
    int64_t midnight = now - now % kDayMs;
    // The % of a negative number is zero or negative in C++, so before 1970 the line above rounds
    // up to the next midnight. For -1 it gives 0, and taking one day off gives the right start,
    // -86,400,000. An exact midnight has remainder 0 and stays as it is.
    if (now < 0 && now % kDayMs != 0) midnight -= kDayMs;
    return firebase::DateTime{midnight}.ToString();
}

}  // namespace

// ---- lifecycle ----

void EventsTracker::Awake() {
    // A second tracker, for example from loading its scene again, removes its whole game object
    // and leaves before isInstance_ is set. Start, Update and the saving code test that flag, so
    // the duplicate neither counts nor writes anything.
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    isInstance_ = true;
    DontDestroyOnLoad(gameObject());
    _sessionPlayTime = 0;
    // The new session is counted in memory only and reaches storage through SaveCounters. With 4
    // stored, this run is session 5, and however often it saves, it writes 5.
    _sessionCount = GlobalValue::SessionCount() + 1;
    _totalPlayTime = prefs::Get(prefs::kTotalPlayTime);
    _userTransactionCountSoFar = prefs::Get(prefs::kUserTransactionCountSoFar);
    _adCountsPerType.fill(0);
    _purchasableOfferShownCounts.fill(0);
}

// GameAnalytics is started from here only if its flag is already in sdkType, so SetSettings has to
// run earlier for that. The waiting routine starts whatever the flags say.
void EventsTracker::Start() {
    if (!isInstance_) return;
    if (LogOnGameAnalytics() && GameAnalyticsManager::Instance) GameAnalyticsManager::Instance->InitializeGameAnalytics();
    StartRoutine(AdsInitializationRoutine());
}

// Polls in three stages: the network once a second, then Firebase, then GameAnalytics every half
// second. The network is not checked again once it has been found. The user properties come last
// because SetUserProperty does not itself check that an SDK is ready.
Routine EventsTracker::AdsInitializationRoutine() {
    while (!MW_Extensions::InternetAvailable()) {
        DebugLog("No Internet Re-Running Initialization");
        co_await WaitForSecondsRealtime{1.f};
    }
    // Waits for both SDKs whatever sdkType holds: it never ends when either never starts.
    while (!FirebaseManager::hasInitialized()) {
        DebugLog("Firebase not Initialized, waiting for Initialization");
        co_await WaitForSecondsRealtime{0.5f};
    }
    while (!ga::GameAnalytics::IsInitialized()) {
        DebugLog("GameAnalytics not Initialized, waiting for Initialization");
        co_await WaitForSecondsRealtime{0.5f};
    }
    // The presence of the key decides, not its value, so InstallDate is sent on one run only. The
    // date is that of the first run to get this far: a player who stays offline on the first day
    // gets the day the SDKs first came up.
    if (!prefs::Has(prefs::kFirstTimeEventsTrackerRun)) {
        prefs::Set(prefs::kFirstTimeEventsTrackerRun, 1);
        SetUserProperty("InstallDate", Today());
    }
    SetUserProperty("Network", InstallSource());
    SetUserProperty("Sessions", _sessionCount);
    DebugLog("Events SDKs Initialized");
    // Set as the last step, so true means both SDKs reported ready and the user properties were
    // handed over.
    sdksInitialized_ = true;
}

// The frame that finds the timer at or below zero adds one second to both play times and sets the
// timer back to 1. The other frames only subtract their frame time. Both counters thus hold whole
// seconds and move together, but only the total is stored between runs.
void EventsTracker::Update() {
    if (!isInstance_) return;
    if (_oneSecondTimer <= 0) {
        ++_sessionPlayTime;
        ++_totalPlayTime;
        _oneSecondTimer = 1;
    } else {
        _oneSecondTimer -= Time::deltaTime();
    }
}

// Mobile systems may kill an app in the background without any further callback, so pausing can be
// the last chance to save.
void EventsTracker::OnApplicationPause(bool paused) {
    if (paused && isInstance_) SaveCounters();
}

void EventsTracker::OnDestroy() {
    // A duplicate destroyed at creation never read the counters: writing its zeros back
    // would wipe the player's session count and play time.
    if (isInstance_) SaveCounters();
    // Only the tracker that Instance points to clears it. A duplicate going away must leave the
    // live one reachable.
    if (Instance.get() == this) Instance.Reset();
}

// Writes whole values rather than increments, so saving on every pause and again on destroy does
// no harm. The ad and offer counts per type are not stored: Awake sets them to zero, so they cover
// a single run.
void EventsTracker::SaveCounters() const {
    GlobalValue::SessionCount(_sessionCount);
    prefs::Set(prefs::kTotalPlayTime, _totalPlayTime);
    prefs::Set(prefs::kUserTransactionCountSoFar, _userTransactionCountSoFar);
}

// ---- settings ----

void EventsTracker::SetSettings(SDKType eventsSdkType, bool logsOnEditor, bool logsOnDevice, bool logsOnAndroidToast) {
    // The flags are tested again at each send, so a change applies from the next event on.
    sdkType = eventsSdkType;
    showLogsOnEditor = logsOnEditor;
    showLogsOnDevice = logsOnDevice;
    showLogsOnAndroidToast = logsOnAndroidToast;
}

// Stores the names of the PlayerPrefs keys, not their values. UserCash, UserLevel and
// TrackSettingChanges read through these names at the time of each event, so they see the current
// values, provided the game saves under the same keys.
void EventsTracker::SetPrefs(std::string cash, std::string sound, std::string music, std::string haptic,
                             std::string level) {
    userCashPref = std::move(cash);
    soundSettingsPref = std::move(sound);
    musicSettingPref = std::move(music);
    hapticSettingPref = std::move(haptic);
    userLevPref = std::move(level);
}

// The GoogleAnalytics flag is the one that switches sending to Firebase.
bool EventsTracker::LogOnGoogleAnalytics() const { return HasFlag(sdkType, SDKType::GoogleAnalytics); }
bool EventsTracker::LogOnGameAnalytics() const { return HasFlag(sdkType, SDKType::GameAnalytics); }
bool EventsTracker::LogOnAppMetrica() const { return HasFlag(sdkType, SDKType::AppMetrica); }
int EventsTracker::UserCash() const { return PlayerPrefs::GetInt(userCashPref, 0); }
int EventsTracker::UserLevel() const { return PlayerPrefs::GetInt(userLevPref, 0); }
std::string EventsTracker::InstallSource() const { return prefs::Get(prefs::kInstallSource); }

// A type whose index is negative has no slot and reports 0. The array needs a slot for each other
// index EnumIndex can give, since the upper end is not checked here.
int EventsTracker::adCountOfType(AdType type) const {
    const int index = EnumIndex(type);
    return index < 0 ? 0 : _adCountsPerType[static_cast<size_t>(index)];
}

// A switch the player has never touched has no stored value and reads as 1, which
// TrackSettingChanges reports as on.
int EventsTracker::ReadSwitch(const std::string& key) const { return PlayerPrefs::GetInt(key, 1); }

// ---- sending ----

void EventsTracker::TrackEvent(std::string_view eventName, const std::optional<BoxedMap>& parameters) {
    // With the flag off the event is dropped silently; with Firebase not yet up it is dropped with
    // an error. Either way the caller is not told, and counters it has already raised stay raised.
    if (!LogOnGoogleAnalytics()) return;
    if (!FirebaseManager::hasInitialized()) {
        DebugLogError("LogEvent: Firebase Not Initialized");
        return;
    }
    const std::string sdk = EnumName(SDKType::GoogleAnalytics);
    // No map at all sends the bare event name. An empty map is a different case: it takes the path
    // below with an empty parameter list.
    if (!parameters) {
        firebase::FirebaseAnalytics::LogEvent(eventName);
        Output("EventsTracker: EventLogged(" + sdk + "):" + std::string(eventName), false);
        return;
    }
    std::vector<firebase::Parameter> converted;
    converted.reserve(parameters->size());
    for (const auto& [name, value] : *parameters) converted.push_back(ToParameter(name, value));
    firebase::FirebaseAnalytics::LogEvent(eventName, converted);
    Output("EventsTracker: EventLogged(" + sdk + "):" + std::string(eventName) +
               " with properties: " + MW_Extensions::DictionaryToString(*parameters),
           false);
}

// Firebase gets the value as text, while GameAnalytics keeps its type. Neither branch checks that
// its SDK is up, so callers must wait for that, as AdsInitializationRoutine does.
void EventsTracker::SetUserProperty(std::string_view key, const BoxedValue& value) {
    const std::string text = ToText(value);
    if (LogOnGoogleAnalytics()) {
        firebase::FirebaseAnalytics::SetUserProperty(key, text);
        Output("EventsTracker: SettingUserProperty(" + EnumName(SDKType::GoogleAnalytics) + "): " + std::string(key) +
                   ", " + text,
               false);
    }
    if (LogOnGameAnalytics()) {
        // Recorded as a field on every later event. Handing the key to set-custom-id would
        // make the last key set ("Sessions") every player's custom id.
        gameAnalyticsProperties_[std::string(key)] = ToServiceValue(value);
        // The whole map goes out each time, not just the changed key: after Network is set, the
        // call for Sessions carries both.
        ga::GameAnalytics::SetGlobalCustomEventFields(gameAnalyticsProperties_);
        Output("EventsTracker: SettingUserProperty(" + EnumName(SDKType::GameAnalytics) + "): " + std::string(key) +
                   ", " + text,
               false);
    }
}

void EventsTracker::TrackGameAnalyticsEvent(std::string_view value) {
    if (!LogOnGameAnalytics()) return;
    if (!ga::GameAnalytics::IsInitialized()) {
        DebugLogError("LogEvent: GameAnalytics Not Initialized");
        return;
    }
    ga::GameAnalytics::NewDesignEvent(value);
}

// ---- ads ----

void EventsTracker::TrackAdImpressionStatus(AdsImpressionStatusType status, AdType adType, AdCallLocation location,
                                            double revenue, AdsManagement::AdSdkType adSdkType,
                                            std::string_view network, std::string_view adUnitId) {
    // AdShown has to run before the event below is built, because it raises the counts that event
    // reads. The third completed ad of a run is thus sent with adCount 3, not 2. With an empty ad
    // unit id the counts stay as they were and no adShown goes out, but the adImpression event is
    // still sent.
    if (status == AdsImpressionStatusType::Complete) {
        if (adUnitId.empty()) DebugLogError("Can't Log Ad Shown event as Ad unit is null ");
        else AdShown(adType, location, adUnitId, network);
    }
    TrackEvent("adImpression" + Upper(status), BoxedMap{
                                                   {"level", UserLevel()},
                                                   {"currencyBalanceCash", UserCash()},
                                                   {"playtime", _totalPlayTime},
                                                   {"revenue", revenue},
                                                   {"network", std::string(network)},
                                                   {"location", Lower(location)},
                                                   {"adCount", _adCount},
                                                   {"adTypeCount", adCountOfType(adType)},
                                                   {"type", Lower(adType)},
                                                   {"status", Lower(status)},
                                               });
    // GameAnalytics splits event ids into levels at the colons. AppMetrica gets the same three
    // names as nested JSON, in the same order, so both can be broken down by SDK, then ad type,
    // then status.
    TrackGameAnalyticsEvent(EnumName(adSdkType) + ":" + EnumName(adType) + ":" + EnumName(status));
    AppMetricaAnalytics::ReportMetricaEvent(AnalyticsType::Extras,
                                            {EnumName(adSdkType), EnumName(adType), EnumName(status)});
}

// Counts the ad even if TrackEvent then drops the event, so the numbers follow ads shown, not
// events delivered. A type with a negative index raises the total only.
void EventsTracker::AdShown(AdType adType, AdCallLocation location, std::string_view adUnitId,
                            std::string_view networkName) {
    ++_adCount;
    const int index = EnumIndex(adType);
    if (index >= 0) ++_adCountsPerType[static_cast<size_t>(index)];
    TrackEvent("adShown", BoxedMap{
                              {"type", EnumName(adType)},
                              {"location", Lower(location)},
                              {"adUnitId", std::string(adUnitId)},
                              {"network", std::string(networkName)},
                          });
}

// ---- levels ----

void EventsTracker::TrackLevelProgressionStatus(LevelProgressStatusType status, int stage, std::string_view itemUsed,
                                                std::string_view itemUsedCost, std::string_view environment) {
    // Quitting sends no levelProgression event, only the detailed level event below, which goes
    // out for every status.
    if (status != LevelProgressStatusType::Quit) TrackLevelProgression(status, stage, UserLevel(), environment);
    TrackEvent("level" + Upper(status), BoxedMap{
                                            {"level", UserLevel()},
                                            {"stageID", stage},
                                            {"currencyBalanceCash", UserCash()},
                                            {"playtimeTotal", _totalPlayTime},
                                            {"playTimeSession", _sessionPlayTime},
                                            {"sessionCount", _sessionCount},
                                            {"levelType", std::string(environment)},
                                            {"totalLevelsTypePlayed", UserLevel()},
                                            {"itemUsed", std::string(itemUsed)},
                                            {"itemUsedCOST", std::string(itemUsedCost)},
                                            {"endReason", EnumName(status)},
                                        });
}

void EventsTracker::TrackLevelProgression(LevelProgressStatusType status, int stage, int levNum,
                                          std::string_view environment) {
    // One map feeds Firebase, GameAnalytics and the log line, so they agree. The numbers are
    // turned to text first, so stage 3 reaches both SDKs as the string "3".
    const BoxedMap map{
        {"ProgType", EnumName(status)},
        {"Environment", std::string(environment)},
        {"Stage", std::to_string(stage)},
        {"LevelNumber", std::to_string(levNum)},
    };
    const std::string properties = " with properties: " + MW_Extensions::DictionaryToString(map);
    if (LogOnGoogleAnalytics()) {
        // The same start check as every other Firebase event: before Firebase is up the event
        // is dropped with the error, not handed to an SDK that cannot take it.
        if (!FirebaseManager::hasInitialized()) {
            DebugLogError("LogEvent: Firebase Not Initialized");
        } else {
            Output("EventsTracker: EventLogged(" + EnumName(SDKType::GoogleAnalytics) + "):levelProgression" + properties,
                   false);
            std::vector<firebase::Parameter> converted;
            for (const auto& [name, value] : map) converted.push_back(ToParameter(name, value));
            firebase::FirebaseAnalytics::LogEvent("levelProgression", converted);
        }
    }
    if (LogOnGameAnalytics()) {
        Output("EventsTracker: EventLogged(" + EnumName(SDKType::GameAnalytics) + "):levelProgression" + properties,
               false);
        std::map<std::string, ServiceValue> fields;
        for (const auto& [name, value] : map) fields.emplace(name, ToServiceValue(value));
        ga::GameAnalytics::NewDesignEvent("levelProgression", fields);
    }
}

// ---- economy ----

void EventsTracker::TrackSpendingTransaction(GameItemPurchaseSources source, int amount, int balanceAfter,
                                             PurchasableGameItemType item, int stageId) {
    // Spending names the item bought and leaves the earning source at None; earning does the
    // reverse with Undefined for the item. Both fields are always sent, so spending and earning
    // events have the same shape.
    TrackTransaction(stageId, amount, source, balanceAfter, true, item, GameEarningSource::None);
}

void EventsTracker::TrackEarningTransaction(GameItemPurchaseSources source, int amount, int balanceAfter,
                                            GameEarningSource earningSource, int stageId) {
    TrackTransaction(stageId, amount, source, balanceAfter, false, PurchasableGameItemType::Undefined, earningSource);
}

void EventsTracker::TrackTransaction(int stageId, int amount, GameItemPurchaseSources source, int balanceAfter,
                                     bool spending, PurchasableGameItemType spentToBuyItem,
                                     GameEarningSource earningSource) {
    // Raised before the event is built, so the first transaction a player ever makes carries 1.
    // The count goes on across runs through SaveCounters.
    ++_userTransactionCountSoFar;
    // Serves as the end of the event name, giving transactionSink or transactionSource, and as the
    // transactionStatus value. These tell the direction: the amount is passed on unchanged, and
    // the currencySpent fields are filled for earnings too.
    const std::string status = spending ? "Sink" : "Source";
    TrackEvent("transaction" + status, BoxedMap{
                                           {"currencySpentID", EnumIndex(source)},
                                           {"currencySpentAmount", amount},
                                           {"currencyName", Lower(source)},
                                           {"offerID", Lower(spentToBuyItem)},
                                           {"currencySource", Lower(earningSource)},
                                           {"CurrencyBalance" + Upper(source), balanceAfter},
                                           {"level", UserLevel()},
                                           {"stageID", stageId},
                                           {"Playtime", _totalPlayTime},
                                           {"transactionCount", _userTransactionCountSoFar},
                                           {"transactionStatus", status},
                                       });
}

void EventsTracker::TrackGameItemPurchased(int stageID, PurchasableGameItemType type, std::string_view itemName,
                                           int itemLevel, int itemCost, GameItemPurchaseSources source) {
    // An item paid for by watching an ad costs no currency. A call with cost 50 and RewardedAd
    // logs an error and is still sent, with itemCost 0.
    if (itemCost != 0 && source == GameItemPurchaseSources::RewardedAd) {
        DebugLogError("no need to spend coins if user watching rewarded ad");
        itemCost = 0;
    }
    TrackEvent("itemPurchased", BoxedMap{
                                    {"level", UserLevel()},
                                    {"stageID", stageID},
                                    {"currencyBalanceCash", UserCash()},
                                    {"playtime", _totalPlayTime},
                                    {"itemType", Lower(type)},
                                    {"itemID", std::string(itemName)},
                                    {"itemLevel", itemLevel},
                                    {"itemSystem", Lower(source)},
                                    {"itemCost", itemCost},
                                });
}

void EventsTracker::TrackItemUnlocking(int stageID, PurchasableGameItemCategory category,
                                       PurchasableGameItemType upgrade, int upgradeLevel, int upgradeCost,
                                       GameItemPurchaseSources source) {
    // The same rule as in TrackGameItemPurchased: a rewarded ad forces the cost to 0, and the
    // event still goes out.
    if (upgradeCost != 0 && source == GameItemPurchaseSources::RewardedAd) {
        DebugLogError("no need to spend coins if user watching rewarded ad");
        upgradeCost = 0;
    }
    TrackEvent("itemUnlocked", BoxedMap{
                                   {"level", UserLevel()},
                                   {"stageID", stageID},
                                   {"currencyBalanceCash", UserCash()},
                                   {"playtime", _totalPlayTime},
                                   {"upgradeType", Lower(category)},
                                   {"upgradeID", Lower(upgrade)},
                                   {"upgradeLevel", upgradeLevel},
                                   {"upgradeSystem", Lower(source)},
                                   {"upgradeCost", upgradeCost},
                               });
}

// The level comes from the caller here, unlike most other events, which read the stored one
// through UserLevel.
void EventsTracker::TrackTutorialStepStatus(int stageID, TutorialStepType step, int level) {
    TrackEvent("tutorialInProgress", BoxedMap{
                                         {"level", level},
                                         {"currencyBalanceCash", UserCash()},
                                         {"playtime", _totalPlayTime},
                                         {"stageID", stageID},
                                         {"stepID", EnumIndex(step)},
                                         {"stepName", Lower(step)},
                                     });
}

void EventsTracker::TrackOfferInteractionStatus(InteractionStatusType status, PurchasableGameItemType offerType,
                                                int stageId) {
    const int index = EnumIndex(offerType);
    // Only Shown raises the counts, and it does so before the event is built. Other statuses
    // report how often the offer has been shown so far: after two showings, an interaction with it
    // carries interactionCount 2, while offerCount covers all offers together. An offer with a
    // negative index sends interactionCount 0 but still adds to offerCount.
    if (status == InteractionStatusType::Shown) {
        ++_offerShownCount;
        if (index >= 0) ++_purchasableOfferShownCounts[static_cast<size_t>(index)];
    }
    TrackEvent("offerInteraction" + Upper(status),
               BoxedMap{
                   {"level", UserLevel()},
                   {"stageID", stageId},
                   {"currencyBalanceCash", UserCash()},
                   {"playtime", _totalPlayTime},
                   {"interactionSTATUS", Lower(status)},
                   {"interactionCount", index >= 0 ? _purchasableOfferShownCounts[static_cast<size_t>(index)] : 0},
                   {"offerCount", _offerShownCount},
                   {"offerID", Lower(offerType)},
               });
}

void EventsTracker::TrackSettingChanges(int stageId) {
    // A change 1.5 seconds after the scene loaded is ignored; one at 2 seconds or later is sent.
    if (Time::timeSinceLevelLoad() < 2.f) return;  // the scene setting its own switches up
    // Only a stored 1 counts as on; any other number is off. The value is read from storage, so
    // the new setting must be saved before this method is called.
    auto onOff = [&](const std::string& key) { return std::string(ReadSwitch(key) == 1 ? "on" : "off"); };
    TrackEvent("settingsChanged", BoxedMap{
                                      {"level", UserLevel()},
                                      {"currencyBalanceCash", UserCash()},
                                      {"playtime", _totalPlayTime},
                                      {"stageID", stageId},
                                      {"music", onOff(musicSettingPref)},
                                      {"sounds", onOff(soundSettingsPref)},
                                      {"haptics", onOff(hapticSettingPref)},
                                  });
}

void EventsTracker::InAppPurchased(const StoreProduct& product) {
    // The store's price is a decimal, which Firebase takes as its text.
    TrackEvent("purchase", BoxedMap{
                               {"store", std::string("PlayStore")},
                               {"currency", product.isoCurrencyCode},
                               {"currencyAmount", ToText(BoxedValue(product.localizedPrice))},
                               {"productName", product.localizedTitle},
                               {"productCategory", EnumName(product.type)},
                           });
    // This call takes the price as a float, whereas Firebase got it as text above. A store
    // purchase does not pass through TrackTransaction and leaves the transaction count alone.
    if (LogOnGameAnalytics())
        ga::GameAnalytics::NewResourceEvent(ga::GAResourceFlowType::Sink, product.isoCurrencyCode,
                                            static_cast<float>(product.localizedPrice), EnumName(product.type),
                                            product.localizedTitle);
}

// ---- debug output ----

void EventsTracker::DebugLog(std::string_view message) const { Output("EventsTracker: Log: " + std::string(message), false); }

void EventsTracker::DebugLogError(std::string_view error) const {
    Output("Event Tracker: Error: " + std::string(error), true);
}

// The three switches work independently. Outside the editor, ordinary messages can appear only as
// a toast, while errors also reach the log when showLogsOnDevice is set.
void EventsTracker::Output(const std::string& text, bool isError) const {
    if (MW_Extensions::InEditor && showLogsOnEditor) {
        if (isError) Debugger::GameLog::LogError(text);
        else Debugger::GameLog::Log(text);
    }
    if (showLogsOnAndroidToast) MW_Extensions::ShowAndroidToast(text);
    if (isError && showLogsOnDevice) Debugger::GameLog::LogError(text);
}

}  // namespace fl::MirelowMonetization::EventsTracking
