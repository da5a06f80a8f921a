// Gun records: the shipped catalogue, bad records reported with file and JSON pointer, and
// stored upgrade levels clamped into the tables.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/player/GunData.h"

namespace fl {
namespace {

// The environment variable wins because __FILE__ may be a path that no longer resolves, for
// example after the built test is moved to another machine or run from another folder.
std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("FIELDLINE_SOURCE_DIR")) return dir;
    // tests/game/player/<this file>: four levels up is the repository.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// Reads the real content folder and not a fixture, so an edit to a shipped gun file can fail this
// test.
TEST(GunCatalogTest, ShippedCatalogueHasThreeOfEachFamilyWithParallelTables) {
    LogCapture log;
    GunCatalog catalog = LoadGunCatalog(SourceDir() / "content" / "guns");
    // front() must not be called on an empty list, hence the check before the first message is
    // printed.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.Messages().empty() ? "" : log.Messages().front());
    ASSERT_GE(catalog.pistols.size(), 3u);
    ASSERT_GE(catalog.snipers.size(), 3u);
    // Looping over pointers avoids copying the two gun lists into the initializer list.
    for (const auto* family : {&catalog.pistols, &catalog.snipers}) {
        for (const auto& gun : *family) {
            // gunLevels sets the expected length. The other tables are read with the same level
            // index, so a shorter one would have no entry for the top levels.
            const size_t levels = gun->gunLevels.size();
            EXPECT_GT(levels, 0u) << gun->gunName;
            EXPECT_EQ(gun->magazineSize.size(), levels) << gun->gunName;
            EXPECT_EQ(gun->gunDamage.size(), levels) << gun->gunName;
            EXPECT_EQ(gun->accuracyAndZoom.size(), levels) << gun->gunName;
            EXPECT_EQ(gun->costToUpgrade.size(), levels) << gun->gunName;
        }
    }
    EXPECT_TRUE(catalog.pistols[0]->isPistol);
    EXPECT_FALSE(catalog.pistols[0]->isSniper);
    EXPECT_TRUE(catalog.snipers[0]->isSniper);
}

// Two levels, so the valid level indexes are 0 and 1. This record is both the healthy neighbour
// and, used a second time, the duplicate name.
constexpr const char* kGoodGun = R"({"gunName": "Good", "gunLevels": [1, 2], "magazineSize": [6, 8],
    "accuracyAndZoom": [1, 2], "gunDamage": [30, 40], "costToUpgrade": [100, 0]})";

// The good record goes first, which puts the bad one at index 1. That is why the expected pointers
// start with /guns/1.
std::string FamilyWith(const std::string& bad) {
    return std::string(R"({"guns": [)") + kGoodGun + ", " + bad + "]}";
}

TEST(GunCatalogTest, BadRecordIsReportedWithFileAndPointerAndTheOthersLoad) {
    struct Case {
        const char* name;
        std::string record;
        std::string expected;  // fragment of the one error
    };
    // Three valid tables shared by most cases, with no brace or comma around them. Each case
    // supplies those and adds its own magazineSize and gunDamage.
    const std::string tables = R"("gunLevels": [1, 2], "accuracyAndZoom": [1, 2], "costToUpgrade": [1, 2])";
    // Each record breaks a single rule, so the loop can demand exactly one error.
    const Case cases[] = {
        {"missing name", "{" + tables + R"(, "magazineSize": [6, 8], "gunDamage": [1, 2]})",
         "guns.json#/guns/1/gunName: expected a non-empty string"},
        {"short table", R"({"gunName": "B", )" + tables + R"(, "magazineSize": [6], "gunDamage": [1, 2]})",
         "guns.json#/guns/1/magazineSize: expected 2 entries"},
        {"negative damage", R"({"gunName": "B", )" + tables + R"(, "magazineSize": [6, 8], "gunDamage": [1, -5]})",
         "guns.json#/guns/1/gunDamage/1: expected a number >= 0"},
        {"empty magazine", R"({"gunName": "B", )" + tables + R"(, "magazineSize": [0, 8], "gunDamage": [1, 2]})",
         "guns.json#/guns/1/magazineSize/0: expected a number >= 1"},
        {"text in a table", R"({"gunName": "B", )" + tables + R"(, "magazineSize": [6, "8"], "gunDamage": [1, 2]})",
         "guns.json#/guns/1/magazineSize/1: expected a number"},
        {"level past the tables",
         R"({"gunName": "B", "gunUpgradedLevel": 2, )" + tables + R"(, "magazineSize": [6, 8], "gunDamage": [1, 2]})",
         "guns.json#/guns/1/gunUpgradedLevel: expected a level from 0 to 1"},
        {"wrong flag type", R"({"gunName": "B", "isBought": 1, )" + tables + R"(, "magazineSize": [6, 8], "gunDamage": [1, 2]})",
         "guns.json#/guns/1/isBought: expected true or false"},
        {"duplicate name", kGoodGun, "guns.json#/guns/1/gunName: \"Good\" is already used"},
        {"not an object", "[1, 2]", "guns.json#/guns/1: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::vector<std::string> errors;
        GunDataList guns = ParseGunFamily(FamilyWith(c.record), "guns.json", &errors);
        ASSERT_EQ(guns.size(), 1u);
        EXPECT_EQ(guns[0]->gunName, "Good");
        // One fault must give one error with no follow-on messages: the short table reports its
        // length and nothing else.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        // The same text has to reach the log as well as the caller's list.
        EXPECT_TRUE(log.Contains(c.expected));
    }
}

// The three calls share one list, so errors must be appended and not cleared between calls.
TEST(GunCatalogTest, BrokenFilesLoadNothingAndSaySo) {
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseGunFamily("{\"guns\": [", "a.json", &errors).empty());
    EXPECT_TRUE(ParseGunFamily(R"({"pistols": []})", "b.json", &errors).empty());
    EXPECT_TRUE(LoadGunFamily("/nonexistent/c.json", &errors).empty());
    ASSERT_EQ(errors.size(), 3u);
    // A fault in the whole document has an empty pointer after the '#'. A file that cannot be read
    // has no '#', since there is no document to point into.
    EXPECT_EQ(errors[0], "a.json#: not valid JSON");
    EXPECT_EQ(errors[1], "b.json#/guns: expected an array of gun records");
    EXPECT_EQ(errors[2], "/nonexistent/c.json: cannot be read");
}

TEST(GunCatalogTest, StoredLevelIsClampedIntoTheTables) {
    GunData gun;
    gun.gunLevels = {1, 2, 3};
    gun.magazineSize = {6, 8, 10};
    gun.gunDamage = {30, 40};  // shorter than gunLevels in bad saved data
    struct Case {
        int level;
        float magazine, damage;
    };
    // Each table is clamped by its own length. Level 7 reads magazine index 2 (10) but damage
    // index 1 (40), and level -3 reads index 0 of both (6 and 30).
    for (const Case c : {Case{0, 6, 30}, Case{1, 8, 40}, Case{2, 10, 40}, Case{7, 10, 40}, Case{-3, 6, 30}}) {
        SCOPED_TRACE(c.level);
        gun.gunUpgradedLevel = c.level;
        EXPECT_EQ(gun.At(gun.magazineSize), c.magazine);
        EXPECT_EQ(gun.At(gun.gunDamage), c.damage);
        EXPECT_EQ(gun.gunUpgradedLevel, c.level);  // never written back
    }
    EXPECT_EQ(gun.At(gun.costToUpgrade, -1), -1);  // an empty table gives the fallback
}

}  // namespace
}  // namespace fl
