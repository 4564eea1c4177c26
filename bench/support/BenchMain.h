#pragma once
// The benchmark binary's own main (main.cpp): one engine with every component type registered, in
// which all benchmarks run. A benchmark that finds a broken promise (a steady-state frame that
// allocates) says so through fail(): the line goes to stderr, the benchmark shows failed=1 and, once all have
// run, the binary exits with status 1, so a CTest run of it fails.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

void fail(benchmark::State& state, const std::string& why);

}  // namespace bench
