/*
 * Keeps a body's settings and passes them, with velocities, forces, moves and sleep requests, to
 * the PhysicsWorld of its World. Setters that check their input do so first: a bad value is logged
 * and leaves the state as it was. A good one is stored in the member and then sent on if the body
 * holds a slot, so members also serve bodies that are not simulated. Velocity and pose readers ask
 * the simulation while a slot is held and otherwise fall back on the members or the transform.
 * OnEnable and OnDisable add and remove the body, and System() is the gate that the slot-dependent
 * calls go through.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/physics/PhysicsWorld.h"

namespace fl {

namespace {
// False if one component is NaN or infinite. Callers test this before storing or forwarding a
// vector, so such a value does not get into the simulation through them.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Null unless the body holds a slot (handle_ >= 0), has a World and that World has a PhysicsWorld.
// Callers must test the result; null means "use the stored values" or "nothing to do".
PhysicsWorld* Rigidbody::System() const {
    if (handle_ < 0) return nullptr;
    World* world = GetWorld();
    return world ? world->FindSystem<PhysicsWorld>() : nullptr;
}

void Rigidbody::OnEnable() {
    if (World* world = GetWorld()) world->GetSystem<PhysicsWorld>().Add(*this);
}

// Goes through FindSystem and its null test, unlike OnEnable, so disabling is harmless when the
// World or its physics is absent.
void Rigidbody::OnDisable() {
    if (World* world = GetWorld())
        if (PhysicsWorld* physics = world->FindSystem<PhysicsWorld>()) physics->Remove(*this);
}

// Has the simulation read the members again. Setters must assign their member before calling this,
// or the old value would be applied. Without a slot it does nothing and the member simply waits.
void Rigidbody::SettingsChanged() {
    if (PhysicsWorld* physics = System()) physics->Refresh(*this);
}

void Rigidbody::isKinematic(bool value) {
    // An unchanged value returns here and spares the simulation a Refresh.
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    SettingsChanged();
}

void Rigidbody::useGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    SettingsChanged();
}

void Rigidbody::mass(float value) {
    // Written as !(value > 0) rather than value <= 0 so that NaN, which fails every ordered
    // comparison, is rejected too. Infinity passes that half and is caught by isfinite.
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Error("Rigidbody.mass on '" + gameObject().name + "': " + FormatNumber(value) +
                       " must be a number > 0; keeping " + FormatNumber(mass_),
                   this);
        return;
    }
    mass_ = value;
    SettingsChanged();
}

void Rigidbody::drag(float value) {
    // The negated test also catches NaN. Zero is accepted and means no damping.
    if (!(value >= 0) || !std::isfinite(value)) {
        Log::Error("Rigidbody.drag on '" + gameObject().name + "': " + FormatNumber(value) + " must be >= 0", this);
        return;
    }
    drag_ = value;
    SettingsChanged();
}

void Rigidbody::angularDrag(float value) {
    if (!(value >= 0) || !std::isfinite(value)) {
        Log::Error("Rigidbody.angularDrag on '" + gameObject().name + "': " + FormatNumber(value) + " must be >= 0",
                   this);
        return;
    }
    angularDrag_ = value;
    SettingsChanged();
}

void Rigidbody::constraints(RigidbodyConstraints value) {
    constraints_ = value;
    SettingsChanged();
    // A newly frozen axis stops at once.
    if (PhysicsWorld* physics = System()) {
        // The flag picks the velocity: false is linear, true is angular. The value read back has 0
        // on frozen axes, and writing it stores that. constraints_ must already hold the new value
        // at this point.
        physics->SetVelocity(*this, physics->GetVelocity(*this, false), false);
        physics->SetVelocity(*this, physics->GetVelocity(*this, true), true);
    }
}

void Rigidbody::collisionDetectionMode(CollisionDetectionMode value) {
    detectionMode_ = value;
    SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
    const PhysicsWorld* physics = System();
    return physics ? physics->GetVelocity(*this, false) : velocity_;
}

void Rigidbody::velocity(const Vector3& value) {
    if (!Finite(value)) {
        Log::Error("Rigidbody.velocity on '" + gameObject().name + "': not a number; unchanged", this);
        return;
    }
    // Stored whether or not the body is simulated, since the getter returns this member while
    // there is no slot.
    velocity_ = value;
    if (PhysicsWorld* physics = System()) physics->SetVelocity(*this, value, false);
}

Vector3 Rigidbody::angularVelocity() const {
    const PhysicsWorld* physics = System();
    return physics ? physics->GetVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::angularVelocity(const Vector3& value) {
    if (!Finite(value)) {
        Log::Error("Rigidbody.angularVelocity on '" + gameObject().name + "': not a number; unchanged", this);
        return;
    }
    angularVelocity_ = value;
    if (PhysicsWorld* physics = System()) physics->SetVelocity(*this, value, true);
}

// GetPose fills position, rotation and centre of mass together; this and the next two readers each
// return one and drop the rest.
Vector3 Rigidbody::position() const {
    Vector3 p, c;
    Quaternion q;
    if (const PhysicsWorld* physics = System()) {
        physics->GetPose(*this, p, q, c);
        return p;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    Vector3 p, c;
    Quaternion q;
    if (const PhysicsWorld* physics = System()) {
        physics->GetPose(*this, p, q, c);
        return q;
    }
    return transform().rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    Vector3 p, c;
    Quaternion q;
    if (const PhysicsWorld* physics = System()) {
        physics->GetPose(*this, p, q, c);
        return c;
    }
    // Without a simulated body there is no computed centre of mass, so the transform's position
    // stands in for it. AddExplosionForce then measures from there.
    return transform().position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("Rigidbody.AddForce on '" + gameObject().name + "': the force is not a number; ignored", this);
        return;
    }
    // With no slot, the force still goes to the World's physics through GetSystem. Only a body
    // without a World drops it silently.
    if (PhysicsWorld* physics = System())
        physics->ApplyForce(*this, force, mode, false);
    else if (World* world = GetWorld())
        world->GetSystem<PhysicsWorld>().ApplyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error("Rigidbody.AddTorque on '" + gameObject().name + "': the torque is not a number; ignored", this);
        return;
    }
    // Same routing as AddForce; the last argument, true, marks the value as a torque.
    if (PhysicsWorld* physics = System())
        physics->ApplyForce(*this, torque, mode, true);
    else if (World* world = GetWorld())
        world->GetSystem<PhysicsWorld>().ApplyForce(*this, torque, mode, true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(explosionForce) || !Finite(explosionPosition) || !(explosionRadius >= 0) ||
        !std::isfinite(explosionRadius) || !std::isfinite(upwardsModifier)) {
        Log::Error("Rigidbody.AddExplosionForce on '" + gameObject().name + "': force " + FormatNumber(explosionForce) +
                       ", radius " + FormatNumber(explosionRadius) + " and upwards modifier " +
                       FormatNumber(upwardsModifier) + " must be numbers, the radius >= 0; ignored",
                   this);
        return;
    }
    const Vector3 centre = worldCenterOfMass();
    const float distance = Vector3::Distance(centre, explosionPosition);
    // At or beyond the radius there is no push. Radius 0 skips this test and the division below,
    // giving full force everywhere.
    if (explosionRadius > 0 && distance >= explosionRadius) return;
    // With force 500, radius 10 and distance 4, falloff is 0.6 and the push is 300. The distance
    // is to the real explosion position; upwardsModifier changes the direction only.
    const float falloff = explosionRadius > 0 ? 1.f - distance / explosionRadius : 1.f;
    // Seen from below the centre, bodies beside the blast are also thrown up.
    Vector3 direction = centre - (explosionPosition - Vector3::up * upwardsModifier);
    // When the centre practically coincides with the lowered blast point there is no direction to
    // normalize, so the push goes straight up. Otherwise, a centre at (2, 0, 0), a blast at the
    // origin and a modifier of 2 give (2, 2, 0), a 45 degree throw.
    direction = direction.sqrMagnitude() > 1e-12f ? direction.normalized() : Vector3::up;
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Finite(position)) {
        Log::Error("Rigidbody.MovePosition on '" + gameObject().name + "': the position is not a number; ignored", this);
        return;
    }
    // The null rotation tells Move to handle the position alone; MoveRotation does the reverse.
    // Neither needs a slot, only a World.
    if (World* world = GetWorld()) world->GetSystem<PhysicsWorld>().Move(*this, &position, nullptr);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w)) {
        Log::Error("Rigidbody.MoveRotation on '" + gameObject().name + "': the rotation is not a number; ignored", this);
        return;
    }
    if (World* world = GetWorld()) world->GetSystem<PhysicsWorld>().Move(*this, nullptr, &rotation);
}

// Acts on a simulated body only; a request made without a slot is not remembered.
void Rigidbody::Sleep() {
    if (PhysicsWorld* physics = System()) physics->SetSleeping(*this, true);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* physics = System()) physics->SetSleeping(*this, false);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* physics = System();
    // A body that is not simulated reports false, not asleep.
    return physics && physics->IsSleeping(*this);
}

}  // namespace fl
