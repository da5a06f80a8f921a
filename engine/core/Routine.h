#pragma once
// Routines: C++20 coroutines driven by the World once a frame, after Update.
//
//   Routine Blink(float t) { co_await WaitForSeconds{t}; ... }
//   handle = StartRoutine(Blink(0.5f));
//
// StartRoutine runs the body up to its first co_await inside the call. A wait made during
// frame N is first checked in frame N+1, so every wait lasts at least one frame.
// Scaled waits add up Time.deltaTime (a time-scale change mid-wait stretches them, at time
// scale 0 they never end); real-time waits add up the unscaled delta. Awaiting another
// Routine starts it at once and resumes when it ends; it belongs to the same behaviour.
// A coroutine lambda must not capture: its captures die with the lambda object.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Recycler.h"

namespace fl {

class Behaviour;
class RoutineScheduler;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// Names a started routine; a stale or empty handle is harmless everywhere.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind : uint8_t { None, Frame, Scaled, Realtime, Until, Child };

class Routine {
public:
    // A routine frame is made for every routine started (some every frame): recycled.
    struct promise_type : Recycled {
        WaitKind wait = WaitKind::None;
        double remaining = 0;
        std::function<bool()> until;
        int64_t waitFrame = 0;  // the frame the wait was made in
        promise_type* child = nullptr;
        promise_type* parent = nullptr;
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(WaitWhile w);
        Suspend await_transform(RoutineHandle h);

        struct ChildAwaiter {
            promise_type* self;
            std::coroutine_handle<promise_type> childHandle;
            bool await_ready() const noexcept { return !childHandle; }
            // Not noexcept: a fatal contract violation in the child's first segment goes on
            // into the parent's body.
            bool await_suspend(std::coroutine_handle<>);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_{};
};

}  // namespace fl
