/*
 * Finds where a moving sphere or a ray first touches a box, sphere or capsule, and whether a
 * resting sphere overlaps one. Sweep and Overlaps bring their input into the shape's own frame,
 * where the shape is centred at the origin and unrotated. A sphere sweep then becomes a ray
 * against the shape grown by the sphere's radius. The helpers return the entry time along the ray,
 * or kNoHit, and Sweep turns the local normal back to world space. Since the direction is unit
 * length and rotation keeps lengths, that time is also the world distance.
 */
#include "engine/physics/ShapeGeometry.h"

#include <cmath>
#include <limits>

namespace fl::geometry {

namespace {

// Infinity compares later than any real hit, so fmin and < can pick the earliest entry with no
// separate miss flag.
constexpr float kNoHit = std::numeric_limits<float>::infinity();

Vector3 AxisVector(int axis) { return axis == 0 ? Vector3::right : (axis == 2 ? Vector3::forward : Vector3::up); }

// First entry of the ray into the sphere (centre c, radius r); kNoHit when it misses or
// starts inside.
float RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r) {
    const Vector3 m = o - c;
    // With d of unit length, |m + t d|^2 = r^2 becomes t^2 + 2bt + cc = 0, and the smaller root is
    // the entry. From (-5, 0, 0) along +X at a unit sphere at the origin: b = -5, cc = 24, disc =
    // 1, t = 4.
    const float b = Vector3::Dot(m, d);
    const float cc = Vector3::Dot(m, m) - r * r;
    if (cc <= 0 || b > 0) return kNoHit;  // inside, or outside and moving away
    const float disc = b * b - cc;
    if (disc < 0) return kNoHit;
    return std::fmax(0.f, -b - std::sqrt(disc));
}

// First entry into the capsule around segment a-b (radius r). The origin is outside it.
float RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r) {
    float best = kNoHit;
    const Vector3 ba = b - a;
    const Vector3 oa = o - a;
    const float baba = Vector3::Dot(ba, ba);
    const float bard = Vector3::Dot(ba, d);
    const float baoa = Vector3::Dot(ba, oa);
    const float rdoa = Vector3::Dot(d, oa);
    const float oaoa = Vector3::Dot(oa, oa);
    const float qa = baba - bard * bard;
    // qa shrinks to 0 as the ray turns parallel to the segment, and dividing by it would blow up.
    // Such a ray can enter only through a cap, so the caps below decide alone, as they do when a
    // equals b.
    if (baba > 0 && qa > 1e-8f * baba) {
        // The cylinder's side: |(oa + t d) x ba|^2 = r^2 |ba|^2.
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - r * r * baba;
        const float h = qb * qb - qa * qc;
        if (h >= 0) {
            const float t = (-qb - std::sqrt(h)) / qa;
            // The hit's position along the segment, scaled by baba: 0 is at a, baba at b. Outside
            // that range the infinite cylinder was hit beyond the capsule's side, and the hit is
            // dropped.
            const float y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) best = t;
        }
    }
    // The caps: the union's first entry is the earliest entry of its parts.
    best = std::fmin(best, RaySphere(o, d, a, r));
    best = std::fmin(best, RaySphere(o, d, b, r));
    return best;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    // Both ends coincide; returning here avoids dividing by zero.
    if (len2 <= 0) return a;
    const float t = std::fmin(1.f, std::fmax(0.f, Vector3::Dot(p - a, ab) / len2));
    return a + ab * t;
}

float Component(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void SetComponent(Vector3& v, int i, float value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }

// Slab test of the ray against the box |p_i| <= e_i (local space). Returns the entry time
// and axis; kNoHit when it misses or starts inside.
float RayBox(const Vector3& o, const Vector3& d, const Vector3& e, int& entryAxis) {
    // The ray is in the box from its latest slab entry to its earliest slab exit. For half extents
    // of 1, from (-3, -1.5, 0) along (0.8, 0.6, 0), X spans 2.5 to 5 and Y about 0.83 to 4.17, so
    // it enters at 2.5 on axis 0.
    float tNear = -kNoHit, tFar = kNoHit;
    bool inside = true;
    entryAxis = 0;
    for (int i = 0; i < 3; ++i) {
        const float oi = Component(o, i), di = Component(d, i), ei = Component(e, i);
        if (oi < -ei || oi > ei) inside = false;
        // Parallel to this slab: an origin outside never gets in, one inside is not limited by it.
        // Either way the division is avoided.
        if (std::fabs(di) < 1e-12f) {
            if (oi < -ei || oi > ei) return kNoHit;
            continue;
        }
        const float inv = 1.f / di;
        float t0 = (-ei - oi) * inv, t1 = (ei - oi) * inv;
        // Moving in the negative direction, the ray meets the positive face first.
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) {
            tNear = t0;
            entryAxis = i;
        }
        tFar = std::fmin(tFar, t1);
        if (tNear > tFar) return kNoHit;
    }
    // An origin on the surface counts as inside, because the range test above is strict.
    if (inside || tFar < 0 || tNear < 0) return kNoHit;
    return tNear;
}

struct LocalHit {
    float t = kNoHit;
    Vector3 normal;  // local
};

