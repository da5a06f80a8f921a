// The shotgun boss: where a hit sends it, its pellet cone, when it fires, cover and death.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/BossAI.h"

namespace fl {
namespace {

using S = BossAI::AIState;

class BossYard : public ::testing::Test {
protected:
    BossYard() {
        GameObject* ground = world.CreateGameObject("ground");
        ground->transform().position({0, -0.5f, 0});
        ground->AddComponent<NavMeshSource>(Vector3::zero, Vector3{60, 1, 60}, true);
        ground->AddComponent<BoxCollider>(Vector3{60, 1, 60});
        EXPECT_TRUE(world.GetSystem<NavMeshSystem>().Bake());
        player = world.CreateGameObject("Player");
        player->tag = "Player";
        player->AddComponent<CapsuleCollider>(0.4f, 1.8f, 1, Vector3{0, 0.9f, 0});
        player->transform().position({0, 0, 10});
    }

    // A boss at the origin facing +Z with `count` waypoints on a ring of radius 8.
    BossAI* MakeBoss(size_t count, const std::function<void(BossAI&)>& author = {}) {
        world.BeginBuild();
        GameObject* go = world.CreateGameObject("Boss");
        go->AddComponent<NavMeshAgent>();
        animator = go->AddComponent<Animator>();
        boss = go->AddComponent<BossAI>();
        GameObject* muzzle = world.CreateGameObject("Boss/Muzzle", &go->transform());
        muzzle->transform().localPosition({0, 1.4f, 0.5f});
        boss->gunFirePoint = &muzzle->transform();
        for (size_t i = 0; i < count; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(count);
            GameObject* p = world.CreateGameObject("wp" + std::to_string(i));
            p->transform().position({8 * std::sin(a), 0, -8 * std::cos(a)});
            boss->waypoints.emplace_back(&p->transform());
        }
        if (author) author(*boss);
        world.EndBuild();
        world.Step();
        return boss;
    }

    void RemoveBoss() {
        if (boss) world.Destroy(&boss->gameObject());
        world.Step();
        boss = nullptr;
    }

    // Walls off the sight line between the origin and the player.
    void Wall() {
        GameObject* wall = world.CreateGameObject("wall");
        wall->transform().position({0, 1.5f, 5});
        wall->AddComponent<BoxCollider>(Vector3{20, 4, 0.5f});
    }

