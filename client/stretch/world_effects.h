#pragma once
// Drawing of the map things, the effects table, debris, the player's ship
// with its markers and pointers, the countdown rings, chat bubbles, the chat
// panel's slide-out controls, the game cursor and the ship blips of radar
// and maps, with the small helpers the ship and shot drawing share: bars, a
// dotted line and the on-screen test. The frame driver calls the steps
// without arguments (world_draws.h); what they decide is exposed here for
// tests. Every draw goes through the Canvas (canvas.h). Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <string>

class SpriteSheet;
struct ItemStructure;

// --- Helpers ---------------------------------------------------------------------

// Whether (x, y) lies in the drawing area (the screen plus 128) widened by
// the margin.
bool is_on_screen(std::int64_t x, std::int64_t y, std::int64_t margin);
// The heading 0..255 from (x1, y1) toward (x2, y2): 0 up, 63 right, 127
// down, 191 left.
std::int32_t calc_heading(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// A ship other than the player that is hidden: state 0x80 with 0x2 or 0x800.
bool is_stealthed(std::int32_t slot);
// The filled width of a 46-pixel bar: 46 x value / maximum, negatives as 0,
// at most 46 (computed wide).
std::int32_t bar_fill_width(std::int64_t value, std::int64_t maximum);
// The marked excess of an overcharge bar: 46 x (value - maximum) / value, at
// most 46; 0 when the value does not exceed the maximum.
std::int32_t overcharge_width(std::int64_t value, std::int64_t maximum);
// A 46 x 4 bar on "graphic_bar" over a ship: background, then the fill.
void draw_health_bar(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t maximum,
                     const sf::Color& colour);
// The same, with the excess over the maximum marked at the right end.
void draw_overcharge_bar(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t maximum,
                         const sf::Color& colour);
// Dots (frame 15 of the radar sheet) from (x1, y1) to (x2, y2).
void draw_dotted_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// --- Countdown rings -------------------------------------------------------------

// The filled segments of the short ring (20 ticks fill it) and of the long
// ring against its start value (none for a start value of 0 or less); 0..32.
std::int32_t short_ring_segments(std::int32_t countdown);
std::int32_t long_ring_segments(std::int32_t countdown, std::int32_t startValue);
// The ring's label: tenths of a second as "1.0".
std::string countdown_label(std::int32_t countdown);

// --- Calls beyond drawing (tests install recorders; empty is the real call) ------
namespace WorldEffectHooks {
inline std::function<void(std::int32_t sound, std::int32_t x, std::int32_t y)> sound;
} // namespace WorldEffectHooks

// The switches of the player drawing beside the settings it reads as they
// stand (gameplay.normalDamage and gameplay.criticalDamage for the damage
// numbers, gameplay.shipDetection for the detection pointers).
namespace WorldEffectSwitches {
// 1: heading dots around the player; else the aim marker after mouse steering.
// Nothing switches the mode: the dots are always drawn.
inline constexpr std::int32_t headingDots = 1;
// Would stop the ship detection early; nothing sets it.
inline constexpr bool detectionAbort = false;
// The tick-clock time (ms) of the last mouse steering.
inline std::uint64_t lastMouseSteering = 0;
} // namespace WorldEffectSwitches

// The direction arrows that show_player draws around the player's ship: the
// navigation point's when both its coordinates are positive, the attack
// target's, the selected ship's for a target other than the player, and the
// group members' while the player is in a group.
void show_hud_markers(std::int32_t playerId);
// The cloak look of the post-processing, once per frame: while the player's
// ship is cloaked, grey (0.3) and at least grain 16; otherwise full colour,
// and no grain unless another world state keeps it.
void applyStatusEffect();

// One blip of a ship on the radar or a map at (x, y): its icon from the
// radar sheet by kind and standing, a highlight under the mouse (a released
// click there makes it the target) or as current or second target, in
// frame 104 of the cursor sheet ("graphic_cursor").
void show_ship_blip(std::int32_t slot, std::int32_t x, std::int32_t y);

// --- The chat panel's slide-out controls -------------------------------------------

// The tab's slide step (0..5) and the chat panel's scroll offset (lines back
// from the newest, 0..140).
namespace ChatPanelControls {
inline std::int32_t tabStep = 0;
inline std::int32_t scrollOffset = 0;
} // namespace ChatPanelControls
// The tab's x offset by step: -12, -4, -1, 2, -1, -4.
std::int32_t panel_tab_offset(std::int32_t step);
// The next step: sliding in (1, 2, 3, resting at 3) while pointed at, else a
// started slide goes on 4, 5, 0.
std::int32_t next_panel_tab_step(std::int32_t step, bool pointed);

