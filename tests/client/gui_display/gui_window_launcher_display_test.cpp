// The launcher drawn on a real window and read back: a server row wider than
// its list is drawn whole, in its status colour; the server changes tab draws the
// no-answer line inside the launcher; closing the game window at the
// launcher opens the quit window with Disconnect and Reconnect drawn as
// usable as its other buttons.

#include "gui_display_support.h"

#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/runtime/launcher.h"
#include "client/stretch/changelog.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace CVAClient;

class GuiWindowLauncherDrawing : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        useGoldenTheme();
        Gui::Dialog->build();
        launcher_ = Gui::Launcher;
        launcher_->build();
        launcher_->show();
    }

    void TearDown() override
    {
        Launcher::destroy();
        GuiDisplay::TearDown();
    }

    sf::Image settled()
    {
        for (int frame = 0; frame < 3; ++frame) {
            Gui::beginFrame();
            Gui::prepare(0.016f);
            Gui::execute(0.016f);
        }
        return render();
    }

    // Pixels of the rectangle within 40 of the colour in every channel.
    static int pixelsNear(const sf::Image& image, int left, int top, int width, int height, const sf::Color& colour)
    {
        const sf::Vector2u size = image.getSize();
        int count = 0;
        for (int y = std::max(top, 0); y < top + height && y < static_cast<int>(size.y); ++y)
            for (int x = std::max(left, 0); x < left + width && x < static_cast<int>(size.x); ++x) {
                const sf::Color p = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                if (std::abs(p.r - colour.r) < 40 && std::abs(p.g - colour.g) < 40 && std::abs(p.b - colour.b) < 40)
                    ++count;
            }
        return count;
    }

    GuiWindowLauncher* launcher_ = nullptr;
};

TEST_F(GuiWindowLauncherDrawing, ALongServerNameDrawsItsWholeRow)
{
    const sf::Color online(0, 255, 0);
    // Wider than the list, narrower than the screen: the whole row is drawn.
    launcher_->setServers({{0, Launcher::Server("1.2.3.4", 1, std::string(40, 'W'), 4005, 1)}});
    const sf::Image image = settled();
    GuiWidgetListBox* list = launcher_->getLoginServers();
    GuiWidgetLabel* row = list->getItemByIndex(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getText(), std::string(40, 'W') + "    Online    @1.2.3.4:4005");
    const int top = list->getY(true);
    const int right = list->getX(true) + list->getWidth();
    const int end = row->getInnerLeft(true) + static_cast<int>(row->getReadable()->getWidth());
    ASSERT_GT(end, right + 100);
    ASSERT_LT(end, static_cast<int>(image.getSize().x));
    // The row shows, in green, inside the list...
    EXPECT_GT(pixelsNear(image, list->getX(true), top, list->getWidth(), 14, online), 100);
    // ... goes on beyond the list's right edge, up to its port's last digit ...
    EXPECT_GT(pixelsNear(image, right, top, end - right, 14, online), 100);
    EXPECT_GT(pixelsNear(image, end - 10, top, 10, 14, online), 3);
    // ... and no further.
    EXPECT_EQ(pixelsNear(image, end + 2, top, static_cast<int>(image.getSize().x) - end - 2, 14, online), 0);
}

TEST_F(GuiWindowLauncherDrawing, TheServerChangesTabShowsTheStatusOfNoAnswer)
{
    launcher_->setServerChangelog("??? (HTTP Response Code: 0)");
    launcher_->getTabs()->selectByName("tabServerChanges");
    const sf::Image image = settled();
    const sf::Color text = image.getPixel(0, 0); // the background, for contrast
    const int left = launcher_->getX(true);
    const int top = launcher_->getY(true);
    const int right = left + launcher_->getWidth();
    // The line is drawn on the tab's first text row, inside the launcher.
    int drawn = 0;
    int rightmost = 0;
    for (int y = top + 40; y < top + 60; ++y)
        for (int x = left + 4; x < right - 20; ++x) {
            const sf::Color p = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (p.r + p.g + p.b > 3 * 150 && p != text) {
                ++drawn;
                rightmost = std::max(rightmost, x);
            }
        }
    EXPECT_GT(drawn, 200);
    // Its whole width: far wider than the "???" it starts with.
    EXPECT_GT(rightmost - left, 120);
    for (const char* name : {"tabLogin", "tabCharacters", "tabClientChanges", "tabServerChanges"}) {
        const GuiWidget* title = launcher_->getTabs()->getTabByName(name)->getTitleButton();
        EXPECT_LT(title->getX(true) + title->getWidth(), right) << name;
    }
}

// Pixels of the button's caption drawn in the theme's bright text colour
// (a greyed caption has none).
int brightCaptionPixels(const sf::Image& image, const GuiWidget* button)
{
    int count = 0;
    for (int y = button->getY(true) + 2; y < button->getY(true) + button->getHeight() - 1; ++y)
        for (int x = button->getX(true) + 2; x < button->getX(true) + button->getWidth() - 2; ++x) {
            const sf::Color p = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            count += p.r > 200 && p.g > 200 && p.b < 120;
        }
    return count;
}

TEST_F(GuiWindowLauncherDrawing, TheQuitWindowDrawsDisconnectAndReconnectUsableAtTheLauncher)
{
    Gui::Quit->build();
    Launcher::create();
    for (const bool atLauncher : {true, false}) {
        SCOPED_TRACE(atLauncher ? "at the launcher" : "in game");
        Launcher::setRunning(atLauncher);
        sf::Event closed{};
        closed.type = sf::Event::Closed;
        GuiEvent event(closed);
        Gui::handleEventForTesting(0.016f, event);
        ASSERT_TRUE(Gui::Quit->isModal());
        const sf::Image image = settled();
        EXPECT_GT(brightCaptionPixels(image, Gui::Quit->getQuitButton()), 20);
        for (const GuiWidget* button : {static_cast<const GuiWidget*>(Gui::Quit->getDisconnectButton()),
                                        static_cast<const GuiWidget*>(Gui::Quit->getReconnectButton())}) {
            SCOPED_TRACE(button->getName());
            EXPECT_GT(brightCaptionPixels(image, button), 20);
        }
        Gui::Quit->hide();
    }
    Launcher::setRunning(false);
}

} // namespace
