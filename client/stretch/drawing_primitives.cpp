/*
 * Builds coloured SFML vertices for points, lines, boxes and tooltip frames and sends them to the
 * current render target. The geometry comes from functions that return or extend a vertex array
 * and touch no target, so shapes can also be collected into a larger batch. The draw functions are
 * thin wrappers that hand such an array to drawToCurrentTarget; drawTooltipFrame fetches the
 * target itself because it has two arrays to draw. Integer versions convert to float and share the
 * float path. The colour helpers at the end are plain calculations that leave alpha alone, except
 * withAlpha, which sets it.
 */
#include "client/stretch/drawing_primitives.h"

#include "client/stretch/render_target.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

namespace {

float f(int value) { return static_cast<float>(value); }

// Keeps only the low eight bits, so callers bring the value into 0 to 255 first.
sf::Uint8 channel(int value) { return static_cast<sf::Uint8>(value); }

// One channel of shadeColor / lightenColor.
sf::Uint8 stepChannel(int value, long long change, int amount, int outside)
{
    // Added as long long, so a very large amount cannot overflow. With shadeColor and amount 30, a
    // channel of 200 gives 200 - 60 = 140 and is kept, while 40 gives -20 and ends at 0.
    const long long result = value + change;
    if (result >= 1 && result <= 254)
        return channel(static_cast<int>(result));
    // outside is the end reached with a positive amount; a negative amount moves the other way and
    // takes the opposite end. shadeColor by -30 takes 220 to 280, which becomes 255 - 0 = 255.
    return channel(amount > 0 ? outside : 255 - outside);
}

} // namespace

// --- What the draws draw ---------------------------------------------------------------

sf::VertexArray dotVertices(int x, int y, int size, const sf::Color& colour)
{
    sf::VertexArray points(sf::Points);
    points.append(sf::Vertex({f(x), f(y)}, colour));
    // Sizes from 2 up all give the same cross: the centre and four darker points two pixels away.
    // Smaller sizes give the centre alone.
    if (size >= 2) {
        // The mask wraps the result into a byte: 100 becomes 60, and 30 becomes -10 and then 246.
        // The arms are opaque whatever alpha the centre has.
        const sf::Color dark(channel((colour.r - 40) & 0xFF), channel((colour.g - 40) & 0xFF),
                             channel((colour.b - 40) & 0xFF), 255);
        points.append(sf::Vertex({f(x + 2), f(y)}, dark));
        points.append(sf::Vertex({f(x - 2), f(y)}, dark));
        points.append(sf::Vertex({f(x), f(y + 2)}, dark));
        points.append(sf::Vertex({f(x), f(y - 2)}, dark));
    }
    return points;
}

sf::VertexArray boxVertices(float x, float y, float w, float h, bool filled, const sf::Color& colour)
{
    sf::VertexArray box(filled ? sf::Quads : sf::LineStrip);
    appendRect(box, x, y, w, h, colour);
    // A line strip does not close itself. The fifth vertex returns to the first corner and draws
    // the left edge.
    if (!filled)
        box.append(sf::Vertex({x, y}, colour));
    return box;
}

TooltipFrame tooltipFrameVertices(int x, int y, int w, int h)
{
    const sf::Color light(255, 255, 255, 225);
    const sf::Color dark(10, 10, 10, 225);
    const sf::Color grey(50, 50, 50, 225);
    // The frame reaches 8 pixels past the content on the left and top, 4 on the right and 2 at the
    // bottom. For x 100, y 50, w 200, h 30 the corners are (92, 42) and (304, 82).
    const float x0 = f(x - 8);
    const float y0 = f(y - 8);
    const float x1 = x0 + f(w + 12);
    const float y1 = y0 + f(h + 10);
    TooltipFrame frame;
    auto bevel = [&frame](float px, float py, const sf::Color& colour) {
        frame.bevels.append(sf::Vertex({px, py}, colour));
    };
    // Read in threes, one triangle for each corner: top left, top right, bottom right, bottom
    // left. Adding or dropping a single vertex would shift all the later triangles.
    bevel(x0, y0 + 4, dark);
    bevel(x0 + 4, y0, light);
    bevel(x0 + 4, y0 + 4, dark);
    bevel(x1 - 4, y0, light);
    bevel(x1, y0 + 4, dark);
    bevel(x1 - 8, y0 + 4, dark);
    bevel(x1 - 4, y1 - 4, light);
    bevel(x1, y1 - 4, dark);
    bevel(x1 - 4, y1, dark);
    bevel(x0, y1 - 4, dark);
    bevel(x0 + 4, y1 - 4, light);
    bevel(x0 + 4, y1, dark);
    auto band = [&frame](float px, float py, const sf::Color& colour) {
        frame.bands.append(sf::Vertex({px, py}, colour));
    };
    // Read in fours: a strip 4 pixels high at the top, the body at full width, and a strip at the
    // bottom. The strips stop 4 pixels short of each side, where the bevels sit.
    band(x0 + 4, y0, light);
    band(x1 - 4, y0, light);
    band(x1 - 4, y0 + 4, dark);
    band(x0 + 4, y0 + 4, dark);
    band(x0, y0 + 4, dark);
    band(x1, y0 + 4, grey);
    band(x1, y1 - 4, dark);
    band(x0, y1 - 4, grey);
    band(x0 + 4, y1 - 4, light);
    band(x1 - 4, y1 - 4, light);
    band(x1 - 4, y1, dark);
    band(x0 + 4, y1, dark);
    return frame;
}

