#pragma once
#include "engine/physics/Collider.h"

namespace fl {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    explicit SphereCollider(float radius, const Vector3& center = {}) : Collider(ColliderShape::Sphere) {
        radius_ = radius;
        center_ = center;
    }

    // Scaled by the largest axis of the lossy scale.
    float radius() const { return radius_; }
    void radius(float value);
};

}  // namespace fl
