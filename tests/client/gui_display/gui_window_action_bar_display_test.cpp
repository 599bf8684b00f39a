// An action bar drawn on a real window: a vertical bar with its key labels
// shown draws a dark box under each label when the key background is on, and
// draws nothing at all without a connection outside the test environment.

#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_test_environment.h"
#include "client/gui/window/gui_window_action.h"
#include "client/gui/window/gui_window_action_bar.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

namespace {

using CVAClient::GuiWindowAction;
using CVAClient::GuiWindowActionBar;

class GuiWindowActionBarDisplay : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        CVAClient::guiTestActive = true;
        background_ = GuiWindowAction::actionKeyBackground;
        bar_ = CVAClient::Gui::create<GuiWindowActionBar>("actionBarDisplayProbe", "");
        bar_->setBarIndex(3);
        bar_->build();
        bar_->show();
        bar_->loadConfiguration();
        bar_->setUsage(true);
        bar_->setKeyboardMode(GuiWindowAction::AltShift);
        bar_->setOrientation(GuiWindowActionBar::Vertical);
        bar_->setPosition(100, 100);
        bar_->setKeysShown(true);
    }
    void TearDown() override
    {
        CVAClient::guiTestActive = false;
        GuiWindowAction::actionKeyBackground = background_;
        GuiDisplay::TearDown();
    }
    // The darkest channel sum in the label box of a button, right of its
    // text.
    int labelBoxBrightness(const sf::Image& picture, int index) const
    {
        const CVAClient::GuiWidgetButton* button = bar_->getButton(index);
        const int x = button->getX(true) + 27;
        const int y = button->getY(true) + button->getHeight() - 5;
        const sf::Color colour = picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        return colour.r + colour.g + colour.b;
    }

    GuiWindowActionBar* bar_ = nullptr;
    bool background_ = false;
};

TEST_F(GuiWindowActionBarDisplay, KeyBackgroundDarkensTheLabelBoxes)
{
    ASSERT_EQ(bar_->getKeyLabel(2), "AS3");
    // Light buttons, so that the box shows against them.
    for (int index : {0, 4, 9}) {
        CVAClient::GuiFeatureColorizable* colours = bar_->getButton(index)->getColorizable();
        colours->setBackgroundUseTheme(false);
        colours->setBackground(sf::Color(200, 200, 200));
    }
    GuiWindowAction::actionKeyBackground = false;
    const sf::Image plain = render();
    GuiWindowAction::actionKeyBackground = true;
    const sf::Image boxed = render();
    for (int index : {0, 4, 9}) {
        SCOPED_TRACE(index);
        EXPECT_LT(labelBoxBrightness(boxed, index) + 20, labelBoxBrightness(plain, index))
            << "no dark box under the label";
    }
}

TEST_F(GuiWindowActionBarDisplay, NothingIsDrawnWithoutAConnection)
{
    const sf::Image shown = render();
    CVAClient::guiTestActive = false;
    const sf::Image hidden = render();
    const int x = bar_->getButton(0)->getX(true) + 1;
    const int y = bar_->getButton(0)->getY(true) + 16;
    EXPECT_NE(shown.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)),
              hidden.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    EXPECT_TRUE(guidisplay::near(hidden.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), 40, 40, 40))
        << "the cleared window shows where the bar would be";
}

} // namespace
