/*
 * Bakes the scene's boxes into a single Detour tile, puts agents on it and walks them along
 * planned paths. Bake gathers the sources, gets a tile from the cache or the builder, loads it,
 * then places the agents again and replans their paths. Place must succeed before PlanPath can
 * work, since planning starts from the position held in the agent's corridor. In each simulation
 * step Advance computes a velocity, moves the corridor, refreshes the corners when needed and
 * hands the result to WriteTransform. The vectors agents_ and agentSlots_ run in parallel: the
 * same index means the same agent in both.
 */
#include "engine/navigation/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSource.h"

namespace fl {

namespace {

// Impl's filter includes only polygons carrying this bit, so a polygon baked without it is not
// found by the queries here.
constexpr unsigned short kWalkableFlag = 1;
// The braking aims this far inside the stopping distance, so that an agent at rest reads
// remainingDistance <= stoppingDistance without float noise in the way.
constexpr float kArrivalSlack = 0.01f;
// Detour's corridor drops corners closer than this; reaching one means the corners are stale.
constexpr float kCornerReach = 0.01f;

std::string Text(const Vector3& v) { return ToString(v); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

void ToArray(const Vector3& v, float* p) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

std::string AgentName(const NavMeshAgent& agent) { return "NavMeshAgent on '" + std::string(agent.GetName()) + "'"; }

// The running hash is shifted into each step, so the order in which values are mixed counts as
// well as the values.
void Mix(uint64_t& hash, uint64_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); }

// Uses the exact bit pattern, so even the smallest difference between two floats shows, and 0
// differs from -0.
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

// The Detour side of one agent: its corridor and the straight path through it.
struct NavMeshSystem::AgentSlot {
    dtPathCorridor corridor;
    // Three floats per corner: corner i starts at index i * 3, and corner 0 is the one walked
    // toward.
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];
    float tail[kMaxCorners];  // path length from corner i to the end
    // Zero means there is nothing to walk to, and the three arrays and `tail` must not be read
    // then.
    int cornerCount = 0;
};

struct NavMeshSystem::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // One scratch buffer shared by all agents; PlanPath fills it and setCorridor copies it, so
    // nothing in it has to outlive the call.
    dtPolyRef path[kMaxPathPolygons];
    // Held by pointer so that a slot keeps its address when this vector grows; agentSlots_ stores
    // those addresses.
    std::vector<std::unique_ptr<AgentSlot>> slots;
    std::vector<int> freeSlots;

    Impl() { filter.setIncludeFlags(kWalkableFlag); }
    ~Impl() { FreeMesh(); }
    // The query refers to the mesh, so it goes first. Nulling both makes hasNavMesh false and
    // allows a second call, as Detour's free functions accept null.
    void FreeMesh() {
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
    }
    // The nearest polygon to a point within the half extents; 0 when there is none.
    dtPolyRef Nearest(const Vector3& point, const Vector3& extents, float* nearest) const {
        if (!query) return 0;
        float center[3], half[3];
        ToArray(point, center);
        ToArray(extents, half);
        dtPolyRef ref = 0;
        // Detour also reports success when the box holds no polygon, leaving ref at 0. Callers
        // therefore test the reference before they read `nearest`.
        if (dtStatusFailed(query->findNearestPoly(center, half, &filter, &ref, nearest))) return 0;
        return ref;
    }
};

NavMeshSystem::NavMeshSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    agents_.reserve(64);
    agentSlots_.reserve(64);
    impl_->slots.reserve(64);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
NavMeshSystem::~NavMeshSystem() = default;

// Bake sets the query only after both mesh and query have loaded, so this one pointer stands for
// the pair.
bool NavMeshSystem::hasNavMesh() const { return impl_->query != nullptr; }

// `hit` is written only on success. The caller's extents are used here, not
// settings_.searchExtents.
bool NavMeshSystem::SamplePosition(const Vector3& point, const Vector3& halfExtents, Vector3& hit) const {
    if (!Finite(point) || !Finite(halfExtents)) return false;
    float nearest[3];
    if (!impl_->Nearest(point, halfExtents, nearest)) return false;
    hit = ToVector(nearest);
    return true;
}

