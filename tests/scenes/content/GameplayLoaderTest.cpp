// gameplay.json's players, weapons and crosshair read straight into the components' design
// records: named fields change, the rest keep the records' defaults, and the rules between
// fields are reported where they apply.
#include <gtest/gtest.h>

#include "scenes/content/GameContent.h"
#include "tests/scenes/DesignCompare.h"

namespace fl::content {
namespace {

using scene_test::Differences;
using scene_test::Keys;

TEST(GameplayLoaderTest, PlayersWeaponsAndCrosshairFillTheirRecords) {
    AssetIndex assets;
    assets.loaded = true;
    assets.kinds = {{"skin", "material"}, {"bang", "audioClip"}, {"dot", "sprite"}, {"a", "sprite"}, {"b", "sprite"}};
    ContentProblems problems;
    const GameplaySettings s = ParseGameplay(nlohmann::json::parse(R"({
        "director": {"maleMaterial": ["skin"], "femaleMaterial": ["skin"]},
        "player1": {"health": 250, "velocity": 6, "DamageMultiplier": 2, "shoulderOffset": [1, 0, 0],
                    "mesh": "agent_female", "stoppingDistance": 0.2, "damageAfterCover": 3},
        "player2": {"health": 80, "maxHealth": 120},
        "pistol": {"fireRate": 0.5, "shotClip": "bang"},
        "crosshair": {"idleStates": ["dot"], "shootingStates": ["a", "b"], "shootingAddOns": ["a"], "sniperDot": "dot"}
    })"),
                                             "gameplay.json", assets, problems);

    const PlayerContent& p1 = s.player1;
    EXPECT_FLOAT_EQ(p1.health.health, 250);
    EXPECT_FLOAT_EQ(p1.health.maxHealth, 250);  // follows health when not given
    EXPECT_EQ(Differences(p1.controller, ThirdPersonControllerDesign{}), (Keys{"velocity", "DamageMultiplier"}));
    EXPECT_EQ(p1.controller.DamageMultiplier, 2);
    EXPECT_EQ(Differences(p1.camera, ThirdPersonFollow{}), Keys{"shoulderOffset"});
    EXPECT_EQ(Differences(p1.playerHealth, PlayerHealthDesign{}), Keys{"damageAfterCover"});
    EXPECT_EQ(p1.build.mesh, "agent_female");
    EXPECT_FLOAT_EQ(p1.build.stoppingDistance, 0.2f);

    EXPECT_FLOAT_EQ(s.player2.health.health, 80);
    EXPECT_FLOAT_EQ(s.player2.health.maxHealth, 120);
    EXPECT_EQ(Differences(s.player2.controller, ThirdPersonControllerDesign{}), Keys{});

    EXPECT_EQ(Differences(s.pistol, WeaponDesign{}), (Keys{"fireRate", "shotClip"}));
    EXPECT_EQ(s.pistol.shotClip.name, "bang");
    EXPECT_EQ(Differences(s.sniper, WeaponDesign{}), Keys{});

    ASSERT_EQ(s.crosshair.frames.shootingStates.size(), 2u);
    EXPECT_EQ(s.crosshair.frames.shootingStates[1].name, "b");
    EXPECT_EQ(s.crosshair.sniperDot, "dot");
    // Fewer add-on frames than shooting frames: reported at the add-ons, and nothing else is.
    std::vector<std::string> where;
    for (const auto& p : problems.list()) where.push_back(p.pointer);
    EXPECT_EQ(where, std::vector<std::string>{"/crosshair/shootingAddOns"});
}

}  // namespace
}  // namespace fl::content
