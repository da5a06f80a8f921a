// Building the gameplay scene for each shipped level gives the objects the director, the
// players and the enemies rely on, wired the way the level file says.
#include <gtest/gtest.h>

#include <set>

#include "engine/animation/Animator.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/level/InteractableProps.h"
#include "game/player/CoverHandler.h"
#include "game/player/CrosshairController.h"
#include "game/player/Pistol.h"
#include "game/player/PlayerHealth.h"
#include "game/player/Sniper.h"
#include "game/player/ThirdPersonController.h"
#include "scenes/GameLayers.h"
#include "game/mission/level/GameManager.h"
#include "tests/scenarios/GameplayWorld.h"
#include "tests/scenes/DesignCompare.h"

namespace fl::scene_test {
using namespace ::fl::scenarios;
namespace {

// Builds the gameplay scene for level indexes 0 to 5 and compares the live objects with the loaded
// content they were made from: waves and enemies first, then players and weapons, zones, HUD and
// baked ground. The test then steps one frame and checks what the director sets up at run time,
// such as the active wave and player and how the first enemies are dressed. Records are compared
// through Differences, where an empty key list means that no field differs. A second test changes
// the director's values in play and reloads, to show that the loaded content is left as authored.
class EachLevel : public ::testing::TestWithParam<int> {};

TEST_P(EachLevel, BuildsTheDirectorPlayersAndLevelItDescribes) {
    const int index = GetParam();
    GameplayWorld run(index);
    // The range of indexes is fixed at the bottom of the file while the number of levels comes
    // from the content, so a shortened chapter fails here before the index is used.
    ASSERT_LT(index, run.levelCount());
    GameManager& g = run.director();
    // From here on data is the authored side of each comparison and g the built side.
    const content::LevelData& data = run.levelData();
    ASSERT_EQ(g.currentLevel, index);

    // The catalogue describes every level of the chapter; the played one is built in full.
    ASSERT_EQ(g.chapters.size(), run.content->chapters.size());
    // The comparisons below index this list, so a wrong size has to end the test here.
    ASSERT_EQ(static_cast<int>(g.chapters[0].levels.size()), run.levelCount());
    ASSERT_EQ(g.chapterData.size(), 1u);
    EXPECT_EQ(static_cast<int>(g.chapterData[0]->levelDetails.size()), run.levelCount());
    const GameManager::Levels& level = g.chapters[0].levels[static_cast<size_t>(index)];
    ASSERT_EQ(level.waves.size(), data.waves.size());
    for (size_t w = 0; w < data.waves.size(); ++w) {
        // The same checks run for many waves and enemies; the trace adds the wave, and further
        // down the enemy's name, to a failure message.
        SCOPED_TRACE("wave " + std::to_string(w));
        const GameManager::Waves& wave = level.waves[w];
        // An ASSERT because the enemies are searched for under this object below.
        ASSERT_TRUE(wave.waveObject);
        EXPECT_EQ(wave.noOfEnemies, data.waves[w].record.noOfEnemies);
        EXPECT_EQ(wave.targetPosFemaleList.size(), data.waves[w].record.targetPosFemaleList.size());
        EXPECT_EQ(wave.targetPosMaleList.size(), data.waves[w].record.targetPosMaleList.size());
        EXPECT_EQ(wave.cameraAngles.size(), data.waves[w].record.cameraAngles.size());
        // Compares two yes-or-no answers: the reference must be set exactly when the level names a
        // lock. A name that resolved to nothing fails, and so does a lock that nobody asked for.
        EXPECT_EQ(!data.waves[w].record.breakableLock.name.empty(), static_cast<bool>(wave.breakableLock));
        EXPECT_EQ(!data.waves[w].record.barrelToExplode.name.empty(), static_cast<bool>(wave.barrelToExplode));
        const auto brains = wave.waveObject->GetComponentsInChildren<EnemyAI>(true);
        // Enemies are paired with their data by index below, so the counts must agree first, and
        // the search must return them in authored order.
        ASSERT_EQ(brains.size(), data.waves[w].enemies.size());
        for (size_t e = 0; e < brains.size(); ++e) {
            const EnemyAI& brain = *brains[e];
            const content::EnemyData& enemy = data.waves[w].enemies[e];
            SCOPED_TRACE(enemy.name);
            EXPECT_TRUE(brain.coverPoint);
            EXPECT_EQ(brain.pathPoints.size(), enemy.path.size());
            EXPECT_EQ(brain.miniBossCovers.size(), enemy.covers.size());
            // The three flags are each compared with the kind, so an enemy of any other kind must
            // have all of them false.
            EXPECT_EQ(brain.isMiniBoss, enemy.tuning.kind == content::EnemyKind::MiniBoss);
            EXPECT_EQ(brain.isBoss, enemy.tuning.kind == content::EnemyKind::Boss);
            EXPECT_EQ(brain.isSniper, enemy.tuning.kind == content::EnemyKind::Sniper);
            // A second cover point must be there for a boss and absent for everyone else.
            EXPECT_EQ(brain.isBoss, static_cast<bool>(brain.secondCoverPoint));
            EXPECT_TRUE(brain.agent && brain.animator && brain.health && brain.weaponToDrop && brain.bulletSpawn);
            EXPECT_FLOAT_EQ(brain.health->health, enemy.tuning.health.health);
            // The components hold the loaded records, references resolved.
            EXPECT_EQ(Differences<EnemyAIDesign>(brain, enemy.tuning.ai), Keys{});
            // The record type is spelled out because the component derives from it: deduction
            // would find two different types for the two arguments, while naming it lets the
            // component convert to its base.
            EXPECT_EQ(Differences<BaseCustomAIDesign>(brain, enemy.tuning.baseAI), Keys{});
            EXPECT_EQ(Differences<GlobalHealthDesign>(*brain.health, enemy.tuning.health), Keys{});
            EXPECT_EQ(Differences(brain.agent->design(), enemy.tuning.agent), Keys{});
            // Differences compares asset references by name, so it would pass a name that was kept
            // but never resolved. These two lines check that an asset is really attached when one
            // is named.
            EXPECT_EQ(static_cast<bool>(brain.ShootClip), !enemy.tuning.ai.ShootClip.name.empty());
            EXPECT_EQ(static_cast<bool>(brain.deadMat), !enemy.tuning.baseAI.deadMat.name.empty());
            const auto parts = brain.gameObject().GetComponentsInChildren<BodyPartHit>(true);
            EXPECT_EQ(parts.size(), enemy.tuning.bodyParts.size());
            for (const BodyPartHit* part : parts) {
                // The tag and the collider are checked on each part and not only on the enemy's
                // root, since parts are objects of their own.
                EXPECT_TRUE(part->gameObject().CompareTag("Enemy"));
                EXPECT_NE(part->gameObject().GetComponent<Collider>(), nullptr);
            }
        }
    }
    EXPECT_EQ(level.endingDifferent, data.record.endingDifferent);
    EXPECT_EQ(!data.record.miniBossObj.name.empty(), static_cast<bool>(level.miniBossObj));
    // Only a level with bomb data has these objects. Guards and their target positions are
    // separate lists, so their sizes must agree.
    if (data.bomb) {
        EXPECT_EQ(g.guards.size(), data.bomb->guards.size());
        EXPECT_EQ(g.guardTargetPos.size(), g.guards.size());
        EXPECT_TRUE(g.rope && g.fireParticles && g.timerForBomb && g.targetPosFemalePos);
    }

    // Both agents, each with its family's weapons in catalogue order.
    for (const auto& [player, type] : {std::pair{g.player1, WeaponType::Pistol}, std::pair{g.player2, WeaponType::Sniper}}) {
        // An ASSERT, since everything below goes through this player.
        ASSERT_TRUE(player);
        const auto* c = player->GetComponent<ThirdPersonController>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->playerWeaponType, type);
        EXPECT_TRUE(player->CompareTag("Player"));
        EXPECT_NE(player->GetComponent<PlayerHealth>(), nullptr);
        EXPECT_NE(player->GetComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(c->agent && c->cameraTarget && c->lookAtTarget && c->shootOrigin && c->virtualCamera);
        // The components hold the loaded records, references resolved.
        const bool pistols = type == WeaponType::Pistol;
        // player1 is matched with the pistol content and player2 with the sniper content, as in
        // the pairs the loop runs over.
        const content::PlayerContent& authored = pistols ? run.content->gameplay.player1 : run.content->gameplay.player2;
        EXPECT_EQ(Differences<ThirdPersonControllerDesign>(*c, authored.controller), Keys{});
        const auto* health = player->GetComponent<PlayerHealth>();
        ASSERT_NE(health, nullptr);
        // PlayerHealth carries two records, the general one and the player's own, and each needs
        // its own comparison.
        EXPECT_EQ(Differences<GlobalHealthDesign>(*health, authored.health), Keys{});
        EXPECT_EQ(Differences<PlayerHealthDesign>(*health, authored.playerHealth), Keys{});
        // This distance is authored with the player's build values and not in the controller
        // record, so the comparison above does not cover it.
        EXPECT_FLOAT_EQ(c->agent->stoppingDistance(), authored.build.stoppingDistance);
        // One record serves a whole weapon family, so every gun in the list below is compared with
        // the same values; what differs per gun is reached through gunDetails.
        const WeaponDesign& gun = pistols ? run.content->gameplay.pistol : run.content->gameplay.sniper;
        const auto& guns = type == WeaponType::Pistol ? run.content->guns.pistols : run.content->guns.snipers;
        ASSERT_EQ(c->gunData.size(), guns.size());
        // The two families are kept in separate lists, and only the one that belongs to this
        // player is counted.
        const size_t weapons = type == WeaponType::Pistol ? c->pistol.size() : c->sniper.size();
        ASSERT_EQ(weapons, guns.size());
        for (size_t i = 0; i < guns.size(); ++i) {
            // The lists hold different weapon types, so both branches are cast to the shared base
            // to give the conditional a single type.
            const Weapon* weapon = type == WeaponType::Pistol ? static_cast<const Weapon*>(c->pistol[i].get())
                                                              : static_cast<const Weapon*>(c->sniper[i].get());
            // Slot i must hold catalogue entry i; the right guns in another order would fail.
            EXPECT_EQ(weapon->gunDetails, guns[i]);
            EXPECT_EQ(weapon->weaponName, guns[i]->gunName);
            EXPECT_EQ(Differences<WeaponDesign>(*weapon, gun), Keys{});
            EXPECT_TRUE(weapon->shotClip && weapon->reloadClip);
        }
        // Trigger zones are never what a shot or the aim ray stops at.
        for (int zoneLayer : {layers::kCover, layers::kZones}) {
            // The zone layer is expected inside the mask because these masks list what a shot
            // passes through, not what it hits.
            EXPECT_TRUE(LayerMask(c->layermaskForShooting).Contains(zoneLayer));
            // Both weapon lists are walked for either player; an empty one simply adds no checks.
            for (const auto& p : c->pistol) EXPECT_TRUE(p->ignoreLayer.Contains(zoneLayer));
            for (const auto& s : c->sniper) EXPECT_TRUE(s->ignoreLayer.Contains(zoneLayer));
        }
    }
    // Compares addresses: the director and the player must share one camera object, not hold two
    // that are set up alike.
    EXPECT_EQ(g.femaleCamera.get(), g.player1->GetComponent<ThirdPersonController>()->virtualCamera.get());
    EXPECT_EQ(g.maleCamera.get(), g.player2->GetComponent<ThirdPersonController>()->virtualCamera.get());

    // Every zone is a trigger on a zone layer; cover spots carry their pose.
    int zonesSeen = 0;
    for (const content::ZoneData& zone : data.zones) {
        GameObject* go = nullptr;
        // Looks at every object in the world and does not stop at a match, so if a name occurred
        // twice the last object would be used.
        for (GameObject* candidate : run.world.objects())
            if (candidate->name == zone.name) go = candidate;
        ASSERT_NE(go, nullptr) << zone.name;
        const Collider* collider = go->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger());
        // Cover zones are recognised by layer and by their CoverHandler, and their tag is not
        // compared. Other zones must carry the authored tag.
        if (zone.tag == "Cover") {
            EXPECT_EQ(go->layer, layers::kCover);
            ASSERT_NE(go->GetComponent<CoverHandler>(), nullptr);
            EXPECT_EQ(go->GetComponent<CoverHandler>()->coverType, zone.coverType);
        } else {
            EXPECT_EQ(go->layer, layers::kZones);
            EXPECT_EQ(go->tag, zone.tag);
        }
        ++zonesSeen;
    }
    EXPECT_EQ(zonesSeen, static_cast<int>(data.zones.size()));