// ---------------------------------------------------------------- baking

void NavMeshSystem::Clear() {
    // Corridors still hold polygon references into the freed mesh after this. Clearing onMesh_
    // keeps DropPath, PlanPath and OnSimulate from using them until Place resets the corridor.
    impl_->FreeMesh();
    polygonCount_ = 0;
    for (NavMeshAgent* agent : agents_) {
        agent->onMesh_ = false;
        agent->velocity_ = Vector3::zero;
        agent->ClearPathState();
        impl_->slots[agent->slot_]->cornerCount = 0;
    }
}

NavMeshBuildResult NavMeshSystem::Build(const std::vector<NavBox>& boxes) {
    lastFromCache_ = false;
    if (!cache_) return BuildNavMeshTile(boxes, settings_);
    std::string why;
    if (std::optional<NavMeshBuildResult> cached = cache_->Load(boxes, settings_, why)) {
        lastFromCache_ = true;
        // The tile data can be moved but not copied, hence the explicit move out of the optional.
        return std::move(*cached);
    }
    if (!why.empty()) Log::Warning("navmesh cache: " + why + "; baking afresh");
    NavMeshBuildResult result = BuildNavMeshTile(boxes, settings_);
    // The order of the tests matters: a failed bake is not stored, and Store is still tried after
    // an earlier write failure, but only the first failure is logged.
    if (result.error.empty() && !cache_->Store(boxes, settings_, result, why) && !cacheWriteWarned_) {
        cacheWriteWarned_ = true;
        Log::Warning("navmesh cache: " + why + "; bakes are not kept");
    }
    return result;
}

