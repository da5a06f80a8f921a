/*
 * Pairs most of its enums' underlying numbers with printable names, so that code which knows just
 * an enum's type can look up the spelling. Each enum has a DescribeEnum overload beside it, in the
 * same namespace, that returns a compile-time array of value and name pairs. Nothing here keeps
 * state. One enum is a set of bit flags and also carries the marker and operators that let its
 * values be combined.
 */
#pragma once
// What the event tracker reports: where ads were asked for, what was bought with what, and
// the statuses of levels, ads and offers. Analytics spell these by their declared names.
#include <array>
#include <cstdint>

#include "game/monetization/EnumInfo.h"

namespace fl::MirelowMonetization::EventsTracking {

// The numbers are written out, so inserting a member in the middle does not have to shift the
// others. Zero is None, which is what a zero-initialised value reads as.
enum class AdCallLocation : int32_t {
    None = 0, Auto = 1, Banner = 2, LoadingScreen = 3, AppUnpause = 4, Home = 5, Retry = 6,
    LevelComplete = 7, PowerUpPurchase = 8, WaveComplete = 9, Settings = 10, ClaimSniper = 11, MoreKeys = 12
};

// The parameter has no name because its value is ignored: its type alone picks this overload, so a
// caller may pass an arbitrary value of the enum.
constexpr auto DescribeEnum(AdCallLocation) {
    using E = EnumEntry<AdCallLocation>;
    using L = AdCallLocation;
    // The array takes its length from the entries listed, so a new enumerator without an entry
    // still compiles and just has no name in the table. Add both together.
    return std::array{E{L::None, "None"},
                      E{L::Auto, "Auto"},
                      E{L::Banner, "Banner"},
                      E{L::LoadingScreen, "LoadingScreen"},
                      E{L::AppUnpause, "AppUnpause"},
                      E{L::Home, "Home"},
                      E{L::Retry, "Retry"},
                      E{L::LevelComplete, "LevelComplete"},
                      E{L::PowerUpPurchase, "PowerUpPurchase"},
                      E{L::WaveComplete, "WaveComplete"},
                      E{L::Settings, "Settings"},
                      E{L::ClaimSniper, "ClaimSniper"},
                      E{L::MoreKeys, "MoreKeys"}};
}

// Zero is Undefined, so an item type left at zero is told apart from the four real ones.
enum class PurchasableGameItemType : int32_t {
    Undefined = 0, VehicleUpgrade = 1, VehicleUnlock = 2, PowerUpExample = 3, CashMultiplier = 4
};

constexpr auto DescribeEnum(PurchasableGameItemType) {
    using E = EnumEntry<PurchasableGameItemType>;
    using T = PurchasableGameItemType;
    // The strings repeat the enumerators letter for letter; renaming an enumerator does not rename
    // its string, which has to be changed by hand.
    return std::array{E{T::Undefined, "Undefined"}, E{T::VehicleUpgrade, "VehicleUpgrade"},
                      E{T::VehicleUnlock, "VehicleUnlock"}, E{T::PowerUpExample, "PowerUpExample"},
                      E{T::CashMultiplier, "CashMultiplier"}};
}

// CashMultiplier is 2 here but 4 in PurchasableGameItemType, so a raw number means nothing without
// its enum.
enum class GameEarningSource : int32_t { None = 0, IdleIncomeExample = 1, CashMultiplier = 2 };

constexpr auto DescribeEnum(GameEarningSource) {
    using E = EnumEntry<GameEarningSource>;
    using S = GameEarningSource;
    return std::array{E{S::None, "None"}, E{S::IdleIncomeExample, "IdleIncomeExample"},
                      E{S::CashMultiplier, "CashMultiplier"}};
}

// There is no neutral member: a zero-initialised category reads as Character, so code that needs
// "not set" must keep that apart.
enum class PurchasableGameItemCategory : int32_t { Character = 0, Weapon = 1 };

constexpr auto DescribeEnum(PurchasableGameItemCategory) {
    using E = EnumEntry<PurchasableGameItemCategory>;
    return std::array{E{PurchasableGameItemCategory::Character, "Character"},
                      E{PurchasableGameItemCategory::Weapon, "Weapon"}};
}

// Zero is a real source here as well, RewardedAd, and not an empty value.
enum class GameItemPurchaseSources : int32_t { RewardedAd = 0, Cash = 1, Diamonds = 2 };

constexpr auto DescribeEnum(GameItemPurchaseSources) {
    using E = EnumEntry<GameItemPurchaseSources>;
    using S = GameItemPurchaseSources;
    return std::array{E{S::RewardedAd, "RewardedAd"}, E{S::Cash, "Cash"}, E{S::Diamonds, "Diamonds"}};
}

// Similar names are separate steps: LevelComplete is 3, while the panel that follows has its own
// pair, LevelCompletePanelShown at 7 and LevelCompletePanelClosed at 10. Swapping them compiles
// but reports another step.
enum class TutorialStepType : int32_t {
    None = 0, LevelStart = 1, InProgress = 2, LevelComplete = 3, ProgressionPanelShown = 4,
    AdRewardedShownEarlyDino = 5, ProgressionPanelClosed = 6, LevelCompletePanelShown = 7,
    AdRewardedShownMultiplier = 8, AdInterstitialShown = 9, LevelCompletePanelClosed = 10
};

constexpr auto DescribeEnum(TutorialStepType) {
    using E = EnumEntry<TutorialStepType>;
    using T = TutorialStepType;
    return std::array{E{T::None, "None"},
                      E{T::LevelStart, "LevelStart"},
                      E{T::InProgress, "InProgress"},
                      E{T::LevelComplete, "LevelComplete"},
                      E{T::ProgressionPanelShown, "ProgressionPanelShown"},
                      E{T::AdRewardedShownEarlyDino, "AdRewardedShownEarlyDino"},
                      E{T::ProgressionPanelClosed, "ProgressionPanelClosed"},
                      E{T::LevelCompletePanelShown, "LevelCompletePanelShown"},
                      E{T::AdRewardedShownMultiplier, "AdRewardedShownMultiplier"},
                      E{T::AdInterstitialShown, "AdInterstitialShown"},
                      E{T::LevelCompletePanelClosed, "LevelCompletePanelClosed"}};
}

// Which analytics services receive events: a set of flags (EventsTracker::SDKType).
enum class SDKType : int32_t { None = 0, GoogleAnalytics = 1, GameAnalytics = 2, AppMetrica = 4 };

// The table names None and the single flags. A combination such as GoogleAnalytics with
// AppMetrica, 1 | 4 = 5, has no entry of its own, so its name has to be put together from the
// parts.
constexpr auto DescribeEnum(SDKType) {
    using E = EnumEntry<SDKType>;
    return std::array{E{SDKType::None, "None"}, E{SDKType::GoogleAnalytics, "GoogleAnalytics"},
                      E{SDKType::GameAnalytics, "GameAnalytics"}, E{SDKType::AppMetrica, "AppMetrica"}};
}
// Marks the type as a flag set; the argument is ignored. New members need the next free power of
// two, 8 after AppMetrica, or they would overlap the bits of existing ones.
constexpr bool IsFlagSet(SDKType) { return true; }
FL_FLAG_SET_OPERATORS(SDKType)

}  // namespace fl::MirelowMonetization::EventsTracking

