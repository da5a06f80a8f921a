/*
 * Pins down the numeric behaviour of the 3D and 2D vectors with small inputs that can be checked
 * by hand: tolerances, degenerate input, angle signs, interpolation and damping. The cases do not
 * depend on each other and share just one helper, which compares two vectors by the distance
 * between them. Vector equality is itself approximate, so a case that needs an exact zero compares
 * plain floats. The damping case feeds position and velocity back from step to step, as a game
 * loop would.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fl {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    // A NaN in either vector makes the distance NaN, and the less-than test then fails instead of
    // passing quietly.
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance) << actual << " vs " << expected;
}

TEST(Vector3, EqualityIsApproximate) {
    // The cut-off lies between the two offsets: 5e-6 on one axis still counts as equal, 2e-5 does
    // not.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000005f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.00002f));
    EXPECT_EQ(Vector2(1, 2), Vector2(1.000005f, 2));
    EXPECT_NE(Vector2(1, 2), Vector2(1.00002f, 2));
}

TEST(Vector3, TinyVectorsNormaliseToZero) {
    const Vector3 cases[] = {Vector3::zero, {1e-6f, 0, 0}, {5e-6f, 5e-6f, 5e-6f}};
    for (Vector3 v : cases) {
        // Squared length is compared as a float because vector equality would also accept a tiny
        // leftover. The third input is about 8.7e-6 long, still under a cut-off that 2e-5 clears.
        EXPECT_EQ(v.normalized().sqrMagnitude(), 0.0f) << v;
    }
    EXPECT_FLOAT_EQ(Vector3(2e-5f, 0, 0).normalized().x, 1.0f);
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).normalized().magnitude(), 1.0f);
    Vector2 v2{1e-6f, 0};
    v2.Normalize();
    EXPECT_EQ(v2.sqrMagnitude(), 0.0f);
}

TEST(Vector3, AnglesAreInDegreesAndLeftHanded) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, {0, 1, 1}), 45);
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90);
    ExpectNear(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90);
}

TEST(Vector3, LerpClampsAndMoveTowardsStopsOnTarget) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    ExpectNear(Vector3::Lerp(a, b, 2), b);
    ExpectNear(Vector3::Lerp(a, b, -1), a);
    ExpectNear(Vector3::LerpUnclamped(a, b, 2), {20, 0, 0});
    ExpectNear(Vector3::MoveTowards(a, b, 3), {3, 0, 0});
    ExpectNear(Vector3::MoveTowards(a, b, 30), b);
    ExpectNear(Vector3::ClampMagnitude({3, 0, 4}, 1), {0.6f, 0, 0.8f});
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    const Vector3 from = Vector3::forward, to = Vector3::right * 3;
    // Lengths 1 and 3 blend to 2 while the direction turns half of 90 degrees, giving about (1.41,
    // 0, 1.41). A plain lerp would give (1.5, 0, 0.5).
    ExpectNear(Vector3::Slerp(from, to, 0.5f), Vector3{1, 0, 1}.normalized() * 2);
    ExpectNear(Vector3::Slerp(from, to, 2), to);
    ExpectNear(Vector3::Slerp(from, to, -1), from);
    // Opposite directions still turn through a right angle at the midpoint.
    const Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::forward), 90, 1e-3f);
    const Vector3 nearlyBack = Vector3{3e-6f, 0, -1}.normalized();
    EXPECT_NEAR(Vector3::Angle(Vector3::Slerp(Vector3::forward, nearlyBack, 0.5f), Vector3::forward), 90, 1e-2f);
}

TEST(Vector3, ProjectionAndReflection) {
    const Vector3 v{3, 4, 5};
    // The axis has length 2, so the projection must divide by its squared length: 8 / 4 * 2 = 4.
    ExpectNear(Vector3::Project(v, {0, 2, 0}), {0, 4, 0});
    ExpectNear(Vector3::ProjectOnPlane(v, Vector3::up), {3, 0, 5});
    ExpectNear(Vector3::Project(v, Vector3::zero), Vector3::zero);
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0});
}

TEST(Vector3, SmoothDampConvergesWithoutOvershootAndRespectsMaxSpeed) {
    const Vector3 target{6, 0, 8};  // 10 away
    Vector3 position, velocity;
    const float dt = 1.0f / 60.0f, maxSpeed = 5;
    float fastest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const Vector3 previous = position;
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, maxSpeed, dt);
        fastest = std::max(fastest, Vector3::Distance(position, previous) / dt);
        ASSERT_LE(Vector3::Distance(position, target), Vector3::Distance(previous, target))
            << "frame " << frame;
        // Projected onto the unit direction (0.6, 0, 0.8) the target sits at 10, so a larger value
        // means it was passed.
        ASSERT_LE(Vector3::Dot(position, target.normalized()), 10 + 1e-4f) << "overshot at frame " << frame;
    }
    EXPECT_LE(fastest, maxSpeed * 1.001f);
    // Shows that the cap was really reached; a damper that merely crawls would satisfy the upper
    // bound too.
    EXPECT_GT(fastest, maxSpeed * 0.95f);
    ExpectNear(position, target, 1e-3f);

    // A large step would overshoot an undamped spring: it lands on the target instead.
    Vector3 fast{0, 0, 50};
    // The velocity must be cleared along with the landing, or the next step would carry the point
    // past the target.
    EXPECT_EQ(Vector3::SmoothDamp({0, 0, 9.9f}, {0, 0, 10}, fast, 0.1f, Mathf::Infinity, 0.5f),
              Vector3(0, 0, 10));
    EXPECT_EQ(fast, Vector3::zero);

    Vector2 p2, v2;
    for (int frame = 0; frame < 180; ++frame) {
        p2 = Vector2::SmoothDamp(p2, {3, 4}, v2, 0.2f, Mathf::Infinity, dt);
    }
    EXPECT_LT(Vector2::Distance(p2, {3, 4}), 1e-3f);
}

TEST(Vector3, ConversionsAndIndexing) {
    const Vector3 v(Vector2{1, 2}, 3);
    ExpectNear(v, {1, 2, 3});
    EXPECT_EQ(static_cast<Vector2>(v), Vector2(1, 2));
    Vector3 w{4, 5, 6};
    w[2] = 7;
    EXPECT_EQ(w[0] + w[1] + w[2], 16);
    ExpectNear(-w + w * 2 - 2 * w / 2 + w, w);
}

}  // namespace
}  // namespace fl
