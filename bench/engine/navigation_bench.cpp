// Navigation per frame: 32 agents walking to targets across a 100 x 100 m yard with 30
// crates, through our NavMeshSystem and through raw Detour doing the same work (the same
// tile, one path corridor per agent, the same steering), plus DetourCrowd for reference,
// and heap allocations per steady frame of a whole World with 30 walking agents.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/engine/alloc_counter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSystem.h"

namespace {

using fl::NavMeshAgent;
using fl::NavMeshSystem;
using fl::Vector3;

// The time step, top speed and acceleration are shared by our system, the raw Detour copy and the
// crowd, so the timings compare code and not different motion.
constexpr float kDt = 1.0f / 60;
constexpr float kSpeed = 3.5f;
constexpr float kAcceleration = 8.0f;

struct Box {
    // size is the full extent; NavBoxes halves it.
    Vector3 center, size;
    bool walkable;
};

// The yard: ground and a 6 x 5 grid of crates, each nudged off the grid.
std::vector<Box> Yard() {
    // The ground is 1 m thick with its centre at -0.5, so its top lies at y = 0. The crates are 2
    // m high with their centres at 1 and stand on it.
    std::vector<Box> boxes{{{0, -0.5f, 0}, {100, 1, 100}, true}};
    // A generator of its own with a fixed seed: each call to Yard gives the same boxes. The scenes
    // below call it separately and count on getting the same mesh.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result lies in [0, 1) and
        // cannot round up to 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 30; ++i) {
        // Columns are 15 m apart and rows 18 m, each crate nudged by up to 3 m either way. Crate 8
        // is in column 2 of row 1, so it starts from x = -7.5, z = -18.
        const float x = -37.5f + 15.0f * static_cast<float>(i % 6) + (next() - 0.5f) * 6;
        const float z = -36.0f + 18.0f * static_cast<float>(i / 6) + (next() - 0.5f) * 6;
        // Crates are 2 to 5 m wide. Two neighbours in a row nudged towards each other still have
        // centres 9 m apart, which leaves a gap of at least 4 m to walk through.
        boxes.push_back({{x, 1, z}, {2 + next() * 3, 2, 2 + next() * 3}, false});
    }
    return boxes;
}

std::vector<fl::NavBox> NavBoxes(const std::vector<Box>& boxes) {
    std::vector<fl::NavBox> out;
    for (const Box& b : boxes) {
        fl::NavBox n;
        n.center = b.center;
        // The boxes are not rotated, so each half axis has a single component: a crate 4 m wide
        // gets {2, 0, 0} as its first.
        n.halfAxes[0] = {b.size.x / 2, 0, 0};
        n.halfAxes[1] = {0, b.size.y / 2, 0};
        n.halfAxes[2] = {0, 0, b.size.z / 2};
        n.walkable = b.walkable;
        out.push_back(n);
    }
    return out;
}

// Start points and a long list of targets, all on the mesh, the same for every side.
struct Errands {
    std::vector<Vector3> starts;
    std::vector<Vector3> targets;
};

Errands MakeErrands(const NavMeshSystem& nav, int agents) {
    Errands e;
    uint32_t seed = 777;
    auto point = [&] {
        // Draws points until one lies on the mesh or within the small search box around it; most
        // points inside a crate are drawn again. The mesh must be baked before this runs, as the
        // loop ends only on a hit.
        for (;;) {
            seed = seed * 1664525u + 1013904223u;
            // Spans 45 m either way, which keeps points 5 m inside the edge of the ground.
            const float x = (static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f) * 90;
            seed = seed * 1664525u + 1013904223u;
            const float z = (static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f) * 90;
            Vector3 hit;
            if (nav.SamplePosition({x, 0, z}, {0.5f, 1, 0.5f}, hit)) return hit;
        }
    };
    // Starts and targets come from one stream, so a different number of agents also changes the
    // targets. Sides that are to be compared must use the same count, or share one Errands.
    for (int i = 0; i < agents; ++i) e.starts.push_back(point());
    for (int i = 0; i < 4096; ++i) e.targets.push_back(point());
    return e;
}