    // The HUD and its fire button, bound to the director's press and release.
    ASSERT_TRUE(g.shootBtn && g.shootBtnChildImage && g.reloadBtn && g.mainCanvas && g.controlsCanvas);
    const Button* fire = g.shootBtn->GetComponent<Button>();
    ASSERT_NE(fire, nullptr);
    // Listeners are recorded by method name, so renaming the director's handler without rebinding
    // the button fails here.
    EXPECT_EQ(fire->onPointerDown.GetPersistentMethodName(0), "OnShootButtonDown");
    EXPECT_EQ(fire->onPointerUp.GetPersistentMethodName(0), "OnShootButtonUp");
    EXPECT_TRUE(g.txtCoins && g.txtTotalTarget && g.txtLevelNo && g.ammoText && g.targetImage);
    EXPECT_TRUE(g.levelComplete && g.levelFail && g.loadingPanel && g.coinParent && g.coinsTarget);
    EXPECT_TRUE(g.rewardText && g.killsText && g.headShotsText && g.levelProgressParent);
    EXPECT_TRUE(static_cast<bool>(g.levelProgressTemplate));
    // The coin icons are children of one parent, and their number is authored in the HUD values.
    EXPECT_EQ(g.coinParent->transform().childCount(), run.content->gameplay.directorHud.coinIcons);
    ASSERT_TRUE(CrosshairController::Instance);
    const CrosshairController& crosshair = *CrosshairController::Instance;
    EXPECT_EQ(Differences<CrosshairControllerDesign>(crosshair, run.content->gameplay.crosshair.frames), Keys{});
    EXPECT_EQ(crosshair.idleStates.size(), run.content->gameplay.crosshair.frames.idleStates.size());
    // The comparison above looks at names, so each frame is also checked to have resolved to an
    // asset.
    for (const auto& frame : crosshair.shootingAddOns) EXPECT_TRUE(frame);
    // Checked before the sizes are compared, because two empty lists would agree as well.
    EXPECT_FALSE(g.textures.empty());
    EXPECT_EQ(g.textures.size(), g.textureForFace.size());

