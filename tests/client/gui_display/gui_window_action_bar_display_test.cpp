// An action bar drawn on a real window: a vertical bar with its key labels
// shown draws a dark box under each label when the key background is on,
// draws its handle from the painted picture as a white outline, and draws
// nothing at all without a connection outside the test environment. The
// fixture registers the bar's painted pictures as the start-up load does.
// A key label is drawn where its box starts, 10 pixels above the button's
// bottom.

#include "gui_display_support.h"

#include "client/asset/asset_image_render.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_test_environment.h"
#include "client/gui/window/gui_window_action.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/stretch/render_target.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>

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
        // The painted pictures of the bar, as the start-up load makes them.
        ownProvider_ = !CVAClient::AssetProvider::exists();
        if (ownProvider_)
            CVAClient::AssetProvider::create();
        GuiWindowActionBar::installPainters();
        CVAClient::AssetLoader::renderTextures();
        CVAClient::AssetProvider::loadQueued();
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
        for (const std::string& name : CVAClient::AssetLoader::renderNamesForTesting())
            CVAClient::AssetLoader::setPainter(name, {});
        if (ownProvider_)
            CVAClient::AssetProvider::destroy();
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
    bool ownProvider_ = false;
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

TEST_F(GuiWindowActionBarDisplay, AKeyLabelStartsAtItsBoxCorner)
{
    ASSERT_EQ(bar_->getKeyLabel(0), "AS1");
    const bool colours = GuiWindowAction::actionKeyColors;
    const sf::Color keyColour = GuiWindowAction::actionKeyColor;
    GuiWindowAction::actionKeyBackground = false;
    GuiWindowAction::actionKeyColors = true;
    GuiWindowAction::actionKeyColor = sf::Color(0, 255, 0);
    CVAClient::GuiWidgetButton* button = bar_->getButton(0);
    CVAClient::GuiFeatureColorizable* buttonColours = button->getColorizable();
    buttonColours->setBackgroundUseTheme(false);
    buttonColours->setBackground(sf::Color::Black);
    const sf::Image drawn = render();
    const int x = button->getX(true);
    const int y = button->getY(true) + button->getHeight() - 10;
    // The same text written by the interface's text drawing at the box's
    // corner, alone on the cleared window.
    windowTarget = window_.get();
    window_->clear(sf::Color(40, 40, 40));
    CVAClient::Gui::drawText("AS1", x, y, sf::Color(0, 255, 0));
    windowTarget = nullptr;
    sf::Texture texture;
    ASSERT_TRUE(texture.create(1024, 704));
    texture.update(*window_);
    const sf::Image expected = texture.copyToImage();
    GuiWindowAction::actionKeyColors = colours;
    GuiWindowAction::actionKeyColor = keyColour;
    // The green pixels' bounds around the box, in each picture.
    const auto bounds = [&](const sf::Image& picture) {
        sf::IntRect box(0, 0, -1, -1);
        int left = 10000, top = 10000, right = -1, bottom = -1;
        for (int py = y - 4; py < y + 16; ++py)
            for (int px = x - 4; px < x + 36; ++px) {
                const sf::Color c = picture.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
                if (c.g > 128 && c.r < 100 && c.b < 100) {
                    left = std::min(left, px);
                    top = std::min(top, py);
                    right = std::max(right, px);
                    bottom = std::max(bottom, py);
                }
            }
        if (right >= 0)
            box = sf::IntRect(left, top, right - left + 1, bottom - top + 1);
        return box;
    };
    const sf::IntRect reference = bounds(expected);
    ASSERT_GT(reference.width, 0) << "the reference text drew nothing";
    EXPECT_EQ(bounds(drawn), reference);
}

TEST_F(GuiWindowActionBarDisplay, TheVerticalHandleIsAWhiteOutlineWhileAltShowsTheKeys)
{
    // Alt held: the keys show (the fixture's bar), the handle beside them.
    ASSERT_EQ(bar_->getKeyLabel(0), "AS1");
    ASSERT_NE(CVAClient::AssetProvider::get<CVAClient::AssetImageRender>("render_GuiWindowActionBarDragAreaVertical"),
              nullptr);
    // The bar in white, so that the white picture keeps its colour.
    CVAClient::GuiFeatureColorizable* colours = bar_->getColorizable();
    colours->setForegroundUseTheme(false);
    colours->setDisabledUseTheme(false);
    colours->setForeground(sf::Color::White);
    colours->setDisabled(sf::Color::White);
    const sf::Image picture = render();
    const sf::IntRect area = bar_->getDragArea();
    ASSERT_EQ(area.width, 18);
    ASSERT_EQ(area.height, 15);
    const auto at = [&](int x, int y) {
        return picture.getPixel(static_cast<unsigned>(bar_->getX(true) + area.left + x),
                                static_cast<unsigned>(bar_->getY(true) + area.top + y));
    };
    // The outline's corners and edges, and a grip dot.
    for (const sf::Vector2i point : {sf::Vector2i(0, 0), sf::Vector2i(17, 0), sf::Vector2i(0, 7), sf::Vector2i(17, 7),
                                     sf::Vector2i(9, 14), sf::Vector2i(2, 2), sf::Vector2i(15, 12)})
        EXPECT_TRUE(guidisplay::near(at(point.x, point.y), 255, 255, 255)) << point.x << "," << point.y;
    // Between the outline and the dots the bar shows through.
    for (const sf::Vector2i point : {sf::Vector2i(3, 3), sf::Vector2i(10, 7)})
        EXPECT_FALSE(guidisplay::near(at(point.x, point.y), 255, 255, 255)) << point.x << "," << point.y;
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
