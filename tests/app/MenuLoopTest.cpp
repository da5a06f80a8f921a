// The whole loop on the shipped content: splash, menu, level, menu. With the shop policy
// "buy" the autopilot spends its coins on an upgrade once it can afford one and the gun's file
// records it; with "never" it only taps Play.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/host/GameScenes.h"
#include "engine/storage/DataFiles.h"
#include "game/mission/GlobalValue.h"
#include "tests/app/RunFixture.h"

namespace fl::app_test {
namespace {

using app::kExitOk;

class MenuLoopTest : public RunTest {
protected:
    std::vector<std::string> ShopLines(const app::PlayResult& r) const {
        std::vector<std::string> out;
        for (const auto& e : r.events)
            if (e.kind == "shop") out.push_back(e.text);
        return out;
    }
    std::vector<std::string> Scenes(const app::PlayResult& r) const {
        std::vector<std::string> out;
        for (const auto& e : r.events)
            if (e.kind == "scene") out.push_back(e.data["scene"]);
        return out;
    }
};

TEST_F(MenuLoopTest, EveryLevelEndsInTheMenuAndTheAutopilotUpgradesOnceItCanAfford) {
    options.levels = 4;
    const app::PlayResult r = Play(app::RegisterGameScenes);
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    EXPECT_EQ(r.summary.won, 4);
    EXPECT_EQ(r.summary.logErrors, 0u);
    EXPECT_THAT(Scenes(r), ::testing::ElementsAre("Splash", "Menu", "Vantorq", "Menu", "Vantorq", "Menu", "Vantorq",
                                                  "Menu", "Vantorq", "Menu"));
    const auto shop = ShopLines(r);
    ASSERT_FALSE(shop.empty());
    EXPECT_THAT(shop.front(), ::testing::HasSubstr("upgraded to level 2"));
    // What was spent is what the balance lacks.
    auto stored = Stored();
    EXPECT_LT(stored->GetInt(GlobalValue::TotalCoinsString), r.summary.coinsEarned);
    const auto file = DataFiles(*options.dataDir).Read("Warden_GunData.json");
    ASSERT_TRUE(file);
    // Upgraded at least once (the doubled rewards' adverts may buy more).
    EXPECT_GE(nlohmann::json::parse(*file).value("gunUpgradedLevel", 0), 1);
    for (const char* name : {"Longbow_GunData.json", "Ryker_CharacterData.json", "Nova_CharacterData.json"})
        EXPECT_TRUE(DataFiles(*options.dataDir).Exists(name)) << name;

    // What a campaign reduces: adverts shown, each level result's damage taken, and the coins
    // held when an owned gun's next upgrade first became affordable (then it was bought).
    size_t advertsAfterTheFirstWin = 0;
    bool won = false;
    for (const auto& e : r.events) {
        if (e.kind == "won") {
            won = true;
            EXPECT_TRUE(e.data.contains("damageTaken"));
            EXPECT_GE(e.data.value("damageTaken", -1.0), 0.0);
        }
        if (won && e.kind == "advert" && e.data.value("shown", false)) ++advertsAfterTheFirstWin;
    }
    EXPECT_GE(advertsAfterTheFirstWin, 1u) << "the level end's interstitial";
    const app::RunEvent* affordable = Nth(r, "affordable", 0);
    ASSERT_TRUE(affordable);
    EXPECT_GE(affordable->data["coins"].get<double>(), affordable->data["cost"].get<double>());
    const std::string upgrade = affordable->data["upgrade"];
    EXPECT_EQ(upgrade.rfind(" level 2"), upgrade.size() - 8) << upgrade;
}

TEST_F(MenuLoopTest, WithTheShopOffTheCoinsAreTheRewards) {
    options.levels = 4;
    options.shop = app::ShopPolicy::Never;
    const app::PlayResult r = Play(app::RegisterGameScenes);
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    EXPECT_TRUE(ShopLines(r).empty());
    EXPECT_EQ(Stored()->GetInt(GlobalValue::TotalCoinsString), r.summary.coinsEarned);
}

TEST_F(MenuLoopTest, TheAutopilotAnswersTheUpgradeDialogueAndThenPlaysTheLevel) {
    {
        // Back from a level's shop exit, before the level whose record asks for an upgrade.
        auto store = PreferencesStore::Open(*options.dataDir);
        store->SetInt(GlobalValue::CurrentLevelString, 2);
        store->SetInt(GlobalValue::TotalCoinsString, 5000);
        store->SetInt(GlobalValue::SessionCountString, 3);
        store->SetInt("ForcedUpgrade", 1);
        store->SetInt("ResetGunObjects", 0);
    }
    options.levels = 1;
    options.shop = app::ShopPolicy::Never;  // so the one upgrade is the dialogue's answer
    const app::PlayResult r = Play(app::RegisterGameScenes);
    ASSERT_EQ(r.exitCode, kExitOk) << r.error;
    EXPECT_EQ(r.summary.won, 1);
    const auto shop = ShopLines(r);
    ASSERT_FALSE(shop.empty());
    EXPECT_THAT(shop.front(), ::testing::HasSubstr("Warden upgraded"));
    EXPECT_EQ(Stored()->GetInt("ForcedUpgrade"), 0);
    const auto design = DesignEvents(r.summary.telemetryFile);
    const auto play = std::find(design.begin(), design.end(), "MainMenu:Play");
    const auto weapons = std::find(design.begin(), design.end(), "Weapons");
    EXPECT_LT(play - design.begin(), weapons - design.begin()) << "Play showed the dialogue, which led to the shop";
    EXPECT_NE(std::find(weapons, design.end(), "MainMenu:Play:Level3:Start"), design.end());
}

}  // namespace
}  // namespace fl::app_test
