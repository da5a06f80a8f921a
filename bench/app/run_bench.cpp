// Whole headless runs of the real executable, as a player's machine or a campaign runs them:
// the soak (a thousand levels, resident memory sampled as each level ends) and the run speed
// (simulated time over wall time for a six-level run). They start `fieldline play` as a child
// process, so they measure exactly what ships.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// The child's resident memory in MB, from /proc; 0 when it cannot be read.
double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Runs the executable with these arguments; each line of its standard output goes to
// `onLine` with the child's pid while it still runs. Returns the exit status (-1: no start).
int Run(const std::vector<std::string>& args, const std::function<void(const std::string&, pid_t)>& onLine) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        std::string binary = FIELDLINE_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char buffer[4096];
    while (in && std::fgets(buffer, sizeof buffer, in)) onLine(buffer, pid);
    if (in) std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A thousand levels from a fresh folder: memory as level 20 ends and as the last one ends
// (target: at most 2 MB more), the levels that ended, and the error lines logged.
void BM_Soak1000Levels(benchmark::State& state) {
    const std::regex ended(R"(\] level \d+ (won|lost))");
    for (auto _ : state) {
        int levels = 0;
        double at20 = 0, last = 0, peak = 0;
        int errors = 0;
        const int code =
            Run({"play", "--levels", "1000", "--fresh", "--seed", "1"}, [&](const std::string& line, pid_t pid) {
                if (line.rfind("[error]", 0) == 0) ++errors;
                if (!std::regex_search(line, ended)) return;
                ++levels;
                const double mb = ResidentMb(pid);
                if (levels == 20) at20 = mb;
                last = mb;
                peak = std::max(peak, mb);
            });
        state.counters["exitCode"] = code;
        state.counters["levelsEnded"] = levels;
        state.counters["rssAtLevel20_MB"] = at20;
        state.counters["rssAtEnd_MB"] = last;
        state.counters["rssPeak_MB"] = peak;
        state.counters["growthAfter20_MB"] = last - at20;
        state.counters["errorLines"] = errors;
    }
}
BENCHMARK(BM_Soak1000Levels)->Iterations(1)->Unit(benchmark::kSecond);

// Six levels at full speed: simulated seconds per wall second (target: 1,000 or more).
void BM_RunSpeed6Levels(benchmark::State& state) {
    double simulated = 0, wall = 0, reportedWall = 0;
    for (auto _ : state) {
        std::string json;
        const auto start = std::chrono::steady_clock::now();
        const int code = Run({"play", "--levels", "6", "--fresh", "--seed", "1", "--json"},
                             [&](const std::string& line, pid_t) { json += line; });
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::smatch sim, own;
        const std::regex simField(R"re("simulatedSeconds"\s*:\s*([0-9.eE+-]+))re");
        const std::regex wallField(R"re("wallSeconds"\s*:\s*([0-9.eE+-]+))re");
        if (code != 0 || !std::regex_search(json, sim, simField) || !std::regex_search(json, own, wallField)) {
            state.SkipWithError("the run failed or reported no simulated time");
            return;
        }
        simulated += std::strtod(sim[1].str().c_str(), nullptr);
        reportedWall += std::strtod(own[1].str().c_str(), nullptr);
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    // Over the whole process (start-up and shut-down included), and over the run's own clock.
    state.counters["realTimeFactor"] = wall > 0 ? simulated / wall : 0;
    state.counters["realTimeFactorInRun"] = reportedWall > 0 ? simulated / reportedWall : 0;
}
BENCHMARK(BM_RunSpeed6Levels)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
