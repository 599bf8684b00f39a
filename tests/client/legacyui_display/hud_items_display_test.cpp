// An item picked up from a slot rides on the pointer: drawn into the game
// window's scene and read back, its icon sits 15 pixels up and left of the
// mouse in the palette colour of the item; an ended drag draws nothing.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet_items.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks by reading back pixels that a picked-up item's icon is drawn at the mouse. The fixture
// puts a plain white sheet in the global object slot and builds a widget tree holding just a
// cursor widget. The test picks up an item, moves the cursor widget and draws it, then cancels the
// drag and draws again.
const sf::Color dragSceneClear(0, 0, 0);

class DraggedItemPicture : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        drawToWindow = false;
        sceneTexture->clear(dragSceneClear);
        savedObjects = graphic_object;
        icons = std::make_unique<SpriteSheet>();
        // White, because a sprite's colour multiplies its texture: the drawn pixels then equal the
        // tint exactly.
        icons->loadFromImage(testsupport::makePlainImage(32, 32, sf::Color::White));
        graphic_object = icons.get();
        auto* root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        cursor = new CVClient::GuiWidgetCursor(nullptr);
        root->addChild(cursor);
        widgetRegistry->cursor = cursor;
        reset_hud_item_state_for_testing();
    }
    void TearDown() override
    {
        reset_hud_item_state_for_testing();
        delete widgetRegistry;
        widgetRegistry = nullptr;
        // Put back before the sheet is freed, so the global never points at a destroyed sheet.
        graphic_object = savedObjects;
        icons.reset();
        drawToWindow = true;
    }

    void drawAt(int x, int y)
    {
        CVClient::GuiMouseState mouse;
        mouse.x = x;
        mouse.y = y;
        // The mouse reaches the widget only here; draw is given no position but a zero offset, so
        // update must come first.
        cursor->update(0.0f, &mouse, 0, 0);
        cursor->draw(0.0f, 0, 0);
    }

    std::unique_ptr<SpriteSheet> icons;
    SpriteSheet* savedObjects = nullptr;
    CVClient::GuiWidgetCursor* cursor = nullptr;
};

TEST_F(DraggedItemPicture, TheIconFollowsTheMouseInItsPaletteColour)
{
    // Without a ready window SetUp stops early and cursor is still null.
    if (!ready())
        return;
    ItemStructure item;
    item.id = 77;
    item.image_num = 4;
    item.image_color = 7;
    pick_up_item(&item, 3, 5, 4);
    drawAt(300, 200);
    const sf::Image shot = scenePicture();
    const sf::Color tint = paletteColor(7);
    // The 32-pixel icon starts at 300 - 15 = 285 and 200 - 15 = 185, so its last pixel is (316,
    // 216); columns 284 and 317 and row 184 lie just outside.
    EXPECT_EQ(shot.getPixel(285, 185), tint);
    EXPECT_EQ(shot.getPixel(300, 200), tint);
    EXPECT_EQ(shot.getPixel(316, 216), tint);
    EXPECT_EQ(shot.getPixel(284, 185), dragSceneClear);
    EXPECT_EQ(shot.getPixel(285, 184), dragSceneClear);
    EXPECT_EQ(shot.getPixel(317, 216), dragSceneClear);

    cancel_item_drag();
    // Wipes the first icon, which would otherwise still be at (300, 200).
    sceneTexture->clear(dragSceneClear);
    drawAt(300, 200);
    EXPECT_EQ(scenePicture().getPixel(300, 200), dragSceneClear);
}

} // namespace
