#pragma once
// A half-line: an origin and a unit direction (a camera's ray through a screen point).
#include "engine/math/Vector3.h"

namespace fl {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    Ray() = default;
    // The direction is normalised, so GetPoint(d) lies d units along the ray.
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace fl
