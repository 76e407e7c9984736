#pragma once

#include <cstdint>

// The bench binary replaces the global operator new and delete with versions that count the
// bytes they hand out (as the C library sizes the blocks), so that the memory a piece of code
// holds at its peak can be read off.
namespace larkspan::bench {

// Bytes allocated through operator new and not yet freed, in the whole process.
std::int64_t LiveBytes();

// The highest LiveBytes() since the last ResetPeakBytes().
std::int64_t PeakBytes();

// Starts a new peak at the present LiveBytes().
void ResetPeakBytes();

} // namespace larkspan::bench
