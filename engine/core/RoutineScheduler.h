#pragma once
// Owns every running routine of a World. Records live in generational slots so handles go
// stale instead of dangling; a routine that is stopped while its own body runs is destroyed
// once it next suspends, never under its own feet.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace fl {

class RoutineScheduler {
public:
    using Handle = std::coroutine_handle<Routine::promise_type>;

    ~RoutineScheduler();

    // Runs the first segment. Returns a handle (stale already if the body finished).
    RoutineHandle Start(ObjectId owner, Routine routine, int64_t frame);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t CountOwnedBy(ObjectId owner) const;
    size_t ActiveCount() const { return active_.size(); }

    // Resumes every routine whose wait is over (waits made in `frame` itself are left).
    void Tick(int64_t frame, double scaledDelta, double unscaledDelta);
    void StopAll();

    // Names a routine's owner in the log line of an exception that ends it.
    std::function<const Object*(ObjectId)> ownerOf;

    // Used by the awaitables.
    int64_t CurrentFrame() const { return frame_; }
    bool StartChild(Routine::promise_type& parent, Handle child);

private:
    struct Record {
        Handle handle{};
        ObjectId owner{};
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };

    uint32_t Allocate(Handle h, ObjectId owner);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void Release(uint32_t slot);
    void StopSlot(uint32_t slot);
    bool Ready(Routine::promise_type& p, double scaled, double unscaled);
    CallSite Site(ObjectId owner) const;  // names a routine in a log line

    std::vector<Record> records_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    std::vector<uint32_t> snapshot_;
    int64_t frame_ = 0;
};

}  // namespace fl
