#pragma once
#include "engine/physics/Collider.h"

namespace fl {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    CapsuleCollider(float radius, float height, int direction = 1, const Vector3& center = {})
        : Collider(ColliderShape::Capsule) {
        radius_ = radius;
        height_ = height;
        direction_ = direction;
        center_ = center;
    }

    float radius() const { return radius_; }
    void radius(float value);
    // End to end, caps included; a height below twice the radius makes a sphere.
    float height() const { return height_; }
    void height(float value);
    // The local axis the capsule runs along: 0 X, 1 Y, 2 Z.
    int direction() const { return direction_; }
    void direction(int value);
};

}  // namespace fl
