/*
 * Applies each coin movement as one batch: the new totals are computed from the stored ones,
 * appended to the caller's entries and written with a single SetAll. Commit handles earning and
 * paying, Spend handles purchases, and SettleOwed pays a leftover debt through Commit. The
 * overloads without a store need an active one, since they dereference it directly.
 */
#include "game/mission/level/RewardLedger.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/mission/GlobalValue.h"

namespace fl {

int RewardLedger::Saturate(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

void RewardLedger::Commit(PreferencesStore& store, int64_t earned, int64_t paid, PreferencesStore::Entries also) {
    const std::string coins(GlobalValue::TotalCoinsString);
    also.emplace_back(std::string(kEarnedKey), Saturate(int64_t{Earned(store)} + earned));
    // Earning 100 unpaid raises the debt by 100; a later call with earned 0 and paid 100 brings it
    // back down and adds 100 coins.
    also.emplace_back(std::string(kOwedKey), Saturate(int64_t{Owed(store)} + earned - paid));
    if (paid != 0) also.emplace_back(coins, Saturate(int64_t{store.GetInt(coins, 0)} + paid));
    store.SetAll(also);
}

void RewardLedger::Commit(int64_t earned, int64_t paid, PreferencesStore::Entries also) {
    Commit(*PlayerPrefs::ActiveStore(), earned, paid, std::move(also));
}

void RewardLedger::Spend(PreferencesStore& store, int64_t amount, PreferencesStore::Entries also) {
    const std::string coins(GlobalValue::TotalCoinsString);
    also.emplace_back(std::string(kSpentKey), Saturate(int64_t{Spent(store)} + amount));
    // The balance is not compared with the amount here: 50 coins less 80 would store -30, so
    // affordability is the caller's to check.
    also.emplace_back(coins, Saturate(int64_t{store.GetInt(coins, 0)} - amount));
    store.SetAll(also);
}

void RewardLedger::Spend(int64_t amount, PreferencesStore::Entries also) {
    Spend(*PlayerPrefs::ActiveStore(), amount, std::move(also));
}

int64_t RewardLedger::SettleOwed(PreferencesStore& store) {
    const int owed = Owed(store);
    if (owed == 0) return 0;
    if (owed < 0) {
        Log::Error("RewardLedger: the stored amount owed is negative (" + std::to_string(owed) +
                   "); cleared without changing the coins");
        // Written directly because Commit would apply the bad amount: an owed value of -40 would
        // take 40 coins away.
        store.SetAll({{std::string(kOwedKey), 0}});
        return 0;
    }
    Log::Info("RewardLedger: paying " + std::to_string(owed) + " coins owed by an earlier run");
    Commit(store, 0, owed);
    return owed;
}

}  // namespace fl
