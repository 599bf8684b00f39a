// The calculator as a player sees it, read back from a real window, and the
// map's captions drawn into a render texture.

#include "gui_display_support.h"

#include "client/config/dynamic_groups.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/gui/window/gui_window_map.h"
#include "client/stretch/bitmap_font.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Drives a calculator window through its own button handler and compares whole frames pixel by
// pixel, and separately checks where a map caption lands in an off-screen texture. The fixture
// clears the stored window position before it builds and shows the calculator, because the
// expected coordinates and the golden picture assume the default place. The first test draws a
// frame, presses buttons by name, draws again and counts the changed pixels by region. The caption
// test uses only the fixture's set-up and draws to a target of its own.
class GuiWindowCalculatorDisplay : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        useGoldenTheme();
        Configurator::setWindowPosition("calculator", {-1.0f, -1.0f});
        calc_ = Gui::Calculator;
        calc_->build();
        calc_->show();
    }
    void TearDown() override
    {
        // Cleared again so that a position stored during the test does not carry over into the
        // next one.
        Configurator::setWindowPosition("calculator", {-1.0f, -1.0f});
        GuiDisplay::TearDown();
    }

    void press(const std::string& name)
    {
        // The cast gives null both for an unknown name and for a widget that is no button. The
        // assertion then leaves only this helper: the test is marked failed but goes on.
        auto* button = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(calc_, name));
        ASSERT_NE(button, nullptr) << name;
        GuiEvent event;
        GuiWindowCalculator::doButtonPressed(button, event);
    }

    // Pixels in the rectangle that differ from the colour there before.
    static int changed(const sf::Image& before, const sf::Image& after, int x, int y, int width, int height)
    {
        // Each comparison adds 0 or 1. The rectangle must lie inside both pictures, since getPixel
        // does not check its coordinates.
        int count = 0;
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                count += before.getPixel(column, row) != after.getPixel(column, row);
        return count;
    }

    GuiWindowCalculator* calc_ = nullptr;
};

TEST_F(GuiWindowCalculatorDisplay, KeyedDigitsShowInTheInputDisplay)
{
    ASSERT_TRUE(calc_->isVisible());
    // The remembered default: 31.93 % and 32.68 % of the 1024 x 704 screen.
    EXPECT_EQ(calc_->getX(true), 327);
    // 1024 x 0.3193 is 326.96 and 704 x 0.3268 is 230.07; the nearest whole pixels are 327 and
    // 230.
    EXPECT_EQ(calc_->getY(true), 230);
    const sf::Image empty = render();
    // The picture begins 17 rows above the window's own top, at row 213, and is 263 rows high, so
    // it ends with the window at row 476.
    EXPECT_TRUE(guidisplay::matchesGolden(empty, {327, 230 - 17, 343, 246 + 17}, "calculator_window.png"));

    GuiWidgetTextBox* input = calc_->getInput();
    const int inputX = input->getX(true);
    const int inputY = input->getY(true);
    press("btnSeven");
    press("btnSum");
    press("btnFive");
    const sf::Image typed = render();
    // The text lands inside the input display and nowhere else.
    EXPECT_GT(changed(empty, typed, inputX, inputY, input->getWidth(), input->getHeight()), 0);
    const int everywhere = changed(empty, typed, 0, 0, 1024, 704);
    const int inInput = changed(empty, typed, inputX, inputY, input->getWidth(), input->getHeight());
    // The pressed button takes the focus, which may recolour it; nothing
    // outside the window changes.
    EXPECT_EQ(changed(empty, typed, 0, 0, 327, 704), 0);
    // The strip right of the window starts at column 670 and is 354 wide, up to the screen's edge.
    EXPECT_EQ(changed(empty, typed, 327 + 343, 0, 1024 - 327 - 343, 704), 0);
    EXPECT_GT(everywhere, 0);
    EXPECT_GT(inInput, 0);
    EXPECT_EQ(input->getText(), "7+5");
}

TEST_F(GuiWindowCalculatorDisplay, DrawCaptionDrawsTheNameOnce)
{
    struct Row {
        std::string text;
        std::string measured; // the glyphs that take room
    };
    // The bytes 01, ff and 1f must take no room, so the second row has to measure and start like
    // plain "Alpha". Each escape ends where it should because p and h are not hex digits.
    const std::vector<Row> rows = {
        {"Alpha", "Alpha"},
        {std::string("Al\x01p\xffha\x1f"), "Alpha"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.measured);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(256, 128));
        target.clear(sf::Color::Black);
        GuiWindowMap::drawCaption(target, 100, 50, row.text, sf::Color::White);
        target.display();
        const sf::Image picture = target.getTexture().copyToImage();

        const int s = text_width(row.measured);
        // The caption is centred on column 108, 8 to the right of the x passed in. The halving
        // drops the remainder: a width of 29 would start at 108 - 14 = 94.
        const int x2 = 108 - s / 2;
        EXPECT_EQ(GuiWindowMap::captionStart(100, row.text), x2);
        int lit = 0;
        int leftmost = 256;
        int outside = 0;
        for (unsigned y = 0; y < 128; ++y)
            for (unsigned x = 0; x < 256; ++x) {
                if (picture.getPixel(x, y) == sf::Color::Black)
                    continue;
                ++lit;
                leftmost = std::min(leftmost, static_cast<int>(x));
                // The text may light only its s columns from x2 on and the eight rows 50 to 57.
                const bool inside = static_cast<int>(x) >= x2 && static_cast<int>(x) < x2 + s && y >= 50 && y < 58;
                outside += inside ? 0 : 1;
            }
        EXPECT_EQ(outside, 0);
        if (s > 0) {
            EXPECT_EQ(leftmost, x2);
            EXPECT_GT(lit, 0);
        } else {
            EXPECT_EQ(lit, 0);
        }
    }
}

} // namespace
