#pragma once
// The real level scene in the benchmarks' engine, loaded as the headless runner loads it, with a fresh
// data folder of its own so that no earlier run's save changes what is measured.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// False (and the benchmark skipped with the loader's message) when the scene does not load.
bool loadLevel(benchmark::State& state, const std::string& tag);

}  // namespace bench
