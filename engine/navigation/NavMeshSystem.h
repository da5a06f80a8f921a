#pragma once
// The scene's navmesh and the agents walking it. The mesh is baked (one Recast tile) from the
// active NavMeshSource boxes when a scene has been built, or on Bake(). Agents follow path
// corridors of their own on one Detour query: the game has two players and about twenty
// enemies, needs no crowd avoidance, and wants paths planned synchronously; a corridor costs
// a move along the surface per agent and frame, and the straight path is only rebuilt when
// the agent enters a new polygon or reaches a corner.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavPathStatus.h"

namespace fl {

class World;
class NavMeshAgent;
class NavMeshCache;
struct NavBox;
struct NavMeshBuildResult;

class NavMeshSystem : public WorldSystem {
public:
    // Capacities, declared up front so a frame never allocates.
    static constexpr int kMaxPathPolygons = 256;  // longer paths are truncated (partial)
    static constexpr int kMaxCorners = 64;        // straight-path corners kept per agent
    static constexpr int kMaxSearchNodes = 2048;  // A* nodes of the shared query

    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;
    int Order() const override { return order::kNavigation; }

    void OnSceneLoaded(World&) override { Bake(); }
    void OnSceneUnloading(World&) override { Clear(); }
    void OnSimulate(World&, float deltaTime) override;
    void HashState(World&, uint64_t& hash) const override;

    // Bakes the mesh from every active NavMeshSource and puts the enabled agents on it,
    // replanning their paths. False (logged) when nothing walkable was found; then there is
    // no mesh and agents report no path.
    bool Bake();
    void Clear();

    // Bakes are looked up in and kept in this cache (null: every bake is built afresh).
    void SetCache(std::shared_ptr<const NavMeshCache> cache) { cache_ = std::move(cache); }
    // Whether the last bake came from the cache.
    bool lastBakeFromCache() const { return lastFromCache_; }

    NavMeshBuildSettings& settings() { return settings_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

    bool hasNavMesh() const;
    int polygonCount() const { return polygonCount_; }
    // The nearest mesh point within the half extents of `point`.
    bool SamplePosition(const Vector3& point, const Vector3& halfExtents, Vector3& hit) const;
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

private:
    friend class NavMeshAgent;
    struct Impl;
    struct AgentSlot;

    NavMeshBuildResult Build(const std::vector<NavBox>& boxes);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, const Vector3& point, bool logFailure);
    bool PlanPath(NavMeshAgent& agent, const Vector3& target, bool logFailure);
    void DropPath(NavMeshAgent& agent);
    void Advance(NavMeshAgent& agent, AgentSlot& slot, float dt);
    void RefreshCorners(NavMeshAgent& agent, AgentSlot& slot);
    void UpdateRemaining(NavMeshAgent& agent, const AgentSlot& slot);
    void WriteTransform(NavMeshAgent& agent, float dt, bool moved);

    World& world_;
    NavMeshBuildSettings settings_;
    std::shared_ptr<const NavMeshCache> cache_;
    bool lastFromCache_ = false;
    bool cacheWriteWarned_ = false;  // an unwritable cache is said once, not every level
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;   // registration order
    std::vector<AgentSlot*> agentSlots_;  // the same order: the frame loop skips a lookup
    int polygonCount_ = 0;
};

}  // namespace fl
