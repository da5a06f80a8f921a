#include "engine/core/Dispatcher.h"

#include "engine/core/Guarded.h"

namespace fl {

size_t MainThreadDispatcher::Drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(queue_);
    }
    const size_t n = running_.size();
    // A fatal contract violation leaves mid-batch: what it left unrun is dropped with it.
    struct Clear {
        std::vector<std::function<void()>>& running;
        ~Clear() { running.clear(); }
    } clear{running_};
    for (auto& work : running_) GuardedCall("a main-thread dispatcher task", work);
    return n;
}

}  // namespace fl
