#include "platform/random_draw.h"

namespace platform {

namespace {

// A linear congruential sequence; the 15 bits above the lowest 16 of its state
// are the value, which keeps the low-quality low bits out of the result.
std::uint32_t state = 1;

} // namespace

void seedRandomDraw15(std::uint32_t seed)
{
    state = seed;
}

std::int32_t randomDraw15()
{
    state = state * 214013u + 2531011u;
    return static_cast<std::int32_t>((state >> 16) & 0x7fffu);
}

} // namespace platform
