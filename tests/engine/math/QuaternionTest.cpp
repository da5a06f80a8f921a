/*
 * Tests quaternions mostly by what they do to vectors, since q and -q are the same rotation and
 * comparing components would tell them apart. Two helpers carry this: one bounds the distance
 * between vectors, the other rotates the basis axes by both quaternions and compares where they
 * land. On top of them the tests cover Euler angles, look directions, interpolation, axis and
 * angle, and inverses. Angles are in degrees throughout.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

namespace fl {
namespace {

// The bound is on the distance between the points, not on each component, and it is strict, so a
// tolerance of 0 could never pass.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance) << actual << " vs " << expected;
}

// Same rotation, whatever the quaternion's sign: compare where the basis ends up.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolerance = 1e-4f) {
    // Where the three axes end up fixes a rotation completely. The first axis that differs is
    // reported with both of its images.
    for (Vector3 axis : {Vector3::right, Vector3::up, Vector3::forward}) {
        if (Vector3::Distance(a * axis, b * axis) > tolerance) {
            return ::testing::AssertionFailure() << a << " and " << b << " move " << axis
                                                 << " to " << a * axis << " and " << b * axis;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Quaternion, EulerDirections) {
    // These three fix the signs: positive pitch tips forward down, positive yaw turns it to the
    // right, and positive roll lifts right towards up.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    // Facing +X, a right-and-behind camera offset sits at -X (behind) and -Z (our right).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0.4f, 0, -2}, {-2, 0, -0.4f});
    // Roll first, then pitch, then yaw.
    const Quaternion composed = Quaternion::AngleAxis(60, Vector3::up) *
                                Quaternion::AngleAxis(30, Vector3::right) *
                                Quaternion::AngleAxis(45, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 60, 45), composed));
    EXPECT_TRUE(SameRotation(Quaternion::Euler({30, 60, 45}), composed));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, expected;
    };
    // Input outside the range wraps, so -10 reads 350 and 400 reads 40. In the last two rows yaw
    // and roll turn about the same line: at pitch 90 they subtract, 30 - 20 = 10, and at pitch -90
    // they add, 30 + 20 = 50.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},       {{0, 0, -45}, {0, 0, 315}},
        {{45, 400, 0}, {45, 40, 0}},      {{80, 190, 350}, {80, 190, 350}},
        {{0, 0, 0}, {0, 0, 0}},           {{0, -0.000001f, 0}, {0, 0, 0}},  // not 360
        // Looking straight down or up, the turn about the vertical all goes to yaw.
        {{90, 30, 20}, {90, 10, 0}},      {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range needs its own check, because the DeltaAngle comparison below would accept
            // 360 in place of 0.
            EXPECT_GE(e[i], 0.0f) << c.in << " read " << e;
            EXPECT_LT(e[i], 360.0f) << c.in << " read " << e;
            // 359.9999 and 0 are the same angle.
            EXPECT_NEAR(std::abs(Mathf::DeltaAngle(e[i], c.expected[i])), 0, 2e-3f) << c.in << " read " << e;
        }
        // Building the rotation again from the angles just read shows that they describe the same
        // turn, even where yaw and roll were merged.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << c.in << " read " << e;
    }
}

TEST(Quaternion, EulerAnglesRoundTripAnyRotation) {
    Random random(7);
    std::vector<Quaternion> rotations;
    for (int i = 0; i < 500; ++i) rotations.push_back(random.rotation());
    // Right at and next to the poles, where the angles are ill-conditioned.
    for (float pitch : {90.0f, -90.0f, 89.99f, -89.99f, 89.9999f}) {
        // Yaw and roll are both non-zero here, so a reading that dropped either one at the pole
        // would change the rotation.
        rotations.push_back(Quaternion::Euler(pitch, 123, 45));
    }
    for (Quaternion q : rotations) {
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            ASSERT_GE(e[i], 0.0f) << e;
            ASSERT_LT(e[i], 360.0f) << e;
        }
        // Only the rotation is compared, not the angles it was made from, because near a pole
        // different pairs of yaw and roll give nearly the same turn.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << "read " << e;
    }
}

TEST(Quaternion, LookRotation) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    // A zero vector has no direction to face, and the result is identity instead of NaN.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));

    const Vector3 dir = Vector3{1, -2, 3};
    // The factor of 4 shows that only the direction counts, not its length.
    const Quaternion q = Quaternion::LookRotation(dir * 4);
    ExpectNear(q * Vector3::forward, dir.normalized());
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0, 1e-5f);  // no roll
    // A level right axis alone would also fit an upside-down view; this rules that out.
    EXPECT_GT(Vector3::Dot(q * Vector3::up, Vector3::up), 0);

    // A custom up rolls the view.
    ExpectNear(Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up, Vector3::right);

    // Forward along up has no defined roll: it still looks that way and pitches straight.
    for (Vector3 f : {Vector3::up, Vector3::down * 3}) {
        const Quaternion look = Quaternion::LookRotation(f);
        ExpectNear(look * Vector3::forward, f.normalized());
        ExpectNear(look * Vector3::right, Vector3::right);
    }
    // Within 1e-5 of vertical counts as straight up; beyond, leaning right of up is facing +X
    // pitched up, whose right is back.
    struct Lean {
        float x;
        Vector3 right;
    };
    // An x of 3e-6 is inside the threshold, so right stays at +X. An x of 1e-4 is outside it: up
    // cross forward is then (0, 0, -x), which normalizes to back.
    for (Lean lean : {Lean{3e-6f, Vector3::right}, Lean{1e-4f, Vector3::back}}) {
        const Vector3 f = Vector3{lean.x, 1, 0}.normalized();
        const Quaternion look = Quaternion::LookRotation(f);
        ExpectNear(look * Vector3::forward, f);
        ExpectNear(look * Vector3::right, lean.right);
    }
}

TEST(Quaternion, AngleIsShortestInDegrees) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, yaw90), 90, 1e-3f);
    // A turn of 270 degrees one way is 90 the other way, and the shorter one is reported.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(270, Vector3::up)), 90, 1e-3f);
    // Negating all four components leaves the rotation unchanged, so the angle must be exactly 0
    // and not 360.
    EXPECT_EQ(Quaternion::Angle(yaw90, Quaternion{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}), 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(10, 0, 0), Quaternion::Euler(-20, 0, 0)), 30, 1e-3f);
}

TEST(Quaternion, InterpolationClampsAndTakesShortestPath) {
    const Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
    // Without clamping, t = 2 carries on past b and doubles the 90 degree turn to 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1), a));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, b, 0.5f), a), 45, 1e-2f);

    // 10 to 350 degrees of yaw goes back through 0, not forwards through 180.
    const Quaternion from = Quaternion::Euler(0, 10, 0), to = Quaternion::Euler(0, 350, 0);
    // The two yaws are 20 degrees apart through 0, so halfway is no turn at all; the long way
    // would give 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::identity));
    const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
    // The negated end is the same rotation, but its dot product with the start is negative. Unless
    // one side is flipped first, the halfway point would be a yaw of 225 instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negated, 0.5f), Quaternion::Euler(0, 45, 0)));

    // The last argument is the largest step in degrees: 30 stops a third of the way, while 120
    // exceeds the 90 available and ends on b without passing it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 120), b));
}

TEST(Quaternion, AxisAngleFromToAndInverse) {
    // The axis is deliberately not of unit length: AngleAxis has to normalize it, and reading it
    // back gives the unit axis.
    const Vector3 axis{1, 2, 3};
    float angle = 0;
    Vector3 readAxis;
    Quaternion::AngleAxis(70, axis).ToAngleAxis(angle, readAxis);
    EXPECT_NEAR(angle, 70, 1e-3f);
    ExpectNear(readAxis, axis.normalized());
    // Identity has no axis of its own, so the angle is 0 and the axis falls back to
    // Vector3::right.
    Quaternion::identity.ToAngleAxis(angle, readAxis);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(readAxis, Vector3::right);
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity));

    // Back is the hard entry: for opposite vectors the cross product is zero and gives no axis, so
    // a perpendicular one has to be chosen.
    for (Vector3 to : {Vector3::up, Vector3::back, Vector3{1, 1, -1}, Vector3::forward}) {
        ExpectNear(Quaternion::FromToRotation(Vector3::forward, to) * Vector3::forward, to.normalized());
    }
    // The opposite case is repeated along X, since a fallback axis that suits forward could be
    // parallel to right and leave it unturned.
    ExpectNear(Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right, Vector3::left);

    const Quaternion q = Quaternion::Euler(12, 34, 56);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
    EXPECT_NE(q, Quaternion::identity);
}

}  // namespace
}  // namespace fl
