#pragma once
// The drawing calls of the older interface's widgets. Each forwards to the
// bitmap font, the primitives or the sprite sheet, and, while a recorder is
// installed, also appends what it drew to it, so tests can read positions,
// frames and colours without a window.
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

class SpriteSheet;

namespace CVClient {

struct WidgetDrawCall {
    // "text", "textCentered", "textCenteredIn", "smallTextCentered", "frame", "sized",
    // "tinted", "stretched", "scaledTinted", "scaledRotated",
    // "scaledRotatedCentre", "rotated", "tile", "box", "line", "rect", "point".
    std::string what;
    int x = 0;
    int y = 0;
    // Box width of the centred texts, size of shapes and sized frames, end
    // point of lines.
    int w = 0;
    int h = 0;
    int frame = 0;
    sf::Color colour;
    bool shadow = false;
    bool filled = false;
    std::string text;
    const SpriteSheet* sheet = nullptr;
};

// Null when nothing records.
inline std::vector<WidgetDrawCall>* widgetDrawRecorder = nullptr;

namespace WidgetDraw {

void text(int x, int y, sf::Color colour, bool shadow, const std::string& text);
void textCentered(int x, int y, sf::Color colour, bool shadow, const std::string& text);
void textCenteredIn(int x, int y, int boxWidth, sf::Color colour, bool shadow, const std::string& text);
void smallTextCentered(int x, int y, sf::Color colour, const std::string& text);
void frame(SpriteSheet* sheet, int x, int y, int frame);
void sized(SpriteSheet* sheet, int x, int y, int w, int h, int frame);
void tinted(SpriteSheet* sheet, int x, int y, int frame, sf::Color colour);
void stretched(SpriteSheet* sheet, int x, int y, int w, int h, int frame, sf::Color colour);
// Scaled draws: w and h in the record are the percentages.
void scaledTinted(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, sf::Color colour);
void scaledRotated(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle, sf::Color colour);
void scaledRotatedCentre(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                         sf::Color colour);
// Rotated about the origin (ox, oy), which the record keeps in w and h.
void rotated(SpriteSheet* sheet, int x, int y, int frame, float angle, sf::Color colour, int ox, int oy);
void point(int x, int y, sf::Color colour);
void box(int x, int y, int w, int h, bool filled, sf::Color colour);
void line(int x1, int y1, int x2, int y2, sf::Color colour);
void rect(int x, int y, int w, int h, sf::Color colour, bool filled);

// Tiles of one sheet drawn in one batch.
struct Tile {
    int x = 0;
    int y = 0;
    int frame = 0;
    sf::Color colour;
};
void tiles(SpriteSheet* sheet, const std::vector<Tile>& tiles);

} // namespace WidgetDraw
} // namespace CVClient
