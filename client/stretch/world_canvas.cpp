/*
 * Draws sprites, shapes and text for the world and, while worldDrawRecorder is set, also keeps a
 * list of what was asked for. Each public function builds a WorldDrawCall through call(), adds the
 * arguments that helper does not take, hands it to record() and then calls the real drawing
 * routine with the same values. Functions that need a sheet return first when it is null, so such
 * a request leaves neither an entry nor a picture. Recording comes before drawing and ignores its
 * outcome, so the list holds requests in call order.
 */
#include "client/stretch/world_canvas.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/fixed_sheets.h"

#include <utility>

namespace WorldDraw {

namespace {

// Takes the entry by value so that callers can move it in, which spares copying its text. Without
// a recorder the entry is simply dropped.
void record(WorldDrawCall call)
{
    if (worldDrawRecorder)
        worldDrawRecorder->push_back(std::move(call));
}

// Fills the fields common to all entries. Angle, sizes, offsets, second colour and text keep the
// defaults of WorldDrawCall unless the caller sets them afterwards, so a new drawing function must
// set each one it uses.
WorldDrawCall call(const char* what, const SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour)
{
    WorldDrawCall made;
    made.what = what;
    made.sheet = sheet;
    made.x = x;
    made.y = y;
    made.frame = frame;
    made.colour = colour;
    return made;
}

} // namespace

void frame(SpriteSheet* sheet, int x, int y, int frame)
{
    if (!sheet)
        return;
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
    WorldDrawCall made = call("rotated", sheet, x, y, frame, colour);
    made.angle = angle;
    made.ox = ox;
    made.oy = oy;
    record(std::move(made));
    sheet->drawRotated(x, y, frame, angle, colour, ox, oy);
}

// The entry's w and h carry wPct and hPct here, while sized() and stretched() store w and h in the
// same fields. Whoever reads an entry has to check what before interpreting them.
void scaledRotated(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                   const sf::Color& colour)
{
    if (!sheet)
        return;
    WorldDrawCall made = call("scaledRotated", sheet, x, y, frame, colour);
    made.angle = angle;
    made.w = wPct;
    made.h = hPct;
    record(std::move(made));
    sheet->drawScaledRotated(x, y, wPct, hPct, frame, angle, colour);
}

void scaledRotatedCentre(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, float angle,
                         const sf::Color& colour)
{
    if (!sheet)
        return;
    WorldDrawCall made = call("scaledRotatedCentre", sheet, x, y, frame, colour);
    made.angle = angle;
    made.w = wPct;
    made.h = hPct;
    record(std::move(made));
    sheet->drawScaledRotatedCentre(x, y, wPct, hPct, frame, angle, colour);
}

void scaled(SpriteSheet* sheet, int x, int y, int wPct, int hPct, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    WorldDrawCall made = call("scaled", sheet, x, y, frame, colour);
    made.w = wPct;
    made.h = hPct;
    record(std::move(made));
    sheet->drawScaled(x, y, wPct, hPct, frame, colour);
}

void sized(SpriteSheet* sheet, int x, int y, int w, int h, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    WorldDrawCall made = call("sized", sheet, x, y, frame, colour);
    made.w = w;
    made.h = h;
    record(std::move(made));
    sheet->drawSizedTinted(x, y, w, h, frame, colour);
}

void twoTone(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& a, const sf::Color& b, float angle,
             int ox, int oy)
{
    if (!sheet)
        return;
    // The first colour goes into the common colour field and the second into its own field, so
    // both tones can be read back.
    WorldDrawCall made = call("twoTone", sheet, x, y, frame, a);
    made.second = b;
    made.angle = angle;
    made.ox = ox;
    made.oy = oy;
    record(std::move(made));
    sheet->drawTwoTone(x, y, frame, a, b, angle, ox, oy);
}

void shaderTinted(SpriteSheet* sheet, int x, int y, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    record(call("shaderTinted", sheet, x, y, frame, colour));
    // drawShaderTinted takes no colour argument, so the tint travels through the sheet's own
    // colour. The old value is put back afterwards, because the sheet is shared and later draws
    // would otherwise inherit this tint.
    const sf::Color saved = sheet->color;
    sheet->color = colour;
    sheet->drawShaderTinted(x, y, frame);
    sheet->color = saved;
}

void exhaust(int x, int y, int frame, float angle, int ox, int oy, const sf::Color& colour)
{
    if (!graphic_exhaust)
        return;
    WorldDrawCall made = call("exhaust", graphic_exhaust, x, y, frame, colour);
    made.angle = angle;
    made.ox = ox;
    made.oy = oy;
    record(std::move(made));
    // The exhaust draw tints with the sheet's colour at the given alpha.
    const sf::Color saved = graphic_exhaust->color;
    graphic_exhaust->color = colour;
    // Alpha is passed separately as well: with a colour of (255, 128, 0, 90) the sheet holds all
    // four values and the call receives 90.
    drawExhaust(x, y, frame, angle, ox, oy, colour.a);
    graphic_exhaust->color = saved;
}

void stretched(SpriteSheet* sheet, int x, int y, int w, int h, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    WorldDrawCall made = call("stretched", sheet, x, y, frame, colour);
    made.w = w;
    made.h = h;
    record(std::move(made));
    sheet->drawStretched(x, y, w, h, frame, colour);
}

void stretchedRotated(int x, int y, int w, int h, int frame, const sf::Color& colour, float angle)
{
    // There is no sheet parameter; graphic_bar decides whether anything happens and is the sheet
    // named in the entry.
    if (!graphic_bar)
        return;
    WorldDrawCall made = call("stretchedRotated", graphic_bar, x, y, frame, colour);
    made.w = w;
    made.h = h;
    made.angle = angle;
    record(std::move(made));
    drawStretchedRotated(x, y, w, h, frame, colour, angle);
}

// Points, dots, lines and text use no sheet, so their entries carry a null sheet and frame 0, and
// nothing is checked before drawing.
void point(int x, int y, const sf::Color& colour)
{
    record(call("point", nullptr, x, y, 0, colour));
    drawPoint(x, y, colour);
}

void dot(int x, int y, int size, const sf::Color& colour)
{
    WorldDrawCall made = call("dot", nullptr, x, y, 0, colour);
    // Only w is set, as one size describes the dot; h stays at its default.
    made.w = size;
    record(std::move(made));
    drawDot(x, y, size, colour);
}

void line(int x1, int y1, int x2, int y2, const sf::Color& colour)
{
    WorldDrawCall made = call("line", nullptr, x1, y1, 0, colour);
    // w and h hold the end point, not an extent: a line from (10, 20) to (110, 40) is recorded
    // with x 10, y 20, w 110 and h 40.
    made.w = x2;
    made.h = y2;
    record(std::move(made));
    drawLine(x1, y1, x2, y2, colour);
}

void textCentered(int x, int y, const sf::Color& colour, bool shadow, const std::string& text)
{
    // Recorded as "text", unlike the other functions, whose entries bear the function's own name.
    WorldDrawCall made = call("text", nullptr, x, y, 0, colour);
    made.text = text;
    // The shadow flag has no field of its own and is kept in ox as 1 or 0; textScaled() does the
    // same.
    made.ox = shadow ? 1 : 0;
    record(std::move(made));
    draw_text_centered(x, y, colour, shadow, text);
}

void textScaled(int x, int y, int wPct, int hPct, const sf::Color& colour, bool shadow, const std::string& text)
{
    WorldDrawCall made = call("textScaled", nullptr, x, y, 0, colour);
    made.w = wPct;
    made.h = hPct;
    made.text = text;
    made.ox = shadow ? 1 : 0;
    record(std::move(made));
    draw_text_scaled(x, y, wPct, hPct, colour, shadow, text);
}

} // namespace WorldDraw
