/*
 * Checks the Mathf scalar helpers against small tables of worked values, then runs the smoothing
 * functions frame by frame at 1/60 s. SmoothDamp takes the velocity by reference and updates it,
 * so a caller must pass the same variable back on every frame, as the loops here do. The first
 * three tests share one table row type; the rest are independent of each other.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace fl {
namespace {

// a and b are the two arguments in call order.
struct Case {
    float a, b, expected;
};

TEST(Mathf, RepeatWrapsIntoZeroToLength) {
    // The length itself wraps to 0, and negative input counts back from the length: -1 with length
    // 3 gives 2.
    const Case cases[] = {
        {5, 3, 2}, {-1, 3, 2}, {3, 3, 0}, {0, 3, 0}, {7.5f, 2.5f, 0}, {-0.25f, 1, 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << "Repeat(" << c.a << ", " << c.b << ")";
    }
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    // The pattern has a period of twice the length. With length 3, 4 is one past the top and comes
    // back to 2, while 7 is one into the next period and gives 1.
    const Case cases[] = {
        {0, 3, 0}, {1, 3, 1}, {3, 3, 3}, {4, 3, 2}, {6, 3, 0}, {7, 3, 1}, {-1, 3, 1}, {2.5f, 2, 1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << "PingPong(" << c.a << ", " << c.b << ")";
    }
}

TEST(Mathf, DeltaAngleIsShortestSignedTurn) {
    // A turn over 180 goes the other way: 10 to 350 is 340 - 360 = -20. An exact half turn reads
    // as +180 whichever sign the target has.
    const Case cases[] = {
        {0, 90, 90},    {0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
        {0, -180, 180}, {720, 45, 45}, {-45, 45, 90}, {1080, 0, 0},   {179, -179, 2},
    };
    for (const Case& c : cases) {
        const float delta = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(delta, c.expected, 1e-4f) << "DeltaAngle(" << c.a << ", " << c.b << ")";
        EXPECT_GE(delta, -180.0f);
        EXPECT_LE(delta, 180.0f);
    }
    // The result is not wrapped: half of the 20 degree turn is added to 350, which gives 360 and
    // not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
}

TEST(Mathf, RoundingIsHalfToEvenAndSaturates) {
    struct RoundCase {
        float in;
        int expected;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 0.49999997f is the float just
    // below one half; adding 0.5 to it and flooring would wrongly give 1. Values beyond int clamp
    // to its limits and NaN gives 0.
    const RoundCase cases[] = {
        {0.5f, 0},  {1.5f, 2},   {2.5f, 2},   {3.5f, 4},  {-0.5f, 0}, {-1.5f, -2},
        {-2.5f, -2}, {0.49999997f, 0}, {2.6f, 3}, {-2.6f, -3}, {1e10f, INT_MAX}, {-1e10f, INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << "RoundToInt(" << c.in << ")";
        // NaN and the clamped rows are left out, as their expected int is not what the float
        // version returns.
        if (std::isfinite(c.in) && std::fabs(c.in) < 1e9f) {
            EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.expected)) << "Round(" << c.in << ")";
        }
    }
    EXPECT_EQ(Mathf::Round(16777217.0f), 16777217.0f);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, SignClampLerpAndApproximately) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // An empty interval gives 0 instead of a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

// A camera-follow style run: 60 fps towards a target 10 units away.
TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float x = 0, velocity = 0;
    const float dt = 1.0f / 60.0f;
    // 180 frames are 3 s, ten times the smoothing time, which is long enough to settle within the
    // final tolerance.
    for (int frame = 0; frame < 180; ++frame) {
        const float previous = x;
        x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, Mathf::Infinity, dt);
        ASSERT_GE(x, previous) << "frame " << frame;
        ASSERT_LE(x, 10.0f) << "frame " << frame;
    }
    EXPECT_NEAR(x, 10, 1e-3f);

    // A large step would overshoot an undamped spring: it lands on the target instead.
    velocity = 50;
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, velocity, 0.1f, Mathf::Infinity, 0.5f), 10);
    EXPECT_EQ(velocity, 0);

    // A zero frame leaves everything as it was.
    velocity = 2;
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, Mathf::Infinity, 0), 3);
    EXPECT_EQ(velocity, 2);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float x = 0, velocity = 0;
    const float dt = 1.0f / 60.0f, maxSpeed = 4;
    float fastest = 0;
    // In 10 s at 4 units a second x can cover at most about 40 of the 100 units, so the target
    // never comes near enough to slow it down.
    for (int frame = 0; frame < 600; ++frame) {
        const float previous = x;
        x = Mathf::SmoothDamp(x, 100, velocity, 0.5f, maxSpeed, dt);
        // Speed is measured from the positions as well, so a velocity that is capped only in the
        // reported value would be noticed.
        fastest = std::max(fastest, (x - previous) / dt);
        ASSERT_LE(velocity, maxSpeed * 1.001f) << "frame " << frame;
    }
    EXPECT_LE(fastest, maxSpeed * 1.001f);
    EXPECT_GT(fastest, maxSpeed * 0.95f);  // capped, not merely slow

    // The angle variant goes the short way round: 350 to 10 passes 0, not 180.
    float angle = 350, angularVelocity = 0;
    for (int frame = 0; frame < 10; ++frame) {
        angle = Mathf::SmoothDampAngle(angle, 10, angularVelocity, 0.2f, Mathf::Infinity, dt);
    }
    // The angle is not wrapped either: it climbs from 350 towards 370, while the long way round
    // would have taken it below 350.
    EXPECT_GT(angle, 350);
}

}  // namespace
}  // namespace fl