// --- Draws ---------------------------------------------------------------------------

void drawPoint(int x, int y, const sf::Color& colour) { drawToCurrentTarget(dotVertices(x, y, 1, colour)); }

void drawDot(int x, int y, int size, const sf::Color& colour)
{
    drawToCurrentTarget(dotVertices(x, y, size, colour));
}

void drawLine(int x1, int y1, int x2, int y2, const sf::Color& colour)
{
    drawLineFloat(f(x1), f(y1), f(x2), f(y2), colour);
}

void drawLineFloat(float x1, float y1, float x2, float y2, const sf::Color& colour)
{
    sf::VertexArray line(sf::Lines);
    appendLine(line, x1, y1, x2, y2, colour);
    drawToCurrentTarget(line);
}

void drawBox(int x, int y, int w, int h, bool filled, const sf::Color& colour)
{
    drawToCurrentTarget(boxVertices(f(x), f(y), f(w), f(h), filled, colour));
}

void drawRect(int x, int y, int w, int h, const sf::Color& colour, bool filled)
{
    drawToCurrentTarget(boxVertices(f(x), f(y), f(w), f(h), filled, colour));
}

void drawRectFloat(float x, float y, float w, float h, const sf::Color& colour, bool filled)
{
    drawToCurrentTarget(boxVertices(x, y, w, h, filled, colour));
}

void drawWhiteBox(float x, float y, float w, float h, bool filled)
{
    drawToCurrentTarget(boxVertices(x, y, w, h, filled, sf::Color::White));
}

void drawDrawable(const sf::Drawable& drawable) { drawToCurrentTarget(drawable); }

void drawTooltipFrame(int x, int y, int w, int h)
{
    sf::RenderTarget* target = currentTarget();
    if (target == nullptr)
        return;
    const TooltipFrame frame = tooltipFrameVertices(x, y, w, h);
    target->draw(frame.bevels);
    target->draw(frame.bands);
    // The frame counts as one draw call although it takes two draws.
    ++drawCalls;
}

// --- Builders ------------------------------------------------------------------------

void appendLine(sf::VertexArray& array, float x1, float y1, float x2, float y2, const sf::Color& colour)
{
    array.append(sf::Vertex({x1, y1}, colour));
    array.append(sf::Vertex({x2, y2}, colour));
}

void appendRectOutline(sf::VertexArray& array, float x, float y, float w, float h, const sf::Color& colour)
{
    // Each side is its own pair of vertices, eight in all, so many outlines can share one
    // sf::Lines array without being joined to each other.
    appendLine(array, x, y, x + w, y, colour);
    appendLine(array, x + w, y, x + w, y + h, colour);
    appendLine(array, x + w, y + h, x, y + h, colour);
    appendLine(array, x, y + h, x, y, colour);
}

void appendRectOutline(sf::VertexArray& array, int x, int y, int w, int h, const sf::Color& colour)
{
    appendRectOutline(array, f(x), f(y), f(w), f(h), colour);
}

void appendRect(sf::VertexArray& array, float x, float y, float w, float h, const sf::Color& colour)
{
    // The corners run round the rectangle from the top left. Both a quad and the outline strip in
    // boxVertices depend on this order; swapping two would cross the edges.
    array.append(sf::Vertex({x, y}, colour));
    array.append(sf::Vertex({x + w, y}, colour));
    array.append(sf::Vertex({x + w, y + h}, colour));
    array.append(sf::Vertex({x, y + h}, colour));
}

void appendRect(sf::VertexArray& array, int x, int y, int w, int h, const sf::Color& colour)
{
    appendRect(array, f(x), f(y), f(w), f(h), colour);
}

// --- Colours -------------------------------------------------------------------------

sf::Color shadeColor(const sf::Color& colour, int amount)
{
    // Each unit of amount moves a channel by two, so amount 30 takes 100 down to 40, where
    // darkened with 30 gives 70.
    const long long change = -2LL * amount;
    return sf::Color(stepChannel(colour.r, change, amount, 0), stepChannel(colour.g, change, amount, 0),
                     stepChannel(colour.b, change, amount, 0), colour.a);
}

sf::Color lightenColor(const sf::Color& colour, int amount)
{
    const long long change = 2LL * amount;
    return sf::Color(stepChannel(colour.r, change, amount, 255), stepChannel(colour.g, change, amount, 255),
                     stepChannel(colour.b, change, amount, 255), colour.a);
}

sf::Color withAlpha(const sf::Color& colour, int value)
{
    sf::Color result = colour;
    // Clamped before the narrowing, so 300 gives 255 and -5 gives 0 instead of wrapping.
    result.a = channel(std::clamp(value, 0, 255));
    return result;
}

sf::Color darkened(const sf::Color& colour, int n)
{
    // Stops at the ends of the range: with n 30, a channel of 20 becomes 0. A negative n
    // brightens, 100 becoming 130 for -30.
    return {channel(std::clamp(colour.r - n, 0, 255)), channel(std::clamp(colour.g - n, 0, 255)),
            channel(std::clamp(colour.b - n, 0, 255)), colour.a};
}

sf::Color brightened(const sf::Color& colour, int n)
{
    return {channel(std::clamp(colour.r + n, 0, 255)), channel(std::clamp(colour.g + n, 0, 255)),
            channel(std::clamp(colour.b + n, 0, 255)), colour.a};
}
