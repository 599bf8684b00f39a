#pragma once
// What the game tick and the frame share inside the game-screen module.

#include <cstdint>

struct GameTickState;

// The time of a pass as the tick uses it: NaN, infinite and negative times
// count as 0 (a NaN accumulator would never run a game tick again).
float usable_seconds(float seconds);
// The outgoing messages, through the test seams when installed.
void send_client_misc(std::int32_t kind, std::int32_t a, std::int32_t b, std::int32_t c);
void send_input(const char* text);
void send_pixel_coords();
// A debug line on the message channel while client.debug is on.
void debug_line(const char* text);
// A latency in whole milliseconds, clamped to 32 bits (0 for NaN).
std::int32_t whole_milliseconds(double value);
// A traffic sample when more than 60 ms passed since the last one: the
// history moves toward the oldest, the newest entry takes the received
// activity (at most 256) and the activity restarts at 0.
void sample_traffic(GameTickState& tick, std::uint64_t now);
