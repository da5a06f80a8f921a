#pragma once
// Queries and settings of the current World's physics. Queries see colliders where the last
// fixed step (or SyncTransforms) left them. Bad input (NaN, a zero direction, a negative
// radius) is logged and finds nothing.
#include <span>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace fl {

class Collider;

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();  // (0, -9.81, 0) until changed
    static void gravity(const Vector3& value);
    // Whether queries report triggers when they pass QueryTriggerInteraction::UseGlobal.
    static bool queriesHitTriggers();  // true until changed
    static void queriesHitTriggers(bool value);

    // Closest hit along the ray. The direction need not be unit length but must not be zero.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray passes into, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // Closest hit on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

    // First collider a sphere of `radius` touches when swept from origin along direction.
    // Colliders the sphere already overlaps at the origin are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

    // Every collider touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // The same into caller storage: returns how many were stored (at most results.size()).
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

    // Contacts and triggers between the two layers on or off (on by default).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Brings every moved collider to its transform now, for queries made before the next step.
    static void SyncTransforms();
};

}  // namespace fl
