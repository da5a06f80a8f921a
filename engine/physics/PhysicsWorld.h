#pragma once
// The physics of one World. It owns every simulation object (the dynamics world, shapes,
// collision objects and bodies); colliders and rigid bodies hold a slot into it and add
// themselves while enabled. One fixed step: colliders and kinematic bodies whose transforms
// moved are brought there, dynamic bodies moved by someone else are placed at their
// transforms, the simulation advances once, dynamic bodies write their poses back, and the
// trigger and collision enters of the step are delivered.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace fl {

class Collider;
class Rigidbody;
class World;

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // After navigation (100): the agents have moved when OnSimulate brings the colliders up to
    // date, so Update's ray casts see this frame's poses.
    int Order() const override { return order::kPhysics; }
    void OnFixedStep(World& world, float fixedDelta) override;
    void OnSimulate(World&, float) override { SyncTransforms(); }
    void HashState(World& world, uint64_t& hash) const override;

    // ---- settings ----
    Vector3 gravity() const;
    void gravity(const Vector3& value);
    bool queriesHitTriggers = true;
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void SyncTransforms();

    // ---- queries: the direction must be unit length, the inputs already checked ----
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit* hit);
    // Every hit, nearest first, appended to `out`.
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                    bool hitTriggers, std::vector<RaycastHit>& out);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                    bool hitTriggers, RaycastHit* hit);
    // Stores up to results.size() colliders; returns how many were found in all, so a
    // caller can tell when the storage was too small.
    int OverlapSphere(const Vector3& centre, float radius, int layerMask, bool hitTriggers,
                      std::span<Collider*> results);
    // Every collider found, appended to `out`.
    void OverlapSphere(const Vector3& centre, float radius, int layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);

    // ---- counts, for tests and tools ----
    int colliderCount() const;  // simulated colliders
    int bodyCount() const;      // simulated bodies

    // ---- used by the components ----
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Refresh(Collider& collider);  // a size, centre or trigger flag changed
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Refresh(Rigidbody& body);  // mass, drag, kinematic, gravity, constraints or detection mode changed
    Rigidbody* AttachedBody(const Collider& collider) const;
    bool IsSimulated(const Collider& collider) const;
    Vector3 GetVelocity(const Rigidbody& body, bool angular) const;
    void SetVelocity(Rigidbody& body, const Vector3& value, bool angular);
    void ApplyForce(Rigidbody& body, const Vector3& value, ForceMode mode, bool torque);
    void Move(Rigidbody& body, const Vector3* position, const Quaternion* rotation);
    void SetSleeping(Rigidbody& body, bool sleeping);
    bool IsSleeping(const Rigidbody& body) const;
    void GetPose(const Rigidbody& body, Vector3& position, Quaternion& rotation, Vector3& centreOfMass) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fl
