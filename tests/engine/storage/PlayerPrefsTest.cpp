/*
 * Checks that the static PlayerPrefs calls reach the store of whichever World is current on the
 * thread. A World starts with an empty store in memory, and another can be put in its place. The
 * newest World is current unless a scope picks another, and with none at all a call throws.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/World.h"
#include "engine/storage/WorldStores.h"

namespace fl {
namespace {

TEST(PlayerPrefs, ForwardsToTheCurrentWorldsStoreWhichStartsEmptyInMemory) {
    // Held by pointer so that it can be destroyed before the next World is made.
    auto first = std::make_unique<World>();
    PlayerPrefs::SetInt("Coins", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
    EXPECT_FALSE(PlayerPrefs::ActiveStore()->IsPersistent());
    first.reset();

    World world;
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins")) << "nothing passes from one World to the next";
    std::shared_ptr<PreferencesStore> store = PreferencesStore::InMemory();
    world.GetSystem<WorldStores>().SetPreferences(store);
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

    // Null takes the shared store away from the World, but its values stay, since the test still
    // holds it.
    world.GetSystem<WorldStores>().SetPreferences(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(store->GetInt("Coins"), 3);
}

TEST(PlayerPrefs, EachWorldHasItsOwnAndAScopeChoosesWhich) {
    World a;
    PlayerPrefs::SetInt("CurrentLevel", 1);
    World b;  // the newest is current
    // The default of -1 tells an absent key from a stored value; a plain read would give 0.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), -1);
    PlayerPrefs::SetInt("CurrentLevel", 2);
    {
        // Makes the older World current until the block ends, after which b is current again.
        World::Scope scope(a);
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 1);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 2);
}

TEST(PlayerPrefs, WithNoWorldOnTheThreadItIsABrokenContract) {
    // The Worlds of the other tests are locals and are gone by now, so none is current.
    EXPECT_THROW(PlayerPrefs::GetInt("CurrentLevel"), ContractViolation);
}

}  // namespace
}  // namespace fl
