#pragma once
// Ships in motion: the moves the server sends, the frame-by-frame animation
// of every ship toward its pixel target (acceleration, approach braking,
// heading turns, the drift spring, the explosion), the player's
// straight-line check against walls and fields with its corner detour, and
// the player's direct control by the keyboard.
//
// Positions are half-tiles of 32 pixels; the local cells are those of the
// area map's 384 x 384 window (client/world/map.h). Main thread only.

#include <cstdint>
#include <functional>

struct Field;
struct Ship;

// --- Distance tables ----------------------------------------------------------------

inline constexpr std::size_t squareTableSize = 180;
inline constexpr std::size_t rootTableSize = 23000;
// SQ[i] = i * i; SQRT[n] = the square root of n, truncated.
inline std::int32_t SQ[squareTableSize] = {};
inline std::int32_t SQRT[rootTableSize] = {};
// Fills SQ and SQRT.
void init_distance_tables();
// dx + dy when either exceeds 106, else SQRT[SQ[dx] + SQ[dy]].
std::int32_t calc_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

// --- Random draws ---------------------------------------------------------------------

// The 15-bit draw (0..32767) of the movement and the area map; tests replace
// it, an empty function restores the process's sequence.
std::int32_t game_draw15();
void set_game_draw15_for_testing(std::function<std::int32_t()> draw);
// The integer range draw (min..max, both included) of the world drawing;
// tests replace it, an empty function restores the foundation's draw.
std::int32_t game_range_draw(std::int32_t min, std::int32_t max);
void set_game_range_draw_for_testing(std::function<std::int32_t(std::int32_t min, std::int32_t max)> draw);

// --- Moves ------------------------------------------------------------------------------

// The heading step 1..16 of an angle 0..255.
std::int32_t heading_step(std::int32_t angle);
// Applies a move to a ship, allocating an unknown one.
void update_ship_move(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t nx,
                      std::int32_t ny, std::int32_t velocity, std::int32_t angle);
// The pixel position of a ship placed by the server: x * 32 + 20, y * 32 + 13.
void place_on_half_tile(Ship& ship);
// The view set-up after a move of the player's own ship: the player's tile
// position for the drawing, then the view window (which loads the quadrant).
void set_up_view();

// --- The frame ----------------------------------------------------------------------------

// Moves every ship one frame; factor is the frame's share of 1/33 s steps.
void update_ships(float factor);
// A drift impulse on a ship toward the angle from (x0, y0) to (x1, y1).
void knock_back(std::int32_t slot, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

// --- The player's navigation --------------------------------------------------------------

// The straight-line check of the player's navigation target (slot 1 only):
// stops the ship short of a wall or a blocking field.
void trace_nav_line(std::int32_t slot);
// The detour toward the player's wanted point after an arrival (slot 1 only).
void consider_new_path(std::int32_t slot);
// 1 when a half-tile position is free (opening a door there), else 0.
std::int32_t can_move_to(std::int32_t x, std::int32_t y);
// 1 when the end point and every step of the straight line are free (then
// the doors on the line open), else 0.
std::int32_t open_line_to(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
// The Chebyshev distance from a point to a field's centre; 9999 for no field
// or a zero coordinate.
std::int32_t field_distance(std::int32_t x, std::int32_t y, const Field* field);
// Mouse steering of the player's ship toward the window point (mouseX,
// mouseY): with Shift the point becomes the pixel-precise steering target,
// else the ship turns toward it and a pending pixel target goes to the
// server. The first form takes the game screen's mouse position.
void steer_to_mouse();
void steer_to_mouse(std::int32_t mouseX, std::int32_t mouseY);
// Runs the chat command "goto" with the text.
void goto_place(const char* text);

// --- Direct control -------------------------------------------------------------------------

// One game tick of keyboard flight: moves the player's ship by the forward
// and strafe inputs and tells the server when it enters another cell.
void move_player_ship(float seconds);
// The movement step of move_player_ship.
void apply_player_velocity(float seconds);
// Tells the server the player's ship turned on the spot: the ship's own
// position goes out as its target (out_ship_transition), then the ship's own
// target is back as it was.
void send_turn_on_spot();
