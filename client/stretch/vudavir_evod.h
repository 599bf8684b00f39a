#pragma once
// Program main and the connection loop.

#include <cstdint>

// --- Process-wide state (main thread) -----------------------------------------

// Where the client stands: 2 starting, 3 connection start, 4 running,
// 5 quitting; every loop ends when it sees 5.
inline std::int32_t clientState = 2;
