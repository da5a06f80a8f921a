#pragma once
// Base of the box, sphere and capsule colliders. A collider takes part in contacts and
// queries while it is enabled on an active object. It moves with the nearest Rigidbody on
// itself or a parent; without one it is static and follows its transform. Sizes follow the
// transform's lossy scale.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace fl {

class Rigidbody;
class PhysicsWorld;

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

class Collider : public Behaviour {
public:
    ColliderShape shape() const { return shape_; }

    // A trigger reports OnTriggerEnter instead of pushing bodies apart.
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value);
    // Centre of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void center(const Vector3& value);

    // The body this collider moves with, or null when it is static or not simulated.
    Rigidbody* attachedRigidbody() const;
    // In the simulation now: enabled, active, and with valid sizes and pose.
    bool simulated() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    void ParametersChanged();

    Vector3 center_;
    Vector3 size_{1, 1, 1};  // box
    float radius_ = 0.5f;    // sphere, capsule
    float height_ = 2.f;     // capsule, caps included
    int direction_ = 1;      // capsule axis: 0 X, 1 Y, 2 Z

private:
    friend class PhysicsWorld;
    ColliderShape shape_;
    bool isTrigger_ = false;
    int handle_ = -1;  // slot in the PhysicsWorld
};

}  // namespace fl
