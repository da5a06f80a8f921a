// A gun's saved file: written in the agreed shape, read back over the record, and refused
// (kept aside, the record untouched, one line saying why) when hand-edited into a shape the
// game cannot use or when a name would leave the data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFiles.h"
#include "game/mission/GlobalValue.h"
#include "game/player/GunData.h"

namespace fl {
namespace {

// Five tables of equal length, three levels each; a file whose tables differ in length is refused
// on loading. 37.9 has no exact float value, which lets the saved text show how floats are
// written.
GunData Warden() {
    GunData g;
    g.gunName = g.authoredName = "Warden";
    g.gunLevels = {1, 2, 3};
    g.magazineSize = {6, 7, 8};
    g.accuracyAndZoom = {5, 5.5f, 6};
    g.gunDamage = {25, 37.9f, 45};
    g.costToUpgrade = {100, 200, 0};
    g.levelToUnlockAt = 3;
    g.unlockCondition = "Unlocks at level 4";
    return g;
}

class GunFileTest : public ::testing::Test {
protected:
    World world;  // empty preferences, data files in memory
    static DataFiles& Files() { return DataFiles::Active(); }
};

TEST_F(GunFileTest, TheFileIsCompactInTheAgreedOrderAndReadsBackOverTheRecord) {
    GunData gun = Warden();
    gun.gunUpgradedLevel = 1;
    gun.isBought = true;
    ASSERT_TRUE(gun.SaveGunDataToFile());
    const auto text = Files().Read("Warden_GunData.json");
    ASSERT_TRUE(text);
    // Compact means a single line here; blanks between the items are not ruled out.
    EXPECT_EQ(text->find('\n'), std::string::npos);
    std::vector<std::string> keys;
    // Parsed with the ordered type, since plain json would sort the keys and hide the order in the
    // file.
    const auto doc = nlohmann::ordered_json::parse(*text);
    for (const auto& item : doc.items()) keys.push_back(item.key());
    // The whole list is compared, so adding, dropping or moving a saved field fails here. Neither
    // authoredName nor the computed curentGunDamage is part of the file.
    EXPECT_EQ(keys, (std::vector<std::string>{"gunUpgradedLevel", "gunName", "comingSoon", "isBought", "isUnlocked",
                                              "isSelected", "gunLevels", "magazineSize", "accuracyAndZoom", "gunDamage",
                                              "costToUpgrade", "gunPriceToUnlock", "levelToUnlockAt", "unlockCondition",
                                              "version"}));
    // Widened to double, 37.9f would print as 37.900001525878906. The comma straight after 37.9
    // rules out such extra digits.
    EXPECT_NE(text->find("37.9,"), std::string::npos) << "floats written in their shortest form: " << *text;

    // A saved file overrides the catalogue's tables and texts as well as the player's state.
    GunData edited = gun;
    edited.gunDamage = {1, 2, 3};
    edited.unlockCondition = "later";
    edited.comingSoon = true;
    ASSERT_TRUE(Files().Write("Warden_GunData.json", edited.ToFileJson()));
    GunData fresh = Warden();
    ASSERT_TRUE(fresh.LoadGunDataFromFile());
    EXPECT_EQ(fresh.gunUpgradedLevel, 1);
    EXPECT_TRUE(fresh.isBought);
    EXPECT_EQ(fresh.gunDamage, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(fresh.unlockCondition, "later");
    EXPECT_TRUE(fresh.comingSoon);
}

TEST_F(GunFileTest, AFileInABadShapeIsKeptAsideAndTheRecordStands) {
    const GunData good = Warden();
    // Builds each bad file from a valid one with a single edit, so the edit alone must cause the
    // refusal.
    auto with = [&](auto edit) {
        auto doc = nlohmann::ordered_json::parse(good.ToFileJson());
        edit(doc);
        return doc.dump();
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"gunUpgradedLevel\": 2,"},
        {"tables of different lengths", with([](auto& d) {
             d["gunDamage"] = {10, 20};
         })},
        {"no levels at all", with([](auto& d) {
             // All five tables are emptied together: their lengths still agree, so a check for
             // equal lengths alone would let this through.
             for (const char* k : {"gunLevels", "magazineSize", "accuracyAndZoom", "gunDamage", "costToUpgrade"})
                 d[k] = nlohmann::json::array();
         })},
        {"a table of text", with([](auto& d) {
             // Three entries, the right length, so only their type is wrong.
             d["magazineSize"] = {"six", "seven", "eight"};
         })},
        {"a flag that is a number", with([](auto& d) { d["isBought"] = 1; })},
        {"a level past 32 bits", with([](auto& d) { d["gunUpgradedLevel"] = 18446744073709551615ull; })},
        {"a name that is a path", with([](auto& d) { d["gunName"] = "../../prefs"; })},
    };
    // Each round uses a new record but the same data store. The oversized level above is the
    // largest unsigned 64-bit number, which would turn into -1 if simply cut down to a 32-bit int.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Files().Write("Warden_GunData.json", c.text));
        GunData gun = Warden();
        gun.isBought = true;  // what the player has now
        LogCapture log;
        EXPECT_FALSE(gun.LoadGunDataFromFile());
        EXPECT_TRUE(gun.isBought);
        // Catches a load that fills some fields before it finds the bad one.
        EXPECT_EQ(gun.gunDamage, good.gunDamage);
        EXPECT_EQ(gun.gunName, "Warden");
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        // A refused file is moved, not copied, so its usual name is free again.
        EXPECT_FALSE(Files().Exists("Warden_GunData.json"));
        // Kept aside under another name, as it was.
        bool kept = false;
        // Seven cases leave seven files aside in one store, so each needs a name of its own. Any
        // of these names may hold this round's text; an eighth case needs another entry here.
        for (const char* name :
             {"Warden_GunData.json.refused", "Warden_GunData.json.refused-2", "Warden_GunData.json.refused-3",
              "Warden_GunData.json.refused-4", "Warden_GunData.json.refused-5", "Warden_GunData.json.refused-6",
              "Warden_GunData.json.refused-7"})
            kept = kept || Files().Read(name) == c.text;
        EXPECT_TRUE(kept);
    }
}

TEST_F(GunFileTest, AStoredLevelPastTheTablesIsClampedIntoThem) {
    GunData stale = Warden();
    // Past the last index, 2, but in an otherwise valid file. Such a level is lowered to 2 and the
    // load succeeds, whereas a number too big for 32 bits refuses the file.
    stale.gunUpgradedLevel = 9;
    ASSERT_TRUE(Files().Write("Warden_GunData.json", stale.ToFileJson()));
    GunData gun = Warden();
    ASSERT_TRUE(gun.LoadGunDataFromFile());
    EXPECT_EQ(gun.gunUpgradedLevel, 2);
}

TEST_F(GunFileTest, ANameThatCannotNameAFileIsNeitherSavedNorRead) {
    // The explicit length 5 keeps the zero byte and the x after it; without it the string would
    // end at "nul", an ordinary name.
    const std::vector<std::string> names = {
        "../evil", "a/b", "a\\b", "", std::string("nul\0x", 5), "tab\tname", ".hidden", std::string(200, 'g')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GunData gun = Warden();
        // Both names are set because the file is named after authoredName; changing gunName alone
        // would leave a usable file name.
        gun.gunName = gun.authoredName = name;
        LogCapture log;
        EXPECT_FALSE(gun.FileName());
        EXPECT_FALSE(gun.SaveGunDataToFile());
        EXPECT_FALSE(gun.LoadGunDataFromFile());
        EXPECT_GE(log.Count(LogLevel::Error), 1u);
    }
}

TEST_F(GunFileTest, TheDisplayNameOfAFileNeverRenamesTheFile) {
    GunData renamed = Warden();
    // Only the display name changes. Were the file named after it, the save below would start a
    // second file, and a record authored as "Warden" would go on reading the old one.
    renamed.gunName = "Warden Mk II";
    ASSERT_TRUE(Files().Write("Warden_GunData.json", renamed.ToFileJson()));
    GunData gun = Warden();
    ASSERT_TRUE(gun.LoadGunDataFromFile());
    EXPECT_EQ(gun.gunName, "Warden Mk II");
    gun.isBought = true;
    ASSERT_TRUE(gun.SaveGunDataToFile());
    EXPECT_TRUE(Files().Exists("Warden_GunData.json"));
    EXPECT_FALSE(Files().Exists("Warden Mk II_GunData.json"));
}

TEST_F(GunFileTest, UpgradesStopAtTheLastLevelAndUnlockingFollowsTheStoredLevel) {
    GunData gun = Warden();
    // More calls than there are levels: the index stops at 2 and the damage at gunDamage[2] = 45.
    for (int i = 0; i < 5; ++i) gun.UpgradeGun();
    EXPECT_EQ(gun.gunUpgradedLevel, 2);
    EXPECT_EQ(gun.curentGunDamage, 45);

    GunData locked = Warden();
    // levelToUnlockAt is 3: a stored 2 keeps the gun locked and 3 is enough.
    GlobalValue::CurrentLevel(2);
    locked.SetCurrentStats();
    EXPECT_FALSE(locked.isUnlocked);
    GlobalValue::CurrentLevel(3);
    locked.SetCurrentStats();
    EXPECT_TRUE(locked.isUnlocked);
    // The stored level is still 3, which would unlock this gun; comingSoon overrides that.
    GunData soon = Warden();
    soon.comingSoon = true;
    soon.SetCurrentStats();
    EXPECT_FALSE(soon.isUnlocked);
}

}  // namespace
}  // namespace fl
