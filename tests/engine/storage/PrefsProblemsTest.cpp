// What goes wrong with the store is kept for the front end to show, not only logged: a file
// that cannot be used, writes that never reach it, and reads of a key as another type.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/PreferencesStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace fl {
namespace {

TEST(PrefsProblemsTest, AReadOfAnotherTypeWarnsOncePerKey) {
    test::TempFolder folder;
    auto store = PreferencesStore::Open(folder.Path());
    store->SetString("Coins", "many");
    store->SetInt("Level", 3);
    LogCapture capture;
    EXPECT_EQ(store->GetInt("Coins", 7), 7);
    EXPECT_EQ(store->GetInt("Coins", 7), 7);
    EXPECT_EQ(store->GetFloat("Coins", 1.f), 1.f);  // the same key: already said
    EXPECT_EQ(store->GetString("Level", "x"), "x");
    EXPECT_EQ(store->GetInt("Level", 0), 3);  // the right type: nothing to say
    EXPECT_EQ(store->GetInt("Absent", 5), 5);
    const auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("key 'Coins' holds string:many, read as an int"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("key 'Level' holds int:3, read as a string"), std::string::npos) << warnings[1];
    EXPECT_TRUE(store->Problems().empty());
    EXPECT_FALSE(store->LostWrites());
}

TEST(PrefsProblemsTest, AFileThatCannotBeUsedIsAProblemAndItsWritesAreLost) {
    test::TempFolder folder;
    // The log's name taken by a folder: SQLite cannot open the database in WAL mode.
    std::filesystem::create_directories(folder.Path() / "prefs.sqlite3-wal");
    LogCapture capture;
    auto store = PreferencesStore::Open(folder.Path());
    ASSERT_TRUE(store->FellBack());
    ASSERT_EQ(store->Problems().size(), 1u);
    EXPECT_NE(store->Problems()[0].find("will not be saved"), std::string::npos) << store->Problems()[0];
    EXPECT_FALSE(store->LostWrites());
    store->SetInt("Level", 2);
    EXPECT_TRUE(store->LostWrites());
    EXPECT_EQ(store->GetInt("Level", 0), 2);
}

}  // namespace
}  // namespace fl
