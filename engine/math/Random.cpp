#include "engine/math/Random.h"

#include <cmath>

// Same bits everywhere: no fused multiply-add may merge the steps below (the compilers used
// for phones contract by default). Every product also sits in its own statement.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace fl {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;

// Spreads any seed, including 0 and small consecutive ones, over the whole state space.
uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Uniform in [-1, 1].
float Signed(Random& random) {
    const float doubled = random.value() * 2.0f;
    return doubled - 1.0f;
}

// Written out here rather than through sqrMagnitude so no header's contraction rules apply.
float SumOfSquares(float a, float b, float c = 0, float d = 0) {
    const float aa = a * a, bb = b * b, cc = c * c, dd = d * d;
    const float ab = aa + bb;
    const float abc = ab + cc;
    return abc + dd;
}

}  // namespace

void Random::InitState(uint64_t seed) { state_ = SplitMix64(seed); }

uint32_t Random::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-and-reject: no modulo bias, usually a single draw.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = value();
    // Weighted form so the ends are exact and a huge span cannot overflow to infinity.
    const float fromMin = min * (1.0f - t);
    const float fromMax = max * t;
    const float result = fromMin + fromMax;
    return Mathf::Clamp(result, Mathf::Min(min, max), Mathf::Max(min, max));
}

Vector3 Random::insideUnitSphere() {
    // Rejection keeps the distribution uniform without trigonometry, whose last bits differ
    // between C libraries.
    for (;;) {
        const Vector3 p{Signed(*this), Signed(*this), Signed(*this)};
        if (SumOfSquares(p.x, p.y, p.z) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{Signed(*this), Signed(*this)};
        if (SumOfSquares(p.x, p.y) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p{Signed(*this), Signed(*this), Signed(*this)};
        const float sqr = SumOfSquares(p.x, p.y, p.z);
        if (sqr > 1e-4f && sqr <= 1.0f) {
            const float mag = std::sqrt(sqr);
            return {p.x / mag, p.y / mag, p.z / mag};
        }
    }
}

Quaternion Random::rotation() {
    // A uniform point on the 4D unit sphere is a uniform rotation.
    for (;;) {
        const Quaternion q{Signed(*this), Signed(*this), Signed(*this), Signed(*this)};
        const float sqr = SumOfSquares(q.x, q.y, q.z, q.w);
        if (sqr > 1e-4f && sqr <= 1.0f) {
            const float mag = std::sqrt(sqr);
            return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
        }
    }
}

}  // namespace fl