// ---------------------------------------------------------------- ours

struct OurScene {
    // Declared before nav, which is initialized from it.
    fl::World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    std::vector<NavMeshAgent*> agents;
    Errands errands;
    size_t nextTarget = 0;

    explicit OurScene(int count) {
        for (const Box& b : Yard()) {
            fl::GameObject* go = world.CreateGameObject(b.walkable ? "ground" : "crate");
            go->transform().position(b.center);
            go->AddComponent<fl::NavMeshSource>(Vector3::zero, b.size, b.walkable);
        }
        // The order matters: the crates and ground must exist before the bake, and MakeErrands
        // samples the baked mesh to find the points at which the agents are then placed.
        nav.Bake();
        errands = MakeErrands(nav, count);
        for (int i = 0; i < count; ++i) {
            fl::GameObject* go = world.CreateGameObject("agent");
            go->transform().position(errands.starts[i]);
            NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
            agent->speed(kSpeed);
            agent->acceleration(kAcceleration);
            agent->SetDestination(errands.targets[nextTarget++]);
            agents.push_back(agent);
        }
    }
    // What the game's code does: send an agent that has arrived somewhere else.
    void Retarget() {
        // Agents take targets from one shared cursor in the order of this loop, and the list wraps
        // after 4,096. An agent without a path is passed over.
        for (NavMeshAgent* a : agents)
            if (a->hasPath() && a->remainingDistance() <= 0)
                a->SetDestination(errands.targets[nextTarget++ % errands.targets.size()]);
    }
    void Update() {
        Retarget();
        // Calls the system directly instead of stepping the World, so only navigation is timed.
        nav.OnSimulate(world, kDt);
    }
};

// ---------------------------------------------------------------- raw Detour

// The same tile, a corridor per agent and the same steering, without components and
// transforms: what the system costs on top of Detour.
struct RawScene {
    // The system's own limits, so both sides plan and steer with equally large buffers.
    static constexpr int kMaxCorners = NavMeshSystem::kMaxCorners;
    static constexpr int kMaxPath = NavMeshSystem::kMaxPathPolygons;

    struct Agent {
        dtPathCorridor corridor;
        // Packed x, y, z triples: corner i starts at index i * 3.
        float corners[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef polys[kMaxCorners];
        // tail[i] is the length of the path from corner i to the target, filled in by Refresh.
        float tail[kMaxCorners];
        int cornerCount = 0;
        float vel[3] = {0, 0, 0};
        bool hasPath = false;
        float remaining = 0;
    };

    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    // Scratch space shared by the agents. It is used only within SetDestination, and the corridor
    // copies what it needs from it.
    dtPolyRef path[kMaxPath];
    std::vector<std::unique_ptr<Agent>> agents;
    Errands errands;
    size_t nextTarget = 0;
    // Half extents of the box searched for the nearest polygon.
    const float extents[3] = {2, 3, 2};

