// The older interface's widgets drawn into the game window's scene: the
// framed group, a shown tooltip, a text button, a progress bar, a text
// field and an action row whose name holds a space, read back pixel by pixel.

#include "client/asset/sprite_sheet.h"
#include "client/asset/graphic_slots.h"
#include "client/config/action_slots.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/world/starnet.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/gui_widget_container_fieldset.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/palette.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using CVClient::GuiWidgetContainerFieldset;

const sf::Color widgetClearColour(0, 0, 0);

class LegacyWidgetPictures : public GameWindowSuite {
protected:
    static void SetUpTestSuite()
    {
        GameWindowSuite::SetUpTestSuite();
        if (!opened)
            return;
        init_game_variables();
        std::vector<int> widths(glyphWidths, glyphWidths + glyphWidthCount);
        font = std::make_unique<SpriteSheet>();
        font->buildPages(testsupport::makeGlyphSheet(widths, 8), 8);
        for (auto& page : font->pages)
            page->setSmooth(false);
        setBitmapFontSheet(font.get());
    }
    static void TearDownTestSuite()
    {
        bitmapFontSheet = nullptr;
        font.reset();
        GameWindowSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        drawToWindow = false;
        sceneTexture->clear(widgetClearColour);
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
    }
    void TearDown() override
    {
        delete widgetRegistry;
        drawToWindow = true;
    }

    static inline std::unique_ptr<SpriteSheet> font;
    CVClient::GuiWidgetContainer* root = nullptr;
};

TEST_F(LegacyWidgetPictures, HiddenFieldsetStillDrawsItsFrameAndCaption)
{
    auto* group = new GuiWidgetContainerFieldset(100, 100, 200, 80, "Cargo", root);
    root->addChild(group);
    group->setVisible(false);
    group->draw(0.0f, 0, 0);
    const sf::Image shot = scenePicture();

    // The outline's four sides, away from the caption. A line along a pixel
    // edge lights the pixels on one side of it.
    const sf::Color grey = colorGrey;
    auto sideAt = [&shot, grey](int x, int y, int dx, int dy) {
        return shot.getPixel(x, y) == grey || shot.getPixel(x - dx, y - dy) == grey;
    };
    EXPECT_TRUE(sideAt(200, 100, 0, 1));
    EXPECT_TRUE(sideAt(200, 180, 0, 1));
    EXPECT_TRUE(sideAt(100, 140, 1, 0));
    EXPECT_TRUE(sideAt(300, 140, 1, 0));
    EXPECT_EQ(shot.getPixel(200, 140), widgetClearColour);
    EXPECT_EQ(shot.getPixel(200, 182), widgetClearColour);
    EXPECT_EQ(shot.getPixel(302, 140), widgetClearColour);

    // The caption box: 38 (the name's width + 2) by 12 from (105, 93), under
    // the green caption.
    ASSERT_EQ(text_width("Cargo") + 2, 38);
    const sf::Color charcoal = colorCharcoal;
    EXPECT_EQ(shot.getPixel(105, 93), charcoal);
    EXPECT_EQ(shot.getPixel(142, 93), charcoal);
    EXPECT_EQ(shot.getPixel(105, 104), charcoal);
    EXPECT_EQ(shot.getPixel(142, 104), charcoal);
    EXPECT_EQ(shot.getPixel(104, 93), widgetClearColour);
    EXPECT_EQ(shot.getPixel(143, 93), widgetClearColour);
    EXPECT_EQ(shot.getPixel(105, 92), widgetClearColour);
    EXPECT_EQ(shot.getPixel(120, 105), widgetClearColour);
    EXPECT_EQ(shot.getPixel(108, 96), sf::Color(colorGreen));
}

TEST_F(LegacyWidgetPictures, ShownTooltipCoversItsFrameExactly)
{
    auto* cursor = new CVClient::GuiWidgetCursor(nullptr);
    root->addChild(cursor);
    widgetRegistry->cursor = cursor;
    auto* group = new GuiWidgetContainerFieldset(400, 300, 60, 30, "", root);
    root->addChild(group);
    group->setTooltipText("Hello there");
    CVClient::GuiMouseState mouse;
    mouse.x = 410;
    mouse.y = 310;
    root->update(0.0f, &mouse, 0, 0);
    sceneTexture->clear(widgetClearColour);
    const auto shown = cursor->drawTooltip();
    ASSERT_TRUE(shown);
    const sf::Image shot = scenePicture();

    // The frame runs from 8 left of and above the text box to 4 right of and
    // 2 below it.
    const int left = shown->left - 8;
    const int top = shown->top - 8;
    const int right = shown->left + shown->textWidth + 4;
    const int bottom = shown->top + shown->boxHeight + 2;
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    EXPECT_NE(shot.getPixel(left, midY), widgetClearColour);
    EXPECT_EQ(shot.getPixel(left - 1, midY), widgetClearColour);
    EXPECT_NE(shot.getPixel(right - 1, midY), widgetClearColour);
    EXPECT_EQ(shot.getPixel(right, midY), widgetClearColour);
    EXPECT_NE(shot.getPixel(midX, top), widgetClearColour);
    EXPECT_EQ(shot.getPixel(midX, top - 1), widgetClearColour);
    EXPECT_NE(shot.getPixel(midX, bottom - 1), widgetClearColour);
    EXPECT_EQ(shot.getPixel(midX, bottom), widgetClearColour);
}

