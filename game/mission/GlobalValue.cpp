/*
 * Generates the getter and setter pairs for the progress keys from one macro, and stores
 * customisation ownership under keys built from two ids.
 */
#include "game/mission/GlobalValue.h"

#include <string>

#include "engine/storage/PlayerPrefs.h"

namespace fl {
namespace {

// The underscore between the ids keeps pairs apart: (1, 23) gives "_1_23" and (12, 3) gives
// "_12_3", which would both end in "123" without it.
std::string CustomizationKey(int charId, int customId) {
    return std::string(GlobalValue::CharacterCustomizationString) + "_" + std::to_string(charId) + "_" +
           std::to_string(customId);
}

}  // namespace

// Property##String pastes the name onto its key constant, so each property listed below needs a
// matching constant in the class; TotalCoins thus reads and writes "Coins".
#define FL_GLOBAL_VALUE(Property)                                                                 \
    int GlobalValue::Property() { return PlayerPrefs::GetInt(Property##String, 0); }             \
    void GlobalValue::Property(int value) { PlayerPrefs::SetInt(Property##String, value); }

FL_GLOBAL_VALUE(SessionCount)
FL_GLOBAL_VALUE(FirstRun)
FL_GLOBAL_VALUE(CurrentChapter)
FL_GLOBAL_VALUE(CurrentLevel)
FL_GLOBAL_VALUE(CurrentWave)
FL_GLOBAL_VALUE(TotalCoins)
FL_GLOBAL_VALUE(CurrentPistol)
FL_GLOBAL_VALUE(CurrentSniper)
FL_GLOBAL_VALUE(CurrentMale)
FL_GLOBAL_VALUE(CurrentFemale)
FL_GLOBAL_VALUE(CurrentCharacter)
FL_GLOBAL_VALUE(CurrentCharacterCustomization)
FL_GLOBAL_VALUE(TotalKeysCollected)
FL_GLOBAL_VALUE(TotalKeysRewardCollected)

#undef FL_GLOBAL_VALUE

void GlobalValue::SetCharacterCustomization(int charId, int customId) {
    PlayerPrefs::SetInt(CustomizationKey(charId, customId), 1);
}

// Returns 0 for a pair that was never stored, so unowned needs no entry.
int GlobalValue::GetCharacterCustomization(int charId, int customId) {
    return PlayerPrefs::GetInt(CustomizationKey(charId, customId), 0);
}

}  // namespace fl
