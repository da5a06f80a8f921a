#include <gtest/gtest.h>

#include <climits>
#include <cstring>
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

// Bits of the float samples, recorded once and reproduced by GCC and Clang with and without
// fused multiply-add: a change here breaks every saved replay.
TEST(Random, FloatSamplesArePinnedForASeed) {
    Random random(11);
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the sample bits
    auto mix = [&hash](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (int i = 0; i < 1000; ++i) {
        const Vector3 inside = random.insideUnitSphere();
        mix(inside.x), mix(inside.y), mix(inside.z);
        const Vector3 on = random.onUnitSphere();
        mix(on.x), mix(on.y), mix(on.z);
        const Quaternion q = random.rotation();
        mix(q.x), mix(q.w);
        mix(random.Range(-5.5f, 7.25f));
        mix(random.insideUnitCircle().x);
    }
    EXPECT_EQ(hash, 0xca1a6d5a224ddb1cull);
    EXPECT_EQ(random.State(), 0xcfcd916724f81977ull);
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
    // 0.01f + (0.046f - 0.01f) rounds below 0.046f: the top end must still be exact.
    random.SetState(kLowest);
    EXPECT_EQ(random.Range(0.01f, 0.046f), 0.01f);
    random.SetState(kHighest);
    EXPECT_EQ(random.Range(0.01f, 0.046f), 0.046f);
    // A span wider than the float range must not turn into infinity or NaN.
    random.SetState(kLowest);
    EXPECT_EQ(random.Range(-3e38f, 3e38f), -3e38f);
    random.SetState(kHighest);
    EXPECT_EQ(random.Range(-3e38f, 3e38f), 3e38f);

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
