#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/math/Random.h"

namespace fl {
namespace {

// Reference outputs of PCG32 (XSH-RR, default stream) from a splitmix64-mixed seed,
// computed independently: the sequence must never drift between compilers or releases.
TEST(Random, SequenceIsPinnedForASeed) {
    Random zero(0);
    EXPECT_EQ(zero.State(), 0xe220a8397b1dcdafull);
    for (uint32_t expected : {0x412162a4u, 0x109e014au, 0x3dfa6d1du, 0x521a81b8u}) {
        EXPECT_EQ(zero.NextUInt(), expected);
    }
    EXPECT_EQ(zero.State(), 0xb835cadb30b12453ull);

    Random answer(42);
    for (uint32_t expected : {0xc754f975u, 0x69702243u, 0xee7b157fu, 0x2c4fdd99u}) {
        EXPECT_EQ(answer.NextUInt(), expected);
    }
}

TEST(Random, SameSeedSameRunAndStateRestores) {
    Random a(1234), b(0);
    b.InitState(1234);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        ASSERT_EQ(a.value(), b.value());
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(Random(1).NextUInt(), Random(2).NextUInt());

    const uint64_t snapshot = a.State();
    const Vector3 first = a.insideUnitSphere();
    const Quaternion firstRotation = a.rotation();
    a.SetState(snapshot);
    EXPECT_EQ(a.insideUnitSphere(), first);
    EXPECT_EQ(a.rotation(), firstRotation);
}

TEST(Random, IntRangeExcludesMax) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = random.Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatEndsAreReachable) {
    // States whose next output has the top 24 bits all clear / all set, found by search.
    constexpr uint64_t kLowest = 0x8000800026bc4103ull, kHighest = 0x4fffe9c001cd2e73ull;
    Random random;
    random.SetState(kLowest);
    EXPECT_EQ(random.value(), 0.0f);
    random.SetState(kHighest);
    EXPECT_EQ(random.value(), 1.0f);
    random.SetState(kLowest);
    EXPECT_EQ(random.Range(0.1f, 0.3f), 0.1f);
    random.SetState(kHighest);
    EXPECT_EQ(random.Range(0.1f, 0.3f), 0.3f);
    random.SetState(kHighest);
    EXPECT_EQ(random.Range(-3e38f, 3e38f), 3e38f);  // a span beyond float range stays finite

    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(2.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 2.0f);
    }
}

TEST(Random, GeometricSamplesStayInShape) {
    Random random(99);
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(random.insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(random.insideUnitCircle().sqrMagnitude(), 1.0f);
        const Vector3 onSphere = random.onUnitSphere();
        ASSERT_NEAR(onSphere.magnitude(), 1.0f, 1e-5f);
        sum += onSphere;
        const Quaternion q = random.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Uniform on the sphere: the mean direction is near the centre (expected length ~0.02).
    EXPECT_LT((sum / 2000).magnitude(), 0.1f);
}

}  // namespace
}  // namespace fl
