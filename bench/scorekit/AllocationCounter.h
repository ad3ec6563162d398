#pragma once
// Counts the heap bytes live in this process, so benchmarks can report memory per element.

#include <cstddef>

namespace AllocationCounter {
std::size_t LiveBytes();
std::size_t PeakBytes();
// Makes the peak equal to the bytes live now.
void ResetPeak();
} // namespace AllocationCounter
