/*
 * Answers the static time accessors from the TimeState of whichever World is current at the moment
 * of the call, and measures real frame time for the desktop clock. The setters check a value first
 * and keep the old one when it is refused. World::Step turns the seconds a Clock hands out into
 * the values read here.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

namespace {
// With no World, a setter writes to the detached state, and a World created later does not pick
// that value up.
TimeState& State() {
    static TimeState detached;  // read when no World exists; never advanced
    World* w = World::Current();
    return w ? w->time() : detached;
}
}  // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(State().timeSinceLevelLoad); }
float Time::timeScale() { return State().timeScale; }
void Time::timeScale(float scale) {
    // NaN fails every comparison, so the negated test catches it; zero is accepted and freezes
    // scaled time.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Error("Time.timeScale must be a finite number >= 0, got " + std::to_string(scale));
        return;
    }
    State().timeScale = scale;
}
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::fixedDeltaTime(float step) {
    if (!(step > 0) || !std::isfinite(step)) {
        Log::Error("Time.fixedDeltaTime must be a finite number > 0, got " + std::to_string(step));
        return;
    }
    State().fixedDeltaTime = step;
}
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
void Time::maximumDeltaTime(float cap) {
    if (!(cap > 0) || !std::isfinite(cap)) {
        Log::Error("Time.maximumDeltaTime must be a finite number > 0, got " + std::to_string(cap));
        return;
    }
    State().maximumDeltaTime = cap;
}
int Time::frameCount() { return static_cast<int>(State().frameCount); }

namespace {
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

WallClock::WallClock() : last_(Now()) {}
double WallClock::NextFrameSeconds() {
    const double now = Now();
    // steady_clock never runs backwards, so the difference is never negative; the first call
    // measures from construction.
    const double dt = now - last_;
    last_ = now;
    return dt;
}

}  // namespace fl
