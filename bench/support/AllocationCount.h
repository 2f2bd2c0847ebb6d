#pragma once
// Counts the heap allocations made through operator new in the benchmark
// program (the program's operator new is replaced by a counting one).

#include <cstdint>

namespace bench {

/// Allocations made so far by the whole program.
std::int64_t AllocationCount();

}  // namespace bench
