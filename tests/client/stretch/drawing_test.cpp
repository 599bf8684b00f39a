// Drawing without a display: colour helpers, what the primitives draw, the
// rule that nothing is drawn or counted without a window, and bitmap-text
// widths and positions.

#include "client/asset/sprite_sheet.h"
#include "client/world/starnet.h"
#include "client/legacyui/glyph_widths.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/fixed_sheets.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// --- Colour helpers --------------------------------------------------------------------

struct ShadeRow {
    sf::Color colour;
    // Each channel moves by twice this amount; a negative amount swaps the two directions.
    int amount;
    // Twice the amount is subtracted and the result held in 0 to 255: with 10, 15 gives 0 and 250
    // gives 230. Alpha passes through unchanged.
    sf::Color shaded;
    // Twice the amount is added with the same limits: with 10, 250 gives 255 and 15 gives 35.
    sf::Color lightened;
};

TEST(ColourHelpers, ShadeAndLighten)
{
    // In the last row twice the amount no longer fits an int, yet the channels must still end at
    // the limits instead of wrapping.
    const ShadeRow rows[] = {
        {{100, 100, 100}, 10, {80, 80, 80}, {120, 120, 120}},
        {{15, 100, 250}, 10, {0, 80, 230}, {35, 120, 255}},
        {{250, 10, 10}, -10, {255, 30, 30}, {230, 0, 0}},
        // An amount of 0 turns a channel of 0 (or 255) into its opposite.
        {{0, 255, 128, 77}, 0, {255, 255, 128, 77}, {0, 0, 128, 77}},
        {{1, 2, 3}, 2147483647, {0, 0, 0}, {255, 255, 255}},
    };
    for (const ShadeRow& row : rows) {
        EXPECT_EQ(shadeColor(row.colour, row.amount), row.shaded) << row.amount;
        EXPECT_EQ(lightenColor(row.colour, row.amount), row.lightened) << row.amount;
    }
}

// The new alpha replaces the old one, so the 4 in the source colour has no effect on the result.
TEST(ColourHelpers, WithAlphaClamps)
{
    EXPECT_EQ(withAlpha(sf::Color(1, 2, 3, 4), 300), sf::Color(1, 2, 3, 255));
    EXPECT_EQ(withAlpha(sf::Color(1, 2, 3, 4), -5), sf::Color(1, 2, 3, 0));
    EXPECT_EQ(withAlpha(sf::Color(1, 2, 3, 4), 100), sf::Color(1, 2, 3, 100));
}

// --- What the primitives draw -------------------------------------------------------------

TEST(Primitives, DotOfSizeTwoHasFourDarkerPoints)
{
    EXPECT_EQ(dotVertices(5, 6, 1, sf::Color::Red).getVertexCount(), 1u);
    // The outer points lose 40 per channel without clamping, unlike shadeColor, and come out
    // opaque although the centre keeps its alpha of 90.
    const sf::VertexArray dot = dotVertices(5, 6, 2, sf::Color(100, 20, 255, 90));
    ASSERT_EQ(dot.getVertexCount(), 5u);
    EXPECT_EQ(dot.getPrimitiveType(), sf::Points);
    EXPECT_EQ(dot[0].color, sf::Color(100, 20, 255, 90));
    // Right, left, below and above the centre, each as far away as the dot's size.
    const sf::Vector2f around[] = {{7, 6}, {3, 6}, {5, 8}, {5, 4}};
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(dot[i].position, around[i - 1]);
        EXPECT_EQ(dot[i].color, sf::Color(60, 236, 215, 255)); // 20 - 40 wraps to 236
    }
}

TEST(Primitives, BoxesAreAQuadOrAClosedStrip)
{
    const sf::VertexArray filled = boxVertices(1, 2, 10, 20, true, sf::Color::Green);
    EXPECT_EQ(filled.getPrimitiveType(), sf::Quads);
    EXPECT_EQ(filled.getVertexCount(), 4u);
    // A line strip does not close itself, so the outline needs a fifth vertex that repeats the
    // first corner.
    const sf::VertexArray outline = boxVertices(1, 2, 10, 20, false, sf::Color::Green);
    EXPECT_EQ(outline.getPrimitiveType(), sf::LineStrip);
    ASSERT_EQ(outline.getVertexCount(), 5u);
    // The third and fourth arguments are a width and a height: the far corner is 1 + 10, 2 + 20.
    EXPECT_EQ(outline[2].position, sf::Vector2f(11, 22));
    EXPECT_EQ(outline[4].position, sf::Vector2f(1, 2));
}

