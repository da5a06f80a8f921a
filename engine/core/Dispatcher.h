#pragma once
// Work posted from any thread (service callbacks) and run on the main thread, once a frame,
// in the order it was posted.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fl {

class MainThreadDispatcher {
public:
    MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    // Runs what was posted before the call; work posted while draining waits for the next one.
    size_t Drain();
    size_t Pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    void AdoptCurrentThread() { mainThread_ = std::this_thread::get_id(); }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
    std::thread::id mainThread_;
};

}  // namespace fl
