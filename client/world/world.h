#pragma once
// World values and steps that the game tick and the frame read and call;
// each step's body lives in the module named beside it.
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct ItemStructure;

// --- Values ----------------------------------------------------------------------------

// Set on entering an area, cleared by each new connection attempt.
inline std::int32_t game_in_progress = 0;
// Outstanding requests; each request-queue step lowers it by one.
inline std::int32_t throttle_count = 0;
// The request queue's step counter, 1..8, advanced by each update_requests.
inline std::int32_t request_cycle = 1;
// 0 free flight, 1 autopilot toward the navigation point.
inline std::int32_t navigation_mode = 0;
// The navigation point (half-tiles) and the followed ship's id (0 none).
inline std::int32_t navigation_x = 0;
inline std::int32_t navigation_y = 0;
inline std::int32_t followed_ship_id = 0;
// Drawing animation counters, 1..32.
inline std::int32_t draw_counter_a = 1;
inline std::int32_t draw_counter_b = 1;
inline std::int32_t draw_counter_c = 1;
// Five records of six countdowns each; the alternate tick lowers the positive ones.
inline std::int32_t world_countdowns[5][6] = {};
// Slide animations of three panels (the in-game menu's is
// GameScreen::menuSlideState, the chat input's its line's input state): 1
// starts opening (1 -> 2 -> 3, rests at 3), 4 starts closing (4 -> 5 -> 0).
inline std::array<std::int32_t, 3> slide_states{};
// Mouse steering's hold counter: raised while the mouse button is held.
inline std::int32_t mouse_hold_counter = 0;
// The area map overlay's request flag.
inline std::int32_t area_map_overlay = 0;
// The quick-target list: up to 20 ship ids, quick_target_count of them used.
inline std::array<std::int32_t, 20> quick_targets{};
inline std::int32_t quick_target_count = 0;
// Targeting states that a click on a target completes: the action waiting
// for its target with its two parameters, the targeting mode and the
// pending group target (0 none each).
inline std::int32_t pending_target_action = 0;
inline std::int32_t pending_target_param1 = 0;
inline std::int32_t pending_target_param2 = 0;
inline std::int32_t targeting_mode = 0;
inline std::int32_t pending_group_target = 0;
// The ship the player asked to attack next (the alternative target, 0
// none) and the countdown before another such request; the ship drawing
// counts it down.
inline std::int32_t attack_request_ship = 0;
inline std::int32_t attack_request_delay = 0;
// The container whose item slot is selected (0 none).
inline std::int32_t selectedContainer = 0;
// The 0-based position in that container of the item the player picked up.
inline std::int32_t selectedPosition = 0;
// The item under the mouse in a slot that publishes its item (or in the ship
// view); null when none. Not owned: items outlive every slot.
inline ItemStructure* hoveredItem = nullptr;
// The action the player picked in the action list; "" for none.
inline std::string selectedActionName;
// While 1 the gauges neither draw nor react.
inline std::int32_t blockingMode = 0;
// The information overlay: positive while an Alt key is held (Shift with
// Alt raises it); the ship labels show in full at exactly 1.
inline std::int32_t label_toggle = 0;

// Every value above back to its start value.
void reset_world_values_for_testing();

// One spark of debris: pixels, velocities in tenths of a pixel per tick.
struct Spark {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t vx = 0;
    std::int32_t vy = 0;
    std::int32_t life = 0;
    std::int32_t size = 1;
    sf::Color colour;
    Spark* next = nullptr;
};

// An area with an effect. kind is its active value (0 a free record); age
// its lifetime, which the tick lowers while the field is active.
struct Field {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t radius = 0; // tiles
    std::int32_t age = 0;
    std::int32_t kind = 0;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::int32_t value3 = 0;
    std::int32_t value4 = 0;
    Field* next = nullptr;
};

// --- Steps -----------------------------------------------------------------------------

// The request tick (client/world/starnet_requests.cpp); it also lowers the
// throttle count by one while positive.
void update_requests();
// The field effects near the player (client/clientmsgs_world.cpp).
void emit_field_particles();
// The projectile steps: the bolts and missiles move (bolts.cpp).
void update_bolts(float seconds);
void update_missiles(float seconds);
// The bullet step of the tick. The client keeps no bullets: the server
// sends no bullet segment, so there is nothing to move.
void update_bullets(float seconds);

// Every world step above reports its name here when set (tests).
namespace WorldTrace {
inline std::function<void(const char*)> call;
}