TEST(Primitives, BuildersAppendWithoutDrawing)
{
    sf::VertexArray lines(sf::Lines);
    // sf::Lines takes vertices in pairs, so four sides need eight; vertex 3 ends the second side
    // and vertex 7 returns to the start.
    appendRectOutline(lines, 0, 0, 4, 3, sf::Color::Red);
    ASSERT_EQ(lines.getVertexCount(), 8u);
    EXPECT_EQ(lines[3].position, sf::Vector2f(4, 3));
    EXPECT_EQ(lines[7].position, sf::Vector2f(0, 0));
    sf::VertexArray quads(sf::Quads);
    // Fractions must survive: the far corner is 2.5 + 4 = 6.5, which integer coordinates would
    // lose.
    appendRect(quads, 2.5f, 1.0f, 4.0f, 3.0f, sf::Color::Red);
    ASSERT_EQ(quads.getVertexCount(), 4u);
    EXPECT_EQ(quads[2].position, sf::Vector2f(6.5f, 4.0f));
}

TEST(Primitives, TooltipFrameSpansItsBevelledBox)
{
    const TooltipFrame frame = tooltipFrameVertices(100, 100, 50, 20);
    ASSERT_EQ(frame.bevels.getVertexCount(), 12u);
    ASSERT_EQ(frame.bands.getVertexCount(), 12u);
    const sf::FloatRect bounds = frame.bands.getBounds();
    // The rectangle holds left, top, width and height. The frame reaches 8 beyond the given box at
    // the left and top, 4 at the right and 2 at the bottom.
    EXPECT_EQ(bounds, sf::FloatRect(92, 92, 62, 30)); // (92, 92) to (154, 122)
    EXPECT_EQ(frame.bevels.getBounds(), bounds);
    const sf::Color light(255, 255, 255, 225);
    const sf::Color dark(10, 10, 10, 225);
    const sf::Color grey(50, 50, 50, 225);
    EXPECT_EQ(frame.bevels[1].color, light);
    EXPECT_EQ(frame.bevels[5].position, sf::Vector2f(146, 96));
    EXPECT_EQ(frame.bands[5].color, grey);
    EXPECT_EQ(frame.bands[6].color, dark);
}

// --- Nothing without a window ----------------------------------------------------------------

TEST(WithoutAWindow, NothingIsDrawnOrCounted)
{
    // Everything below relies on there being no window, so the test stops here if an earlier one
    // left a target set.
    ASSERT_EQ(windowTarget, nullptr);
    drawCalls = 0;
    drawPoint(1, 1, sf::Color::Red);
    drawDot(1, 1, 2, sf::Color::Red);
    drawLine(0, 0, 5, 5, sf::Color::Red);
    drawLineFloat(0, 0, 5, 5, sf::Color::Red);
    drawBox(0, 0, 5, 5, true, sf::Color::Red);
    drawRect(0, 0, 5, 5, sf::Color::Red, false);
    drawRectFloat(0, 0, 5, 5, sf::Color::Red, true);
    drawWhiteBox(0, 0, 5, 5, false);
    drawDrawable(boxVertices(0, 0, 1, 1, true, sf::Color::Red));
    drawTooltipFrame(100, 100, 50, 20);
    drawThroughEffectTexture(boxVertices(0, 0, 1, 1, true, sf::Color::Red), sf::RenderStates::Default, true);

    SpriteSheet empty;
    empty.draw(0, 0, 1);
    empty.drawStretched(0, 0, 10, 10, 1, sf::Color::White);
    CGraphicsBatcher batcher(&empty);
    // A sheet without pictures still gets one vertex array, while a null sheet, further down, gets
    // none.
    EXPECT_EQ(batcher.arrays.size(), 1u);
    EXPECT_EQ(batcher.count, 0);
    batcher.addTile(0, 0, 1);
    // The result is 1 although nothing reaches a window, so it must not be read as a number of
    // draw calls; drawCalls stays 0.
    EXPECT_EQ(batcher.draw(), 1);
    CGraphicsBatcher noSheet(nullptr);
    noSheet.addTile(0, 0, 1);
    EXPECT_TRUE(noSheet.arrays.empty());
    EXPECT_EQ(noSheet.draw(), 0);
    // Covers a name mapped to a null sheet and, below, a tile for a name that is not in the map;
    // neither may crash.
    TileRenderer tiles({{"a", &empty}, {"b", nullptr}});
    tiles.addTile(0, 0, 1, "a");
    tiles.addTile(0, 0, 1, "unknown");
    tiles.draw();
    drawSplashCentered(1);
    drawStarbase(0, 0, 1);
    drawExhaust(0, 0, 1, 0, 0, 0, 300);
    draw_text(0, 0, sf::Color::White, true, "no font");
    EXPECT_EQ(drawCalls, 0);
    EXPECT_EQ(effectPasses, 0);
}

