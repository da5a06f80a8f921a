/*
 * Translates each co_await into wait data on the coroutine's promise, which the scheduler polls to
 * decide when to resume. Awaiting a Routine instead hands the child to the scheduler at once.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace fl {

// Throwing from here leaves the coroutine at its final suspend point, so done() is true and Resume
// can finish it like a normal end.
void Routine::promise_type::unhandled_exception() {
    // The routine ends here; the scheduler's guarded resume decides what the exception does.
    throw;
}

namespace {
int64_t FrameOf(RoutineScheduler* s) { return s ? s->CurrentFrame() : 0; }
}  // namespace

// With 0.02 s frames, a 0.05 s wait made in frame 10 has 0.03 left in frame 11, 0.01 in frame 12
// and resumes in frame 13.
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    remaining = w.seconds;
    waitFrame = FrameOf(scheduler);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    remaining = w.seconds;
    waitFrame = FrameOf(scheduler);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    waitFrame = FrameOf(scheduler);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    until = std::move(w.predicate);
    waitFrame = FrameOf(scheduler);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitWhile w) {
    wait = WaitKind::Until;
    until = [p = std::move(w.predicate)] { return !p(); };
    waitFrame = FrameOf(scheduler);
    return {};
}

// Holds only the handle: stopping the waiting routine leaves the other one running. A stale or
// empty handle counts as ended.
Routine::promise_type::Suspend Routine::promise_type::await_transform(RoutineHandle h) {
    wait = WaitKind::Until;
    RoutineScheduler* s = scheduler;
    until = [s, h] { return !s || !s->IsRunning(h); };
    waitFrame = FrameOf(scheduler);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{this, child.Release()};
}

// Without a scheduler the child is destroyed unstarted, and returning false resumes the parent
// immediately.
bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    if (!self->scheduler) {
        childHandle.destroy();
        return false;
    }
    // True when the child is still running and the parent must wait for it.
    return self->scheduler->StartChild(*self, childHandle);
}

}  // namespace fl