// Returns true only when a new mesh is in use. The old mesh is gone in every case, even when there
// is nothing to bake or the bake fails.
bool NavMeshSystem::Bake() {
    // Where every agent stands and where it was going, to put it back on the new mesh.
    struct Resume {
        NavMeshAgent* agent;
        Vector3 position;
        bool hadPath;
        Vector3 destination;
    };
    std::vector<Resume> resume;
    resume.reserve(agents_.size());
    for (NavMeshAgent* a : agents_) {
        // An agent on the mesh resumes from its simulated position, which the transform need not
        // show when updatePosition is off. For the others the offset is taken back out: a
        // transform at height 1.5 with baseOffset 0.5 gives a point at height 1.
        const Vector3 at = a->onMesh_ ? a->position_ : a->transform().position() - Vector3::up * a->design_.baseOffset;
        resume.push_back({a, at, a->hasPath_, a->destination_});
    }
    // Must follow the loop above, which reads onMesh_ and the path state that this call resets.
    Clear();

    std::vector<NavBox> boxes;
    int walkable = 0;
    const std::vector<NavMeshSource*> sources = world_.FindObjectsOfType<NavMeshSource>();
    // A scene that does not navigate at all (a menu) needs no mesh and no warning.
    if (sources.empty() && resume.empty()) return false;
    for (NavMeshSource* source : sources) {
        const std::string where = "NavMeshSource on '" + std::string(source->GetName()) + "'";
        const Vector3 size = source->size;
        if (!Finite(size) || !(size.x > 0 && size.y > 0 && size.z > 0)) {
            Log::Error(where + ": size " + Text(size) + " must be > 0 on every axis; skipped", source);
            continue;
        }
        const Transform& t = source->transform();
        NavBox box;
        box.walkable = source->walkable;
        box.center = t.TransformPoint(source->center);
        const Vector3 half = size * 0.5f;
        // Subtracting the transformed centre cancels the translation and leaves the axis with its
        // rotation and scale. A size of 4 along x under a scale of 2 gives a half axis of length
        // 4.
        box.halfAxes[0] = t.TransformPoint(source->center + Vector3{half.x, 0, 0}) - box.center;
        box.halfAxes[1] = t.TransformPoint(source->center + Vector3{0, half.y, 0}) - box.center;
        box.halfAxes[2] = t.TransformPoint(source->center + Vector3{0, 0, half.z}) - box.center;
        if (!Finite(box.center) || !Finite(box.halfAxes[0]) || !Finite(box.halfAxes[1]) || !Finite(box.halfAxes[2])) {
            Log::Error(where + ": its box is not at a finite place (centre " + Text(box.center) + "); skipped", source);
            continue;
        }
        // The triple product is the volume spanned by the half axes, an eighth of the box: a unit
        // cube gives 0.125. It turns negative under a mirroring scale, hence the abs.
        const float volume = std::abs(Vector3::Dot(box.halfAxes[0], Vector3::Cross(box.halfAxes[1], box.halfAxes[2])));
        if (!(volume > 1e-9f)) {
            Log::Error(where + ": its transform's scale flattens the box to nothing; skipped", source);
            continue;
        }
        // Only walkable boxes count, because a scene with nothing but obstacles has no ground to
        // bake.
        if (box.walkable) ++walkable;
        boxes.push_back(box);
    }

    bool built = false;
    if (walkable == 0) {
        Log::Warning("navmesh: the scene has no walkable NavMeshSource; no navmesh was baked and agents find no path");
    } else {
        NavMeshBuildResult result = Build(boxes);
        if (!result.error.empty()) {
            Log::Error("navmesh: bake of " + std::to_string(boxes.size()) + " sources failed: " + result.error +
                       "; agents find no path");
        } else {
            dtNavMesh* mesh = dtAllocNavMesh();
            dtNavMeshQuery* query = dtAllocNavMeshQuery();
            const int size = result.tile.size();
            if (mesh && query && dtStatusSucceed(mesh->init(result.tile.bytes(), size, DT_TILE_FREE_DATA))) {
                // Released only after init succeeded. Until then `result` still owns the bytes and
                // frees them; keeping them any longer would free them twice.
                result.tile.Release();  // the mesh owns the bytes now
                if (dtStatusSucceed(query->init(mesh, kMaxSearchNodes))) {
                    impl_->mesh = mesh;
                    impl_->query = query;
                    polygonCount_ = result.polygons;
                    built = true;
                }
            }
            if (!built) {
                // Either pointer may be null here. If only the query failed, freeing the mesh
                // frees the tile as well.
                dtFreeNavMeshQuery(query);
                dtFreeNavMesh(mesh);
                Log::Error("navmesh: Detour could not load the baked tile; agents find no path");
            } else {
                std::string note;
                if (result.cellSize != settings_.cellSize)
                    note = " (cell size raised to " + FormatNumber(result.cellSize) + " m for the level's size)";
                Log::Info(std::string(lastFromCache_ ? "navmesh: loaded " : "navmesh: baked ") +
                          std::to_string(result.polygons) + " polygons from " + std::to_string(boxes.size()) +
                          " sources" + note + (lastFromCache_ ? " from the cache" : ""));
            }
        }
    }

    for (const Resume& r : resume) {
        // Passing `built` as the log switch means a failed bake is reported once above, not again
        // for each agent.
        if (!Place(*r.agent, r.position, built)) continue;
        if (r.hadPath) PlanPath(*r.agent, r.destination, true);
    }
    return built;
}

// ---------------------------------------------------------------- agents

void NavMeshSystem::Register(NavMeshAgent& agent) {
    int index;
    // A reused slot already has an initialised corridor; its old contents are replaced when Place
    // resets it.
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        auto slot = std::make_unique<AgentSlot>();
        // Returning here leaves system_ and slot_ unset, so the agent does not count as
        // registered.
        if (!slot->corridor.init(kMaxPathPolygons)) {
            Log::Error(AgentName(agent) + ": out of memory for its path; the agent stays off the navmesh", &agent);
            return;
        }
        index = static_cast<int>(impl_->slots.size());
        impl_->slots.push_back(std::move(slot));
    }
    agent.system_ = this;
    agent.slot_ = index;
    agent.warnedOffMesh_ = false;
    // These two pushes belong together, because OnSimulate pairs the vectors by index.
    agents_.push_back(&agent);
    agentSlots_.push_back(impl_->slots[index].get());
    // Agents enabled while a scene is still being built wait for its bake, quietly.
    Place(agent, agent.transform().position() - Vector3::up * agent.design_.baseOffset, hasNavMesh());
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
    const auto at = std::find(agents_.begin(), agents_.end(), &agent);
    if (at != agents_.end()) {
        // Erased before agents_, since the index is computed from `at`, which the other erase
        // invalidates. Erasing keeps the remaining agents in order, which the simulation and the
        // state hash both follow.
        agentSlots_.erase(agentSlots_.begin() + (at - agents_.begin()));
        agents_.erase(at);
    }
    // An agent whose registration failed still has slot -1 and gives nothing back. Otherwise the
    // slot, with its corridor's memory, waits for the next Register.
    if (agent.slot_ >= 0) {
        impl_->slots[agent.slot_]->cornerCount = 0;
        impl_->freeSlots.push_back(agent.slot_);
    }
    agent.system_ = nullptr;
    agent.slot_ = -1;
    agent.onMesh_ = false;
    agent.velocity_ = Vector3::zero;
    agent.ClearPathState();
}

