#include "engine/math/Random.h"

#include <cmath>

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

// Same bits on every compiler, whatever its flags: the geometric samples are drawn on an
// integer grid and accepted with exact integer arithmetic, so no rounding and no fused
// multiply-add (contraction is on by default for phone compilers) can flip a decision.
constexpr int64_t kGrid = 16777215;  // 2^24 - 1, the steps of value()

// Odd integer in [-kGrid, kGrid]: 2 * value() - 1 scaled by kGrid.
int64_t GridCoordinate(Random& random) {
    return 2 * static_cast<int64_t>(random.NextUInt() >> 8) - kGrid;
}

// Grid point to [-1, 1]: both operands are exact floats, so one correctly rounded division.
float FromGrid(int64_t c) { return static_cast<float>(c) / static_cast<float>(kGrid); }

// Keeps points a hair inside the unit ball so their float squared length never exceeds 1.
constexpr int64_t kInsideLimit = kGrid * kGrid - 8 * kGrid;
// Rejects points too near the centre to normalise precisely.
constexpr int64_t kNearCentre = kGrid * kGrid / 10000;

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
    const float u = 1.0f - t;
    // Weighted form so both ends are exact and a huge span cannot overflow. Each product of
    // two floats is exact in double, so a fused multiply-add gives the same sum.
    const double weighted = static_cast<double>(min) * u + static_cast<double>(max) * t;
    return Mathf::Clamp(static_cast<float>(weighted), Mathf::Min(min, max), Mathf::Max(min, max));
}

Vector3 Random::insideUnitSphere() {
    // Rejection keeps the distribution uniform without trigonometry, whose last bits differ
    // between C libraries.
    for (;;) {
        const int64_t x = GridCoordinate(*this), y = GridCoordinate(*this), z = GridCoordinate(*this);
        if (x * x + y * y + z * z <= kInsideLimit) return {FromGrid(x), FromGrid(y), FromGrid(z)};
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const int64_t x = GridCoordinate(*this), y = GridCoordinate(*this);
        if (x * x + y * y <= kInsideLimit) return {FromGrid(x), FromGrid(y)};
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const int64_t x = GridCoordinate(*this), y = GridCoordinate(*this), z = GridCoordinate(*this);
        const int64_t sqr = x * x + y * y + z * z;
        if (sqr > kNearCentre && sqr <= kInsideLimit) {
            // sqr is below 2^53, so exact in double, and sqrt and / round correctly.
            const double length = std::sqrt(static_cast<double>(sqr));
            return {static_cast<float>(static_cast<double>(x) / length),
                    static_cast<float>(static_cast<double>(y) / length),
                    static_cast<float>(static_cast<double>(z) / length)};
        }
    }
}

Quaternion Random::rotation() {
    // A uniform point on the 4D unit sphere is a uniform rotation.
    for (;;) {
        const int64_t x = GridCoordinate(*this), y = GridCoordinate(*this),
                      z = GridCoordinate(*this), w = GridCoordinate(*this);
        const int64_t sqr = x * x + y * y + z * z + w * w;
        if (sqr > kNearCentre && sqr <= kInsideLimit) {
            const double length = std::sqrt(static_cast<double>(sqr));
            return {static_cast<float>(static_cast<double>(x) / length),
                    static_cast<float>(static_cast<double>(y) / length),
                    static_cast<float>(static_cast<double>(z) / length),
                    static_cast<float>(static_cast<double>(w) / length)};
        }
    }
}

}  // namespace fl
