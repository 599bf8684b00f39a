#pragma once
// The draws of the world drawing (ships, shadows, markers, things, effects
// and the player's overlays). Each forwards to the sprite sheet, the
// primitives or the bitmap font, and, while a recorder is installed, also
// appends what it drew, so tests read frames, positions, colours and angles
// without a window. A draw on a missing sheet draws and records nothing.
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

class CGraphicsBatcher;
class SpriteSheet;

struct WorldDrawCall {
    // "frame", "tinted", "rotated", "scaledRotated", "scaledRotatedCentre",
    // "scaled", "sized", "twoTone", "shaderTinted", "exhaust", "stretched",
    // "stretchedRotated", "point", "dot", "line", "text", "textScaled",
    // "batchedText".
    std::string what;
    const SpriteSheet* sheet = nullptr;
    int x = 0;
    int y = 0;
    int frame = 0;
    sf::Color colour;
    float angle = 0.0f;
    // Percent scales, sizes, a line's end point, a dot's size.
    int w = 0;
    int h = 0;
    // The rotation centre's offset, the second colour of a two-tone draw.
    int ox = 0;
    int oy = 0;
    sf::Color second;
    std::string text;
};

// Null when nothing records.
inline std::vector<WorldDrawCall>* worldDrawRecorder = nullptr;

namespace WorldDraw {

void frame(SpriteSheet* sheet, int x, int y, int frame);
void tinted(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour);
// Rotated about (x, y) moved by (ox, oy): the sheet's frame centre lands there.
void rotated(SpriteSheet* sheet, int x, int y, int frame, float angle, const sf::Color& colour, int ox = 0,
             int oy = 0);
void scaledRotated(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                   const sf::Color& colour);
void scaledRotatedCentre(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                         const sf::Color& colour);
void scaled(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, const sf::Color& colour);
void sized(SpriteSheet* sheet, int x, int y, int w, int h, int frame, const sf::Color& colour);
void twoTone(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& a, const sf::Color& b, float angle,
             int ox = 0, int oy = 0);
// In a colour through the tinting shader: the sheet's colour is set for the
// draw and restored.
void shaderTinted(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour);
void exhaust(int x, int y, int frame, float angle, int ox, int oy, const sf::Color& colour);
void stretched(SpriteSheet* sheet, int x, int y, int w, int h, int frame, const sf::Color& colour);
// On "graphic_bar", rotated about its top-left corner.
void stretchedRotated(int x, int y, int w, int h, int frame, const sf::Color& colour, float angle);
void point(int x, int y, const sf::Color& colour);
void dot(int x, int y, int size, const sf::Color& colour);
void line(int x1, int y1, int x2, int y2, const sf::Color& colour);
// A bitmap-font text centred at x, with the one-pixel shadow when asked.
void textCentered(int x, int y, const sf::Color& colour, bool shadow, const std::string& text);
void textScaled(int x, int y, int wPct, int hPct, const sf::Color& colour, bool shadow, const std::string& text);

// A text's glyphs into a batcher from x (drawn with the batcher).
void batchText(CGraphicsBatcher& glyphs, int x, int y, const std::string& text, const sf::Color& colour);

} // namespace WorldDraw