bool NavMeshSystem::Place(NavMeshAgent& agent, const Vector3& point, bool logFailure) {
    // A failed placement changes nothing: an agent warped nowhere stays where it was.
    AgentSlot& slot = *impl_->slots[agent.slot_];
    if (!Finite(point)) {
        Log::Error(AgentName(agent) + ": position " + Text(point) + " is not a number; the agent is not on the navmesh",
                   &agent);
        return false;
    }
    if (!hasNavMesh()) return false;
    float nearest[3];
    const dtPolyRef ref = impl_->Nearest(point, settings_.searchExtents, nearest);
    if (!ref) {
        if (logFailure)
            Log::Warning(AgentName(agent) + ": no navmesh within " + Text(settings_.searchExtents) + " of " +
                             Text(point) + "; the agent is not on the navmesh",
                         &agent);
        return false;
    }
    agent.velocity_ = Vector3::zero;
    agent.ClearPathState();
    slot.cornerCount = 0;
    // The corridor shrinks to the single polygon under the agent. Its first polygon and position
    // are what PlanPath uses as the start of a search.
    slot.corridor.reset(ref, nearest);
    agent.position_ = ToVector(nearest);
    agent.steeringTarget_ = agent.position_;
    agent.onMesh_ = true;
    agent.warnedOffMesh_ = false;
    // A dt of 0 writes the position without turning the agent.
    WriteTransform(agent, 0, true);
    return true;
}

void NavMeshSystem::DropPath(NavMeshAgent& agent) {
    agent.ClearPathState();
    if (agent.slot_ < 0) return;
    AgentSlot& slot = *impl_->slots[agent.slot_];
    slot.cornerCount = 0;
    // Keeps the agent's place on the mesh while discarding the polygons ahead, so the next plan
    // can start from here.
    if (agent.onMesh_) slot.corridor.reset(slot.corridor.getFirstPoly(), slot.corridor.getPos());
}

