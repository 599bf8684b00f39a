// The shop of the HUD built from generated sheets in the real game window at
// 1024 x 768, buying from a scripted planet: the wares' icon, the green row
// text and a red total after three clicks on "+" while the purchase costs
// more than the credits, and a white total once Buy has sent it; read back
// from the scene.

#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_shop.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_click_support.h"
#include "client/legacyui/hud_state.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch_display/game_window_suite.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

const sf::Color shopSceneClear(0, 0, 0);

// Pixels of exactly that colour inside the box.
int shopPixelsOf(const sf::Image& picture, const sf::IntRect& box, const sf::Color& colour)
{
    int count = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x)
            if (picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == colour)
                ++count;
    return count;
}

class ShopWindowDisplay : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        init_game_variables();
        setWorkingDirectories(folder.path(), folder.path());
        sheets = std::make_unique<testsupport::GeneratedHudSheets>();
        drawToWindow = false;
        build_hud();
        ASSERT_NE(widgetRegistry, nullptr);
        take_outgoing_packages_for_testing();
        ware.id = 300;
        ware.type = 1;
        ware.cost = 100;
        ware.name = "Laser";
        ware.image_num = 1;
        ware.image_color = 0;
        ware.detail = 0;
        planet.id = 9;
        planet.name = "Vega";
        planet.sale_items[0] = &ware;
        selected_planet = &planet;
        money = 250;
        GameScreen::mouseX = GameScreen::mouseY = -1000;
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        sheets.reset();
        drawToWindow = true;
        selected_planet = nullptr;
        hoveredItem = nullptr;
        money = 0;
        dialogMode = 0;
        take_outgoing_packages_for_testing();
    }

    // The window draws its frame and texts before it lists the rows and
    // sums the total, so what a frame lists shows in the next one: the
    // scene of the second of two frames.
    static sf::Image drawnScene()
    {
        drawOneFrame();
        return drawOneFrame();
    }
    static sf::Image drawOneFrame()
    {
        sceneTexture->clear(shopSceneClear);
        widgetRegistry->root->draw(1.0f / 60.0f, 0, 0);
        sceneTexture->display();
        return sceneTexture->getTexture().copyToImage();
    }
    // Lets the window manager open or close what was asked.
    static void settle()
    {
        CVClient::GuiMouseState still;
        widgetRegistry->windowManager->update(0.0f, &still, 0, 0);
    }

    testsupport::TempFolder folder;
    std::unique_ptr<testsupport::GeneratedHudSheets> sheets;
    ItemStructure ware;
    Planet planet;
};

TEST_F(ShopWindowDisplay, BuyingShowsTheWareAndTurnsTheTotalRedBeyondTheCredits)
{
    auto* shop = find_widget<CVClient::GuiWindowShop>("shop");
    ASSERT_NE(shop, nullptr);
    dialogMode = 8;
    shop->selling = false;
    shop->show();
    settle();
    ASSERT_TRUE(widgetRegistry->windowManager->isOpen(shop->getWindowId()));
    // Centred at 1024 x 768.
    ASSERT_EQ(shop->x, (1024 - 350) / 2);
    ASSERT_NEAR(shop->y, (768 - 425) / 2, 1);
    const int X = shop->x;
    const int Y = shop->y;
    drawOneFrame();
    for (int press = 0; press < 3; ++press)
        ASSERT_TRUE(legacytest::clickCentre(shop->plusButtons[0]));

    const sf::Image picture = drawnScene();
    EXPECT_EQ(shop->totalText, "300");
    // The ware's icon, the object sheet's frame, at (X + 10, Y + 30).
    const sf::Color object = testsupport::hudSheetColour("graphic_object");
    EXPECT_EQ(picture.getPixel(static_cast<unsigned>(X + 12), static_cast<unsigned>(Y + 32)), object);
    EXPECT_EQ(picture.getPixel(static_cast<unsigned>(X + 40), static_cast<unsigned>(Y + 60)), object);
    // Its name in green on the row's text button at (X + 50, Y + 40).
    EXPECT_GT(shopPixelsOf(picture, {X + 50, Y + 38, 100, 14}, sf::Color(50, 220, 50)), 0);
    // The total's value right of its label at (X + 200, Y + 384): red, as
    // 300 is more than the 250 credits.
    const sf::IntRect total{X + 240, Y + 380, 60, 16};
    EXPECT_GT(shopPixelsOf(picture, total, sf::Color(255, 20, 45)), 0);
    EXPECT_EQ(shopPixelsOf(picture, total, sf::Color::White), 0);

    ASSERT_TRUE(legacytest::clickCentre(shop->buyButton));
    std::vector<std::vector<std::uint8_t>> sent;
    for (const Package& package : take_outgoing_packages_for_testing())
        sent.push_back(package.bytes);
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>>{{0x74, 0x06, 0x00, 0x09, 0x01, 0x2C, 0x00, 0x03}}));
    settle();
    EXPECT_TRUE(widgetRegistry->windowManager->isOpen(shop->getWindowId()));
    const sf::Image after = drawnScene();
    EXPECT_EQ(shopPixelsOf(after, total, sf::Color(255, 20, 45)), 0);
    EXPECT_GT(shopPixelsOf(after, total, sf::Color::White), 0) << "the emptied total is white again";
}

TEST_F(ShopWindowDisplay, ClosesWhenThePlanetIsNoLongerSelected)
{
    auto* shop = find_widget<CVClient::GuiWindowShop>("shop");
    ASSERT_NE(shop, nullptr);
    dialogMode = 8;
    shop->show();
    settle();
    const int X = shop->x;
    const int Y = shop->y;
    const sf::Color object = testsupport::hudSheetColour("graphic_object");
    EXPECT_EQ(drawnScene().getPixel(static_cast<unsigned>(X + 20), static_cast<unsigned>(Y + 40)), object);
    selected_planet = nullptr;
    drawOneFrame();
    settle();
    EXPECT_FALSE(widgetRegistry->windowManager->isOpen(shop->getWindowId()));
    EXPECT_EQ(dialogMode, 0);
    const sf::Image after = drawnScene();
    EXPECT_EQ(after.getPixel(static_cast<unsigned>(X + 20), static_cast<unsigned>(Y + 40)), shopSceneClear);
}

} // namespace
