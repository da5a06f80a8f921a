/*
 * Checks the arguments of physics queries and settings and forwards them to the PhysicsWorld of
 * the current World. A cast first fetches that system through Current, then has CheckCast validate
 * the input and normalise the direction, and lets HitTriggers settle the trigger choice before the
 * real query runs. Overlap queries take the same path with CheckSphere. When a step fails, the
 * caller gets an empty result instead of an exception, and nothing is kept here between calls.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/physics/PhysicsWorld.h"

namespace fl {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Text(const Vector3& v) { return ToString(v); }

// Logs under the name of the calling function, so use it where a missing World is an error; the
// plain getters test World::Current() themselves and return a default silently.
PhysicsWorld* Current(const char* what) {
    World* world = World::Current();
    if (!world) {
        Log::Error(std::string("Physics.") + what + ": no World is running; nothing found");
        return nullptr;
    }
    return &world->GetSystem<PhysicsWorld>();
}

// Only UseGlobal reads the world's setting; Collide gives true and Ignore gives false whatever
// that setting is.
bool HitTriggers(const PhysicsWorld& physics, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? physics.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

// Checks a cast's input and gives the unit direction; bad input is logged and finds nothing.
bool CheckCast(const char* what, const Vector3& origin, const Vector3& direction, float maxDistance, float radius,
               Vector3& unit) {
    // The tests form one chain, so only the first problem is reported. Finiteness comes before the
    // length test because a NaN compares false with everything and would slip past it. The length
    // test is on the square: 1e-12 means directions shorter than about 1e-6 count as zero. An
    // infinite maximum distance is accepted, being the default, while an infinite radius is not.
    // Raycasts pass radius 0, which always passes.
    std::string problem;
    if (!Finite(origin))
        problem = "the origin " + Text(origin) + " is not a number";
    else if (!Finite(direction))
        problem = "the direction " + Text(direction) + " is not a number";
    else if (direction.sqrMagnitude() < 1e-12f)
        problem = "the direction is zero";
    else if (std::isnan(maxDistance) || maxDistance < 0)
        problem = "the maximum distance " + FormatNumber(maxDistance) + " must be >= 0";
    else if (!(radius >= 0) || !std::isfinite(radius))
        problem = "the radius " + FormatNumber(radius) + " must be a number >= 0";
    if (!problem.empty()) {
        Log::Error(std::string("Physics.") + what + ": " + problem + "; nothing is hit");
        return false;
    }
    // Distances are measured along this unit vector, so the length of the caller's direction does
    // not scale the range: (0, 3, 4) becomes (0, 0.6, 0.8).
    unit = direction / direction.magnitude();
    return true;
}

bool CheckSphere(const char* what, const Vector3& centre, float radius) {
    // A NaN radius fails the >= 0 comparison, and isfinite then rules out infinity; zero is
    // allowed.
    if (Finite(centre) && radius >= 0 && std::isfinite(radius)) return true;
    Log::Error(std::string("Physics.") + what + ": the centre " + Text(centre) + " and radius " + FormatNumber(radius) +
               " must be numbers, the radius >= 0; nothing found");
    return false;
}

}  // namespace

Vector3 Physics::gravity() {
    World* world = World::Current();
    // Without a World the getter answers with the default gravity, whereas the setter logs an
    // error and drops the value.
    return world ? world->GetSystem<PhysicsWorld>().gravity() : Vector3(0, -9.81f, 0);
}

void Physics::gravity(const Vector3& value) {
    if (PhysicsWorld* physics = Current("gravity")) physics->gravity(value);
}

bool Physics::queriesHitTriggers() {
    World* world = World::Current();
    return world ? world->GetSystem<PhysicsWorld>().queriesHitTriggers : true;
}

void Physics::queriesHitTriggers(bool value) {
    if (PhysicsWorld* physics = Current("queriesHitTriggers")) physics->queriesHitTriggers = value;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggers) {
    Vector3 unit;
    PhysicsWorld* physics = Current("Raycast");
    if (!physics || !CheckCast("Raycast", origin, direction, maxDistance, 0, unit)) return false;
    // The null pointer asks for a yes or no only; the overload below passes a RaycastHit to be
    // filled in.
    return physics->Raycast(origin, unit, maxDistance, layerMask, HitTriggers(*physics, queryTriggers), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggers) {
    // Reset before any check, so a call that fails early does not leave the hit of a previous call
    // in the caller's variable.
    hitInfo = RaycastHit{};
    Vector3 unit;
    PhysicsWorld* physics = Current("Raycast");
    if (!physics || !CheckCast("Raycast", origin, direction, maxDistance, 0, unit)) return false;
    return physics->Raycast(origin, unit, maxDistance, layerMask, HitTriggers(*physics, queryTriggers), &hitInfo);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction queryTriggers) {
    std::vector<RaycastHit> hits;
    Vector3 unit;
    PhysicsWorld* physics = Current("RaycastAll");
    if (!physics || !CheckCast("RaycastAll", origin, direction, maxDistance, 0, unit)) return hits;
    physics->RaycastAll(origin, unit, maxDistance, layerMask, HitTriggers(*physics, queryTriggers), hits);
    return hits;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction queryTriggers) {
    hitInfo = RaycastHit{};
    const Vector3 delta = end - start;
    // Only a finite delta may leave here quietly. A NaN or infinite one goes on to Raycast, whose
    // check logs it, while a zero-length segment is a normal miss and must not be logged as a zero
    // direction.
    if (Finite(delta) && delta.sqrMagnitude() < 1e-12f) return false;  // a point crosses nothing
    // The unnormalised delta serves as direction and its length as range: from (0, 0, 0) to (0, 3,
    // 4) the ray runs 5 units and stops at the end point.
    return Raycast(start, delta, hitInfo, delta.magnitude(), layerMask, queryTriggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction queryTriggers) {
    hitInfo = RaycastHit{};
    Vector3 unit;
    PhysicsWorld* physics = Current("SphereCast");
    if (!physics || !CheckCast("SphereCast", origin, direction, maxDistance, radius, unit)) return false;
    return physics->SphereCast(origin, radius, unit, maxDistance, layerMask, HitTriggers(*physics, queryTriggers),
                               &hitInfo);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction queryTriggers) {
    std::vector<Collider*> out;
    PhysicsWorld* physics = Current("OverlapSphere");
    if (!physics || !CheckSphere("OverlapSphere", position, radius)) return out;
    // Room for 32 colliders up front spares the vector its first few reallocations; larger results
    // still grow it.
    out.reserve(32);
    physics->OverlapSphere(position, radius, layerMask, HitTriggers(*physics, queryTriggers), out);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction queryTriggers) {
    PhysicsWorld* physics = Current("OverlapSphereNonAlloc");
    if (!physics || !CheckSphere("OverlapSphereNonAlloc", position, radius)) return 0;
    const int found = physics->OverlapSphere(position, radius, layerMask, HitTriggers(*physics, queryTriggers), results);
    // The count from the query is capped at the span's size, so callers can loop up to the return
    // value: 12 found with room for 8 returns 8.
    return std::min(found, int(results.size()));
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* physics = Current("IgnoreLayerCollision")) physics->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    World* world = World::Current();
    // With no World the answer is false, meaning the layers are not ignored, and nothing is
    // logged.
    return world && world->GetSystem<PhysicsWorld>().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* physics = Current("SyncTransforms")) physics->SyncTransforms();
}

}  // namespace fl
