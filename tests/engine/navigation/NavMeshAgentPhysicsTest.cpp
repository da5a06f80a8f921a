// Agents and the physics together: the agent owns the position of a dynamic body, and its
// walk still reaches the physics' trigger callbacks.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace fl {
namespace {

using test::AddAgent;
using test::AddBox;
using test::StepUntilAtRest;

struct TriggerCounter : Behaviour {
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

// A player-like agent with a capsule and a dynamic body walks through a trigger zone.
void WalkThroughZone(RigidbodyConstraints freeze) {
    World world;
    AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
    ASSERT_TRUE(world.GetSystem<NavMeshSystem>().Bake());
    GameObject* zone = world.CreateGameObject("zone");
    zone->transform().position({4, 1, -7});
    zone->AddComponent<BoxCollider>(Vector3{1, 2, 4})->isTrigger(true);
    TriggerCounter* zoneLog = zone->AddComponent<TriggerCounter>();

    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7}, "player");
    GameObject& player = agent->gameObject();
    player.AddComponent<CapsuleCollider>();
    player.AddComponent<Rigidbody>()->constraints(freeze);
    TriggerCounter* playerLog = player.AddComponent<TriggerCounter>();

    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));
    ASSERT_GT(StepUntilAtRest(world, *agent), 0);
    EXPECT_NEAR(agent->transform().position().x, 8, 0.02f);
    EXPECT_NEAR(agent->transform().position().y, 0, 1e-3f);
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(playerLog->enters, 1);
    // At rest, the body does not drift the agent off its spot.
    world.StepFrames(60);
    EXPECT_NEAR(agent->transform().position().x, 8, 0.02f);
    EXPECT_NEAR(agent->transform().position().y, 0, 1e-3f);
}

TEST(AgentWithPhysics, TheAgentOwnsADynamicBodysPositionAndWalksIntoTriggers) {
    {
        SCOPED_TRACE("height and rotations frozen, as the player is set up");
        WalkThroughZone(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    }
    {
        SCOPED_TRACE("nothing frozen: gravity pulls at it every step");
        WalkThroughZone(RigidbodyConstraints::None);
    }
}

}  // namespace
}  // namespace fl

namespace fl::test {
namespace {

// A ray cast in Update sees where the agent moved its collider this frame, not a frame late.
TEST_F(NavYard, UpdateRayCastsSeeTheAgentsPoseOfThisFrame) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -8});
    agent->gameObject().AddComponent<BoxCollider>()->size({0.02f, 2, 0.02f});  // thinner than a frame's step
    struct Watcher : Behaviour {
        NavMeshAgent* agent = nullptr;
        int misses = 0, checks = 0;
        void Update() override {
            const Vector3 p = agent->transform().position();
            RaycastHit hit;
            ++checks;
            if (!Physics::Raycast(p + Vector3{0, 10, 0}, Vector3::down, hit, 20) || hit.gameObject() != &agent->gameObject())
                ++misses;
        }
    };
    auto* watcher = world.CreateGameObject("watcher")->AddComponent<Watcher>();
    watcher->agent = agent;
    ASSERT_TRUE(agent->SetDestination({8, 0, 8}));
    world.StepFrames(120);
    EXPECT_GT(watcher->checks, 100);
    EXPECT_EQ(watcher->misses, 0);
}

}  // namespace
}  // namespace fl::test
