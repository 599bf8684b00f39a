// The quick menu as a player sees it at the bottom-right corner of a
// 1024 x 768 game window, its pop-up opened above "QM", read back from a
// real window.

#include "gui_display_support.h"

#include "client/config/dynamic_groups.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/window/gui_window_menu_quick.h"
#include "client/stretch/render_target.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;

class GuiWindowMenuQuickDisplay : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        // The game window of a player at 1024 x 768.
        Gui::shutdown();
        window_->close();
        window_ = std::make_unique<sf::RenderWindow>(sf::VideoMode(screenWidth, screenHeight), "gui");
        Gui::initialize(window_.get());
        Gui::trueTypeFont = false;
        useGoldenTheme();
        Configurator::setWindowPosition("menuQuick", {-1.0f, -1.0f});
    }
    void TearDown() override
    {
        Configurator::setWindowPosition("menuQuick", {-1.0f, -1.0f});
        GuiDisplay::TearDown();
    }

    sf::Image renderScreen()
    {
        windowTarget = window_.get();
        window_->clear(sf::Color(40, 40, 40));
        Gui::draw(0.0f);
        windowTarget = nullptr;
        sf::Texture texture;
        EXPECT_TRUE(texture.create(screenWidth, screenHeight));
        texture.update(*window_);
        return texture.copyToImage();
    }

    static int pixelsOf(const sf::Image& picture, const sf::IntRect& area, const sf::Color& colour)
    {
        int count = 0;
        for (int y = area.top; y < area.top + area.height; ++y)
            for (int x = area.left; x < area.left + area.width; ++x)
                count += picture.getPixel(x, y) == colour;
        return count;
    }
};

TEST_F(GuiWindowMenuQuickDisplay, ThePopupOpensAboveQmInTheMenusHue)
{
    GuiWindowMenuQuick* menu = Gui::MenuQuick;
    ASSERT_NE(menu, nullptr);
    menu->setAlignment(AlignmentHorizontal::Right, AlignmentVertical::Bottom, -5, -90);
    menu->build();
    menu->show();
    ASSERT_EQ(std::make_pair(menu->getX(true), menu->getY(true)), std::make_pair(987, 645));
    menu->getPicker()->open();
    GuiWidgetPanel* popup = menu->getReactor();
    ASSERT_EQ(std::make_pair(popup->getX(true), popup->getY(true)), std::make_pair(806, 470));

    // One step of the cycle from a fixed hue: every frame of the menu and
    // its buttons shows it.
    menu->getColorizable()->setHue(199.9);
    menu->execute(0.0f);
    const sf::Color hue = GuiWindowMenuQuick::cycleColor;
    ASSERT_EQ(hue.a, 255);

    const sf::Image picture = renderScreen();
    // The pop-up and the menu take the hue; left of and above them nothing
    // is drawn.
    EXPECT_GT(pixelsOf(picture, {806, 470, 211, 176}, hue), 23 * 4 * 28);
    EXPECT_GT(pixelsOf(picture, {987, 645, 32, 32}, hue), 4 * 28);
    EXPECT_EQ(pixelsOf(picture, {0, 0, 800, screenHeight}, sf::Color(40, 40, 40)), 800 * screenHeight);
    EXPECT_TRUE(guidisplay::matchesGolden(picture, {800, 464, 224, 224}, "quick_menu_popup.png"));
}

} // namespace
