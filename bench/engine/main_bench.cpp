// Temporary: bench_engine has no main yet.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
