#pragma once
// Exact ray, sphere-sweep and sphere-overlap tests against our three primitives. The
// queries use these rather than the physics library's iterative convex casts: closed forms
// are exact (no rounded box corners, no iteration tolerance) and several times cheaper.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fl::geometry {

enum class Kind : uint8_t { Box, Sphere, Capsule };

// A primitive placed in the world (or in a body's frame).
struct Shape {
    Kind kind = Kind::Box;
    Vector3 position;  // the shape's centre
    Quaternion rotation;
    Vector3 halfExtents;    // box
    float radius = 0;       // sphere, capsule
    float halfHeight = 0;   // capsule: half the segment between the cap centres
    int axis = 1;           // capsule: 0 X, 1 Y, 2 Z
};

struct SweepHit {
    float distance = 0;  // of the moving centre
    Vector3 point;       // on the shape's surface
    Vector3 normal;      // the shape's outward normal there
};

// A sphere of `radius` (0: a ray) moving from `origin` along the unit `direction`, up to
// `maxDistance`. Nothing is reported when the sphere already touches the shape at the
// origin (a ray starting inside a collider does not hit it).
bool Sweep(const Shape& shape, const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
           SweepHit& hit);

// The sphere touches or overlaps the shape.
bool Overlaps(const Shape& shape, const Vector3& centre, float radius);

// `local` placed in the frame (position, rotation).
Shape Place(const Shape& local, const Vector3& position, const Quaternion& rotation);

}  // namespace fl::geometry
