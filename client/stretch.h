#pragma once
// The heartbeat of the older game screen: the game tick (updateGame), the
// frame (updateFrame) and the window's presentation (updateWindow).
//
// The connection loop calls updateGame once per pass with the time the last
// pass took. It drains the server's segments, runs at most one fixed game
// tick per call, steps the world, sends the periodic messages and draws a
// frame when the frame-skip schedule allows.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One shield animation on a ship: the tick ages it, the ship drawing shows it.
struct ShieldAnimation {
    std::int32_t slot = 0;
    std::int32_t frame = 0;
    std::int32_t rotation = 0;
    std::int32_t frameCount = 0;
};

// The tick's state, one process-wide object. Nothing here is reset on a new
// connection; reset() is for tests.
struct GameTickState {
    float accumulator = 0.0f;           // frame time gathered toward the next game tick
    std::uint8_t toggle = 0;            // flips on every call
    std::int32_t phase = 0;             // 0..31, advances when the toggle goes 1 -> 0
    std::int32_t tileAnimationCounter = 0; // 0..31
    std::int32_t buffCycle = 0;         // 320 .. 0, once per game tick
    std::uint64_t keepaliveTime = 0;    // ms of the tick clock
    std::uint64_t samplingTime = 0;     // ms of the tick clock
    std::array<std::int32_t, 64> traffic{}; // oldest first, 0..256
    std::vector<ShieldAnimation> shieldAnimations;
    // Kept by updateWindow.
    std::int32_t fps = 0;
    std::int32_t frameCounter = 0;
    float fpsTime = 0.0f;
    // The frame's start and the two end stamps of the last presented frame.
    std::uint64_t frameStart = 0;
    std::uint64_t frameEndA = 0;
    std::uint64_t frameEndB = 0;

    void reset() { *this = GameTickState{}; }
};

GameTickState& gameTick();

// The 64-bit millisecond count of the steady clock that the tick reads;
// tests replace it (an empty function restores the steady clock).
std::uint64_t tick_clock_ms();
void setTickClock(std::function<std::uint64_t()> clock);

// Seams above the tick: the frame it draws (default updateFrame), and the
// older interface, whose presence makes updateWindow count frames.
// The messages the tick sends go through the outgoing builders unless a test
// installed a recorder here; the screenshot through takeScreenshot.
namespace GameTickHooks {
inline std::function<void(float)> frame;
inline bool olderInterface = false;
inline std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)> clientMisc;
inline std::function<void(const char*)> input;
inline std::function<void()> logonAgain;
inline std::function<std::string()> screenshot;
// The occasional rating of the machine's speed (default rate_system_speed).
inline std::function<void()> rateSpeed;
} // namespace GameTickHooks

// Whether speed class `speedClass` draws a frame in `phase`.
bool frame_allowed(std::int32_t speedClass, std::int32_t phase);
// Whether the request queue is served in `phase` (every fourth).
bool request_queue_allowed(std::int32_t phase);

void updateGame(float seconds);
void updateFrame(float seconds);
void updateWindow(float seconds);
