#pragma once
// The release policy for broken contracts, the same in every front end: while a counter lives,
// a broken contract is counted (the first one kept, with the frame it happened in) and the
// callback that broke it is abandoned by its guarded call site, which logs it with its name;
// the game goes on. The run's exit code reports the count. Tests keep their own handler, which
// fails the test instead.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/Assert.h"

namespace fl::app {

class ContractCounter {
public:
    ContractCounter();   // installs the counting handler
    ~ContractCounter();  // puts the previous handler back
    ContractCounter(const ContractCounter&) = delete;
    ContractCounter& operator=(const ContractCounter&) = delete;

    // The frame a violation is dated with; the host sets it before each frame. Any thread may
    // report a violation (a service's worker), so it is kept apart from the World.
    void SetFrame(int64_t frame) { frame_.store(frame, std::memory_order_relaxed); }

    size_t count() const;
    // "1 contract violation; the first at frame F: message [file:line]"; empty when none.
    std::string Summary() const;

private:
    void Report(std::string_view message, const char* file, int line);

    mutable std::mutex mutex_;
    size_t count_ = 0;
    std::string first_;
    std::atomic<int64_t> frame_{0};
    AssertHandler previous_;
};

}  // namespace fl::app
