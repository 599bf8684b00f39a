/*
 * Turns one request into two things: an entry in the recorder's list and the real draw. The usual
 * path is a null check on the sheet, a CanvasCall built by the small helpers at the top, record,
 * and then the matching sheet, primitive or font call. The shared state is the global
 * canvasRecorder pointer, plus the colour field of a sheet, which shaderTinted and exhaust borrow
 * for the length of a draw. Entries describe what was asked for, not what reached the screen.
 * batchText only queues glyphs, so the batcher must still be drawn afterwards, for instance with
 * batch.
 */
#include "client/stretch/canvas.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/fixed_sheets.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"

#include <utility>

namespace Canvas {

namespace {

// Takes the entry by value so that a finished one can be moved in without copying its text or
// vertices. With no recorder installed the entry is dropped. The vector is not owned here.
void record(CanvasCall call)
{
    if (canvasRecorder)
        canvasRecorder->push_back(std::move(call));
}

// Base of the helper chain: shaped adds to it, and written and outlined build on shaped. Fields
// not set here keep the defaults of CanvasCall, so a plain entry has zero sizes, a zero angle and
// no text.
CanvasCall call(const char* what, const SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour)
{
    CanvasCall made;
    made.what = what;
    made.sheet = sheet;
    made.x = x;
    made.y = y;
    made.frame = frame;
    made.colour = colour;
    return made;
}

// A call with its angle, sizes and centre offset.
CanvasCall shaped(const char* what, const SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour,
                  float angle, int w, int h, int ox = 0, int oy = 0)
{
    CanvasCall made = call(what, sheet, x, y, frame, colour);
    made.angle = angle;
    made.w = w;
    made.h = h;
    made.ox = ox;
    made.oy = oy;
    return made;
}

// Texts have no sheet or frame, so these are recorded as null and 0. The meaning of w and h
// depends on the caller: 0 and 0 for a plain text, the box width for textCenteredIn, two
// percentages for textScaled.
CanvasCall written(const char* what, int x, int y, int w, int h, const sf::Color& colour, bool shadow,
                   const std::string& text)
{
    CanvasCall made = shaped(what, nullptr, x, y, 0, colour, 0.0f, w, h);
    made.shadow = shadow;
    made.text = text;
    return made;
}

// The size goes in as given; filled is what tells a solid rectangle from an outline in the record.
CanvasCall outlined(const char* what, int x, int y, int w, int h, const sf::Color& colour, bool filled)
{
    CanvasCall made = shaped(what, nullptr, x, y, 0, colour, 0.0f, w, h);
    made.filled = filled;
    return made;
}

} // namespace

// --- Sheet frames ------------------------------------------------------------------------

void frame(SpriteSheet* sheet, int x, int y, int frame)
{
    if (!sheet)
        return;
    // White stands for no tint; the entry does not show the sheet's own colour field.
    record(call("frame", sheet, x, y, frame, sf::Color::White));
    sheet->draw(x, y, frame);
}

void tinted(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    record(call("tinted", sheet, x, y, frame, colour));
    sheet->drawTinted(static_cast<float>(x), static_cast<float>(y), frame, colour);
}

void rotated(SpriteSheet* sheet, int x, int y, int frame, float angle, const sf::Color& colour, int ox, int oy)
{
    if (!sheet)
        return;
    // The two zeros fill w and h, which come before the offsets in shaped. Without them the call
    // would still compile, but ox and oy would land in the size fields.
    record(shaped("rotated", sheet, x, y, frame, colour, angle, 0, 0, ox, oy));
    sheet->drawRotated(x, y, frame, angle, colour, ox, oy);
}

void scaled(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    // An entry with w 150 and h 100 means one and a half times the width at full height, not a
    // size in pixels.
    record(shaped("scaled", sheet, x, y, frame, colour, 0.0f, wPct, hPct));
    sheet->drawScaled(x, y, wPct, hPct, frame, colour);
}

void scaledTinted(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    record(shaped("scaledTinted", sheet, x, y, frame, colour, 0.0f, wPct, hPct));
    sheet->drawScaledTinted(x, y, wPct, hPct, frame, colour);
}

void scaledRotated(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                   const sf::Color& colour)
{
    if (!sheet)
        return;
    record(shaped("scaledRotated", sheet, x, y, frame, colour, angle, wPct, hPct));
    sheet->drawScaledRotated(x, y, wPct, hPct, frame, angle, colour);
}

void scaledRotatedCentre(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                         const sf::Color& colour)
{
    if (!sheet)
        return;
    // Fills the same fields as scaledRotated, so only the name tells the two apart in a recording.
    record(shaped("scaledRotatedCentre", sheet, x, y, frame, colour, angle, wPct, hPct));
    sheet->drawScaledRotatedCentre(x, y, wPct, hPct, frame, angle, colour);
}

void sized(SpriteSheet* sheet, int x, int y, int w, int h, int frame)
{
    if (!sheet)
        return;
    // Both overloads record the name "sized", so an untinted draw and one tinted white leave equal
    // entries.
    record(shaped("sized", sheet, x, y, frame, sf::Color::White, 0.0f, w, h));
    sheet->drawSized(x, y, w, h, frame);
}

void sized(SpriteSheet* sheet, int x, int y, int w, int h, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    record(shaped("sized", sheet, x, y, frame, colour, 0.0f, w, h));
    sheet->drawSizedTinted(x, y, w, h, frame, colour);
}

void twoTone(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& a, const sf::Color& b, float angle,
             int ox, int oy)
{
    if (!sheet)
        return;
    // The helpers carry one colour, so a goes in through shaped and b has to be added before the
    // entry is moved away.
    CanvasCall made = shaped("twoTone", sheet, x, y, frame, a, angle, 0, 0, ox, oy);
    made.second = b;
    record(std::move(made));
    sheet->drawTwoTone(x, y, frame, a, b, angle, ox, oy);
}

void shaderTinted(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    record(call("shaderTinted", sheet, x, y, frame, colour));
    // drawShaderTinted takes no colour argument, so the tint is handed over through the sheet's
    // field. Without the restore it would stay on the sheet for later draws that use that field.
    const sf::Color saved = sheet->color;
    sheet->color = colour;
    sheet->drawShaderTinted(x, y, frame);
    sheet->color = saved;
}

void exhaust(int x, int y, int frame, float angle, int ox, int oy, const sf::Color& colour)
{
    // drawExhaust is not given a sheet, so the check has to be made on the global itself.
    if (!graphic_exhaust)
        return;
    record(shaped("exhaust", graphic_exhaust, x, y, frame, colour, angle, 0, 0, ox, oy));
    // The exhaust draw tints with the sheet's colour at the given alpha.
    const sf::Color saved = graphic_exhaust->color;
    graphic_exhaust->color = colour;
    // Only the alpha is an argument; red, green and blue travel through the sheet's colour, which
    // must therefore be set before this call and restored after it.
    drawExhaust(x, y, frame, angle, ox, oy, colour.a);
    graphic_exhaust->color = saved;
}

void stretched(SpriteSheet* sheet, int x, int y, int w, int h, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    record(shaped("stretched", sheet, x, y, frame, colour, 0.0f, w, h));
    sheet->drawStretched(x, y, w, h, frame, colour);
}

void stretchedRotated(int x, int y, int w, int h, int frame, const sf::Color& colour, float angle)
{
    if (!graphic_bar)
        return;
    record(shaped("stretchedRotated", graphic_bar, x, y, frame, colour, angle, w, h));
    drawStretchedRotated(x, y, w, h, frame, colour, angle);
}

void tiles(SpriteSheet* sheet, const std::vector<Tile>& tiles)
{
    if (!sheet)
        return;
    // One batcher serves the whole list: the tiles go out together after the loop, while the
    // recorder gets them one by one in list order. An empty list records nothing.
    CGraphicsBatcher batch(sheet);
    for (const Tile& tile : tiles) {
        record(call("tile", sheet, tile.x, tile.y, tile.frame, tile.colour));
        batch.addTile(tile.x, tile.y, tile.frame, tile.colour);
    }
    batch.draw();
}

// --- Shapes ------------------------------------------------------------------------------

void point(int x, int y, const sf::Color& colour)
{
    record(call("point", nullptr, x, y, 0, colour));
    drawPoint(x, y, colour);
}

void dot(int x, int y, int size, const sf::Color& colour)
{
    // A dot has a single measure, kept in w; h stays 0.
    record(shaped("dot", nullptr, x, y, 0, colour, 0.0f, size, 0));
    drawDot(x, y, size, colour);
}

void line(int x1, int y1, int x2, int y2, const sf::Color& colour)
{
    // A line from (10, 20) to (50, 20) is recorded with w 50 and h 20: the end point itself, not
    // the distance from the start.
    record(shaped("line", nullptr, x1, y1, 0, colour, 0.0f, x2, y2));
    drawLine(x1, y1, x2, y2, colour);
}

void box(int x, int y, int w, int h, bool filled, const sf::Color& colour)
{
    record(outlined("box", x, y, w, h, colour, filled));
    drawBox(x, y, w, h, filled, colour);
}

void rect(int x, int y, int w, int h, const sf::Color& colour, bool filled)
{
    // drawRect takes the colour before filled, the reverse of drawBox. Both build the same
    // vertices, so the recorded name is the only difference.
    record(outlined("rect", x, y, w, h, colour, filled));
    drawRect(x, y, w, h, colour, filled);
}

void vertices(const sf::VertexArray& vertices)
{
    // record makes this check too, but testing it first avoids copying the whole vertex array when
    // nothing records.
    if (canvasRecorder) {
        CanvasCall made;
        made.what = "vertices";
        made.vertices = vertices;
        record(std::move(made));
    }
    drawDrawable(vertices);
}

void vertices(const sf::VertexArray& vertices, const sf::Texture* texture, const sf::Transform& transform)
{
    if (canvasRecorder) {
        CanvasCall made;
        made.what = "vertices";
        made.vertices = vertices;
        made.texture = texture;
        made.transform = transform;
        record(std::move(made));
    }
    // The constructor takes the transform and leaves the other states at SFML's defaults. A null
    // texture then means an untextured draw.
    sf::RenderStates states(transform);
    states.texture = texture;
    drawToCurrentTarget(vertices, states);
}

void batch(const sf::VertexArray& vertices)
{
    // An empty array leaves no entry, though it still goes to drawDrawable below. The vertices
    // functions, in contrast, record an empty array too.
    if (canvasRecorder && vertices.getVertexCount() != 0) {
        CanvasCall made;
        made.what = "batch";
        made.vertices = vertices;
        record(std::move(made));
    }
    drawDrawable(vertices);
}

void batch(CGraphicsBatcher& glyphs)
{
    if (canvasRecorder) {
        // Works page by page because each page has its own texture. With three pages of which the
        // second is empty, two entries are made, for pages 0 and 2.
        for (std::size_t page = 0; page < glyphs.arrays.size(); ++page) {
            if (glyphs.arrays[page]->getVertexCount() == 0)
                continue;
            CanvasCall made;
            made.what = "batch";
            made.sheet = glyphs.sheet;
            made.vertices = *glyphs.arrays[page];
            // Set on the copy only; the batcher's own array is left as it is.
            made.vertices.setPrimitiveType(sf::Quads);
            // Arrays and sheet pages are matched by index. When the sheet is null or has no page
            // at this index, the entry keeps a null texture.
            if (glyphs.sheet != nullptr && page < glyphs.sheet->pages.size())
                made.texture = glyphs.sheet->pages[page].get();
            record(std::move(made));
        }
    }
    glyphs.draw();
}

// --- Bitmap-font texts -------------------------------------------------------------------

void text(int x, int y, const sf::Color& colour, bool shadow, const std::string& text)
{
    record(written("text", x, y, 0, 0, colour, shadow, text));
    draw_text(x, y, colour, shadow, text);
}

void textCentered(int x, int y, const sf::Color& colour, bool shadow, const std::string& text)
{
    record(written("textCentered", x, y, 0, 0, colour, shadow, text));
    draw_text_centered(x, y, colour, shadow, text);
}

void textCenteredIn(int x, int y, int boxWidth, const sf::Color& colour, bool shadow, const std::string& text)
{
    record(written("textCenteredIn", x, y, boxWidth, 0, colour, shadow, text));
    draw_text_centered_in(x, y, boxWidth, colour, shadow, text);
}

void smallTextCentered(int x, int y, const sf::Color& colour, const std::string& text)
{
    // This font call has no shadow option, so the entry says false.
    record(written("smallTextCentered", x, y, 0, 0, colour, false, text));
    draw_small_text_centered(x, y, colour, text);
}

void textScaled(int x, int y, int wPct, int hPct, const sf::Color& colour, bool shadow, const std::string& text)
{
    record(written("textScaled", x, y, wPct, hPct, colour, shadow, text));
    draw_text_scaled(x, y, wPct, hPct, colour, shadow, text);
}

void batchText(CGraphicsBatcher& glyphs, int x, int y, const std::string& text, const sf::Color& colour)
{
    // layoutText supplies the horizontal positions and frames; y is the same for each glyph, so
    // the text stays on one line.
    for (const GlyphPlacement& glyph : layoutText(x, text))
        glyphs.addTile(glyph.x, y, glyph.frame, colour);
    // One entry covers the whole text and is made when it is queued. If the batcher is later
    // passed to batch, the same glyphs appear again there as vertices.
    CanvasCall made = call("batchedText", glyphs.sheet, x, y, 0, colour);
    made.text = text;
    record(std::move(made));
}

} // namespace Canvas