    RawScene(int count, const Errands& e) : errands(e) {
        fl::NavMeshBuildResult built = fl::BuildNavMeshTile(NavBoxes(Yard()), fl::NavMeshBuildSettings{});
        // The size is read first because Release gives the bytes away. With DT_TILE_FREE_DATA the
        // mesh owns them from then on and frees them itself.
        const int size = built.tile.size();
        mesh->init(built.tile.Release(), size, DT_TILE_FREE_DATA);
        query->init(mesh, NavMeshSystem::kMaxSearchNodes);
        filter.setIncludeFlags(1);
        for (int i = 0; i < count; ++i) {
            auto a = std::make_unique<Agent>();
            a->corridor.init(kMaxPath);
            dtPolyRef ref;
            float nearest[3];
            // Passes a Vector3 as Detour's float[3], which relies on x, y and z lying next to each
            // other.
            query->findNearestPoly(&errands.starts[i].x, extents, &filter, &ref, nearest);
            // Puts the corridor on the mesh before SetDestination, which plans from the corridor's
            // first polygon and position.
            a->corridor.reset(ref, nearest);
            SetDestination(*a, errands.targets[nextTarget++]);
            agents.push_back(std::move(a));
        }
    }
    ~RawScene() {
        // The query points into the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Asks the corridor for the next corners of the straightened path, then sums the tails from
    // back to front. Must run again whenever the corners may have changed, since Step and
    // Remaining read the stored ones.
    void Refresh(Agent& a) {
        const int n = a.corridor.findCorners(a.corners, a.flags, a.polys, kMaxCorners, query, &filter);
        a.cornerCount = n;
        if (n == 0) return;
        // A last corner flagged as the end is the target itself. Otherwise more corners follow
        // than were returned, and the straight line to the target stands in for the rest.
        a.tail[n - 1] = (a.flags[n - 1] & DT_STRAIGHTPATH_END) ? 0 : dtVdist(&a.corners[(n - 1) * 3], a.corridor.getTarget());
        // With corners A, B and C, where AB is 4 m, BC is 3 m and C is the end, the tails are 7, 3
        // and 0.
        for (int i = n - 2; i >= 0; --i) a.tail[i] = a.tail[i + 1] + dtVdist(&a.corners[i * 3], &a.corners[(i + 1) * 3]);
    }
    void Remaining(Agent& a) {
        // Only the leg to the first corner changes while walking, so the rest is not summed again:
        // 2 m before A in that example gives 9. No corners means 0, which Update takes as arrival.
        a.remaining = a.cornerCount == 0 ? 0 : dtVdist(a.corridor.getPos(), a.corners) + a.tail[0];
    }
    void SetDestination(Agent& a, const Vector3& target) {
        dtPolyRef endRef;
        float end[3];
        query->findNearestPoly(&target.x, extents, &filter, &endRef, end);
        int count = 0;
        query->findPath(a.corridor.getFirstPoly(), endRef, a.corridor.getPos(), end, &filter, path, &count, kMaxPath);
        float goal[3] = {end[0], end[1], end[2]};
        // The path stops short when the target cannot be reached or the buffer is full. The goal
        // then becomes the point nearest the target on the last polygon reached, so that it lies
        // within the corridor.
        if (count > 0 && path[count - 1] != endRef) query->closestPointOnPoly(path[count - 1], end, goal, nullptr);
        a.corridor.setCorridor(goal, path, count);
        a.hasPath = count > 0;
        Refresh(a);
        Remaining(a);
    }
    // Moves one agent by one frame: choose a velocity towards the first corner, limit how fast it
    // changes, cut the step at the target, let the corridor slide it along the mesh, then renew
    // the corners if needed.
    void Step(Agent& a, float dt) {
        const float* pos = a.corridor.getPos();
        // Copied because getPos points into the corridor, which movePosition overwrites; the
        // starting point is needed again afterwards for the real velocity.
        const float start[3] = {pos[0], pos[1], pos[2]};
        const bool walking = a.hasPath && a.cornerCount > 0;
        float desired[3] = {0, 0, 0}, to[3] = {0, 0, 0};
        float dist = 0, room = 0, cap = 0;
        if (walking) {
            dtVsub(to, a.corners, start);
            dist = dtVlen(to);
            room = dist + a.tail[0];
            // The highest speed from which the agent can still brake to a stop in the room left,
            // from v * v = 2 * a * s. With 0.25 m left it is 2 m/s; the full 3.5 m/s is allowed
            // from about 0.77 m.
            if (room > 0) cap = std::min(kSpeed, std::sqrt(2 * kAcceleration * room));
            if (dist > 1e-6f) dtVscale(desired, to, cap / dist);
        }
        // A path without corners means the agent is at its target, so it stops at once. Without a
        // path the desired velocity is zero and it brakes at the normal rate.
        if (a.hasPath && a.cornerCount == 0) {
            dtVset(a.vel, 0, 0, 0);
        } else {
            float dv[3];
            dtVsub(dv, desired, a.vel);
            const float len = dtVlen(dv), maxDv = kAcceleration * dt;
            // A frame may change the velocity by 8 / 60, about 0.133 m/s, so reaching full speed
            // from rest takes 27 frames.
            if (len > maxDv) dtVscale(dv, dv, maxDv / len);
            dtVadd(a.vel, a.vel, dv);
            const float speed = dtVlen(a.vel);
            // The limit on acceleration alone could leave the agent too fast to stop in time, so
            // the braking cap is applied to the result as well.
            if (walking && speed > cap) dtVscale(a.vel, a.vel, cap / speed);
        }
        // Standing agents leave here and skip the corridor work.
        if (dtVlenSqr(a.vel) < 1e-12f) {
            dtVset(a.vel, 0, 0, 0);
            return;
        }
        float step[3];
        dtVscale(step, a.vel, dt);
        bool arrived = false;
        const bool finalCorner = walking && a.cornerCount == 1 && (a.flags[0] & DT_STRAIGHTPATH_END);
        // The step would reach or pass the target. The tail of a final corner is 0, so room equals
        // dist and the scaled step ends on the corner.
        if (finalCorner && dist > 1e-6f && dtVlen(step) >= room) {
            dtVscale(step, to, room / dist);
            arrived = true;
        }
        float intended[3];
        dtVadd(intended, start, step);
        // Within 1 cm on the ground plane counts as there, since 1e-4 is 0.01 squared; the agent
        // is put on the corner.
        if (finalCorner && !arrived && dtVdist2DSqr(intended, a.corners) <= 1e-4f) {
            dtVcopy(intended, a.corners);
            arrived = true;
        }
        const dtPolyRef before = a.corridor.getFirstPoly();
        a.corridor.movePosition(intended, query, &filter);
        const float* moved = a.corridor.getPos();
        if (arrived) {
            dtVset(a.vel, 0, 0, 0);
        } else if (dtVdist2DSqr(moved, intended) > 1e-8f) {
            dtVsub(a.vel, moved, start);
            dtVscale(a.vel, a.vel, 1 / dt);
        }
        if (a.hasPath) {
            // The stored corners hold until the agent arrives, reaches one or enters another
            // polygon. At the target Detour drops corners that are too close, which leaves none,
            // so Remaining gives 0 and the next Update retargets.
            if (arrived || dtVdist2DSqr(moved, a.corners) <= 1e-4f || a.corridor.getFirstPoly() != before) Refresh(a);
            Remaining(a);
        }
    }
    void Update() {
        // All retargeting comes before any movement, as in OurScene::Update, so targets are handed
        // out in the same order on both sides.
        for (auto& a : agents)
            if (a->hasPath && a->remaining <= 0) SetDestination(*a, errands.targets[nextTarget++ % errands.targets.size()]);
        for (auto& a : agents) Step(*a, kDt);
    }
};

// Runs both for a while first, so the timed frames are a steady mix of walking and
// retargeting, not the first straight stretch of every path.
constexpr int kWarmFrames = 120;

void BM_NavigationUpdate32Agents(benchmark::State& state) {
    OurScene scene(32);
    for (int i = 0; i < kWarmFrames; ++i) scene.Update();
    const uint64_t before = fl::bench::AllocationCount();
    for (auto _ : state) scene.Update();
    state.counters["allocs_per_frame"] =
        static_cast<double>(fl::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavigationUpdate32Agents)->Unit(benchmark::kMicrosecond);

void BM_RawDetourUpdate32Agents(benchmark::State& state) {
    OurScene reference(32);  // only for the errands, so both walk the same
    RawScene scene(32, reference.errands);
    for (int i = 0; i < kWarmFrames; ++i) scene.Update();
    for (auto _ : state) scene.Update();
}
BENCHMARK(BM_RawDetourUpdate32Agents)->Unit(benchmark::kMicrosecond);

// Both in one loop, frame by frame, so the ratio comes from the same moments of the run.
void BM_NavigationVersusRawDetour(benchmark::State& state) {
    OurScene ours(32);
    RawScene raw(32, ours.errands);
    for (int i = 0; i < kWarmFrames; ++i) {
        ours.Update();
        raw.Update();
    }
    using Clock = std::chrono::steady_clock;
    // Timed by hand, because the benchmark's own clock covers both sides together.
    Clock::duration oursTime{}, rawTime{};
    // Alternating which goes first, so neither always runs with the other's data in cache.
    auto timed = [](auto& scene) {
        const auto start = Clock::now();
        scene.Update();
        return Clock::now() - start;
    };
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            oursTime += timed(ours);
            rawTime += timed(raw);
        } else {
            rawTime += timed(raw);
            oursTime += timed(ours);
        }
        oursFirst = !oursFirst;
    }
    const double frames = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(oursTime).count() / frames;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / frames;
    state.counters["ours_us"] = oursUs;
    state.counters["raw_us"] = rawUs;
    // If ours took 120 us and raw 100 us per frame, this would be 1.2.
    state.counters["ratio"] = oursUs / rawUs;
}
BENCHMARK(BM_NavigationVersusRawDetour)->Unit(benchmark::kMicrosecond);

// For reference: DetourCrowd moving the same agents with avoidance and separation off.
void BM_DetourCrowdUpdate32Agents(benchmark::State& state) {
    OurScene reference(32);
    // Has no agents of its own: it only provides the mesh, which the crowd points to until it is
    // freed below.
    RawScene detour(0, reference.errands);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(32, 0.5f, detour.mesh);
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = kAcceleration;
    params.maxSpeed = kSpeed;
    // Both ranges are multiples of the radius: 6 m and 15 m.
    params.collisionQueryRange = 0.5f * 12;
    params.pathOptimizationRange = 0.5f * 30;
    params.updateFlags = DT_CROWD_OPTIMIZE_VIS;
    size_t nextTarget = 0;
    const float extents[3] = {2, 3, 2};
    auto request = [&](int index) {
        const Vector3& t = reference.errands.targets[nextTarget++ % reference.errands.targets.size()];
        dtPolyRef ref;
        float nearest[3];
        crowd->getNavMeshQuery()->findNearestPoly(&t.x, extents, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(index, ref, nearest);
    };
    for (int i = 0; i < 32; ++i) {
        crowd->addAgent(&reference.errands.starts[i].x, &params);
        // An empty crowd fills its slots in order, so i is also the agent's index.
        request(i);
    }
    auto update = [&] {
        for (int i = 0; i < 32; ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            // A new request has no corners either until the crowd has planned it. Testing for a
            // valid target first keeps such an agent from being given another one every frame.
            if (a->targetState == DT_CROWDAGENT_TARGET_VALID && a->ncorners == 0) request(i);
        }
        crowd->update(kDt, nullptr);
    };
    for (int i = 0; i < kWarmFrames; ++i) update();
    for (auto _ : state) update();
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_DetourCrowdUpdate32Agents)->Unit(benchmark::kMicrosecond);

// A whole frame of a World with 30 walking agents: heap allocations after warm-up.
void BM_WorldFrame30WalkingAgents(benchmark::State& state) {
    OurScene scene(30);
    for (int i = 0; i < kWarmFrames; ++i) {
        // Here the World steps whole, so the allocations of its other systems count too.
        scene.Retarget();
        scene.world.Step();
    }
    const uint64_t before = fl::bench::AllocationCount();
    for (auto _ : state) {
        scene.Retarget();
        scene.world.Step();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(fl::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldFrame30WalkingAgents)->Unit(benchmark::kMicrosecond);

// Baking the yard once (scene load cost).
void BM_BakeYard(benchmark::State& state) {
    const std::vector<fl::NavBox> boxes = NavBoxes(Yard());
    int polygons = 0;
    for (auto _ : state) {
        // The result dies at the end of each iteration, so the time includes freeing the tile.
        fl::NavMeshBuildResult result = fl::BuildNavMeshTile(boxes, fl::NavMeshBuildSettings{});
        polygons = result.polygons;
        benchmark::DoNotOptimize(result.tile.bytes());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeYard)->Unit(benchmark::kMillisecond);

}  // namespace
