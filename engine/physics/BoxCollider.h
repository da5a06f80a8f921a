/*
 * Describes a box-shaped collider: its constructors write the stored fields directly, while the
 * size setter also passes the change on to the physics.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace fl {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    explicit BoxCollider(const Vector3& size, const Vector3& center = {}) : Collider(ColliderShape::Box) {
        size_ = size;
        center_ = center;
    }

    // Full edge lengths in local space.
    Vector3 size() const { return size_; }
    void size(const Vector3& value);
};

}  // namespace fl
