// A shot through the fire button, with the reticle on an enemy's head box, counts a head shot
// on the director and pays the head-shot bonus on top of the kill reward.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/level/GameManager.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"
#include "tests/scenarios/GameplayWorld.h"

namespace fl::scene_test {
using namespace ::fl::scenarios;
namespace {

Collider* HeadBox(EnemyAI& enemy) {
    for (BodyPartHit* part : enemy.GetComponentsInChildren<BodyPartHit>())
        if (part->bodyPart == BodyParts::Head) return part->GetComponent<Collider>();
    return nullptr;
}

TEST(HeadShot, ShotAtTheHeadBoxCountsAndPaysTheBonus) {
    GameplayWorld run(0);
    ASSERT_TRUE(run.WaitForControl(60));
    ThirdPersonController* player = run.Player();
    ASSERT_TRUE(player && player->lookAtTarget);
    const auto enemies = run.Enemies();
    ASSERT_FALSE(enemies.empty());
    EnemyAI& enemy = *enemies.front();
    Collider* head = HeadBox(enemy);
    ASSERT_NE(head, nullptr);
    // Freeze the enemy where it stands, at one hit point from death.
    enemy.enabled(false);
    if (NavMeshAgent* agent = enemy.agent.get()) agent->isStopped(true);
    enemy.health->health = 1;
    for (EnemyAI* other : enemies)
        if (other != &enemy) other->gameObject().SetActive(false);

    GameManager& gm = run.director();
    const int rewardBefore = gm.reward;
    const int headshotsBefore = gm.totalHeadshots;
    run.PressFire();
    ASSERT_TRUE(run.StepUntil([&] { return player->IsAiming; }, 2));
    // The camera looks at its look-at point: put it on the head's centre and let it settle.
    ASSERT_TRUE(run.StepUntil(
        [&] {
            const Vector3 aim = head->transform().TransformPoint(head->center());
            player->lookAtTarget->transform().position(aim);
            const Vector3 seen = Camera::main()->WorldToScreenPoint(aim);
            const Vector2 centre = Vector2(static_cast<float>(Camera::main()->pixelWidth()),
                                           static_cast<float>(Camera::main()->pixelHeight())) /
                                   2;
            return (Vector2(seen.x, seen.y) - centre).magnitude() < 1;
        },
        5));
    run.ReleaseFire();
    const bool dead = run.StepUntil([&] { return enemy.isDead; }, 2);
    Weapon* w = player->currentWeapon.get();
    ASSERT_TRUE(dead) << "the shot missed the head: it hit "
                      << (w && w->lastHitCollider ? w->lastHitCollider->gameObject().name : std::string("nothing"));
    EXPECT_EQ(gm.totalHeadshots, headshotsBefore + 1);
    EXPECT_EQ(gm.reward, rewardBefore + static_cast<int>(std::trunc(enemy.killReward)) + 20);
}

}  // namespace
}  // namespace fl::scene_test