// Frames of 16 pixels that tell their number by colour, as the small frame
// sheet, and a sheet of plain white frames, as the bar sheet.
// An action row of the Actions page whose name holds a space: a font whose
// glyphs stop one pixel short of their advance and whose space has no ink
// shows the name's space as a gap of its 5-pixel advance plus that pixel.
TEST_F(LegacyWidgetPictures, AnActionsNameKeepsItsSpaceOnTheScreen)
{
    std::vector<int> ink(glyphWidths, glyphWidths + glyphWidthCount);
    for (int& width : ink)
        width = std::max(width - 1, 0);
    ink[1] = 0;
    SpriteSheet spaced;
    spaced.buildPages(testsupport::makeGlyphSheet(ink, 8), 8);
    for (auto& page : spaced.pages)
        page->setSmooth(false);
    setBitmapFontSheet(&spaced);
    PlayerAction action;
    action.name = "Lvl Ten";
    action.type = 3;
    PlayerAction* savedActions = playerActions;
    playerActions = &action;
    selectedActionName.clear();

    CVClient::GuiWidgetAction row("Lvl Ten", nullptr);
    row.draw(0.0f, 100, 100);
    const sf::Image shot = scenePicture();
    playerActions = savedActions;
    setBitmapFontSheet(font.get());

    // The name from x 145: "L" and "v" 7 wide, "l" 3 (ink 145..150,
    // 152..157, 159..160), the space 5, "T" from 167.
    const sf::Color white = colorWhite;
    const int y = 103;
    EXPECT_EQ(shot.getPixel(145, y), white);
    EXPECT_EQ(shot.getPixel(160, y), white);
    for (int x = 161; x <= 166; ++x)
        EXPECT_EQ(shot.getPixel(static_cast<unsigned>(x), y), widgetClearColour) << x;
    EXPECT_EQ(shot.getPixel(167, y), white);
    EXPECT_EQ(shot.getPixel(174, y), white);
}

class LegacyWidgetFrames : public LegacyWidgetPictures {
protected:
    static void SetUpTestSuite()
    {
        LegacyWidgetPictures::SetUpTestSuite();
        if (!opened)
            return;
        numbered = std::make_unique<SpriteSheet>();
        numbered->buildPages(testsupport::makeNumberedStrip(16, 70), 16);
        white = std::make_unique<SpriteSheet>();
        white->buildPages(testsupport::makePlainImage(16, 16 * 8, sf::Color::White), 16);
    }
    static void TearDownTestSuite()
    {
        numbered.reset();
        white.reset();
        LegacyWidgetPictures::TearDownTestSuite();
    }
    void SetUp() override
    {
        LegacyWidgetPictures::SetUp();
        graphic_frame_small = numbered.get();
        graphic_bar = white.get();
    }
    void TearDown() override
    {
        graphic_frame_small = nullptr;
        graphic_bar = nullptr;
        LegacyWidgetPictures::TearDown();
    }
    static int frameAt(const sf::Image& shot, int x, int y) { return testsupport::frameNumberOf(shot.getPixel(x, y)); }

    static inline std::unique_ptr<SpriteSheet> numbered;
    static inline std::unique_ptr<SpriteSheet> white;
};

void noClick(int) {}

TEST_F(LegacyWidgetFrames, TextButtonsLeftCapCoversTheExtraMiddleTileButItsLastColumn)
{
    CVClient::GuiWidgetButton button(CVClient::GuiWidgetButton::Text{}, numbered.get(), 40, 40, "OK", noClick, 1);
    button.draw(1.0f, 0, 0);
    const sf::Image shot = scenePicture();
    EXPECT_EQ(frameAt(shot, 45, 41), 1);
    EXPECT_EQ(frameAt(shot, 56, 41), 2);
    EXPECT_EQ(frameAt(shot, 60, 41), 3);
}

TEST_F(LegacyWidgetFrames, BarFillsHalfForHalfItsMaximum)
{
    unsigned value = 512;
    CVClient::GuiWidgetProgressBar bar(white.get(), 40, 100, 128, 8, 1, 1024, 0, &value, sf::Color::Red,
                                       sf::Color::Blue, 0, nullptr);
    bar.draw(1.0f, 0, 0);
    const sf::Image shot = scenePicture();
    EXPECT_EQ(shot.getPixel(70, 104), sf::Color::Red);
    EXPECT_EQ(shot.getPixel(130, 104), sf::Color::Blue);
}

TEST_F(LegacyWidgetFrames, TextFieldFramesItsEndsAndMiddle)
{
    CVClient::GuiWidgetInputText field(nullptr, numbered.get(), 40, 240, 100, false, nullptr);
    field.draw(1.0f, 0, 0);
    const sf::Image shot = scenePicture();
    EXPECT_EQ(frameAt(shot, 42, 241), 65);
    EXPECT_EQ(frameAt(shot, 60, 241), 4);
    EXPECT_EQ(frameAt(shot, 145, 241), 66);
}

} // namespace
