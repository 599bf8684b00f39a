#pragma once
// The game-server connection's network threads.

#include <atomic>
#include <cstdint>
#include <string>

// What the input thread received lately: each block adds its size, the sum
// is halved and kept at least 50. The game tick reads and clears it.
inline std::atomic<std::int32_t> activity_level{0};

// Set by the network threads when the connection failed.
inline std::atomic<bool> network_error_lost{false};
inline std::int32_t network_error_code = 0;
inline std::string network_error_text;

// Stops the network threads and closes the connection; safe when there is
// none.
void finish_threads();
