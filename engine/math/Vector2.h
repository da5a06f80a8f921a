/*
 * Pairs two floats with value arithmetic and builds its geometry on a few primitives: lengths come
 * from sqrMagnitude, while angles and reflection come from Dot. Operations that need a square root
 * or arccosine run at run time, and the plain arithmetic is constexpr. Equality is approximate,
 * unlike the exact comparison in Rect. SmoothDamp alone carries state from call to call, in a
 * velocity the caller keeps.
 */
#pragma once
// 2D vector for screen space, UI and touch input. X right, Y up.
#include <cassert>
#include <cmath>
#include <iosfwd>

#include "engine/math/Mathf.h"

namespace fl {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // Only declared here, because the type is still incomplete inside its own body; the values
    // follow the class.
    static const Vector2 zero, one, up, down, left, right, positiveInfinity, negativeInfinity;

    // Index 0 is x and 1 is y; anything else is a programming error (reads y in release).
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2 && "Vector2 index must be 0 or 1");
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2 && "Vector2 index must be 0 or 1");
        return i == 0 ? x : y;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        Vector2 v = *this;
        v.Normalize();
        return v;
    }
    // Vectors shorter than 1e-5 have no usable direction and become zero.
    void Normalize() {
        const float mag = magnitude();
        // A length of 5 turns (3, 4) into (0.6, 0.8); the threshold also prevents a division by
        // zero.
        if (mag > 1e-5f) {
            x /= mag;
            y /= mag;
        } else {
            x = y = 0;
        }
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    // Component-wise, as Scale.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Divides per axis with no check for zero, so the caller must rule out zero components in b.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }

    // Equal within float noise: squared distance below 1e-10.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        // The tolerance makes equality non-transitive: neighbours 0.8e-5 apart match, yet the two
        // ends of three such points in a row, 1.6e-5 apart, do not. That rules it out for hashing
        // or exact deduplication.
        return (a - b).sqrMagnitude() < 9.99999944e-11f;
    }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Values of t outside 0 to 1 extrapolate: from 0 to 10 with t = 1.5 gives 15, where Lerp would
    // stop at 10.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 to = target - current;
        const float sqrDist = to.sqrMagnitude();
        // Returning target itself makes arrival exact and keeps a zero distance out of the
        // division below. The sign test is needed because squaring hides it: a negative delta must
        // fall through and move away from the target. From (0, 0) to (3, 4) with delta 2, the
        // result is (1.2, 1.6).
        if (sqrDist == 0 || (maxDistanceDelta >= 0 && sqrDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
    }
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0;
        // Rounding can push the ratio for parallel vectors just past 1, where acos returns NaN,
        // hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Positive when turning counter-clockwise from `from` to `to`.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the z part of the 3D cross product: right to up gives 1 * 1 - 0 * 0
        // = 1, so +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        // Comparing squares saves the root for vectors already short enough; (6, 8) limited to 5
        // becomes (3, 4).
        if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
        return v;
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return a * b; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // The normal must have unit length, or the result is scaled wrongly. Direction (1, -1) against
    // up has dot -1 and becomes (1, 1).
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // See Mathf::SmoothDamp; maxSpeed caps the distance the spring reacts to.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

// Being inline, these constants can sit in a header included by many sources and still have one
// definition each.
inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace fl
