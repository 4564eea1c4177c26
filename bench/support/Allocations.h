#pragma once
// Heap allocations counted across the benchmark binary: global operator new is replaced in
// Allocations.cpp, so every allocation through new (and the standard containers) is counted.
namespace bench {

// Allocations made so far in this process, on every thread.
long long allocations();

}  // namespace bench
