#include "engine/core/Dispatcher.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace fl {

size_t MainThreadDispatcher::Drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(queue_);
    }
    const size_t n = running_.size();
    for (auto& work : running_) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in main-thread work: ") + e.what());
        } catch (...) {
            Log::Error("exception in main-thread work");
        }
    }
    running_.clear();
    return n;
}

}  // namespace fl
