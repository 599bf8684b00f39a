// Text in TrueType on a real window (DejaVuSans at size 10): a long page in
// a text block with its scroll line, the switch back to the bitmap font, a
// password box, and a tooltip after its delay.

#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_text_box.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace CVAClient;

const char* const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GuiTrueType : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        if (!font_.loadFromFile(fontPath))
            GTEST_SKIP() << "no " << fontPath;
        Gui::trueTypeFont = true;
    }

    // Whether any pixel of the area differs from the background colour.
    static bool inked(const sf::Image& picture, int left, int top, int width, int height,
                      const sf::Color& background = sf::Color(40, 40, 40))
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) != background)
                    return true;
        return false;
    }

    sf::Font font_;
};

std::string helpPage()
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Mining line " + std::to_string(i) + " see [&hGameplay/Mining] and [&c/who]\n";
    return text;
}

TEST_F(GuiTrueType, HelpPageScrollsAndFollowsTheFontSwitch)
{
    auto* block = Gui::create<GuiWidgetTextBlock>("tb", Gui::layer(0));
    block->setPosition(100, 100);
    block->setSize(300, 200);
    block->getReadable()->setFont(font_);
    block->getReadable()->setLinksEnabled(true);
    block->setText(helpPage());
    ASSERT_TRUE(block->getReadable()->getLaidOutTtf());
    const std::int32_t trueTypeWidth = block->getReadable()->getLineWidth(0);
    block->scrollTo(5);

    sf::Image picture = render();
    EXPECT_TRUE(inked(picture, 398, 101, 1, 2)); // the scroll line inside the right edge
    EXPECT_TRUE(inked(picture, 104, 104, 200, 12)); // text in the first line box

    Gui::trueTypeFont = false;
    picture = render();
    EXPECT_FALSE(block->getReadable()->getLaidOutTtf());
    EXPECT_EQ(block->getReadable()->getLineWidth(0),
              GuiFeatureReadable::measure(block->getReadable()->getLine(0)));
    EXPECT_NE(block->getReadable()->getLineWidth(0), trueTypeWidth);
}

TEST_F(GuiTrueType, PasswordShowsOneMaskPerCharacter)
{
    auto* box = Gui::create<GuiWidgetTextBox>("pwd", Gui::layer(0));
    box->setPosition(100, 100);
    box->setSize(200, 20);
    box->getReadable()->setFont(font_);
    box->getReadable()->setObfuscated(true);
    // The inked width grows with every character typed.
    std::vector<int> widths;
    for (const char* secret : {"ab", "abcd", "abcdefgh"}) {
        box->setText(secret);
        const sf::Image picture = render();
        const sf::Color background = picture.getPixel(290, 110); // the box's own background
        int right = 0;
        for (int x = 103; x < 290; ++x) {
            if (inked(picture, x, 102, 1, 14, background))
                right = x;
        }
        widths.push_back(right);
    }
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_GT(widths[0], 103);
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_GT(widths[2], widths[1]);
}

TEST_F(GuiTrueType, TooltipAfterItsDelay)
{
    auto* button = Gui::create<GuiWidgetButton>("btn", Gui::layer(0));
    button->setPosition(10, 10);
    button->setSize(80, 20);
    button->getTooltip()->getReadable()->setFont(font_);
    button->getTooltip()->setText("Hint");
    button->setHover(true);
    for (int i = 0; i < 50; ++i)
        button->getTooltip()->execute(0.016f);
    EXPECT_EQ(Current::tooltip, nullptr);
    button->getTooltip()->execute(0.016f);
    EXPECT_EQ(Current::tooltip, button->getTooltip());
    EXPECT_TRUE(button->getTooltip()->getReadable()->getLaidOutTtf());
}

} // namespace
