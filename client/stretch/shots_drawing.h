#pragma once
// The shots of the world frame: beams, lightning and the bolt projectiles
// between ships, drawn from the bolt list (client/bolts.h).
//
// The strokes build their lines into the caller's line array; random
// displacements come from the world's 15-bit draw (game_draw15), so tests
// fix them. Screen coordinates are window pixels. Main thread only.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>

// The most segments one stroke has, however long it is.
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
