/*
 * Drives a navigation agent through whole walks and checks what a caller can read back. A typical
 * case places an agent, asks for a destination, reads the planned distance and status at once,
 * then steps the world and compares the motion with that plan. Other cases break off the walk by
 * stopping, resetting, disabling or warping, and check which of path, velocity and position
 * survive. The rest cover missing meshes, scene loading and bad numbers, where the outcome shows
 * in return values, path status and captured log text.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace fl {
namespace {

using test::AddAgent;
using test::AddBox;
using test::NavYard;
using test::StepUntilAtRest;

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

using AgentWalk = NavYard;

TEST_F(AgentWalk, GoesAroundTheCrateAndArrives) {
    NavMeshAgent* agent = AddAgent(world, {-6, 0, 0.3f});
    const Vector3 goal{6, 0, -0.3f};
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::ok);
    const float planned = agent->remainingDistance();
    const float straight = Flat(agent->nextPosition(), goal);
    // The straight line is about 12 m long and runs through the crate, so a plan of that length
    // would mean the obstacle was ignored. The upper bound rules out a needlessly long detour.
    EXPECT_GT(planned, straight + 0.5f) << "the path must bend around the crate";
    EXPECT_LT(planned, straight + 4.0f);

    // Walk it frame by frame: never into the crate, and the distance walked is the one planned.
    float walked = 0;
    Vector3 last = agent->transform().position();
    float lastRemaining = planned;
    Vector3 lastCorner = agent->steeringTarget();
    int frames = 0;
    // Both conditions are needed: the distance says the goal is reached, the velocity that braking
    // is over. The cap of 1200 frames is 20 seconds at 60 frames a second and turns an agent that
    // never arrives into a failed assertion instead of a hang.
    for (; frames < 60 * 20 && !(agent->remainingDistance() <= agent->stoppingDistance() && agent->velocity() == Vector3::zero); ++frames) {
        world.Step();
        const Vector3 p = agent->transform().position();
        ASSERT_FALSE(InsideCrate(p, 0.2f)) << "frame " << frames << " at " << p;
        EXPECT_NEAR(p.y, 0, 0.05f);
        walked += Vector3::Distance(p, last);
        last = p;
        EXPECT_LE(agent->remainingDistance(), lastRemaining + 1e-3f) << "frame " << frames;
        lastRemaining = agent->remainingDistance();
        // On the final stretch the steering target is the goal itself. Skipping that value keeps
        // the last corner before it, from which the direction of the last leg is worked out below.
        if (agent->steeringTarget() != goal) lastCorner = agent->steeringTarget();
    }
    ASSERT_LT(frames, 60 * 20) << "never arrived";
    EXPECT_NEAR(walked, planned, 0.25f);
    EXPECT_LT(Flat(agent->transform().position(), goal), 0.02f);
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
    EXPECT_TRUE(agent->hasPath());
    // It turned to face the way it walked the last stretch.
    const Vector3 lastLeg = (goal - lastCorner).normalized();
    // Between unit vectors, a dot product above 0.99 allows about 8 degrees of error.
    EXPECT_GT(Vector3::Dot(agent->transform().forward(), lastLeg), 0.99f);
}

TEST_F(AgentWalk, StopsWhenTheRemainingDistanceReachesTheStoppingDistance) {
    for (float stopping : {0.0f, 1.0f, 2.5f}) {
        SCOPED_TRACE(stopping);
        NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
        agent->stoppingDistance(stopping);
        const Vector3 goal{8, 0, -7};
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_NEAR(agent->remainingDistance(), 16, 0.05f);
        float topSpeed = 0;
        int frames = 0;
        // The run has to be long enough to reach full speed. With the defaults of 3.5 for speed
        // and 8 for acceleration that takes about 0.77 m (3.5 * 3.5 / 16), and even the largest
        // stopping distance leaves 13.5 m.
        while (agent->remainingDistance() > agent->stoppingDistance() && frames < 60 * 20) {
            world.Step();
            topSpeed = std::max(topSpeed, agent->velocity().magnitude());
            ++frames;
        }
        EXPECT_NEAR(topSpeed, agent->speed(), 1e-3f);
        // It brakes into the stopping distance, not through it.
        ASSERT_GT(StepUntilAtRest(world, *agent), 0);
        // The upper bound has no tolerance, because an arrival test of the form remainingDistance
        // <= stoppingDistance would never succeed for an agent resting a hair too far out. With a
        // stopping distance of 0 the remainder must be exactly 0.
        EXPECT_LE(agent->remainingDistance(), stopping);
        EXPECT_GT(agent->remainingDistance(), stopping - 0.05f);
        EXPECT_NEAR(Flat(agent->transform().position(), goal), stopping, 0.05f);
        world.Destroy(&agent->gameObject());
        world.Step();
    }
}

TEST_F(AgentWalk, AnArrivalCheckHoldsInsideSetDestinationWhenAlreadyWithinStoppingDistance) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    agent->stoppingDistance(3);
    ASSERT_TRUE(agent->SetDestination({-6, 0, -7}));
    // Read before any step is run: the target is 2 m away and the stopping distance is 3, so a
    // caller that tests for arrival right after the request already gets a yes.
    EXPECT_NEAR(agent->remainingDistance(), 2, 0.01f);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance());
    const Vector3 start = agent->transform().position();
    world.StepFrames(30);
    EXPECT_EQ(agent->transform().position(), start);
}

TEST_F(AgentWalk, RemainingDistanceIsThePathJustPlanned) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));
    EXPECT_NEAR(agent->remainingDistance(), 16, 0.05f);
    world.StepFrames(40);
    const Vector3 here = agent->nextPosition();
    ASSERT_GT(here.x, -7.5f);
    // A second, nearer destination: the figure is the new path's, on return.
    ASSERT_TRUE(agent->SetDestination({here.x + 1.5f, 0, -7}));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), 1.5f, 0.02f);
    // And one behind the crate: the bent path, not the straight line.
    const Vector3 behind{4, 0, 7};
    ASSERT_TRUE(agent->SetDestination(behind));
    EXPECT_GT(agent->remainingDistance(), Flat(agent->nextPosition(), behind) + 0.3f);
    EXPECT_NE(agent->steeringTarget(), behind) << "it first walks to the crate's corner";
}

TEST_F(AgentWalk, IsStoppedHoldsPositionAndKeepsThePath) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));
    world.StepFrames(30);
    agent->isStopped(true);
    // Stopping takes the velocity away within the call itself, with no braking phase.
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    const Vector3 held = agent->transform().position();
    const float remaining = agent->remainingDistance();
    world.StepFrames(60);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), remaining);

    agent->isStopped(false);
    ASSERT_GT(StepUntilAtRest(world, *agent), 0);
    EXPECT_LT(Flat(agent->transform().position(), {8, 0, -7}), 0.02f);
}

TEST_F(AgentWalk, ResetPathDropsThePathAndTheAgentComesToRest) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));
    world.StepFrames(60);
    ASSERT_GT(agent->velocity().magnitude(), 1);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // Infinity rather than 0, so that an arrival test against a finite stopping distance cannot
    // succeed for an agent without a path.
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::no_path);
    // Unlike with isStopped, the velocity is not expected to be zero at once, so the agent gets
    // time to slow down before its resting place is recorded.
    ASSERT_GT(StepUntilAtRest(world, *agent, 2), 0);
    const Vector3 rest = agent->transform().position();
    EXPECT_LT(rest.x, 0) << "it stopped short of the old destination";
    world.StepFrames(30);
    EXPECT_EQ(agent->transform().position(), rest);
}

TEST_F(AgentWalk, DisablingMidWalkStopsItAndEnablingPlacesItAgain) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));
    world.StepFrames(45);
    agent->enabled(false);
    EXPECT_FALSE(agent->isActiveAndEnabled());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    const Vector3 frozen = agent->transform().position();
    world.StepFrames(60);
    EXPECT_EQ(agent->transform().position(), frozen);
    {
        LogCapture log;
        EXPECT_FALSE(agent->SetDestination({8, 0, -7}));
        EXPECT_TRUE(log.Contains("disabled or inactive"));
    }
    // Enabling puts it on the mesh where its transform now is.
    agent->transform().position({5, 3, 5});
    // The position set while disabled counts: from (5, 3, 5) the agent is put straight down onto
    // the mesh at height 0. The old path does not come back, so a caller has to ask for a
    // destination again.
    agent->enabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->transform().position(), Vector3(5, 0, 5));

    // Deactivating the object does the same as disabling the agent.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    world.StepFrames(20);
    agent->gameObject().SetActive(false);
    EXPECT_FALSE(agent->hasPath());
    const Vector3 parked = agent->transform().position();
    world.StepFrames(20);
    EXPECT_EQ(agent->transform().position(), parked);
}

TEST_F(AgentWalk, DestinationsOffTheMeshSnapWithinTheSearchExtentsOrGiveNoPath) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    // Just past the yard's edge: the nearest edge point. The mesh keeps the agent radius
    // from the edge.
    ASSERT_TRUE(agent->SetDestination({11, 0, -7}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::ok);
    // destination() reports the snapped point, not the requested x of 11. The remaining distance
    // is then checked against that reported value plus 8, since the agent starts at x = -8, so the
    // looser tolerance here does not carry over.
    EXPECT_NEAR(agent->destination().x, 10 - nav.settings().agentRadius, 0.25f);
    EXPECT_NEAR(agent->remainingDistance(), agent->destination().x + 8, 0.05f);

    // Far away: refused, logged, and the previous path is gone rather than reported.
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({100, 0, -7}));
    EXPECT_TRUE(log.Contains("destination (100, 0, -7) has no navmesh within"));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::no_path);
    const Vector3 start = agent->transform().position();
    world.StepFrames(30);
    EXPECT_EQ(agent->transform().position(), start);
}

TEST(AgentPartialPath, WalksToTheClosestReachablePoint) {
    World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    AddBox(world, "near", {0, -0.5f, 0}, {10, 1, 10}, true);
    AddBox(world, "island", {20, -0.5f, 0}, {10, 1, 10}, true);  // across a 10 m gap
    ASSERT_TRUE(nav.Bake());
    NavMeshAgent* agent = AddAgent(world, {-3, 0, 0});
    ASSERT_TRUE(agent->SetDestination({20, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::partial);
    EXPECT_NEAR(agent->destination().x, 20, 0.05f);
    const float edge = 5 - nav.settings().agentRadius;
    // The near slab ends at x = 5, less the agent radius, and the agent starts at x = -3, hence
    // edge + 3. The distance runs to that reachable end, while destination() keeps the island's x
    // of 20.
    EXPECT_NEAR(agent->remainingDistance(), edge + 3, 0.25f);
    ASSERT_GT(StepUntilAtRest(world, *agent), 0);
    EXPECT_NEAR(agent->transform().position().x, edge, 0.25f);
    // It reaches 0 although the island is still far off, so an arrival test alone cannot tell a
    // partial path from a full one; pathStatus() can.
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
}

TEST_F(AgentWalk, TheAgentOwnsItsPositionWarpMovesIt) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    agent->baseOffset(1);
    ASSERT_TRUE(agent->Warp({-8, 0, -7}));
    EXPECT_EQ(agent->transform().position(), Vector3(-8, 1, -7));
    // A hand-made move of an enabled agent's transform is put back...
    agent->transform().position({4, 1, 4});
    world.Step();
    EXPECT_EQ(agent->transform().position(), Vector3(-8, 1, -7));
    // ...Warp is the way, and it drops the path.
    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));
    ASSERT_TRUE(agent->Warp({6, 0, 6}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->transform().position(), Vector3(6, 1, 6));
    world.Step();
    EXPECT_EQ(agent->transform().position(), Vector3(6, 1, 6));
    // updatePosition off: the simulation runs, the transform stays.
    agent->updatePosition(false);
    ASSERT_TRUE(agent->SetDestination({6, 0, -6}));
    world.StepFrames(30);
    EXPECT_EQ(agent->transform().position(), Vector3(6, 1, 6));
    // The simulated position has moved on from z = 6 while the transform has not, so with
    // updatePosition off the agent's progress has to be read from nextPosition().
    EXPECT_LT(agent->nextPosition().z, 5.5f);
}

TEST_F(AgentWalk, TurnsUprightTowardItsVelocityAtTheAngularSpeed) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    agent->angularSpeed(90);
    ASSERT_EQ(agent->transform().forward(), Vector3::forward);
    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));  // due right
    // 30 frames are half a second, so 90 degrees a second gives 45. The next 60 frames would allow
    // another 90, but the turn ends at 90, the direction of travel.
    world.StepFrames(30);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 45, 0.5f);
    world.StepFrames(60);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(agent->transform().up().y, 1, 1e-5f);
    agent->updateRotation(false);
    ASSERT_TRUE(agent->SetDestination({-8, 0, -7}));
    world.StepFrames(60);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90, 0.5f);
}

TEST_F(AgentWalk, NothingMovesAtTimeScaleZero) {
    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));
    world.StepFrames(10);
    const Vector3 at = agent->transform().position();
    Time::timeScale(0);
    world.StepFrames(30);
    EXPECT_EQ(agent->transform().position(), at);
    // The path outlives the pause: the agent walks on without a new request.
    Time::timeScale(1);
    world.StepFrames(10);
    EXPECT_GT(agent->transform().position().x, at.x);
}

TEST(AgentNoMesh, ReportsNoPathAndNeverMoves) {
    World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    AddBox(world, "pillar", {0, 1, 0}, {1, 2, 1}, false);  // obstacles only
    {
        LogCapture log;
        EXPECT_FALSE(nav.Bake());
        EXPECT_TRUE(log.Contains("no walkable NavMeshSource"));
    }
    EXPECT_FALSE(nav.hasNavMesh());
    NavMeshAgent* agent = AddAgent(world, {3, 0, 3});
    EXPECT_FALSE(agent->isOnNavMesh());
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({-3, 0, -3}));
    EXPECT_FALSE(agent->SetDestination({-3, 0, -3}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "one warning, not one per call";
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::no_path);
    world.StepFrames(30);
    EXPECT_EQ(agent->transform().position(), Vector3(3, 0, 3));
}

TEST(AgentSceneLoad, AgentsBuiltWithTheSceneArePlacedByItsBake) {
    World world;
    NavMeshAgent* agent = nullptr;
    world.scenes().Register("Yard", [&](World& w) {
        AddBox(w, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
        agent = AddAgent(w, {2, 1.5f, 2});
    });
    world.scenes().LoadNow("Yard");
    ASSERT_NE(agent, nullptr);
    // Nothing in this case calls Bake: loading the scene produced the mesh, and the agent created
    // at height 1.5 was set down on it at 0.
    ASSERT_TRUE(world.GetSystem<NavMeshSystem>().hasNavMesh());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform().position(), Vector3(2, 0, 2));
    ASSERT_TRUE(agent->SetDestination({-2, 0, -2}));
    EXPECT_NEAR(agent->remainingDistance(), std::sqrt(32.0f), 0.02f);

    // A scene that does not navigate drops the mesh without a word.
    world.scenes().Register("Menu", [](World& w) { w.CreateGameObject("title"); });
    LogCapture log;
    world.scenes().LoadNow("Menu");
    EXPECT_FALSE(world.GetSystem<NavMeshSystem>().hasNavMesh());
    // An explicit Bake with obstacles but no walkable ground does log a complaint, as the case
    // above shows; a scene with no navigation boxes must load silently.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(AgentWalk, BadValuesAreLoggedAndSkipped) {
    LogCapture log;
    NavMeshAgent* lost = AddAgent(world, {std::nanf(""), 0, 0}, "lost");
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_TRUE(log.Contains("NavMeshAgent on 'lost': position (NaN, 0, 0) is not a number"));
    EXPECT_FALSE(lost->SetDestination({1, 0, 1}));

    NavMeshAgent* agent = AddAgent(world, {-8, 0, -7});
    const float nan = std::nanf("");
    EXPECT_FALSE(agent->SetDestination({nan, 0, 0}));
    // A destination that is not a number gives invalid, whereas a proper one too far from the mesh
    // gives no_path.
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::invalid);
    EXPECT_FALSE(agent->Warp({0, nan, 0}));
    EXPECT_FALSE(agent->Warp({0, 0, 100}));
    EXPECT_TRUE(agent->isOnNavMesh()) << "a failed warp leaves the agent where it was";
    EXPECT_EQ(agent->transform().position(), Vector3(-8, 0, -7));

    agent->speed(-1);
    agent->acceleration(nan);
    agent->stoppingDistance(-0.5f);
    // Rejected values leave the earlier ones in place, here the defaults 3.5, 8 and 0. The walk at
    // the end shows the agent still moves and arrives with them.
    EXPECT_EQ(agent->speed(), 3.5f);
    EXPECT_EQ(agent->acceleration(), 8.0f);
    EXPECT_EQ(agent->stoppingDistance(), 0.0f);
    EXPECT_TRUE(log.Contains("speed -1 must be a number >= 0; keeping 3.5"));
    ASSERT_TRUE(agent->SetDestination({8, 0, -7}));
    ASSERT_GT(StepUntilAtRest(world, *agent), 0);
}

}  // namespace
}  // namespace fl
