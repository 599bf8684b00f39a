// A click goes to the window in front: on the interface as the client loads
// it, a press or release over a shown window reaches no window behind it,
// and a pop-up of the pickers layer, drawn above every window, gets the
// click before the windows under it. The galaxy map behind is the witness:
// it sets a course on a right release over its picture and turns active on
// a release over it.

#include "gui_loaded_menus_fixture.h"

#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/gui/window/gui_window_map.h"
#include "client/gui/window/gui_window_menu_quick.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;

class FrontWindow : public guitest::LoadedMenusFixture {
protected:
    void SetUp() override
    {
        LoadedMenusFixture::SetUp();
        reset_ship_table_for_testing();
        ships[playerSlot].x = 3200;
        ships[playerSlot].y = 3200;
        ships[playerSlot].z = 0;
        navigation_x = navigation_y = navigation_mode = 0;
        map_ = Gui::Map;
        ASSERT_NE(map_, nullptr);
        map_->build();
        map_->showInFront();
        frame({});
        ASSERT_TRUE(map_->isVisible());
        image_ = map_->getGalaxyImage();
        ASSERT_NE(image_, nullptr);
    }
    void TearDown() override
    {
        navigation_x = navigation_y = navigation_mode = 0;
        reset_ship_table_for_testing();
        LoadedMenusFixture::TearDown();
    }

    void rightClick(int x, int y)
    {
        frame(ev::move(x, y));
        frame(ev::press(x, y, sf::Mouse::Right));
        frame(ev::release(x, y, sf::Mouse::Right));
    }

    bool overImage(int x, int y) const
    {
        return x > image_->getX(true) && x < image_->getX(true) + image_->getWidth() && y > image_->getY(true)
               && y < image_->getY(true) + image_->getHeight();
    }

    GuiWindowMap* map_ = nullptr;
    GuiWidgetImage* image_ = nullptr;
};

TEST_F(FrontWindow, ARightClickOnTheCalculatorOverTheMapSetsNoCourse)
{
    GuiWindowCalculator* calculator = Gui::Calculator;
    ASSERT_NE(calculator, nullptr);
    calculator->showInFront();
    frame({});
    ASSERT_TRUE(calculator->isVisible());
    // Over the middle of the map's picture, wherever an earlier run left it.
    calculator->setPosition(image_->getX(true) + 200, image_->getY(true) + 200);
    // A point of the calculator's body that lies over the map's picture.
    const int x = calculator->getX(true) + calculator->getWidth() / 2;
    const int y = calculator->getY(true) + calculator->getHeight() - 4;
    ASSERT_TRUE(overImage(x, y)) << "the calculator lies beside the map's picture";

    rightClick(x, y);
    EXPECT_EQ(navigation_mode, 0) << "the map behind the calculator took the click";
    EXPECT_EQ(navigation_x, 0);
    EXPECT_EQ(Current::active, calculator);

    // Beside the calculator the map's picture still takes it.
    const int bx = image_->getX(true) + 20;
    const int by = image_->getY(true) + 30;
    ASSERT_FALSE(Gui::widgetContains(calculator, bx, by, true));
    rightClick(bx, by);
    EXPECT_EQ(navigation_mode, 1);
    EXPECT_EQ(Current::active, map_);
}

TEST_F(FrontWindow, TheQuickMenusButtonsOverTheMapsEdgeAnswerTheirClick)
{
    GuiWindowMenuQuick* menu = Gui::MenuQuick;
    ASSERT_NE(menu, nullptr);
    if (!menu->isVisible())
        menu->show();
    frame({});
    GuiWidget* calculatorButton = Gui::findWidget(menu->getReactor(), "btnToolCalculator_");
    ASSERT_NE(calculatorButton, nullptr);
    click(menu->getActor());
    ASSERT_TRUE(menu->getReactor()->isVisible());
    const int x = calculatorButton->getX(true) + 4;
    const int y = calculatorButton->getY(true) + calculatorButton->getHeight() / 2;
    ASSERT_TRUE(Gui::widgetContains(map_, x, y, true)) << "the pop-up lies beside the map";

    frame(ev::move(x, y));
    frame(ev::press(x, y));
    frame(ev::release(x, y));
    EXPECT_TRUE(Gui::Calculator->isVisible()) << "Calc over the map's edge did nothing";
    EXPECT_NE(Current::active, map_) << "the map behind the pop-up took the click";
    EXPECT_FALSE(menu->getReactor()->isVisible());
}

} // namespace
