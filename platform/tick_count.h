#pragma once
// The system tick counter: milliseconds of a steady clock that never goes
// back, for time stamps that are compared with each other.

#include <cstdint>

namespace platform {

std::uint64_t tickCount64();

} // namespace platform
