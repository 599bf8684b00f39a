/*
 * Turns text into glyph frames and pixel positions and draws them from one shared font sheet. The
 * layout functions only compute, from the glyph width table or a fixed step of 4, and the draw
 * functions pass their results to a batcher or straight to the sheet. The centred variants work
 * out a start position and hand over to draw_text.
 */
#include "client/stretch/bitmap_font.h"

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/palette.h"
#include "client/stretch/graphics_batcher.h"

#include <cstring>

namespace {

// The proportional frame of a byte, 0 when it has none. A byte of 128 or
// above counts as negative whatever the signedness of char.
int glyphFrame(char c)
{
    // 'A' is 65 and gives frame 34; the space gives 1. A byte of 200 counts as -56 and gives -87,
    // which the range check turns into 0.
    const int frame = static_cast<int>(static_cast<signed char>(c)) - 31;
    return frame >= 1 && frame < glyphWidthCount ? frame : 0;
}

int glyphWidth(int frame) { return frame == 0 ? 0 : glyphWidths[frame]; }

} // namespace

void setBitmapFontSheet(SpriteSheet* sheet)
{
    // Each call resets the four colours, so a caller that wants another shadow colour sets it
    // afterwards, as installAssetDrawing does. A null sheet turns drawing off.
    bitmapFontSheet = sheet;
    textShadowColor = colorDarkBrown;
    textColorWhite = colorWhite;
    textColorGreen = colorDarkGreen;
    textColorNearBlack = colorNearBlack;
}

int text_width(std::string_view text)
{
    int width = 0;
    for (char c : text)
        width += glyphWidth(glyphFrame(c));
    return width;
}

int text_width(const char* text) { return text ? text_width(std::string_view(text, std::strlen(text))) : 0; }

std::vector<GlyphPlacement> layoutText(int x, std::string_view text)
{
    std::vector<GlyphPlacement> glyphs;
    glyphs.reserve(text.size());
    for (char c : text) {
        const int frame = glyphFrame(c);
        if (frame == 0)
            continue;
        glyphs.push_back({frame, x});
        x += glyphWidths[frame];
    }
    return glyphs;
}

int centeredTextStart(int x, std::string_view text) { return x - text_width(text) / 2; }

int centeredInTextStart(int x, int boxWidth, std::string_view text)
{
    // Both halves round down separately, and 8 pixels are added: x 100, box 80 and text width 31
    // give 100 + 40 - 15 + 8 = 133.
    return x + boxWidth / 2 - text_width(text) / 2 + 8;
}

std::vector<GlyphPlacement> layoutSmallTextCentered(int x, std::string_view text)
{
    std::vector<GlyphPlacement> glyphs;
    glyphs.reserve(text.size());
    // Each character takes 4 pixels, so half the width is 2 per character: five characters start
    // at x - 10.
    int at = x - 2 * static_cast<int>(text.size());
    for (char c : text) {
        const int frame = static_cast<int>(static_cast<signed char>(c)) + 64;
        if (frame >= 1)
            glyphs.push_back({frame, at});
        // The position advances even for a character without a frame, which keeps the rest in
        // their columns and the text centred.
        at += 4;
    }
    return glyphs;
}

void draw_text(int x, int y, sf::Color colour, bool shadow, std::string text)
{
    if (text.empty() || bitmapFontSheet == nullptr)
        return;
    CGraphicsBatcher batcher(bitmapFontSheet);
    for (const GlyphPlacement& glyph : layoutText(x, text)) {
        // The shadow lies one pixel up and left. Shadows are issued in the loop, while the batch
        // is drawn after it.
        if (shadow)
            bitmapFontSheet->drawScaledTinted(glyph.x - 1, y - 1, 128, 128, glyph.frame, textShadowColor);
        batcher.addTile(glyph.x, y, glyph.frame, colour);
    }
    batcher.draw();
}

void draw_text_centered(int x, int y, sf::Color colour, bool shadow, std::string text)
{
    // The start is computed in its own statement because text is moved away in the next one.
    const int start = centeredTextStart(x, text);
    draw_text(start, y, colour, shadow, std::move(text));
}

void draw_text_centered_in(int x, int y, int boxWidth, sf::Color colour, bool shadow, std::string text)
{
    const int start = centeredInTextStart(x, boxWidth, text);
    draw_text(start, y, colour, shadow, std::move(text));
}

void draw_text_centered_at(bool shadow, float x, float y, std::string text, sf::Color colour)
{
    // The casts cut off the fraction, so glyphs land on whole pixels.
    const int start = centeredTextStart(static_cast<int>(x), text);
    draw_text(start, static_cast<int>(y), colour, shadow, std::move(text));
}

void draw_text_scaled(int x, int y, int scaleX, int scaleY, sf::Color colour, bool shadow, std::string text)
{
    if (text.empty() || bitmapFontSheet == nullptr)
        return;
    for (char c : text) {
        const int frame = glyphFrame(c);
        if (frame == 0)
            continue;
        // The shadow has the same position but a scale 32 larger, and it is drawn first so that
        // the glyph covers its middle.
        if (shadow)
            bitmapFontSheet->drawScaledTinted(x, y, scaleX + 32, scaleY + 32, frame, textShadowColor);
        bitmapFontSheet->drawScaledTinted(x, y, scaleX, scaleY, frame, colour);
        // Integer division makes the width count in whole steps of 256: at scale 512 a glyph of
        // width 6 advances 2 * 6 * 2 + 32 = 56 pixels.
        x += 2 * glyphWidths[frame] * (scaleX / 256) + scaleX / 16;
    }
}

void draw_small_text_centered(int x, int y, sf::Color colour, std::string text)
{
    if (text.empty() || bitmapFontSheet == nullptr)
        return;
    CGraphicsBatcher batcher(bitmapFontSheet);
    for (const GlyphPlacement& glyph : layoutSmallTextCentered(x, text))
        batcher.addTile(glyph.x, y, glyph.frame, colour);
    batcher.draw();
}
