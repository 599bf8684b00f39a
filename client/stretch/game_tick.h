#pragma once
// The heartbeat of the older game screen: the game tick (updateGame), the
// frame (updateFrame) and the window's presentation (updateWindow).
//
// The connection loop calls updateGame once per pass with the time the last
// pass took, and so do the modal waits. It drains the server's segments,
// runs at most one fixed game tick per call, steps the world, sends the
// periodic messages (keepalive, the repeated logon while the server boots,
// "#SCAN", "#GO#") and draws a frame when the frame-skip schedule allows.
//
// Main thread only. The tick's state is one object (gameTick()); nothing in
// it is reset on a new connection.

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One shield animation on a ship: the tick ages it, the ship drawing shows it.
namespace sf {
class VertexArray;
}

struct ShieldAnimation {
    std::int32_t slot = 0;
    std::int32_t frame = 0;
    std::int32_t rotation = 0;
    std::int32_t frameCount = 0;
};

struct GameTickState {
    float accumulator = 0.0f;              // frame time gathered toward the next game tick
    std::uint8_t toggle = 0;               // flips on every call
    std::int32_t phase = 0;                // 0..31, advances when the toggle goes 1 -> 0
    std::int32_t tileAnimationCounter = 0; // 0..31
    std::int32_t buffCycle = 0;            // 320 .. 0, once per game tick
    std::uint64_t keepaliveTime = 0;       // ms of the tick clock
    std::uint64_t samplingTime = 0;        // ms of the tick clock
    std::uint64_t cooldownTime = 0;        // the last pass over the action cooldowns
    std::array<std::int32_t, 64> traffic{}; // oldest first, 0..256
    std::vector<ShieldAnimation> shieldAnimations;
    // The radar sweep: two counters 0..160 (the scan ranges the radar
    // shows), the picture index 0..2, the radii of this call and of the last
    // one.
    std::int32_t sweepA = 40;
    std::int32_t sweepB = 80;
    std::int32_t sweepPicture = 0;
    std::int32_t radiusA = 0;
    std::int32_t radiusB = 0;
    std::int32_t previousRadiusA = 0;
    std::int32_t previousRadiusB = 0;
    // What the cargo gauge shows; -1 before its first change.
    std::int32_t shownCapacity = -1;
    std::int32_t shownLoad = -1;
    // Kept by updateWindow.
    std::int32_t fps = 0;
    std::int32_t frameCounter = 0;
    float fpsTime = 0.0f;
    // The frame's start and the two end stamps of the last presented frame.
    std::uint64_t frameStart = 0;
    std::uint64_t frameEndA = 0;
    std::uint64_t frameEndB = 0;
    // The player's last-known tile position, and the last frame's screen
    // height (the mouse-row rule of the world layers).
    std::int32_t lastPlayerX = 0;
    std::int32_t lastPlayerY = 0;
    std::int32_t lastScreenHeight = 0;

    void reset() { *this = GameTickState{}; }
};

GameTickState& gameTick();

// The 64-bit millisecond count of the steady clock that the tick, the frame
// and the message handlers read; tests replace it (an empty function
// restores the steady clock).
std::uint64_t tick_clock_ms();
void setTickClockForTesting(std::function<std::uint64_t()> clock);

// Seams for tests: the frame the tick draws (default updateFrame), the
// messages it sends (default the outgoing builders), the repeated logon
// (default resend_logon), the screenshot (default takeScreenshot), the
// occasional speed rating (default rate_system_speed), whether the window
// has the input focus (default: the window's own answer).
namespace GameTickHooks {
inline std::function<void(float)> frame;
inline std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)> clientMisc;
inline std::function<void(const char*)> input;
inline std::function<void()> logonAgain;
inline std::function<std::string()> screenshot;
inline std::function<void()> rateSpeed;
inline std::function<bool()> hasFocus;
// The frame's centred texts (default draw_text_centered).
inline std::function<void(int x, int y, const sf::Color& colour, bool shadow, const std::string& text)> text;
// The wait of a resting loop (default: watch the window's queue) until the
// moment given.
inline std::function<void(std::chrono::steady_clock::time_point)> rest;
} // namespace GameTickHooks

// Whether speed class `speedClass` draws a frame in `phase`.
bool frame_allowed(std::int32_t speedClass, std::int32_t phase);
// Whether the request queue is served in `phase` (every fourth).
bool request_queue_allowed(std::int32_t phase);

void updateGame(float seconds);
void updateFrame(float seconds);
void updateWindow(float seconds);

// The HUD's cargo gauge ("cargobar", "cargotext").
void update_cargo_bar();
// The steps of every second call: slide animations, the steering offsets,
// the ships' drawing counters, the countdown records, debris, screen shake.
void update_alternate_tick();
// fill_tile_layer, the tile renderer's draw, its tile list emptied.
void draw_tile_layer(std::int32_t layer);
// The traffic graph of the overlay (and its hover texts), and its lines.
void draw_traffic_graph();
sf::VertexArray traffic_graph_vertices();
