/*
 * Bakes a mesh from a few boxes and checks where it exists and how agents travel on it. Each case
 * builds its own world, because the boxes and settings must be in place before Bake reads them.
 * The result is probed in two ways: by sampling single points, and by giving an agent a
 * destination and reading whether its path is complete or partial. The last case bakes a second
 * time under a walking agent, then clears the mesh.
 */
#include "engine/navigation/NavMeshSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace fl {
namespace {

using test::AddAgent;
using test::AddBox;
using test::StepUntilAtRest;

// Is there mesh right above or below this spot?
bool OnMesh(const NavMeshSystem& nav, Vector3 p, float reachY = 0.3f) {
    Vector3 hit;
    // Sampling may return a nearby point, so a hit alone is not enough. It must also lie within a
    // millimetre of p horizontally; otherwise a spot just outside the mesh would pass by snapping
    // up to 0.1 sideways.
    return nav.SamplePosition(p, {0.1f, reachY, 0.1f}, hit) && std::hypot(hit.x - p.x, hit.z - p.z) < 1e-3f;
}

TEST(NavMeshBake, ObstaclesCarveTheMeshWhateverTheOrderTheyAreBuiltIn) {
    for (bool obstacleFirst : {false, true}) {
        SCOPED_TRACE(obstacleFirst ? "obstacle first" : "ground first");
        World world;
        NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
        if (obstacleFirst) AddBox(world, "crate", {0, 1, 0}, {4, 2, 4}, false);
        AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
        if (!obstacleFirst) AddBox(world, "crate", {0, 1, 0}, {4, 2, 4}, false);
        AddBox(world, "kerb", {6, 0.1f, 6}, {2, 0.2f, 2}, false);  // low enough to step on, still carved
        ASSERT_TRUE(nav.Bake());
        EXPECT_GT(nav.polygonCount(), 0);
        EXPECT_FALSE(OnMesh(nav, {0, 0, 0})) << "under the crate";
        EXPECT_FALSE(OnMesh(nav, {0, 2, 0})) << "on the crate";
        EXPECT_FALSE(OnMesh(nav, {6, 0.2f, 6})) << "on the kerb";
        EXPECT_TRUE(OnMesh(nav, {-6, 0, -6}));
    }
}

TEST(NavMeshBake, TheMeshKeepsTheAgentRadiusFromObstaclesAndEdges) {
    for (float radius : {0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(radius);
        World world;
        NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
        nav.settings().agentRadius = radius;
        AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
        AddBox(world, "crate", {0, 1, 0}, {4, 2, 4}, false);
        ASSERT_TRUE(nav.Bake());
        // Voxel rounding: a cell either way.
        const float cell = nav.settings().cellSize + 0.01f;
        EXPECT_FALSE(OnMesh(nav, {2 + radius - cell, 0, 0})) << "beside the crate";
        EXPECT_TRUE(OnMesh(nav, {2 + radius + cell, 0, 0}));
        EXPECT_FALSE(OnMesh(nav, {10 - radius + cell, 0, -5})) << "at the yard's edge";
        EXPECT_TRUE(OnMesh(nav, {10 - radius - cell, 0, -5}));
    }
}

TEST(NavMeshBake, ClearanceUnderABeamFollowsTheAgentHeight) {
    struct Case {
        float beamBottom;
        bool walkableUnder;
    };
    // The needed headroom lies between 1.7 and 2.3, so the cases sit clearly on either side of it
    // and do not depend on voxel rounding.
    for (Case c : {Case{1.0f, false}, Case{1.7f, false}, Case{2.3f, true}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.beamBottom);
        World world;
        NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
        AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
        AddBox(world, "beam", {0, c.beamBottom + 0.5f, 0}, {4, 1, 20}, false);
        ASSERT_TRUE(nav.Bake());
        EXPECT_EQ(OnMesh(nav, {0, 0, 0}), c.walkableUnder);
    }
}

TEST(NavMeshBake, StepsUpToTheClimbHeightJoinTheGround) {
    struct Case {
        float step;
        NavPathStatus status;
    };
    for (Case c : {Case{0.3f, NavPathStatus::ok}, Case{0.6f, NavPathStatus::partial}}) {
        SCOPED_TRACE(c.step);
        World world;
        NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
        AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
        // Centred at half its height, the dais stands on the ground with its top at exactly
        // c.step. The request succeeds for both heights; just the status shows whether the top is
        // connected.
        AddBox(world, "dais", {5, c.step / 2, 0}, {6, c.step, 6}, true);
        ASSERT_TRUE(nav.Bake());
        NavMeshAgent* agent = AddAgent(world, {-6, 0, 0});
        ASSERT_TRUE(agent->SetDestination({5, c.step, 0}));
        EXPECT_EQ(agent->pathStatus(), c.status);
    }
}

// A slab from the ground up to a platform whose top is at 1.5 m, at the given slope.
void AddRamp(World& world, float degrees) {
    const float rise = 1.5f;
    const float angle = degrees * Mathf::Deg2Rad;
    const float run = rise / std::tan(angle);
    const float thickness = 0.2f;
    const Vector3 along{std::cos(angle), std::sin(angle), 0};
    const Vector3 normal{-std::sin(angle), std::cos(angle), 0};
    const Vector3 topMiddle{4 - run / 2, rise / 2, 0};
    GameObject* ramp = AddBox(world, "ramp", topMiddle - normal * (thickness / 2),
                              {rise / std::sin(angle) + 0.2f, thickness, 4}, true);
    ramp->transform().rotation(Quaternion::FromToRotation(Vector3::right, along));
}

TEST(NavMeshBake, RampsWithinTheSlopeLeadUpAndTheAgentFollowsTheirSurface) {
    World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    AddBox(world, "ground", {0, -0.5f, 0}, {30, 1, 20}, true);
    AddBox(world, "platform", {7, 0.75f, 0}, {6, 1.5f, 6}, true);
    AddRamp(world, 20);
    ASSERT_TRUE(nav.Bake());
    // The reach of 0.5 from the ground cannot touch the platform's top at 1.5, so a hit here could
    // only be mesh inside the box.
    EXPECT_FALSE(OnMesh(nav, {7, 0, 0}, 0.5f)) << "the platform is solid, not hollow";

    NavMeshAgent* agent = AddAgent(world, {-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 1.5f, 0}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::ok);
    const float run = 1.5f / std::tan(20 * Mathf::Deg2Rad);
    for (int frame = 0; frame < 60 * 10 && agent->remainingDistance() > 0; ++frame) {
        world.Step();
        const Vector3 p = agent->transform().position();
        // Height of the ideal surface under the agent: 0 before the foot, 1.5 on the platform and
        // linear between. At x = 2 it is 2.12 / 4.12 * 1.5, about 0.77.
        const float surface = std::clamp((p.x - (4 - run)) / run, 0.0f, 1.0f) * 1.5f;
        if (std::abs(p.z) < 1) {
            ASSERT_NEAR(p.y, surface, 0.2f) << "frame " << frame << " at " << p;
        }
    }
    EXPECT_NEAR(agent->transform().position().y, 1.5f, 0.05f);
    EXPECT_NEAR(agent->transform().position().x, 8, 0.02f);
}

TEST(NavMeshBake, RampsSteeperThanTheSlopeAreNotWalkable) {
    World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    AddBox(world, "ground", {0, -0.5f, 0}, {30, 1, 20}, true);
    AddBox(world, "platform", {7, 0.75f, 0}, {6, 1.5f, 6}, true);
    AddRamp(world, 60);
    ASSERT_TRUE(nav.Bake());
    // Probes the middle of the ramp's upper surface, halfway up at height 0.75.
    EXPECT_FALSE(OnMesh(nav, {4 - 0.75f / std::tan(60 * Mathf::Deg2Rad), 0.75f, 0}));
    NavMeshAgent* agent = AddAgent(world, {-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 1.5f, 0}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::partial);
}

TEST(NavMeshBake, DegenerateSourcesAreLoggedAndSkipped) {
    World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
    AddBox(world, "flat", {0, 1, 0}, {0, 1, 1}, false);
    AddBox(world, "inside out", {0, 1, 0}, {2, -1, 2}, false);
    AddBox(world, "nowhere", {0, 1, 0}, {std::nanf(""), 1, 1}, false);
    AddBox(world, "squashed", {3, 1, 3}, {2, 2, 2}, false)->transform().localScale({1, 0, 1});
    // Opened after the boxes are added, so the four errors counted below come from the bake, one
    // for each bad box.
    LogCapture log;
    ASSERT_TRUE(nav.Bake());
    EXPECT_TRUE(log.Contains("NavMeshSource on 'flat': size (0, 1, 1) must be > 0 on every axis; skipped"));
    EXPECT_TRUE(log.Contains("NavMeshSource on 'inside out': size (2, -1, 2)"));
    EXPECT_TRUE(log.Contains("NavMeshSource on 'nowhere': size (NaN, 1, 1)"));
    EXPECT_TRUE(log.Contains("NavMeshSource on 'squashed': its transform's scale flattens the box"));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    // Three of the four bad boxes are centred above this spot, so a box that was not skipped could
    // leave a hole here.
    EXPECT_TRUE(OnMesh(nav, {0, 0, 0})) << "the skipped boxes carve nothing";
}

TEST(NavMeshBake, ARebakePutsAgentsBackOnTheMeshAndReplansTheirPaths) {
    World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
    ASSERT_TRUE(nav.Bake());
    NavMeshAgent* agent = AddAgent(world, {-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    world.StepFrames(30);
    // Taken right before the rebake with no step in between, so both distances are measured from
    // the same spot. The crate covers x 0 to 4 across the straight line, and the longer figure
    // afterwards comes without a new SetDestination call.
    const float straight = agent->remainingDistance();
    AddBox(world, "crate", {2, 1, 0}, {4, 2, 4}, false);
    ASSERT_TRUE(nav.Bake());
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), straight + 0.5f);
    ASSERT_GT(StepUntilAtRest(world, *agent), 0);
    EXPECT_NEAR(agent->transform().position().x, 8, 0.02f);

    nav.Clear();
    EXPECT_FALSE(nav.hasNavMesh());
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
}

}  // namespace
}  // namespace fl
