// Item slots drawn into the game window's scene and read back: the slot
// frame, the tinted item picture and the hover highlight.

#include "client/asset/sprite_sheet.h"
#include "client/world/starnet.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet_items.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/canvas_recorder.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Item pictures: every frame white in its centre 16 x 16, transparent around.
sf::Image makeItemStrip(int frames)
{
    sf::Image image;
    image.create(32, 32 * frames, sf::Color::Transparent);
    for (int frame = 0; frame < frames; ++frame)
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 24; ++x)
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(32 * frame + y), sf::Color::White);
    return image;
}

class LegacySlotDrawing : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        init_game_variables();
        drawToWindow = false;
        sceneTexture->clear(sf::Color::Black);
        frames.buildPages(testsupport::makeNumberedStrip(32, 20), 32);
        items.buildPages(makeItemStrip(10), 32);
    }
    void TearDown() override { drawToWindow = true; }

    SpriteSheet frames;
    SpriteSheet items;
};

TEST_F(LegacySlotDrawing, CargoSlotShowsFrameTintedItemAndHover)
{
    if (!ready())
        return;
    CVClient::GuiWidgetItemSlotCollection cargo(&frames, &items, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
    ItemStructure gem;
    gem.id = 7;
    gem.type = 3;
    gem.name = "Gem";
    gem.image_num = 7;
    gem.image_color = 4;
    cargo.setItem(5, &gem);
    GameScreen::mouseX = 0;
    GameScreen::mouseY = 0;
    cargo.draw(0.0f, 100, 100);
    sf::Image shot = scenePicture();
    EXPECT_EQ(testsupport::frameNumberOf(shot.getPixel(136, 136)), 13);
    EXPECT_EQ(shot.getPixel(151, 151), sf::Color(85, 170, 255));

    CVClient::GuiMouseState mouse;
    mouse.x = 140;
    mouse.y = 140;
    cargo.update(0.0f, &mouse, 100, 100);
    sceneTexture->clear(sf::Color::Black);
    cargo.draw(0.0f, 100, 100);
    shot = scenePicture();
    EXPECT_EQ(testsupport::frameNumberOf(shot.getPixel(136, 136)), 14);
}

TEST_F(LegacySlotDrawing, AGridDrawsSlotAfterSlot)
{
    if (!ready())
        return;
    SpriteSheet font;
    font.buildPages(testsupport::makeGlyphSheet(std::vector<int>(glyphWidths, glyphWidths + glyphWidthCount), 16), 16);
    SpriteSheet* const previousFont = bitmapFontSheet;
    setBitmapFontSheet(&font);
    ItemStructure gems[4];
    // Spacing 3 keeps the frames apart, -12 makes them overlap. The quantity
    // of the slot keyed 2 reaches over the frame of its right neighbour
    // (key 5), which is drawn after it and so covers it.
    for (int spacing : {3, -12}) {
        SCOPED_TRACE(spacing);
        CVClient::GuiWidgetItemSlotCollection cargo(&frames, &items, 0, 0, 5, 3, CVClient::SLOTS_CARGO, spacing, 0);
        for (int i = 0; i < 4; ++i) {
            gems[i].id = 10 + i;
            gems[i].type = 3;
            gems[i].image_num = 1 + i * 2;
            gems[i].image_color = 2 + i;
            cargo.setItem(2 + i * 3, &gems[i]);
            cargo.setQuantity(2 + i * 3, i == 0 ? 12345 : 5 + i * 40);
        }
        GameScreen::mouseX = 0;
        GameScreen::mouseY = 0;

        sceneTexture->clear(sf::Color::Black);
        drawCalls = 0;
        testsupport::CanvasRecorder oneByOneCalls;
        for (CVClient::GuiWidgetItemSlot* slot : cargo.slots)
            slot->draw(0.0f, 100 + cargo.x, 100 + cargo.y);
        const int oneByOne = drawCalls;
        const sf::Image expected = scenePicture();

        sceneTexture->clear(sf::Color::Black);
        drawCalls = 0;
        testsupport::CanvasRecorder gridCalls;
        {
            DrawBatch batch;
            cargo.draw(0.0f, 100, 100);
        }
        const int drawn = drawCalls;
        const sf::Image shot = scenePicture();
        int differing = 0;
        for (unsigned y = 0; y < shot.getSize().y; ++y)
            for (unsigned x = 0; x < shot.getSize().x; ++x)
                differing += shot.getPixel(x, y) != expected.getPixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        // The same draws in the same order: each slot's frame, picture and
        // texts before the next slot's.
        ASSERT_EQ(gridCalls.calls.size(), oneByOneCalls.calls.size());
        for (std::size_t i = 0; i < gridCalls.calls.size(); ++i) {
            EXPECT_EQ(gridCalls.calls[i].what, oneByOneCalls.calls[i].what) << i;
            EXPECT_EQ(gridCalls.calls[i].x, oneByOneCalls.calls[i].x) << i;
            EXPECT_EQ(gridCalls.calls[i].y, oneByOneCalls.calls[i].y) << i;
            EXPECT_EQ(gridCalls.calls[i].frame, oneByOneCalls.calls[i].frame) << i;
            EXPECT_EQ(gridCalls.calls[i].text, oneByOneCalls.calls[i].text) << i;
        }
        // 15 frames, 4 pictures and 4 quantities one by one; the grid joins
        // what it can without changing a pixel.
        if (spacing > 0) {
            EXPECT_EQ(oneByOne, 23);
        }
        EXPECT_LE(drawn, oneByOne);
    }
    setBitmapFontSheet(previousFont);
}

} // namespace
