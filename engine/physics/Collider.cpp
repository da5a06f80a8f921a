/*
 * Carries the enabling, disabling and shape edits of a collider over to the PhysicsWorld of its
 * World. OnEnable adds the collider and OnDisable removes it; the setters store their value first
 * and then call ParametersChanged, so the refresh reads the new fields. The state getters ask the
 * PhysicsWorld as well and answer null or false when there is none.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace fl {

namespace {
PhysicsWorld* SystemOf(const Component& c) {
    World* world = c.GetWorld();
    return world ? world->FindSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

void Collider::OnEnable() {
    if (World* world = GetWorld()) world->GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* physics = SystemOf(*this)) physics->Remove(*this);
}

void Collider::ParametersChanged() {
    // A negative handle means no slot in the PhysicsWorld, so values set before the first OnEnable
    // are only stored.
    if (handle_ < 0) return;
    if (PhysicsWorld* physics = SystemOf(*this)) physics->Refresh(*this);
}

void Collider::isTrigger(bool value) {
    // Setting the same value skips the refresh; the other setters refresh even then.
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ParametersChanged();
}

void Collider::center(const Vector3& value) {
    center_ = value;
    ParametersChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld* physics = SystemOf(*this);
    return physics ? physics->AttachedBody(*this) : nullptr;
}

bool Collider::simulated() const {
    PhysicsWorld* physics = SystemOf(*this);
    return physics && physics->IsSimulated(*this);
}

void BoxCollider::size(const Vector3& value) {
    size_ = value;
    ParametersChanged();
}

void SphereCollider::radius(float value) {
    radius_ = value;
    ParametersChanged();
}

void CapsuleCollider::radius(float value) {
    radius_ = value;
    ParametersChanged();
}

void CapsuleCollider::height(float value) {
    height_ = value;
    ParametersChanged();
}

void CapsuleCollider::direction(int value) {
    direction_ = value;
    ParametersChanged();
}

}  // namespace fl