TEST(FrameCounters, CopiedAndResetOncePerFrame)
{
    // Four different values, so that a counter copied into the wrong field shows up.
    drawCalls = 7;
    effectPasses = 2;
    systemsDrawn = 3;
    particlesDrawn = 40;
    finishFrameCounters();
    EXPECT_EQ(lastDrawCalls, 7);
    EXPECT_EQ(lastEffectPasses, 2);
    EXPECT_EQ(lastSystemsDrawn, 3);
    EXPECT_EQ(lastParticlesDrawn, 40);
    EXPECT_EQ(drawCalls + effectPasses + systemsDrawn + particlesDrawn, 0);
}

TEST(TileRendererPointer, DestroyClearsItAndToleratesNone)
{
    tileRenderer = new TileRenderer({});
    destroyTileRenderer();
    EXPECT_EQ(tileRenderer, nullptr);
    // The pointer is already null here, so shutdown code may call this twice or without ever
    // having made a renderer.
    destroyTileRenderer();
    EXPECT_EQ(tileRenderer, nullptr);
}

// --- Bitmap text ---------------------------------------------------------------------------

class BitmapText : public ::testing::Test {
protected:
    void SetUp() override { init_game_variables(); }
};

TEST_F(BitmapText, Widths)
{
    EXPECT_EQ(text_width("Hi"), 12);
    // Widths are per glyph: l is 3 and the full stop 4, so 3 + 4 + 3 = 10.
    EXPECT_EQ(text_width("l.l"), 10);
    EXPECT_EQ(text_width(""), 0);
    EXPECT_EQ(text_width(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(text_width("\x01\x1f\t\n"), 0);
    // Where char is signed these bytes are negative, so they must not be used directly as an index
    // into a width table.
    EXPECT_EQ(text_width("\x80\xff\xe9"), 0);
    EXPECT_EQ(text_width("a\0bcd"), 7); // a C text ends at its NUL
    // A view carries its own length, so counting goes on past the NUL, which adds nothing: 7 + 0 +
    // 7.
    EXPECT_EQ(text_width(std::string_view("a\0b", 3)), 14);
    EXPECT_EQ(text_width(std::string(10000, '~')), 100000);
    EXPECT_EQ(text_width(" #%&,-.4@~"), 5 + 9 + 10 + 9 + 4 + 10 + 4 + 8 + 11 + 10);
    EXPECT_EQ(text_width("AIfm"), 8 + 5 + 5 + 9);
}

TEST_F(BitmapText, StartPositions)
{
    // Half the width of 12 is taken from the centre: 100 - 6 = 94.
    EXPECT_EQ(centeredTextStart(100, "Hi"), 94);
    // The start lies 8 to the right of the plain centred position, (100 - 12) / 2 = 44.
    EXPECT_EQ(centeredInTextStart(0, 100, "Hi"), 52);
    EXPECT_EQ(centeredTextStart(100, "l"), 99); // 3 / 2 rounds towards zero
    // Each entry is a glyph number and an x position. The glyph is the character code less 31, so
    // H (72) is 41; i starts 8 further on, the width of H.
    const std::vector<GlyphPlacement> hi{{41, 10}, {74, 18}};
    EXPECT_EQ(layoutText(10, "Hi"), hi);
    const std::vector<GlyphPlacement> mixed{{41, 0}, {74, 8}};
    EXPECT_EQ(layoutText(0, "H\x01\xc3i"), mixed); // bytes without a glyph are skipped
    // Small glyphs are the character code plus 64, so a (97) is 161. They advance by a fixed 4, so
    // three take 12 and start at 50 - 6 = 44.
    const std::vector<GlyphPlacement> small{{161, 44}, {162, 48}, {163, 52}};
    EXPECT_EQ(layoutSmallTextCentered(50, "abc"), small);
}

TEST(BitmapFontSheet, SettingItSetsTheTextColours)
{
    bitmapFontSheet = nullptr;
    SpriteSheet font;
    // The text colours are globals filled in by this call, so code that reads them depends on the
    // font having been set first.
    setBitmapFontSheet(&font);
    EXPECT_EQ(bitmapFontSheet, &font);
    EXPECT_EQ(textShadowColor, sf::Color(44, 37, 35));
    EXPECT_EQ(textColorWhite, sf::Color(255, 255, 255));
    EXPECT_EQ(textColorGreen, sf::Color(25, 128, 25));
    EXPECT_EQ(textColorNearBlack, sf::Color(15, 15, 15));
    // The global points at a local sheet, so it is cleared before that sheet goes out of scope and
    // leaves it dangling.
    bitmapFontSheet = nullptr;
}

} // namespace
