#include "bench/game/BenchSupport.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>

namespace fl::bench {

Summary Summarise(std::vector<double>& samples) {
    Summary s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5)]; };
    s.median = at(0.5);
    s.p90 = at(0.9);
    s.p99 = at(0.99);
    s.max = samples.back();
    s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    return s;
}

size_t StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon stops a field from matching a longer name that begins with it.
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::istringstream value(line.substr(key.size()));
        size_t kb = 0;
        value >> kb;
        return kb;
    }
    return 0;
}

bool ResetPeakRss() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    // Forces the buffered write out now, so a kernel refusal shows in the state returned.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace fl::bench