bool NavMeshSystem::PlanPath(NavMeshAgent& agent, const Vector3& target, bool logFailure) {
    // The old path goes before any test, so every failure below leaves the agent with no path
    // instead of the previous one.
    DropPath(agent);
    if (!Finite(target)) {
        agent.pathStatus_ = NavPathStatus::invalid;
        Log::Error(AgentName(agent) + ": SetDestination " + Text(target) + " is not a number; no path", &agent);
        return false;
    }
    if (!hasNavMesh() || !agent.onMesh_) {
        if (logFailure && !agent.warnedOffMesh_)
            Log::Warning(AgentName(agent) +
                             (hasNavMesh() ? ": SetDestination while the agent is not on the navmesh"
                                           : ": SetDestination with no navmesh in the scene") +
                             "; no path",
                         &agent);
        // Stays set until Place succeeds or the agent is registered again; repeated calls in
        // between are not logged.
        agent.warnedOffMesh_ = true;
        return false;
    }
    AgentSlot& slot = *impl_->slots[agent.slot_];
    float end[3];
    const dtPolyRef endRef = impl_->Nearest(target, settings_.searchExtents, end);
    if (!endRef) {
        if (logFailure)
            Log::Warning(AgentName(agent) + ": destination " + Text(target) + " has no navmesh within " +
                             Text(settings_.searchExtents) + "; no path",
                         &agent);
        return false;
    }
    int count = 0;
    const dtStatus status = impl_->query->findPath(slot.corridor.getFirstPoly(), endRef, slot.corridor.getPos(), end,
                                                   &impl_->filter, impl_->path, &count, kMaxPathPolygons);
    // Detour returns the best path it found even if it falls short, so the last polygon tells
    // whether the end was reached.
    const bool reached = count > 0 && impl_->path[count - 1] == endRef;
    const NavPathStatus mapped = NavPathStatusFromDetour(status, reached);
    if (dtStatusFailed(status) || count == 0) {
        // A call can succeed and still yield no polygons; the status must not read ok when there
        // is no path.
        agent.pathStatus_ = mapped == NavPathStatus::ok ? NavPathStatus::no_path : mapped;
        if (logFailure)
            Log::Warning(AgentName(agent) + ": no path to " + Text(target) + " (" +
                             std::string(ToString(agent.pathStatus_)) + ")",
                         &agent);
        return false;
    }
    // A partial path walks to the point of its last polygon closest to the destination.
    float goal[3] = {end[0], end[1], end[2]};
    if (!reached) impl_->query->closestPointOnPoly(impl_->path[count - 1], end, goal, nullptr);
    slot.corridor.setCorridor(goal, impl_->path, count);
    agent.hasPath_ = true;
    agent.pathStatus_ = mapped;
    // Takes the requested end even for a partial path, so destination() can lie beyond the goal
    // that remainingDistance measures to.
    agent.destination_ = ToVector(end);
    // Corners come first because UpdateRemaining reads tail[0]. Doing both now makes
    // remainingDistance valid as soon as SetDestination returns.
    RefreshCorners(agent, slot);
    UpdateRemaining(agent, slot);
    return true;
}

void NavMeshSystem::RefreshCorners(NavMeshAgent& agent, AgentSlot& slot) {
    const int n = slot.corridor.findCorners(slot.corners, slot.cornerFlags, slot.cornerPolys, kMaxCorners, impl_->query,
                                            &impl_->filter);
    slot.cornerCount = n;
    // No corners are left when the agent stands at its goal; `tail` is not filled in then.
    if (n == 0) return;
    // Past the kept corners the rest is at least a straight line to the goal.
    float rest = 0;
    if (!(slot.cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
        rest = dtVdist(&slot.corners[(n - 1) * 3], slot.corridor.getTarget());
    slot.tail[n - 1] = rest;
    // Sums backwards from the end. Three corners with gaps of 3 and 4 and a rest of 2 give tails
    // of 9, 6 and 2.
    for (int i = n - 2; i >= 0; --i)
        slot.tail[i] = slot.tail[i + 1] + dtVdist(&slot.corners[i * 3], &slot.corners[(i + 1) * 3]);
}

void NavMeshSystem::UpdateRemaining(NavMeshAgent& agent, const AgentSlot& slot) {
    if (!agent.hasPath_) return;
    // A path without corners has been walked to its end: the distance is 0 while hasPath_ stays
    // true.
    if (slot.cornerCount == 0) {
        agent.remainingDistance_ = 0;
        agent.steeringTarget_ = agent.position_;
        return;
    }
    agent.steeringTarget_ = ToVector(slot.corners);
    // An agent 1.5 m from the first corner with a tail of 9 has 10.5 m left. When corners beyond
    // the kept ones are missing, this is a lower bound.
    agent.remainingDistance_ = Vector3::Distance(agent.position_, agent.steeringTarget_) + slot.tail[0];
}

void NavMeshSystem::OnSimulate(World&, float dt) {
    // Written as a negation so that a NaN dt is refused along with zero and negative ones.
    if (!(dt > 0) || !impl_->query) return;
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]->onMesh_) Advance(*agents_[i], *agentSlots_[i], dt);
}

