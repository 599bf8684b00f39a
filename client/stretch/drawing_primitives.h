#pragma once
// Immediate drawing of points, lines, rectangles and the bevelled tooltip
// frame for the older and the newer interface; builders that append such
// shapes to a caller's vertex array; colour helpers.
//
// Every draw lands by the render-target rule (render_target.h) and counts
// one draw call; without a window nothing is drawn. The builders draw and
// count nothing.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>

namespace sf {
class Drawable;
}

// --- Draws ---------------------------------------------------------------------------

void drawPoint(int x, int y, const sf::Color& colour);
// A point, and for a size of 2 or more four more at distance 2 around it in
// the colour darkened by 40 per channel (modulo 256), opaque.
void drawDot(int x, int y, int size, const sf::Color& colour);
void drawLine(int x1, int y1, int x2, int y2, const sf::Color& colour);
void drawLineFloat(float x1, float y1, float x2, float y2, const sf::Color& colour);
// Filled: one quad; else a line strip of five points closing at (x, y).
void drawBox(int x, int y, int w, int h, bool filled, const sf::Color& colour);
void drawRect(int x, int y, int w, int h, const sf::Color& colour, bool filled);
void drawRectFloat(float x, float y, float w, float h, const sf::Color& colour, bool filled);
// drawBox in opaque white.
void drawWhiteBox(float x, float y, float w, float h, bool filled);
// Any drawable with default render states.
void drawDrawable(const sf::Drawable& drawable);
// The bevelled frame behind tooltips, around the box (x, y, w, h): two
// draws, counted as one.
void drawTooltipFrame(int x, int y, int w, int h);

// --- What the draws draw ---------------------------------------------------------------

// The points of drawDot.
sf::VertexArray dotVertices(int x, int y, int size, const sf::Color& colour);
// The points of drawBox / drawRect: a quad, or a five-point line strip.
sf::VertexArray boxVertices(float x, float y, float w, float h, bool filled, const sf::Color& colour);
// The tooltip frame: the four corner bevels (triangles) and the three bands
// (quads), from (x - 8, y - 8) to (x + w + 4, y + h + 2).
struct TooltipFrame {
    sf::VertexArray bevels{sf::Triangles};
    sf::VertexArray bands{sf::Quads};
};
TooltipFrame tooltipFrameVertices(int x, int y, int w, int h);

// --- Builders ------------------------------------------------------------------------

// Two vertices.
void appendLine(sf::VertexArray& array, float x1, float y1, float x2, float y2, const sf::Color& colour);
// Eight vertices: the four sides as line segments, clockwise from (x, y).
void appendRectOutline(sf::VertexArray& array, float x, float y, float w, float h, const sf::Color& colour);
void appendRectOutline(sf::VertexArray& array, int x, int y, int w, int h, const sf::Color& colour);
// The four corners of a quad, clockwise from (x, y).
void appendRect(sf::VertexArray& array, float x, float y, float w, float h, const sf::Color& colour);
void appendRect(sf::VertexArray& array, int x, int y, int w, int h, const sf::Color& colour);

// --- Colours -------------------------------------------------------------------------
// Red, green and blue change; alpha stays.

// Each channel - 2 x amount when that lies in 1 .. 254; otherwise 0 for a
// positive amount and 255 for an amount of 0 or less.
sf::Color shadeColor(const sf::Color& colour, int amount);
// Each channel + 2 x amount when that lies in 1 .. 254; otherwise 255 for a
// positive amount and 0 for an amount of 0 or less.
sf::Color lightenColor(const sf::Color& colour, int amount);
// The colour with alpha = value clamped to 0 .. 255.
sf::Color withAlpha(const sf::Color& colour, int value);
// Each channel lowered by n, not below 0, or raised by n, not above 255.
sf::Color darkened(const sf::Color& colour, int n);
sf::Color brightened(const sf::Color& colour, int n);