// Growing a box by r gives a rounded box, while RayBox tests one with square corners. The two
// agree over the faces, so only entries near an edge or corner need the capsule tests.
LocalHit SweepBoxLocal(const Vector3& o, const Vector3& d, const Vector3& e, float r) {
    LocalHit out;
    // Already touching: the closest point of the box is within r.
    const Vector3 q{std::fmax(-e.x, std::fmin(e.x, o.x)), std::fmax(-e.y, std::fmin(e.y, o.y)),
                    std::fmax(-e.z, std::fmin(e.z, o.z))};
    if ((o - q).sqrMagnitude() <= r * r) return out;
    int axis = 0;
    const Vector3 expanded{e.x + r, e.y + r, e.z + r};
    const float t = RayBox(o, d, expanded, axis);
    if (t == kNoHit) return out;
    const Vector3 p = o + d * t;
    int outside = 0;
    // Counts the axes on which the entry point lies beyond the original box: one means over a
    // face, two beside an edge, three at a corner. For e = (1, 1, 1) and r = 0.5, (-1.5, 0.3, 0)
    // counts one and (-1.5, 1.2, 0) two.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Component(p, i)) > Component(e, i)) ++outside;
    // A plain ray has no rounding, so it stops here even if rounding error puts p slightly outside
    // on several axes.
    if (r == 0 || outside <= 1) {
        // A face region of the expanded box is on the rounded box: this is the first touch.
        out.t = t;
        SetComponent(out.normal, axis, Component(d, axis) > 0 ? -1.f : 1.f);
        return out;
    }
    // Entered through a rounded edge or corner: the first touch is on one of the edge capsules.
    for (int axisAlong = 0; axisAlong < 3; ++axisAlong) {
        // u and v are the two axes across the edge; three directions times four sign pairs cover
        // the 12 edges. The touching test above ensures that the origin is outside every capsule,
        // as RayCapsule requires.
        const int u = (axisAlong + 1) % 3, v = (axisAlong + 2) % 3;
        for (int su = -1; su <= 1; su += 2) {
            for (int sv = -1; sv <= 1; sv += 2) {
                Vector3 a, b;
                SetComponent(a, u, su * Component(e, u));
                SetComponent(a, v, sv * Component(e, v));
                b = a;
                SetComponent(a, axisAlong, -Component(e, axisAlong));
                SetComponent(b, axisAlong, Component(e, axisAlong));
                const float tc = RayCapsule(o, d, a, b, r);
                if (tc < out.t) {
                    out.t = tc;
                    const Vector3 c = o + d * tc;
                    out.normal = (c - ClosestOnSegment(c, a, b)).normalized();
                }
            }
        }
    }
    return out;
}

}  // namespace

// Sizes are copied unchanged. The local offset is turned before the frame's position is added:
// offset (1, 0, 2) in a frame at (10, 0, 0) turned 180 degrees about Y lands at (9, 0, -2).
Shape Place(const Shape& local, const Vector3& position, const Quaternion& rotation) {
    Shape out = local;
    out.position = position + rotation * local.position;
    out.rotation = rotation * local.rotation;
    return out;
}

bool Sweep(const Shape& shape, const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
           SweepHit& hit) {
    const Quaternion inverse = Quaternion::Inverse(shape.rotation);
    const Vector3 o = inverse * (origin - shape.position);
    const Vector3 d = inverse * direction;
    LocalHit local;
    switch (shape.kind) {
        case Kind::Sphere: {
            local.t = RaySphere(o, d, Vector3::zero, shape.radius + radius);
            if (local.t != kNoHit) local.normal = (o + d * local.t).normalized();
            break;
        }
        case Kind::Capsule: {
            const Vector3 axis = AxisVector(shape.axis) * shape.halfHeight;
            const float r = shape.radius + radius;
            // RayCapsule needs an origin outside. From the middle of a long capsule it could
            // otherwise report an end sphere, met from within, as a hit.
            if ((o - ClosestOnSegment(o, -axis, axis)).sqrMagnitude() <= r * r) return false;
            local.t = RayCapsule(o, d, -axis, axis, r);
            if (local.t != kNoHit) {
                const Vector3 c = o + d * local.t;
                local.normal = (c - ClosestOnSegment(c, -axis, axis)).normalized();
            }
            break;
        }
        case Kind::Box:
            local = SweepBoxLocal(o, d, shape.halfExtents, radius);
            break;
    }
    // The kNoHit test is needed because infinity <= infinity would pass as a hit. On false, `hit`
    // is left untouched.
    if (local.t == kNoHit || !(local.t <= maxDistance)) return false;  // maxDistance may be infinite
    hit.distance = local.t;
    hit.normal = shape.rotation * local.normal;
    // The sphere's centre at the touch, moved back by its radius onto the surface. Radius 0.5 from
    // (-5, 0, 0) along +X at a unit sphere: distance 3.5, centre (-1.5, 0, 0), point (-1, 0, 0).
    hit.point = origin + direction * local.t - hit.normal * radius;
    return true;
}

bool Overlaps(const Shape& shape, const Vector3& centre, float radius) {
    const Vector3 local = Quaternion::Inverse(shape.rotation) * (centre - shape.position);
    switch (shape.kind) {
        case Kind::Sphere: {
            const float r = shape.radius + radius;
            return local.sqrMagnitude() <= r * r;
        }
        case Kind::Capsule: {
            const Vector3 axis = AxisVector(shape.axis) * shape.halfHeight;
            const float r = shape.radius + radius;
            return (local - ClosestOnSegment(local, -axis, axis)).sqrMagnitude() <= r * r;
        }
        case Kind::Box: {
            const Vector3& e = shape.halfExtents;
            // The box point nearest the centre. A centre inside clamps to itself, giving distance
            // 0, so it overlaps even with radius 0.
            const Vector3 q{std::fmax(-e.x, std::fmin(e.x, local.x)), std::fmax(-e.y, std::fmin(e.y, local.y)),
                            std::fmax(-e.z, std::fmin(e.z, local.z))};
            return (local - q).sqrMagnitude() <= radius * radius;
        }
    }
    return false;
}

}  // namespace fl::geometry