    // The level's walkable ground was baked.
    ASSERT_NE(run.world.FindSystem<NavMeshSystem>(), nullptr);
    // A bake that found nothing to walk on would leave zero polygons.
    EXPECT_GT(run.world.FindSystem<NavMeshSystem>()->polygonCount(), 0);

    // First frame: the director shows the level, its first wave and the controlled player.
    run.world.Step();
    EXPECT_TRUE(level.levelObject->activeSelf());
    EXPECT_TRUE(level.waves[0].waveObject->activeSelf());
    ASSERT_NE(g.ActivePlayer(), nullptr);
    // The first wave decides who is controlled: player1 if it asks for the pistol, otherwise
    // player2.
    EXPECT_EQ(g.ActivePlayer(), (data.waves[0].record.playerType == WeaponType::Pistol ? g.player1 : g.player2).get());
    EXPECT_TRUE(g.ActivePlayer()->activeInHierarchy());
    EXPECT_TRUE(g.ActivePlayerTPC()->canControl);
    // Looks at the controlled player only, the one that has to be able to move from the first
    // frame.
    for (const auto* agent : g.ActivePlayer()->GetComponentsInChildren<NavMeshAgent>()) EXPECT_TRUE(agent->isOnNavMesh());
    // The first wave's enemies dress by level (helmet and vest as authored below level 12),
    // lose their hats where asked, and only a cut scene's escort waits hidden.
    const auto brains = level.waves[0].waveObject->GetComponentsInChildren<EnemyAI>(true);
    // The index pairs an enemy with its data again, as in the check before the first frame.
    for (size_t e = 0; e < brains.size(); ++e) {
        const content::EnemyData& enemy = data.waves[0].enemies[e];
        SCOPED_TRACE(enemy.name);
        EXPECT_EQ(brains[e]->gameObject().activeSelf(), enemy.active);
        // An enemy that is still hidden is not checked for its outfit.
        if (!enemy.active) continue;
        // Parts are found by object name anywhere under the enemy. One that has no such part
        // passes without a check.
        for (Transform* t : brains[e]->gameObject().GetComponentsInChildren<Transform>(true)) {
            const GameObject& part = t->gameObject();
            if (part.name == "Helmet") EXPECT_EQ(part.activeSelf(), enemy.tuning.build.helmet);
            if (part.name == "Vest") EXPECT_EQ(part.activeSelf(), enemy.tuning.build.vest);
            // The hat must be off whatever the enemy's build values say, unlike the helmet and
            // vest.
            if (part.name == "Hat") EXPECT_FALSE(part.activeSelf());
        }
    }
}

// The director counts its wave down and may change its own values in play, on its copy of the
// loaded records: reloading the scene starts from the authored values again.
TEST(GameplayReload, StartsFromTheAuthoredValuesWhateverThePlayBeforeWrote) {
    GameplayWorld run(0);
    // Both values are copied before play starts, so later writes cannot move the baseline.
    const int authored = run.levelData().waves[0].record.noOfEnemies;
    const float radius = run.content->gameplay.director.alertRadius;
    // With at least two enemies, the single kill below leaves the wave unfinished and the director
    // still on it.
    ASSERT_GT(authored, 1);
    // The director needs to have begun its first wave before CurrentWaveData is asked for.
    run.world.StepFrames(2);
    GameManager& g = run.director();
    ASSERT_NE(g.CurrentWaveData(), nullptr);
    // Reports a kill straight to the director without any enemy dying, which changes its count and
    // nothing that a fight would.
    g.EnemyKilled();
    // Proves that play really changed the count; without that, finding the authored value after
    // the reload would show nothing.
    ASSERT_EQ(g.CurrentWaveData()->noOfEnemies, authored - 1);
    g.alertRadius = radius + 5;

    // The handle turns false once its object is destroyed. Comparing addresses would not do, since
    // a new director may be placed where the old one was.
    Ref<GameManager> before = &g;
    // The frames that follow let the reload happen. After them g refers to a destroyed object, so
    // the new director is taken from Instance.
    g.Retry();
    run.world.StepFrames(2);
    ASSERT_TRUE(GameManager::Instance);
    ASSERT_FALSE(before) << "the reload built a new director";
    GameManager& again = *GameManager::Instance;
    ASSERT_EQ(again.currentWave, 0);
    ASSERT_NE(again.CurrentWaveData(), nullptr);
    // With two authored enemies this must read 2 again, not the 1 left after the kill.
    EXPECT_EQ(again.CurrentWaveData()->noOfEnemies, authored);
    EXPECT_FLOAT_EQ(again.alertRadius, radius);
    // Checks the loaded content itself: had the director counted down on it and not on a copy, the
    // lower number would remain here.
    EXPECT_EQ(run.levelData().waves[0].record.noOfEnemies, authored);
}

// The end of the range is excluded, so this runs indexes 0 to 5, named Level1 to Level6.
INSTANTIATE_TEST_SUITE_P(Chapter1, EachLevel, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace fl::scene_test
