/*
 * Tests RemoteData, the typed key-value store for configuration, and the seeding that fills it.
 * InitRemoteDefaultValues gathers values from the designer's ConfigData and from the ads settings
 * owner, writes them to the store, and keeps a separate table of defaults that later seedings
 * leave alone. Both sources therefore have to be set before it is called. The store reports its
 * work through log messages and return values, so most tests compare the captured log as well as
 * the values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/analytics/RemoteConfigManager.h"
#include "game/analytics/RemoteData.h"
#include "tests/game/analytics/ServicesTestSupport.h"

namespace fl {
namespace {

using MirelowMonetization::AdsManagement::RemoteConfigManager;
using testing_support::ServicesWorld;

// The store is created together with the fixture, so it is already the singleton when a test body
// starts. The reference dangles once a test has destroyed the object and stepped the world.
class RemoteDataStore : public ServicesWorld {
protected:
    RemoteData& data = *world.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
};

// A second RemoteData neither replaces the first nor destroys itself. The singleton is cleared
// when the first one goes and does not pass to the copy.
TEST_F(RemoteDataStore, FirstInstanceWinsAndClearsWhenItGoes) {
    EXPECT_EQ(RemoteData::Instance.get(), &data);
    auto* copy = world.CreateGameObject("Copy")->AddComponent<RemoteData>();
    EXPECT_EQ(RemoteData::Instance.get(), &data);
    EXPECT_FALSE(copy->IsDestroyPending());  // stays an ordinary component
    world.Destroy(&data.gameObject());
    world.Step();
    EXPECT_FALSE(RemoteData::Instance);
}

TEST_F(RemoteDataStore, WarningsOfTheStore) {
    LogCapture log;
    EXPECT_FALSE(data.AddOrUpdateValue<DoubleValue>("PlayerHealth", nullptr));
    EXPECT_FALSE(data.AddValue<BooleanValue>("MedKit", nullptr));
    // Adding succeeds because the refused null above left no entry behind under this key.
    EXPECT_TRUE(data.AddValue("PlayerHealth", std::make_shared<DoubleValue>(100)));
    EXPECT_EQ(data.GetValue<DoubleValue>("Missing"), nullptr);
    // The key exists but holds a double. A wrong type gives null and its own warning, different
    // from the one for a missing key.
    EXPECT_EQ(data.GetValue<BooleanValue>("PlayerHealth"), nullptr);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (std::vector<std::string>{"Cannot add or update a null value for key 'PlayerHealth'.",
                                        "Cannot add a null value for key 'MedKit'.",
                                        "Key 'Missing' not found in the dictionary.",
                                        "Value for key 'PlayerHealth' is not of type BooleanValue."}));
    EXPECT_TRUE(log.Messages(LogLevel::Info).empty());  // AddValue adds silently

    // GetValue hands out the stored object itself; an update replaces it.
    auto stored = data.GetValue<DoubleValue>("PlayerHealth");
    stored->value = 90;
    EXPECT_EQ(data.GetValue<DoubleValue>("PlayerHealth")->value, 90);
    EXPECT_TRUE(data.AddOrUpdateValue("PlayerHealth", std::make_shared<DoubleValue>(80)));
    // The update put a new object under the key, so the pointer taken earlier still sees the old
    // object with 90. Code that holds on to a value does not notice later updates.
    EXPECT_EQ(stored->value, 90);
    EXPECT_EQ(data.GetValue<DoubleValue>("PlayerHealth")->value, 80);
    EXPECT_EQ(log.Messages(LogLevel::Info), std::vector<std::string>{"Updated value for key 'PlayerHealth'."});
}

TEST_F(RemoteDataStore, PrintValueTexts) {
    LogCapture log;
    IntValue(7).PrintValue();
    DoubleValue(12.5).PrintValue();
    StringValue("abc").PrintValue();
    BooleanValue(true).PrintValue();
    // The boolean is printed with a capital, as "True".
    EXPECT_EQ(log.Messages(LogLevel::Info), (std::vector<std::string>{"Integer Value: 7", "Double Value: 12.5",
                                                                      "String Value: abc", "Boolean Value: True"}));
}

// Seeds from sources given distinct values, so that each check shows where a value came from and
// which conversion it went through.
TEST_F(RemoteDataStore, SeedingStoresTheTwentyFiveKeysInTableOrder) {
    auto& owner = AddSettingsOwner();
    owner.settings.interstitialGap = 30;
    owner.settings.appOpenGap = 20;
    owner.settings.bannerGap = 7;
    owner.settings.mrecGap = 9;
    owner.settings.showAppOpenOnLoad = false;  // the manager's own copy decides
    owner.showAppOpenOnLoad = true;
    // Set to the opposite of the manager's flag, so the true found later cannot have come from
    // here.
    data.ConfigData.booleanData.AppOpenPlace = false;
    data.ConfigData.booleanData.MedKit = false;
    data.ConfigData.doubleData.PlayerHealth = 100.1;
    data.ConfigData.doubleData.AlertTimer = 2.7;

    LogCapture log;
    RemoteConfigManager::InitRemoteDefaultValues();
    std::vector<std::string> expected;
    // The messages are built from kKeys in order, so the comparison fails if a key is missing,
    // added or seeded in another place.
    for (auto key : RemoteConfigManager::kKeys) expected.push_back("Added new value for key '" + std::string(key) + "'.");
    EXPECT_EQ(expected.size(), 25u);
    EXPECT_EQ(log.Messages(LogLevel::Info), expected);
    EXPECT_EQ(data.FetchedData.size(), 25u);

    const auto& defaults = RemoteConfigManager::defaults();
    ASSERT_EQ(defaults.size(), 25u);
    size_t i = 0;
    // The defaults table iterates in the order of kKeys too; the size check above keeps the index
    // within range.
    for (const auto& [key, value] : defaults) EXPECT_EQ(key, RemoteConfigManager::kKeys[i++]);

    EXPECT_TRUE(data.GetValue<BooleanValue>("AppOpenPlace")->value);
    EXPECT_EQ(*defaults.Find("AppOpenPlace"), BoxedValue(true));
    EXPECT_FALSE(data.GetValue<BooleanValue>("MedKit")->value);
    EXPECT_EQ(data.GetValue<DoubleValue>("ShowInterstitialAdAfter")->value, 30);
    EXPECT_EQ(data.GetValue<DoubleValue>("ShowAppOpenAdAfter")->value, 20);
    EXPECT_EQ(data.GetValue<DoubleValue>("ShowBannerAdAfter")->value, 7);
    EXPECT_EQ(data.GetValue<DoubleValue>("ShowMRECAdAfter")->value, 9);
    // PlayerHealth keeps full precision; the other designer doubles pass through float.
    EXPECT_EQ(data.GetValue<DoubleValue>("PlayerHealth")->value, 100.1);
    // As a float 2.7 becomes about 2.7000000477, and widening it to double keeps that error. The
    // defaults table holds the same widened number.
    EXPECT_EQ(data.GetValue<DoubleValue>("AlertTimer")->value, static_cast<double>(2.7f));
    EXPECT_NE(data.GetValue<DoubleValue>("AlertTimer")->value, 2.7);
    EXPECT_EQ(*defaults.Find("AlertTimer"), BoxedValue(static_cast<double>(2.7f)));

    // A second seeding updates the store but leaves the defaults as they were.
    owner.settings.interstitialGap = 99;
    LogCapture again;
    RemoteConfigManager::InitRemoteDefaultValues();
    EXPECT_EQ(again.Messages(LogLevel::Info).front(), "Updated value for key 'CutScene'.");
    EXPECT_EQ(data.GetValue<DoubleValue>("ShowInterstitialAdAfter")->value, 99);
    EXPECT_EQ(RemoteConfigManager::defaults().size(), 25u);
    EXPECT_EQ(*RemoteConfigManager::defaults().Find("ShowInterstitialAdAfter"), BoxedValue(30.0));

    // AddValue on a seeded key keeps the seeded value.
    LogCapture add;
    // AddValue refuses an existing key and returns false, whereas AddOrUpdateValue would have
    // replaced the value.
    EXPECT_FALSE(data.AddValue("MedKit", std::make_shared<BooleanValue>(true)));
    EXPECT_EQ(add.Messages(LogLevel::Warning), std::vector<std::string>{"Key 'MedKit' already exists in the dictionary."});
    EXPECT_FALSE(data.GetValue<BooleanValue>("MedKit")->value);
}

TEST_F(RemoteDataStore, AppOpenPlaceFollowsTheManagersCopyWhateverTheDesignerBoolSays) {
    auto& owner = AddSettingsOwner();
    // Goes through all four combinations on one store. This works because seeding again updates
    // the keys that are already there.
    for (bool designer : {false, true}) {
        for (bool manager : {false, true}) {
            data.ConfigData.booleanData.AppOpenPlace = designer;
            owner.showAppOpenOnLoad = manager;
            RemoteConfigManager::InitRemoteDefaultValues();
            EXPECT_EQ(data.GetValue<BooleanValue>("AppOpenPlace")->value, manager) << designer << manager;
        }
    }
}

TEST_F(RemoteDataStore, SeedingWithoutItsPrerequisites) {
    LogCapture log;
    // A missing ads manager costs one warning and seeding goes on, with an interstitial gap of 5
    // and the app-open flag false.
    RemoteConfigManager::InitRemoteDefaultValues();  // no ads manager: settings' own defaults
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(data.GetValue<DoubleValue>("ShowInterstitialAdAfter")->value, 5);
    EXPECT_FALSE(data.GetValue<BooleanValue>("AppOpenPlace")->value);

    // Without a RemoteData there is nowhere to store the values, and the same call logs one error
    // instead.
    world.Destroy(&data.gameObject());
    world.Step();
    LogCapture none;
    RemoteConfigManager::InitRemoteDefaultValues();
    EXPECT_EQ(none.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace fl
