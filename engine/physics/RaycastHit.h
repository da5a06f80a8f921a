#pragma once
// What a ray or sphere cast found.
#include "engine/math/Vector3.h"

namespace fl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;   // world space, on the collider's surface
    Vector3 normal;  // the surface normal there, facing the ray
    float distance = 0;  // along the ray from its origin (sphere casts: of the sphere's centre)

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;  // the collider's attached body, if any
    bool isTrigger() const;
};

}  // namespace fl
