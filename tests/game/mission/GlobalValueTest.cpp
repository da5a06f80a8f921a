/*
 * Checks that the integer properties of GlobalValue read and write PlayerPrefs directly, and that
 * the preference keys have the expected spelling, types and defaults. A table pairs a literal key
 * with the matching constant, getter and setter, and two tests loop over it. Every test gets a new
 * World with an empty store, which is why entries can be counted exactly.
 */
#include "game/mission/GlobalValue.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/mission/PrefsKeys.h"

namespace fl {
namespace {

// Plain function pointers are enough here, because lambdas without captures convert to them.
struct Property {
    const char* key;  // spelled out here, not taken from the constants under test
    std::string_view constant;
    int (*get)();
    void (*set)(int);
};

// The key and the property name are separate arguments because they can differ: ("Coins",
// TotalCoins) pairs the literal with TotalCoinsString, TotalCoins() and TotalCoins(v).
#define FL_PROPERTY(key, name) \
    Property { key, GlobalValue::name##String, [] { return GlobalValue::name(); }, [](int v) { GlobalValue::name(v); } }

const Property kProperties[] = {
    FL_PROPERTY("SessionCount", SessionCount),
    FL_PROPERTY("FirstRun", FirstRun),
    FL_PROPERTY("CurrentChapter", CurrentChapter),
    FL_PROPERTY("CurrentLevel", CurrentLevel),
    FL_PROPERTY("CurrentWave", CurrentWave),
    FL_PROPERTY("Coins", TotalCoins),
    FL_PROPERTY("CurrentPistol", CurrentPistol),
    FL_PROPERTY("CurrentSniper", CurrentSniper),
    FL_PROPERTY("CurrentMale", CurrentMale),
    FL_PROPERTY("CurrentFemale", CurrentFemale),
    FL_PROPERTY("CurrentCharacter", CurrentCharacter),
    FL_PROPERTY("CurrentCharacterCustomization", CurrentCharacterCustomization),
    FL_PROPERTY("TotalKeysCollected", TotalKeysCollected),
    FL_PROPERTY("TotalKeysRewardCollected", TotalKeysRewardCollected),
};

#undef FL_PROPERTY

class GlobalValueTest : public ::testing::Test {
protected:
    World world;  // its preferences start empty
};

TEST_F(GlobalValueTest, EveryPropertyReadsZeroOnAFreshStore) {
    for (const Property& p : kProperties) EXPECT_EQ(p.get(), 0) << p.key;
    EXPECT_TRUE(PlayerPrefs::ActiveStore()->Snapshot().empty());  // reading wrote nothing
}

TEST_F(GlobalValueTest, EveryPropertyGoesStraightThroughItsKey) {
    // Values run from 101 to 114, one for each entry, so two properties sharing a key would show
    // up as a wrong number.
    int value = 100;
    for (const Property& p : kProperties) {
        EXPECT_EQ(p.constant, p.key);
        p.set(++value);
    }
    // Restarted so that the second loop expects the same values in the same table order.
    value = 100;
    for (const Property& p : kProperties) {
        EXPECT_EQ(PlayerPrefs::GetInt(p.key), ++value) << p.key;
        PlayerPrefs::SetInt(p.key, -value);  // no cache, no clamping
        EXPECT_EQ(p.get(), -value) << p.key;
    }
    EXPECT_EQ(PlayerPrefs::ActiveStore()->Snapshot().size(), std::size(kProperties));
    // The property is called TotalCoins, but its key is "Coins".
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCoins"));
}

TEST_F(GlobalValueTest, CharacterCustomizationKeyNamesBothIds) {
    GlobalValue::SetCharacterCustomization(3, 12);
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterCustomization_3_12"), 1);
    EXPECT_EQ(GlobalValue::GetCharacterCustomization(3, 12), 1);
    // Without a separator, (31, 2) and (3, 12) would both end in "312". The next check swaps the
    // ids.
    EXPECT_EQ(GlobalValue::GetCharacterCustomization(31, 2), 0);
    EXPECT_EQ(GlobalValue::GetCharacterCustomization(12, 3), 0);
    EXPECT_EQ(GlobalValue::CharacterCustomizationString, "CharacterCustomization");
    EXPECT_EQ(PlayerPrefs::ActiveStore()->Snapshot().size(), 1u);
}

TEST_F(GlobalValueTest, PrefsKeysFormatLocksAndKeepTypesAndDefaults) {
    EXPECT_EQ(prefs::LockKey(0, 0), "Lock_L0_W0");
    EXPECT_EQ(prefs::LockKey(12, 3), "Lock_L12_W3");

    EXPECT_EQ(prefs::Get(prefs::kSoundToggle), 1);
    EXPECT_EQ(prefs::Get(prefs::kInstallSource), "undefined");
    // The second argument is the fallback for an unset key.
    EXPECT_EQ(prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultMenu), 0.5f);
    EXPECT_FALSE(prefs::Has(prefs::kShowAppOpenAfterwards));

    prefs::Set(prefs::kSfxVolume, 1);  // an int literal still lands as a float
    EXPECT_EQ(PlayerPrefs::GetFloat("sfxVolume", -1.f), 1.f);
    // Reading the float entry as an int gives the fallback, so the type is kept with the value.
    EXPECT_EQ(PlayerPrefs::GetInt("sfxVolume", -1), -1);
    prefs::Set(prefs::kStartCutScene, prefs::kStartCutSceneShown);
    EXPECT_EQ(PlayerPrefs::GetInt("StartCutScene"), 6676);
}

}  // namespace
}  // namespace fl