    World world;
    GameObject* player = nullptr;
    BossAI* boss = nullptr;
    Animator* animator = nullptr;
};

TEST_F(BossYard, FirstFrameSetsHealthCoverFlagsAndShootingWithoutFiring) {
    LogCapture log;
    MakeBoss(4);
    EXPECT_EQ(boss->currentHealth, 100);
    EXPECT_EQ(boss->isCoverWaypoint, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(boss->coverSpots.size(), 4u);
    EXPECT_EQ(boss->currentState, S::Shooting);
    EXPECT_TRUE(animator->GetBool("IsShooting"));
    // It sees the player from the start but waits for a reason to open fire.
    world.StepSeconds(3);
    EXPECT_FALSE(log.Contains("Boss is shooting."));
}

TEST_F(BossYard, AHitSendsItToAWaypointByRemainingHealth) {
    struct Case {
        int health, damage;
        size_t waypoints;
        int startIndex, expected;
    };
    const Case cases[] = {
        {100, 20, 4, 0, 1},  // 80 > 66
        {70, 10, 4, 0, 2},   // 60 is not above 66
        {44, 10, 4, 0, 2},   // 34 > 33
        {43, 10, 4, 0, 3},   // 33 is not above 33
        {43, 10, 3, 0, 0},   // no fourth waypoint: it keeps its index
        {100, 20, 1, 0, 0},  // a single waypoint is no run target
        {43, 10, 0, 0, 0},   // no waypoints at all: it stays put
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " - " + std::to_string(c.damage) + " with " +
                     std::to_string(c.waypoints) + " waypoints");
        RemoveBoss();
        MakeBoss(c.waypoints);
        boss->currentHealth = c.health;
        boss->currentWaypointIndex = c.startIndex;
        boss->TakeDamage(c.damage);
        EXPECT_EQ(boss->currentHealth, c.health - c.damage);
        EXPECT_EQ(boss->currentWaypointIndex, c.expected);
        if (c.waypoints > 0) {
            EXPECT_EQ(boss->currentState, S::Running);
            EXPECT_FLOAT_EQ(boss->agent->speed(), boss->runSpeed);
        } else {
            EXPECT_EQ(boss->currentState, S::Idle) << "nowhere to run: it catches its breath at once";
        }
    }
}

TEST_F(BossYard, ZeroHealthIsDeathAndADeadBossStaysDown) {
    Wall();  // out of sight: its routines would otherwise be busy shooting
    MakeBoss(4);
    boss->currentHealth = 10;
    boss->TakeDamage(10);
    EXPECT_EQ(boss->currentState, S::Dead);
    EXPECT_TRUE(boss->agent->isStopped());
    EXPECT_EQ(animator->FiredTriggers().back(), "Die");
    boss->TakeDamage(50);
    EXPECT_EQ(boss->currentHealth, 0) << "hits on a dead boss are ignored";
    RemoveBoss();

    // Killed mid-run and mid-cover, with the player in sight: nothing brings it back.
    MakeBoss(4, [](BossAI& b) { b.coverDuration = 0.5f; });
    boss->TakeDamage(20);
    world.StepSeconds(0.2);
    boss->TakeDamage(200);
    world.StepSeconds(4);
    EXPECT_EQ(boss->currentState, S::Dead);
}

TEST_F(BossYard, PelletsFanOutWithinTheSpreadOnBothAxes) {
    player->transform().position({0, 0, 40});  // out of the pellets' reach
    std::vector<GameObject*> trails;
    auto tracer = Prefab("trail", [&trails](World& w) {
        GameObject* go = w.CreateGameObject("Trail");
        go->AddComponent<ParticleSystem>()->main.duration = 0.1f;
        trails.push_back(go);
        return go;
    });
    MakeBoss(4, [&](BossAI& b) {
        b.shotgunPelletCount = 60;
        b.bulletTrail = tracer;
    });
    boss->currentState = S::Shooting;
    LogCapture log;
    boss->InstantiateShotgunPellets();

    ASSERT_EQ(trails.size(), 60u);
    float widestYaw = 0, widestPitch = 0;
    for (GameObject* t : trails) {
        // Each tracer looks along its pellet; the muzzle faces +Z.
        const Vector3 d = t->transform().forward();
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const float pitch = std::asin(-d.y) * 57.29578f;
        EXPECT_LE(std::abs(yaw), 15.01f);
        EXPECT_LE(std::abs(pitch), 15.01f);
        widestYaw = std::max(widestYaw, std::abs(yaw));
        widestPitch = std::max(widestPitch, std::abs(pitch));
    }
    EXPECT_GT(widestYaw, 8.f) << "the spread is used sideways";
    EXPECT_GT(widestPitch, 8.f) << "and up and down";
    const auto lines = log.Messages();
    const auto count = [&](const std::string& m) { return std::count(lines.begin(), lines.end(), m); };
    // Downward pellets strike the ground, the others fly free; each has one line and one tracer line.
    int hitLines = 0, missLines = 0;
    for (const std::string& l : lines) {
        if (l.rfind("Pellet ", 0) != 0) continue;
        (l.find(" hit: ground") != std::string::npos ? hitLines : missLines) += 1;
    }
    EXPECT_EQ(hitLines + missLines, 60);
    EXPECT_EQ(count("Bullet trail instantiated."), hitLines);
    EXPECT_EQ(count("Bullet trail instantiated for missed pellet."), missLines);

    // Without a tracer only the hit and miss lines are written.
    boss->bulletTrail = Prefab();
    log.Clear();
    boss->InstantiateShotgunPellets();
    for (const std::string& l : log.Messages()) EXPECT_EQ(l.find("Bullet trail"), std::string::npos) << l;
    // Out of the Shooting state it does not fire at all.
    boss->currentState = S::Idle;
    log.Clear();
    boss->InstantiateShotgunPellets();
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(BossYard, ItFiresEveryIntervalWhileThePlayerIsInSightAndPatrolsOtherwise) {
    Wall();
    MakeBoss(4, [](BossAI& b) {
        b.bulletTrail = Prefab("trail", [](World& w) {
            GameObject* go = w.CreateGameObject("Trail");
            go->AddComponent<ParticleSystem>()->main.duration = 0.1f;
            return go;
        });
    });
    // Out of sight: it gives up shooting and walks its ring.
    world.StepFrames(3);
    EXPECT_EQ(boss->currentState, S::Patrolling);

    // A hit sends it running; once the wall is gone it breaks off and fires.
    boss->TakeDamage(20);
    EXPECT_EQ(boss->currentState, S::Running);
    world.Destroy(world.Find("wall"));
    LogCapture log;
    world.StepSeconds(4.5);
    EXPECT_EQ(boss->currentState, S::Shooting);
    const auto lines = log.Messages();
    const auto blasts = std::count(lines.begin(), lines.end(), "Boss is shooting.");
    EXPECT_EQ(blasts, 3) << "at once, then every 2 s";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Bullet trail instantiated.") +
                  std::count(lines.begin(), lines.end(), "Bullet trail instantiated for missed pellet."),
              3 * 5);
}

TEST_F(BossYard, TheStateErrorLineIsWrittenInCoverEveryFrameElsewhereOnlyOutOfSight) {
    MakeBoss(4);
    LogCapture log;
    boss->currentState = S::TakingCover;
    world.StepFrames(5);
    EXPECT_EQ(log.Count(LogLevel::Error), 5u) << "in cover, in sight";
    log.Clear();
    boss->currentState = S::Idle;
    world.StepFrames(5);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "idle in sight breaks into shooting, no error";
}

}  // namespace
}  // namespace fl
