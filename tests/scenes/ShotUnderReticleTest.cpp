// A shot lands where the reticle (or the scope's dot) is: for every wave of every level, with
// the camera angles the wave gives the player it controls, the point a shot hits projects
// through the camera onto the reticle's centre at near and far ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/GameManager.h"
#include "game/player/CrosshairController.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"
#include "tests/scenarios/GameplayWorld.h"

namespace fl::scene_test {
using namespace ::fl::scenarios;
namespace {

constexpr float kRanges[] = {5, 15, 40, 60};
constexpr float kTolerancePixels = 2;

Vector2 ReticleCentre(WeaponType type) {
    CrosshairController* crosshair = CrosshairController::Instance.get();
    const Image* mark = type == WeaponType::Sniper ? crosshair->sniperDot.get() : crosshair->aimingCrosshair.get();
    return static_cast<const RectTransform&>(mark->transform()).ScreenRect().center();
}

// Fires the aimed weapon's own ray at a wall standing `range` metres ahead of the camera and
// returns how far from the reticle's centre the hit shows, in pixels (negative: no hit).
float ShotError(World& world, ThirdPersonController& player, float range) {
    Camera* cam = Camera::main();
    const Vector3 forward = cam->transform().forward();
    GameObject* wall = world.CreateGameObject("Reticle Test Wall");
    wall->transform().SetPositionAndRotation(cam->transform().position() + forward * range,
                                             Quaternion::LookRotation(forward));
    wall->AddComponent<BoxCollider>(Vector3{400, 400, 0.05f});
    Physics::SyncTransforms();
    Weapon& weapon = *player.currentWeapon;
    weapon.nextTimeToFire = 0;
    weapon.Shoot(*player.shootOrigin);
    wall->SetActive(false);  // out of the next shot's way now, gone at the end of the frame
    Destroy(wall);
    if (!weapon.lastHitCollider) return -1;
    const Vector3 onScreen = cam->WorldToScreenPoint(weapon.lastHitPoint);
    if (onScreen.z <= 0) return -1;
    return (Vector2(onScreen.x, onScreen.y) - ReticleCentre(player.playerWeaponType)).magnitude();
}

TEST(ShotUnderReticle, EveryWavesCameraAnglesForBothWeapons) {
    GameplayWorld run(0);
    float worst[2][std::size(kRanges)] = {};
    int views[2] = {};
    for (int level = 0; level < run.levelCount(); ++level) {
        const size_t waves = run.content->chapters.front().levels.at(static_cast<size_t>(level)).waves.size();
        for (size_t wave = 0; wave < waves; ++wave) {
            SCOPED_TRACE("level " + std::to_string(level + 1) + " wave " + std::to_string(wave + 1));
            GlobalValue::CurrentWave(static_cast<int>(wave));
            run.Load(0, level);
            ASSERT_TRUE(run.WaitForControl(60));
            ThirdPersonController* player = run.Player();
            ASSERT_TRUE(player && player->currentWeapon && player->shootOrigin);
            // Nothing in the way but the test's wall.
            for (EnemyAI* enemy : run.Enemies()) enemy->gameObject().SetActive(false);
            run.PressFire();
            ASSERT_TRUE(run.StepUntil([&] { return player->IsAiming; }, 2));
            run.world.StepSeconds(1.5);  // the lens settles on the aiming field of view
            const int kind = static_cast<int>(player->playerWeaponType);
            views[kind] += 1;
            for (size_t r = 0; r < std::size(kRanges); ++r) {
                const float error = ShotError(run.world, *player, kRanges[r]);
                ASSERT_GE(error, 0) << "no hit at " << kRanges[r] << " m";
                EXPECT_LE(error, kTolerancePixels) << kRanges[r] << " m";
                worst[kind][r] = std::max(worst[kind][r], error);
            }
            run.ReleaseFire();
        }
    }
    EXPECT_GT(views[0], 0);
    EXPECT_GT(views[1], 0) << "no wave aims through the rifle's scope";
    for (int kind = 0; kind < 2; ++kind)
        for (size_t r = 0; r < std::size(kRanges); ++r)
            std::cout << (kind == 0 ? "pistol" : "rifle ") << " at " << kRanges[r] << " m: worst " << worst[kind][r]
                      << " px over " << views[kind] << " views\n";
    GlobalValue::CurrentWave(0);
}

}  // namespace
}  // namespace fl::scene_test