void NavMeshSystem::Advance(NavMeshAgent& agent, AgentSlot& slot, float dt) {
    const Vector3 pos = agent.position_;
    const bool walking = agent.hasPath_ && !agent.isStopped_ && slot.cornerCount > 0;

    // Seek the next corner at up to `speed`, capped so as to come to rest at the stopping
    // distance: v = sqrt(2 a d) is the speed from which braking at `acceleration` stops in d.
    Vector3 desired;
    Vector3 toCorner;
    float distToCorner = 0;
    float brakeRoom = 0;
    float cap = 0;
    if (walking) {
        toCorner = ToVector(slot.corners) - pos;
        distToCorner = toCorner.magnitude();
        // At 1 m from the end with a stopping distance of 0.51, brakeRoom is 1 - 0.5 = 0.5. With
        // an acceleration of 8 the cap becomes sqrt(2 * 8 * 0.5), about 2.83 m/s, below the
        // default speed of 3.5.
        brakeRoom = distToCorner + slot.tail[0] - std::max(0.0f, agent.design_.stoppingDistance - kArrivalSlack);
        if (brakeRoom > 0) cap = std::min(agent.design_.speed, std::sqrt(2 * agent.design_.acceleration * brakeRoom));
        // The guard avoids dividing by zero when the agent stands on the corner.
        if (distToCorner > 1e-6f) desired = toCorner * (cap / distToCorner);
    }
    if (agent.isStopped_ || (agent.hasPath_ && slot.cornerCount == 0)) {
        agent.velocity_ = Vector3::zero;  // held, or standing at the end of its path
    } else {
        // The velocity changes by at most acceleration * dt, so 8 m/s² over a step of 0.02 s
        // allows 0.16 m/s. Without a path `desired` keeps its default value.
        agent.velocity_ = Vector3::MoveTowards(agent.velocity_, desired, agent.design_.acceleration * dt);
        // The step above may leave the velocity over the cap, and the agent would then overrun its
        // stopping point.
        if (walking) agent.velocity_ = Vector3::ClampMagnitude(agent.velocity_, cap);
    }

    if (agent.velocity_.sqrMagnitude() < 1e-12f) {
        agent.velocity_ = Vector3::zero;
        // Called even at rest, so that a transform moved by someone else is still put back.
        WriteTransform(agent, dt, false);
        return;
    }

    Vector3 step = agent.velocity_ * dt;
    bool arrived = false;
    const bool finalCorner = walking && slot.cornerCount == 1 && (slot.cornerFlags[0] & DT_STRAIGHTPATH_END);
    // brakeRoom is positive here, since otherwise the cap of 0 would have stopped the agent above.
    // With 1 m to the corner and 0.5 of room, the step is half of toCorner.
    if (finalCorner && distToCorner > 1e-6f && step.magnitude() >= brakeRoom) {
        // Come to rest exactly where the braking aimed instead of stepping past it.
        step = toCorner * (brakeRoom / distToCorner);
        arrived = true;
    }
    Vector3 intended = pos + step;
    // The last centimetre to the end is not worth a frame of its own.
    if (finalCorner && !arrived && agent.design_.stoppingDistance < kArrivalSlack &&
        dtVdist2DSqr(&intended.x, slot.corners) <= kCornerReach * kCornerReach) {
        intended = ToVector(slot.corners);
        arrived = true;
    }
    float next[3];
    ToArray(intended, next);
    // Remembered before the move, to notice below that the agent has crossed into another polygon.
    const dtPolyRef before = slot.corridor.getFirstPoly();
    // The corridor keeps the agent on the mesh, so the position it reports can differ from the
    // intended one.
    slot.corridor.movePosition(next, impl_->query, &impl_->filter);
    const Vector3 moved = ToVector(slot.corridor.getPos());
    agent.position_ = moved;
    if (arrived) {
        agent.velocity_ = Vector3::zero;
    } else {
        // A wall took part of the step: keep only the velocity that actually happened.
        const float dx = moved.x - intended.x, dz = moved.z - intended.z;
        // Only x and z are compared, because the height follows the mesh. The limit is a squared
        // distance: deviations up to 0.1 mm count as rounding.
        if (dx * dx + dz * dz > 1e-8f) agent.velocity_ = (moved - pos) / dt;
    }

    if (agent.hasPath_) {
        const bool reachedCorner =
            slot.cornerCount > 0 && dtVdist2DSqr(slot.corridor.getPos(), slot.corners) <= kCornerReach * kCornerReach;
        // Finding corners is the costly part, so it is repeated only when they may have changed;
        // on other steps the distance alone is updated.
        if (arrived || reachedCorner || slot.corridor.getFirstPoly() != before) RefreshCorners(agent, slot);
        UpdateRemaining(agent, slot);
    }
    WriteTransform(agent, dt, true);
}

