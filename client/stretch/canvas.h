#pragma once
// The one drawing seam of the older game screen: the world (ships, shadows,
// markers, things, effects, the player's overlays, planets, the radar, the
// chat input line) and the older interface's widgets draw through these
// calls. Each forwards to the sprite sheet, the primitives or the bitmap
// font and, while a recorder is installed, also appends what it drew, so
// tests read sheets, frames, positions, colours, angles, texts and vertices
// without a window. A draw on a missing sheet draws and records nothing.
//
// The newer interface draws another toolkit and keeps its own sink
// (client/gui/gui_draw_sink.h).
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <string>
#include <vector>

class CGraphicsBatcher;
class SpriteSheet;
namespace sf {
class Texture;
}

struct CanvasCall {
    // The call's name: "frame", "tinted", "rotated", "scaled", "scaledTinted",
    // "scaledRotated", "scaledRotatedCentre", "sized", "twoTone",
    // "shaderTinted", "exhaust", "stretched", "stretchedRotated", "tile",
    // "point", "dot", "line", "box", "rect", "vertices", "text",
    // "textCentered", "textCenteredIn", "smallTextCentered", "textScaled",
    // "batchedText", "batch".
    std::string what;
    const SpriteSheet* sheet = nullptr;
    int x = 0;
    int y = 0;
    // Percent scales, sizes, a line's end point, a dot's size, the box width
    // of a text centred in a box.
    int w = 0;
    int h = 0;
    int frame = 0;
    sf::Color colour;
    // The second colour of a two-tone draw.
    sf::Color second;
    float angle = 0.0f;
    // The rotation centre's offset.
    int ox = 0;
    int oy = 0;
    bool shadow = false;
    bool filled = false;
    std::string text;
    // The vertices of a vertex batch, with the texture and the transform
    // it was drawn with (none and the identity for a plain batch).
    sf::VertexArray vertices;
    const sf::Texture* texture = nullptr;
    sf::Transform transform;
};

// Null when nothing records.
inline std::vector<CanvasCall>* canvasRecorder = nullptr;

namespace Canvas {

// --- Sheet frames ------------------------------------------------------------------------

void frame(SpriteSheet* sheet, int x, int y, int frame);
void tinted(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour);
// Rotated about (x, y) moved by (ox, oy): the sheet's frame centre lands there.
void rotated(SpriteSheet* sheet, int x, int y, int frame, float angle, const sf::Color& colour, int ox = 0,
             int oy = 0);
// Scaled draws: w and h in the record are the percentages.
void scaled(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, const sf::Color& colour);
void scaledTinted(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, const sf::Color& colour);
void scaledRotated(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                   const sf::Color& colour);
void scaledRotatedCentre(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                         const sf::Color& colour);
// Stretched over w x h pixels, in the sheet's own colour or in a tint (the
// untinted one records white).
void sized(SpriteSheet* sheet, int x, int y, int w, int h, int frame);
void sized(SpriteSheet* sheet, int x, int y, int w, int h, int frame, const sf::Color& colour);
void twoTone(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& a, const sf::Color& b, float angle,
             int ox = 0, int oy = 0);
// In a colour through the tinting shader: the sheet's colour is set for the
// draw and restored.
void shaderTinted(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour);
// On "graphic_exhaust", in the colour at its alpha.
void exhaust(int x, int y, int frame, float angle, int ox, int oy, const sf::Color& colour);
void stretched(SpriteSheet* sheet, int x, int y, int w, int h, int frame, const sf::Color& colour);
// On "graphic_bar", rotated about its top-left corner.
void stretchedRotated(int x, int y, int w, int h, int frame, const sf::Color& colour, float angle);

// Tiles of one sheet drawn in one batch; each records a "tile".
struct Tile {
    int x = 0;
    int y = 0;
    int frame = 0;
    sf::Color colour;
};
void tiles(SpriteSheet* sheet, const std::vector<Tile>& tiles);

// --- Shapes ------------------------------------------------------------------------------

void point(int x, int y, const sf::Color& colour);
void dot(int x, int y, int size, const sf::Color& colour);
// The end point is recorded in w and h.
void line(int x1, int y1, int x2, int y2, const sf::Color& colour);
// Filled: one quad; else the outline (drawing_primitives.h tells the two
// apart).
void box(int x, int y, int w, int h, bool filled, const sf::Color& colour);
void rect(int x, int y, int w, int h, const sf::Color& colour, bool filled);
// A batch of vertices in its own primitive type, one draw call; recorded
// with its vertices.
void vertices(const sf::VertexArray& vertices);
// The same with a texture and a transform.
void vertices(const sf::VertexArray& vertices, const sf::Texture* texture, const sf::Transform& transform);
// What the world drawing collected over many objects and flushes at the end
// of a pass (label backdrops, status bars, arcs, the traffic graph): one
// draw call, recorded as "batch" with its vertices unless it is empty.
void batch(const sf::VertexArray& vertices);
// The pages of a batcher (label glyphs): one draw call each, and one "batch"
// record, with the page's texture, for each page that holds glyphs.
void batch(CGraphicsBatcher& glyphs);

// --- Bitmap-font texts -------------------------------------------------------------------

// From (x, y), with the one-pixel shadow when asked.
void text(int x, int y, const sf::Color& colour, bool shadow, const std::string& text);
// Centred on x.
void textCentered(int x, int y, const sf::Color& colour, bool shadow, const std::string& text);
// Centred in a box of boxWidth from x (recorded in w).
void textCenteredIn(int x, int y, int boxWidth, const sf::Color& colour, bool shadow, const std::string& text);
void smallTextCentered(int x, int y, const sf::Color& colour, const std::string& text);
void textScaled(int x, int y, int wPct, int hPct, const sf::Color& colour, bool shadow, const std::string& text);
// A text's glyphs into a batcher from x (drawn with the batcher).
void batchText(CGraphicsBatcher& glyphs, int x, int y, const std::string& text, const sf::Color& colour);

} // namespace Canvas
