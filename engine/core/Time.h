#pragma once
#include <cstdint>
// Frame time, as the game reads it. The World advances it once a frame; the static accessors
// read the current World's clock.

namespace fl {

struct TimeState {
    float deltaTime = 0;            // scaled, from the capped unscaled delta
    float unscaledDeltaTime = 0;
    double time = 0;                // scaled time since start
    double unscaledTime = 0;        // real time since start
    double timeSinceLevelLoad = 0;  // scaled, reset by each scene load
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    int64_t frameCount = 0;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void timeScale(float scale);  // negative or NaN is refused with a logged error
    static float fixedDeltaTime();
    static void fixedDeltaTime(float step);
    static float maximumDeltaTime();
    static void maximumDeltaTime(float cap);
    static int frameCount();
};

// Where the unscaled frame time comes from.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NextFrameSeconds() = 0;
};

// Every frame lasts the same (tests and the headless runner); any frame time can be injected.
class FixedClock : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextFrameSeconds() override { return step_; }
    void SetStep(double step) { step_ = step; }

private:
    double step_;
};

// The real time since the previous frame (the desktop front end).
class WallClock : public Clock {
public:
    WallClock();
    double NextFrameSeconds() override;

private:
    double last_;
};

}  // namespace fl
