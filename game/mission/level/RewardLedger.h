#pragma once
// The reward ledger kept in the progress store, so a level result's coins survive a kill of
// the process at any moment. Everything credited after a level (its reward, a spin's extra,
// a doubled claim, a box's coins) is first "earned" and "owed", then "paid" into "Coins"; what
// the shop takes is "spent"; each
// change is one transaction together with whatever it goes with (the level advance, the key
// spent), so the store never holds one without the other. A run that starts and finds coins
// owed pays them before anything else (SettleOwed).
//
// Sums are 64-bit and saturate to what a stored int holds.
#include <cstdint>
#include <string_view>

#include "engine/storage/PreferencesStore.h"

namespace fl {

class RewardLedger {
public:
    static constexpr std::string_view kOwedKey = "RewardOwed";      // earned, not yet in "Coins"
    static constexpr std::string_view kEarnedKey = "RewardEarned";  // everything ever earned
    static constexpr std::string_view kWinsKey = "LevelsWon";       // level results won
    static constexpr std::string_view kSpentKey = "CoinsSpent";     // everything ever spent in the shop

    // In one transaction: "RewardEarned" += earned, "RewardOwed" += earned - paid,
    // "Coins" += paid, and `also`.
    static void Commit(PreferencesStore& store, int64_t earned, int64_t paid, PreferencesStore::Entries also = {});
    // The same on the current World's store.
    static void Commit(int64_t earned, int64_t paid, PreferencesStore::Entries also = {});

    // In one transaction: "Coins" -= amount, "CoinsSpent" += amount, and `also`. So the
    // balance is always earned - owed - spent.
    static void Spend(PreferencesStore& store, int64_t amount, PreferencesStore::Entries also = {});
    static void Spend(int64_t amount, PreferencesStore::Entries also = {});
    // Coins earned and paid at once, outside a level result (the menu's rewarded advert).
    static void Grant(int64_t amount) { Commit(amount, amount); }

    // Pays what an earlier run left owed; returns the amount (0 when nothing was owed). A
    // negative stored amount is bad data: logged and cleared without touching the balance.
    static int64_t SettleOwed(PreferencesStore& store);

    static int Owed(const PreferencesStore& store) { return store.GetInt(kOwedKey, 0); }
    static int Earned(const PreferencesStore& store) { return store.GetInt(kEarnedKey, 0); }
    static int Wins(const PreferencesStore& store) { return store.GetInt(kWinsKey, 0); }
    static int Spent(const PreferencesStore& store) { return store.GetInt(kSpentKey, 0); }

    // The value held to the range of an int.
    static int Saturate(int64_t value);
};

}  // namespace fl
