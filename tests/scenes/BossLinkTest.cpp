// The scene's link between the player's shots and the stand-alone boss, and its death as a kill.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/BossAI.h"
#include "game/mission/level/GameManager.h"
#include "game/player/CrosshairController.h"
#include "game/player/Sniper.h"
#include "game/player/ThirdPersonController.h"
#include "scenes/gameplay/BossLink.h"

namespace fl {
namespace {

// One pass takes the boss from full health to dead through the same event a real shot raises,
// covering a miss, rounded damage, the killing hit and a hit on the corpse.
TEST(BossLink, ShotsOnItsCollidersHurtTheBossAndItsDeathIsOneKill) {
    World world;
    world.BeginBuild();
    GameManager* director;
    {
        LogCapture quiet;  // an empty catalogue
        director = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    }
    GameObject* player = world.CreateGameObject("Player");
    auto* controller = player->AddComponent<ThirdPersonController>();
    auto* gun = world.CreateGameObject("Gun", &player->transform())->AddComponent<Sniper>();
    // The fraction makes rounding visible: 100 - 40 leaves 60, while cutting 39.5 down to 39 would
    // leave 61.
    gun->damage = 39.5f;
    controller->currentWeapon = gun;
    auto* crosshair = world.CreateGameObject("Crosshair")->AddComponent<CrosshairController>();
    GameObject* bossObject = world.CreateGameObject("Boss");
    auto* boss = bossObject->AddComponent<BossAI>();
    GameObject* head = world.CreateGameObject("Boss/Head", &bossObject->transform());
    auto* headCollider = head->AddComponent<SphereCollider>(0.3f);
    auto* wall = world.CreateGameObject("Wall")->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    bossObject->AddComponent<BossLink>();
    {
        LogCapture quiet;
        world.EndBuild();
    }
    crosshair->target = controller;
    world.Step();
    // Taken after the first step, so the last check measures only the kills this test causes.
    const int killsBefore = director->totalKills;

    // The event carries no argument, so the struck collider has to be on the gun before the event
    // is raised.
    auto shot = [&](Collider* hit) {
        gun->lastHitCollider = hit;
        ThirdPersonController::PlayerShot().Raise();
    };
    shot(wall);
    EXPECT_EQ(boss->currentHealth, 100) << "a miss does nothing";
    shot(headCollider);
    EXPECT_EQ(boss->currentHealth, 60) << "39.5 counts as 40";
    shot(headCollider);
    // Health goes 60, then 20, and this hit takes more than the 20 left.
    shot(headCollider);
    EXPECT_EQ(boss->currentState, BossAI::AIState::Dead);
    world.StepFrames(3);
    // Hitting the dead boss again, with frames on both sides for late effects, must not add a
    // second kill.
    shot(headCollider);
    world.StepFrames(3);
    EXPECT_EQ(director->totalKills, killsBefore + 1);
}

}  // namespace
}  // namespace fl
