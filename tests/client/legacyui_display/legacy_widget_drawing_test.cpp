// The older interface's widgets drawn into the game window's scene: the
// framed group and a shown tooltip, read back pixel by pixel.

#include "client/asset/sprite_sheet.h"
#include "client/db.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/gui_widget_container_fieldset.h"
#include "client/legacyui/gui_widget_cursor.h"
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

#include <memory>
#include <vector>

namespace {

using CVClient::GuiWidgetContainerFieldset;

const sf::Color clearColour(0, 0, 0);

class LegacyWidgetDrawing : public GameWindowSuite {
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
        sceneTexture->clear(clearColour);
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

TEST_F(LegacyWidgetDrawing, HiddenFieldsetStillDrawsItsFrameAndCaption)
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
    EXPECT_EQ(shot.getPixel(200, 140), clearColour);
    EXPECT_EQ(shot.getPixel(200, 182), clearColour);
    EXPECT_EQ(shot.getPixel(302, 140), clearColour);

    // The caption box: 38 (the name's width + 2) by 12 from (105, 93), under
    // the green caption.
    ASSERT_EQ(text_width("Cargo") + 2, 38);
    const sf::Color charcoal = colorCharcoal;
    EXPECT_EQ(shot.getPixel(105, 93), charcoal);
    EXPECT_EQ(shot.getPixel(142, 93), charcoal);
    EXPECT_EQ(shot.getPixel(105, 104), charcoal);
    EXPECT_EQ(shot.getPixel(142, 104), charcoal);
    EXPECT_EQ(shot.getPixel(104, 93), clearColour);
    EXPECT_EQ(shot.getPixel(143, 93), clearColour);
    EXPECT_EQ(shot.getPixel(105, 92), clearColour);
    EXPECT_EQ(shot.getPixel(120, 105), clearColour);
    EXPECT_EQ(shot.getPixel(108, 96), sf::Color(colorGreen));
}

TEST_F(LegacyWidgetDrawing, ShownTooltipCoversItsFrameExactly)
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
    sceneTexture->clear(clearColour);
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
    EXPECT_NE(shot.getPixel(left, midY), clearColour);
    EXPECT_EQ(shot.getPixel(left - 1, midY), clearColour);
    EXPECT_NE(shot.getPixel(right - 1, midY), clearColour);
    EXPECT_EQ(shot.getPixel(right, midY), clearColour);
    EXPECT_NE(shot.getPixel(midX, top), clearColour);
    EXPECT_EQ(shot.getPixel(midX, top - 1), clearColour);
    EXPECT_NE(shot.getPixel(midX, bottom - 1), clearColour);
    EXPECT_EQ(shot.getPixel(midX, bottom), clearColour);
}

} // namespace
