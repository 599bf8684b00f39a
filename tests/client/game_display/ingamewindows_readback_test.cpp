// The galaxy map drawn into the scene texture of a real window and read
// back: the frame's corner tile and a filled sector blended over the frame.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/blink_phase.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_state.h"
#include "client/world/starnet.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Replaces the global frame sheet, view size and planet table for one test and puts them back
// afterwards. SetUp and TearDown both stop early when the base suite is not ready, so nothing is
// restored that was never saved.
class InGameWindowsReadback : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        // The tiles are numbered through their colours, which lets frameNumberOf() tell from a
        // single pixel which tile was drawn there.
        frames.buildPages(testsupport::makeNumberedStrip(32, 20), 32);
        savedFrames = graphic_frame_big;
        graphic_frame_big = &frames;
        savedWidth = GameScreen::screenWidth;
        savedAreaHeight = GameScreen::playerAreaHeight;
        GameScreen::screenWidth = 1024;
        GameScreen::playerAreaHeight = 608;
        savedPlanets = planets;
        planets = nullptr;
        // Keeps the drawing in the scene texture, which is where the test reads its pixels from.
        drawToWindow = false;
    }
    void TearDown() override
    {
        if (!ready())
            return;
        drawToWindow = true;
        graphic_frame_big = savedFrames;
        planets = savedPlanets;
        GameScreen::screenWidth = savedWidth;
        GameScreen::playerAreaHeight = savedAreaHeight;
        // The test body sets these itself and saves no old values, so they go back to zero here,
        // even after a failed expectation.
        quadrant_category[3][2] = 0;
        dialogMode = 0;
        HudPointer::parkedX = HudPointer::parkedY = 0;
        HudPointer::clearLive();
    }

    SpriteSheet frames;
    SpriteSheet* savedFrames = nullptr;
    Planet* savedPlanets = nullptr;
    int savedWidth = 0;
    int savedAreaHeight = 0;
};

// src over dst with src's alpha, per channel.
sf::Color blendOver(const sf::Color& src, const sf::Color& dst)
{
    const auto channel = [&src](std::uint8_t s, std::uint8_t d) {
        // For example, red 239 with alpha 100 over red 0 gives 239 * 100 / 255 = 93.7, rounded to
        // 94. The result is opaque, because sf::Color takes alpha 255 when none is given.
        const double a = src.a / 255.0;
        return static_cast<std::uint8_t>(std::lround(s * a + d * (1.0 - a)));
    };
    return sf::Color(channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b));
}

TEST_F(InGameWindowsReadback, GalaxyMapShowsItsFrameAndBlendsASectorOverIt)
{
    if (!ready())
        return;
    // The map of a 1024 x 608 view: L 378, T 240, the pointer over sector (3, 2).
    quadrant_category[3][2] = 1;
    // The pointer stands 40 right of and 30 below the map's corner (378 + 40, 240 + 30), on the
    // very pixel whose blend is checked below.
    HudPointer::parkedX = 418;
    HudPointer::parkedY = 270;
    HudPointer::parkedLeftClick = 0;
    notice_flag = 0;
    blinkPhase = 1;
    dialogMode = 24;
    sceneTexture->clear(sf::Color::Black);
    drawGalaxyMap();
    const sf::Image map = scenePicture();
    // Drawing with the pointer over a sector but without a click must leave the dialog open.
    EXPECT_EQ(dialogMode, 24);

    // The frame alone, from the window's style-3 tile list.
    sceneTexture->clear(sf::Color::Black);
    // Draws the same tiles at the same corner and size but no sectors, so that each reference
    // pixel is what lies under the map's pixel at that place.
    CGraphicsBatcher batcher(&frames);
    for (const CVClient::FrameTile& tile : CVClient::windowFrameTiles(3, 378, 240, 332, 200))
        batcher.addTile(tile.x, tile.y, tile.frame);
    batcher.draw();
    const sf::Image reference = scenePicture();

    // One pixel inside the corner (378, 240), so it belongs to the corner tile.
    EXPECT_EQ(testsupport::frameNumberOf(map.getPixel(379, 241)), 4);
    // With alpha 100 the sector's colour counts for 100/255 and the frame below it for the
    // remaining 155/255, so a sector drawn opaque or not at all would miss this colour.
    const sf::Color expected = blendOver(sf::Color(239, 69, 69, 100), reference.getPixel(418, 270));
    const sf::Color found = map.getPixel(418, 270);
    // The graphics driver may round the blend differently from blendOver(), hence the tolerance of
    // 2. The casts to int make the message show numbers instead of characters.
    EXPECT_LE(std::abs(found.r - expected.r), 2) << int(found.r) << " vs " << int(expected.r);
    EXPECT_LE(std::abs(found.g - expected.g), 2) << int(found.g) << " vs " << int(expected.g);
    EXPECT_LE(std::abs(found.b - expected.b), 2) << int(found.b) << " vs " << int(expected.b);
    // Outside every sector of value the frame shows as it is.
    EXPECT_EQ(map.getPixel(448, 270), reference.getPixel(448, 270));
}

} // namespace