namespace fl {

// Started, Completed and Failed have the same numbers as in ProgressStatusType; Quit and Retry
// exist only here. As scoped enums the two do not convert into each other without a cast.
enum class LevelProgressStatusType : int32_t { Started = 0, Completed = 1, Failed = 2, Quit = 3, Retry = 4 };

constexpr auto DescribeEnum(LevelProgressStatusType) {
    using E = EnumEntry<LevelProgressStatusType>;
    using S = LevelProgressStatusType;
    return std::array{E{S::Started, "Started"}, E{S::Completed, "Completed"}, E{S::Failed, "Failed"},
                      E{S::Quit, "Quit"}, E{S::Retry, "Retry"}};
}

enum class ProgressStatusType : int32_t { Started = 0, Completed = 1, Failed = 2 };

constexpr auto DescribeEnum(ProgressStatusType) {
    using E = EnumEntry<ProgressStatusType>;
    using S = ProgressStatusType;
    return std::array{E{S::Started, "Started"}, E{S::Completed, "Completed"}, E{S::Failed, "Failed"}};
}

// Close and Complete are separate statuses, so closing an ad and completing it can be told apart.
enum class AdsImpressionStatusType : int32_t { Loaded = 0, Show = 1, Click = 2, Close = 3, Complete = 4, NoInventory = 5 };

constexpr auto DescribeEnum(AdsImpressionStatusType) {
    using E = EnumEntry<AdsImpressionStatusType>;
    using S = AdsImpressionStatusType;
    return std::array{E{S::Loaded, "Loaded"}, E{S::Show, "Show"},         E{S::Click, "Click"},
                      E{S::Close, "Close"},   E{S::Complete, "Complete"}, E{S::NoInventory, "NoInventory"}};
}

// Completed is 2 here but 1 in the two progress enums.
enum class InteractionStatusType : int32_t { Shown = 0, Clicked = 1, Completed = 2 };

constexpr auto DescribeEnum(InteractionStatusType) {
    using E = EnumEntry<InteractionStatusType>;
    using S = InteractionStatusType;
    return std::array{E{S::Shown, "Shown"}, E{S::Clicked, "Clicked"}, E{S::Completed, "Completed"}};
}

}  // namespace fl

namespace fl::EventsTracking::ApMetrica {

// The overload below has to stay in this nested namespace with its enum, since argument-dependent
// lookup searches the namespace of the enum itself.
enum class AnalyticsType : int32_t { Extras = 0, GameData = 1 };

constexpr auto DescribeEnum(AnalyticsType) {
    using E = EnumEntry<AnalyticsType>;
    return std::array{E{AnalyticsType::Extras, "Extras"}, E{AnalyticsType::GameData, "GameData"}};
}

}  // namespace fl::EventsTracking::ApMetrica
