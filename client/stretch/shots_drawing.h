#pragma once
// The shots of the world frame: bullets with their trails and hit checks,
// beams, lightning and the bolt projectiles between ships, drawn from the
// lists of client/world/bolts.h.
//
// The strokes build their lines into the caller's line array; random
// displacements come from the world's 15-bit draw (game_draw15), so tests
// fix them. Screen coordinates are window pixels. Main thread only.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>

struct Bullet;
struct Missile;

// The most segments one stroke has, however long it is: a lightning bolt's
// ends are not checked against the screen, and without the cap a stroke
// between far-apart ends (a source thousands of tiles away) walked millions
// of segments within one frame.
inline constexpr std::int32_t maxStrokeSegments = 256;
// A tether snaps when its ends lie further apart.
inline constexpr std::int32_t tetherReach = 400;

// A zig-zag of max(1, length >> 6) segments from (x0, y0) to (x1, y1); each
// inner point is moved up to 18 pixels per axis, each segment drawn only
// with both ends within 1 pixel of the screen, each 4 brighter than the one
// before; the last ends exactly at (x1, y1).
void draw_lightning(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t length,
                    sf::Color colour, sf::VertexArray& lines);
// The same with moves of up to 4 pixels, each segment 4 darker.
void draw_jagged(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t length,
                 sf::Color colour, sf::VertexArray& lines);
// A jagged stroke and a straight line over it, lighter; nothing when the
// ends coincide or one lies beyond 1 pixel outside the screen.
void draw_beam(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, sf::Color colour,
               sf::VertexArray& lines);

// A bullet at the pixel point (x, y) against the ships of the side its owner
// is not on: the first within 32 pixels on both axes is hit (reported to the
// server with kind 22, the bullet flagged). True when it hit.
bool Misc_bullet_hit(Bullet& bullet, std::int32_t x, std::int32_t y);
// A bullet at the pixel point against the wall tiles of the local window:
// a wall makes a small explosion, is reported with kind 22 and the point, and
// flags the bullet.
bool bullet_wall_check(std::int32_t x, std::int32_t y, Bullet& bullet);

// The alphas of a trail of count points on the view, oldest first:
// 255 - (count - k) / count * 255, computed in float and truncated.
std::uint8_t trail_alpha(std::int32_t k, std::int32_t count);
// The particle burst that marks one point of a plasma trail.
void spawn_plasma_trail(float x, float y, std::int32_t phase);
