#pragma once
// Unit quaternion rotations. Euler angles are in degrees and apply roll (Z), then pitch (X),
// then yaw (Y): positive pitch looks down, positive yaw turns right.
#include <cmath>
#include <iosfwd>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace fl {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    // Hamilton product: (a * b) rotates by b first, then by a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v + 2w(u x v) + 2 u x (u x v), with u the vector part.
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    Quaternion& operator*=(Quaternion o) { return *this = *this * o; }

    // Same rotation within float noise. q and -q are the same rotation but not equal here;
    // compare with Angle when the sign may differ.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f; }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    static Quaternion Euler(float pitch, float yaw, float roll);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Pitch, yaw and roll in degrees, each in [0, 360). Looking straight up or down, the yaw
    // carries all the turn around the vertical and roll reads 0.
    Vector3 eulerAngles() const;

    // Rotation by angle degrees around axis (any length); identity for a zero axis.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Angle in degrees in [0, 360] and a unit axis; the identity gives 0 around right.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
    // A zero forward gives identity; a forward along `up` pitches straight up or down.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    // Shortest rotation taking the direction `from` onto `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static constexpr Quaternion Inverse(Quaternion q) {
        const float sqr = Dot(q, q);
        if (sqr <= 0) return q;
        return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
    }
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);

    // Normalised linear blend along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Constant angular speed along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta (negative turns away).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // A (near) zero quaternion has no rotation and becomes identity.
    static Quaternion Normalize(Quaternion q) {
        const float mag = std::sqrt(Dot(q, q));
        if (mag < Mathf::Epsilon) return Quaternion{};
        return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
    }
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace fl
