// One frame of the game screen's immediate-mode panels drawn into the game
// window's scene and read back, with the generated HUD sheets: the Captain's
// Log indicator's box in the lower-left corner of the view (panel slid out)
// in blue, white while a new entry blinks, and an item dragged from a slot on
// the pointer in its palette colour 15 pixels up and left of the mouse.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_input_line.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/hud_panels.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/starnet_items.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/generated_images.h"
#include "support/graphics/hud_sheets.h"
#include "support/world_steps.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

const sf::Color panelsSceneClear(0, 0, 0);

class HudPanelsReadBack : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        sheets = std::make_unique<testsupport::GeneratedHudSheets>();
        // A white item picture, so the dragged icon shows its tint alone.
        icons.loadFromImage(testsupport::makePlainImage(32, 32, sf::Color::White));
        graphic_object = &icons;
        drawToWindow = false;
        sceneTexture->clear(panelsSceneClear);
        GameScreen::playerAreaHeight = 768;
        GameScreen::mouseX = GameScreen::mouseY = 0;
        Hud::leftClick = Hud::rightClick = 0;
        CVAClient::chatInputLine().inputState = 0;
        captain_log_notice = 0;
        ASSERT_TRUE(testsupport::stepWorldToRequestCycle(1));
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
        sheets.reset();
        captain_log_notice = 0;
        drawToWindow = true;
    }

    std::unique_ptr<testsupport::GeneratedHudSheets> sheets;
    SpriteSheet icons;
    CVClient::GuiWidgetCursor* cursor = nullptr;
};

TEST_F(HudPanelsReadBack, LogIndicatorBoxAndDraggedIconShowInTheirColours)
{
    if (!ready())
        return;
    ItemStructure item;
    item.id = 77;
    item.image_num = 2;
    item.image_color = 7;
    pick_up_item(&item, 3, 5, 4);
    CVClient::GuiMouseState mouse;
    mouse.x = 400;
    mouse.y = 300;
    cursor->update(0.0f, &mouse, 0, 0);

    draw_log_indicator();
    cursor->draw(0.0f, 0, 0);
    sf::Image shot = scenePicture();
    EXPECT_EQ(shot.getPixel(5, 751), sf::Color(40, 40, 255));
    EXPECT_EQ(shot.getPixel(14, 751), sf::Color(40, 40, 255));
    EXPECT_EQ(shot.getPixel(20, 751), panelsSceneClear);
    const sf::Color tint = paletteColor(7);
    EXPECT_EQ(shot.getPixel(385, 285), tint);
    EXPECT_EQ(shot.getPixel(384, 285), panelsSceneClear);

    // A new entry in the second half of the cycle: the box turns white and
    // widens to 4 pixels per tick left.
    sceneTexture->clear(panelsSceneClear);
    captain_log_notice = 16;
    ASSERT_TRUE(testsupport::stepWorldToRequestCycle(6));
    draw_log_indicator();
    shot = scenePicture();
    EXPECT_EQ(shot.getPixel(5, 751), sf::Color::White);
    EXPECT_EQ(shot.getPixel(60, 751), sf::Color::White);
}

} // namespace
