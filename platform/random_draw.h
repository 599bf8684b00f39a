#pragma once
// The process's 15-bit random sequence: the draw that game formulas written
// for values 0..32767 use (the C library's rand() reaches 2^31 - 1 here). One
// sequence per process, seeded once at start-up; main thread only.

#include <cstdint>

namespace platform {

// The largest value randomDraw15 gives.
inline constexpr std::int32_t randomDraw15Max = 32767;

// Restarts the sequence at a seed.
void seedRandomDraw15(std::uint32_t seed);

// The next value of the sequence, 0..32767.
std::int32_t randomDraw15();

} // namespace platform
