#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

TEST(PlayerPrefs, ForwardsToTheInstalledStoreAndFallsBackToMemory) {
    PlayerPrefs::SetActiveStore(nullptr);
    PlayerPrefs::SetInt("Coins", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
    EXPECT_FALSE(PlayerPrefs::ActiveStore()->IsPersistent());

    std::shared_ptr<PreferencesStore> store = PreferencesStore::InMemory();
    PlayerPrefs::SetActiveStore(store);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    PlayerPrefs::SetInt("Coins", 3);
    PlayerPrefs::SetFloat("sfxVolume", 0.5f);
    PlayerPrefs::SetString("InstallSource", "organic");
    EXPECT_EQ(store->GetInt("Coins"), 3);
    EXPECT_EQ(store->GetFloat("sfxVolume"), 0.5f);
    EXPECT_EQ(store->GetString("InstallSource"), "organic");
    EXPECT_EQ(PlayerPrefs::GetFloat("sfxVolume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("InstallSource", "undefined"), "organic");
    EXPECT_EQ(PlayerPrefs::ActiveStore(), store);

    // Absent keys: the no-default forms read 0.
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent", 0.25f), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "undefined"), "undefined");

    PlayerPrefs::SetActiveStore(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(store->GetInt("Coins"), 3);
}

}  // namespace
}  // namespace fl

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsCheckpoints.h"

namespace fl {
namespace {

TEST(PrefsCheckpointsTest, CheckpointsAtSceneLoadsPauseAndQuit) {
    World world;
    auto& system = world.GetSystem<PrefsCheckpoints>();
    world.scenes().Register("Any", [](World&) {});
    world.scenes().LoadNow(0);
    world.NotifyApplicationPause(true);
    world.NotifyApplicationPause(false);  // resuming needs no checkpoint
    world.NotifyApplicationQuit();
    EXPECT_EQ(system.checkpoints(), 3);
}

}  // namespace
}  // namespace fl
