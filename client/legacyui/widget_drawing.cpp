/*
 * Every draw goes out in two steps: a flat description is passed to record, then the same
 * arguments go to the real drawing call. The description is built from the arguments as given, so
 * it shows what the caller asked for and not the pixels that came out. Functions that take a sheet
 * return on null before either step, so a skipped draw leaves no entry. The only shared state is
 * the recorder pointer, which is read again for each entry.
 */
#include "client/legacyui/widget_drawing.h"

#include "client/asset/sprite_sheet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/graphics_batcher.h"

namespace CVClient::WidgetDraw {

namespace {

// Takes the call by value so its strings can be moved into the list. The braces at the callers
// fill WidgetDrawCall by position, so a field added or moved there must be changed in every one of
// them.
void record(WidgetDrawCall call)
{
    if (widgetDrawRecorder)
        widgetDrawRecorder->push_back(std::move(call));
}

} // namespace

void text(int x, int y, sf::Color colour, bool shadow, const std::string& text)
{
    record({"text", x, y, 0, 0, 0, colour, shadow, false, text, nullptr});
    draw_text(x, y, colour, shadow, text);
}

void textCentered(int x, int y, sf::Color colour, bool shadow, const std::string& text)
{
    // x is kept as passed, not the left edge that centring works out.
    record({"textCentered", x, y, 0, 0, 0, colour, shadow, false, text, nullptr});
    draw_text_centered(x, y, colour, shadow, text);
}

void textCenteredIn(int x, int y, int boxWidth, sf::Color colour, bool shadow, const std::string& text)
{
    record({"textCenteredIn", x, y, boxWidth, 0, 0, colour, shadow, false, text, nullptr});
    draw_text_centered_in(x, y, boxWidth, colour, shadow, text);
}

void smallTextCentered(int x, int y, sf::Color colour, const std::string& text)
{
    record({"smallTextCentered", x, y, 0, 0, 0, colour, false, false, text, nullptr});
    draw_small_text_centered(x, y, colour, text);
}

void frame(SpriteSheet* sheet, int x, int y, int frame)
{
    if (!sheet)
        return;
    // White stands in the entry because this draw takes no colour.
    record({"frame", x, y, 0, 0, frame, sf::Color::White, false, false, {}, sheet});
    sheet->draw(x, y, frame);
}

void sized(SpriteSheet* sheet, int x, int y, int w, int h, int frame)
{
    if (!sheet)
        return;
    record({"sized", x, y, w, h, frame, sf::Color::White, false, false, {}, sheet});
    sheet->drawSized(x, y, w, h, frame);
}

void tinted(SpriteSheet* sheet, int x, int y, int frame, sf::Color colour)
{
    if (!sheet)
        return;
    record({"tinted", x, y, 0, 0, frame, colour, false, false, {}, sheet});
    sheet->drawTinted(static_cast<float>(x), static_cast<float>(y), frame, colour);
}

void stretched(SpriteSheet* sheet, int x, int y, int w, int h, int frame, sf::Color colour)
{
    if (!sheet)
        return;
    record({"stretched", x, y, w, h, frame, colour, false, false, {}, sheet});
    sheet->drawStretched(x, y, w, h, frame, colour);
}

void scaledTinted(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, sf::Color colour)
{
    if (!sheet)
        return;
    record({"scaledTinted", x, y, wPct, hPct, frame, colour, false, false, {}, sheet});
    sheet->drawScaledTinted(x, y, wPct, hPct, frame, colour);
}

void scaledRotated(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle, sf::Color colour)
{
    if (!sheet)
        return;
    // The angle has no field in the entry: two draws that differ only in angle record the same.
    record({"scaledRotated", x, y, wPct, hPct, frame, colour, false, false, {}, sheet});
    sheet->drawScaledRotated(x, y, wPct, hPct, frame, angle, colour);
}

void scaledRotatedCentre(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                         sf::Color colour)
{
    if (!sheet)
        return;
    record({"scaledRotatedCentre", x, y, wPct, hPct, frame, colour, false, false, {}, sheet});
    sheet->drawScaledRotatedCentre(x, y, wPct, hPct, frame, angle, colour);
}

void rotated(SpriteSheet* sheet, int x, int y, int frame, float angle, sf::Color colour, int ox, int oy)
{
    if (!sheet)
        return;
    record({"rotated", x, y, ox, oy, frame, colour, false, false, {}, sheet});
    sheet->drawRotated(x, y, frame, angle, colour, ox, oy);
}

void point(int x, int y, sf::Color colour)
{
    record({"point", x, y, 0, 0, 0, colour, false, false, {}, nullptr});
    drawPoint(x, y, colour);
}

void box(int x, int y, int w, int h, bool filled, sf::Color colour)
{
    record({"box", x, y, w, h, 0, colour, false, filled, {}, nullptr});
    drawBox(x, y, w, h, filled, colour);
}

void line(int x1, int y1, int x2, int y2, sf::Color colour)
{
    // The end point is stored as it is, not as a size: a line from (10, 20) to (50, 20) records w
    // 50 and h 20.
    record({"line", x1, y1, x2, y2, 0, colour, false, false, {}, nullptr});
    drawLine(x1, y1, x2, y2, colour);
}

void rect(int x, int y, int w, int h, sf::Color colour, bool filled)
{
    // drawRect takes the colour before the filled flag, drawBox the other way round.
    record({"rect", x, y, w, h, 0, colour, false, filled, {}, nullptr});
    drawRect(x, y, w, h, colour, filled);
}

// Each tile gets its own entry, in the order of the vector, while the drawing happens once at the
// end: three tiles give three "tile" entries and one batch.draw(). An empty vector records
// nothing.
void tiles(SpriteSheet* sheet, const std::vector<Tile>& tiles)
{
    if (!sheet)
        return;
    CGraphicsBatcher batch(sheet);
    for (const Tile& tile : tiles) {
        record({"tile", tile.x, tile.y, 0, 0, tile.frame, tile.colour, false, false, {}, sheet});
        batch.addTile(tile.x, tile.y, tile.frame, tile.colour);
    }
    batch.draw();
}

} // namespace CVClient::WidgetDraw
