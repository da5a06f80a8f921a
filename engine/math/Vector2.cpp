/*
 * Damped spring step and text output for Vector2; the caller's currentVelocity carries the motion
 * between steps.
 */
#include "engine/math/Vector2.h"

#include <ostream>

#include "engine/math/Format.h"

namespace fl {

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector2 originalTarget = target;
    // With maxSpeed 10 and smoothTime 0.5, the spring feels at most 5 units of offset.
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector2 output = target + (change + temp) * exp;
    // A positive dot means the step passed the real target, so it lands there at rest.
    if (Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << FormatNumber(v.x) << ", " << FormatNumber(v.y) << ')';
}

}  // namespace fl
