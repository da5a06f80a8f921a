#pragma once
// Seeded random numbers that give the same sequence on every compiler and platform, so a run
// replays from its seed and a world can snapshot or hash the generator. PCG32 (XSH-RR) with a
// fixed stream: the whole state is one 64-bit word. Each World owns its instance.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fl {

class Random {
public:
    explicit Random(uint64_t seed = 0) { InitState(seed); }

    // Restarts the sequence for seed; nearby seeds give unrelated sequences.
    void InitState(uint64_t seed);
    // The complete state: SetState(State()) resumes the exact same sequence.
    uint64_t State() const { return state_; }
    void SetState(uint64_t state) { state_ = state; }

    uint32_t NextUInt();
    // Uniform in [min, max), unbiased; min when max <= min.
    int Range(int min, int max);
    // Uniform between min and max, both ends possible (either order).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends possible.
    float value();
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    // Uniformly distributed rotation.
    Quaternion rotation();

    friend bool operator==(const Random&, const Random&) = default;

private:
    uint64_t state_ = 0;
};

}  // namespace fl
