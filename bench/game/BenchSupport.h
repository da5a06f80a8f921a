#pragma once
// What the gameplay benchmarks measure with: frame-time summaries and the process's resident
// memory. The scenes they measure come from the shared scenario library.
#include <cstddef>
#include <vector>

#include "tests/scenarios/GameplayWorld.h"

namespace fl::bench {

using namespace ::fl::scenarios;

// Median, 90th percentile, mean and worst of a set of samples (sorted in place).
struct Summary {
    double median = 0, p90 = 0, p99 = 0, mean = 0, max = 0;
};
Summary Summarise(std::vector<double>& samples);

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 when it cannot be read.
size_t StatusKb(const char* field);
// Resets the kernel's peak resident size to the current one; false when not supported.
bool ResetPeakRss();

}  // namespace fl::bench
