/*
 * Replaces the process's assert handler for the object's lifetime with one that counts the
 * violation and then throws. The count and first message share a mutex, while the frame is a
 * separate atomic that the host can set without locking.
 */
#include "app/host/ContractCounter.h"

namespace fl::app {

ContractCounter::ContractCounter() {
    // The handler captures this object's address, so the object must not move while installed.
    previous_ =
        SetAssertHandler([this](std::string_view message, const char* file, int line) { Report(message, file, line); });
}

// Nested counters must end in reverse order, or a handler pointing to a destroyed counter is put
// back.
ContractCounter::~ContractCounter() { SetAssertHandler(std::move(previous_)); }

void ContractCounter::Report(std::string_view message, const char* file, int line) {
    std::string where = std::string(file) + ":" + std::to_string(line);
    {
        std::lock_guard lock(mutex_);
        // Only the first violation builds the text; later ones just raise the count. The frame is
        // a mere label, so relaxed ordering is enough.
        if (count_++ == 0)
            first_ = "at frame " + std::to_string(frame_.load(std::memory_order_relaxed)) + ": " +
                     std::string(message) + " [" + where + "]";
    }
    // Thrown after the lock's scope has closed, so the count is already recorded when callers
    // unwind.
    throw ContractViolation(std::string(message), false, std::move(where));
}

size_t ContractCounter::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

std::string ContractCounter::Summary() const {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return {};
    return std::to_string(count_) + (count_ == 1 ? " contract violation" : " contract violations") + "; the first " +
           first_;
}

}  // namespace fl::app