void NavMeshSystem::WriteTransform(NavMeshAgent& agent, float dt, bool moved) {
    Transform& t = agent.transform();
    // Someone else moved or turned the transform since our last write (physics, a script):
    // the agent's position wins, its heading starts from wherever it was turned to.
    const bool external = t.version() != agent.writtenVersion_;
    // The new yaw is read before the rotation below is worked out, and the settled direction no
    // longer applies to it.
    if (external) {
        agent.yaw_ = t.eulerAngles().y;
        agent.headingSettled_ = false;
    }
    bool wrote = false;
    // Also runs for an agent that did not move when the transform was changed from outside.
    if (agent.updatePosition_ && (moved || external)) {
        t.position(agent.position_ + Vector3::up * agent.design_.baseOffset);
        wrote = true;
    }
    // Upright turning about the vertical, toward the horizontal velocity. Once the heading
    // has caught up, walking on in the same direction costs no trigonometry.
    const float vx = agent.velocity_.x, vz = agent.velocity_.z;
    const float sqrSpeed = vx * vx + vz * vz;
    if (agent.updateRotation_ && dt > 0 && sqrSpeed > 1e-6f) {
        const float sx = agent.settledX_, sz = agent.settledZ_;
        // The cross product is the sine of the angle between the two directions times their
        // lengths, so the test below accepts a sine up to 0.0001, about 0.006 degrees. The
        // positive dot product rules out the opposite direction, whose sine is also zero.
        const float cross = vx * sz - vz * sx;
        const bool sameWay =
            agent.headingSettled_ && vx * sx + vz * sz > 0 && cross * cross <= 1e-8f * sqrSpeed * (sx * sx + sz * sz);
        if (!sameWay) {
            // Passing x before z measures the heading from +z toward +x: a velocity along +x gives
            // 90 degrees.
            const float turn = Mathf::DeltaAngle(agent.yaw_, std::atan2(vx, vz) * Mathf::Rad2Deg);
            const float maxTurn = agent.design_.angularSpeed * dt;
            // Settled means this step's turn completes the rotation. At 120 degrees/s and a dt of
            // 0.02 a step turns at most 2.4 degrees, so a 90 degree turn takes 38 steps.
            agent.headingSettled_ = std::abs(turn) <= maxTurn;
            agent.settledX_ = vx;
            agent.settledZ_ = vz;
            if (std::abs(turn) > 1e-4f) {
                agent.yaw_ += std::clamp(turn, -maxTurn, maxTurn);
                t.rotation(Quaternion::AngleAxis(agent.yaw_, Vector3::up));
                wrote = true;
            }
        }
    }
    // Recording the version after our own writes keeps them from looking external on the next
    // call. An external change is recorded even when nothing was written, or it would be detected
    // again every step.
    if (wrote || external) agent.writtenVersion_ = t.version();
}

// Covers the flags, position and velocity in registration order, so two runs agree only if their
// agents were also registered in the same order.
void NavMeshSystem::HashState(World&, uint64_t& hash) const {
    Mix(hash, agents_.size());
    for (const NavMeshAgent* a : agents_) {
        Mix(hash, (a->onMesh_ ? 1u : 0u) | (a->hasPath_ ? 2u : 0u) | (a->isStopped_ ? 4u : 0u));
        Mix(hash, Bits(a->position_.x) ^ (Bits(a->position_.y) << 21) ^ (Bits(a->position_.z) << 42));
        Mix(hash, Bits(a->velocity_.x) ^ (Bits(a->velocity_.y) << 21) ^ (Bits(a->velocity_.z) << 42));
    }
}

}  // namespace fl
