#pragma once
// The Captain's Log notice: the count that the log message of the server
// sets and the HUD's log button blinks with. Main thread only.

#include <cstdint>

// Counted down by the HUD while the log's button blinks.
inline std::int32_t captain_log_notice = 0;
