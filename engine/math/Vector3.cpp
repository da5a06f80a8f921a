#include "engine/math/Vector3.h"

#include <cmath>
#include <ostream>

#include "engine/math/Format.h"

namespace fl {

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float magA = a.magnitude();
    const float magB = b.magnitude();
    // A zero end has no direction to turn from or to.
    if (magA <= 1e-5f || magB <= 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / magA;
    const Vector3 db = b / magB;
    const float cosTheta = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    const float length = magA + (magB - magA) * t;

    // The unit direction perpendicular to da in the plane of the turn.
    Vector3 ortho = db - da * cosTheta;
    if (ortho.sqrMagnitude() <= 1e-10f) {  // too short for Normalize to keep
        if (cosTheta > 0) return da * length;  // same direction: only the length changes
        // Opposite directions turn through any perpendicular; prefer one that stays level.
        ortho = Cross(da, up);
        if (ortho.sqrMagnitude() < 1e-6f) ortho = Cross(da, right);
    }
    ortho.Normalize();
    const float theta = std::acos(cosTheta) * t;
    return (da * std::cos(theta) + ortho * std::sin(theta)) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    if (Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
}

std::string ToString(const Vector3& v) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + std::string.
    std::string text("(");
    text += FormatNumber(v.x);
    text += ", ";
    text += FormatNumber(v.y);
    text += ", ";
    text += FormatNumber(v.z);
    text += ")";
    return text;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) { return os << ToString(v); }

}  // namespace fl
