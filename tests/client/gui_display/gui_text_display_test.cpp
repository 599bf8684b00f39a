// Text in TrueType on a real window (DejaVuSans at size 10): a long page in
// a text block with its scroll line, the switch back to the bitmap font, a
// password box, a tooltip after its delay, and the lines and widths of
// wrapped texts.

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

#include <algorithm>
#include <string>
#include <vector>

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

TEST_F(GuiTrueType, PasswordShowsOneSixPixelFrameAndNoText)
{
    auto* box = Gui::create<GuiWidgetTextBox>("pwd", Gui::layer(0));
    box->setPosition(100, 100);
    box->setSize(200, 20);
    box->getReadable()->setFont(font_);
    box->getReadable()->setObfuscated(true);
    // The frame grows with every character typed; it is hollow, so no
    // glyph shows inside it. A frame of height 6 and width w - 2 at
    // (x + 1, y + 1) inks the rows y + 1 to y + 8 and the columns x to
    // x + w - 1 (the frame helper's lines lie just outside its box).
    std::vector<int> widths;
    for (const char* secret : {"ab", "abcd", "abcdefgh"}) {
        box->setText(secret);
        const sf::Image picture = render();
        const sf::Color background = picture.getPixel(290, 110); // the box's own background
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        for (int y = 101; y < 119; ++y) {
            for (int x = 101; x < 290; ++x) {
                if (!inked(picture, x, y, 1, 1, background))
                    continue;
                left = left == 0 ? x : std::min(left, x);
                right = std::max(right, x);
                top = top == 0 ? y : std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GT(right, left) << secret;
        EXPECT_EQ(bottom - top + 1, 6 + 2) << secret;
        EXPECT_EQ(right - left + 1, box->getReadable()->getLineWidth(0)) << secret;
        EXPECT_FALSE(inked(picture, left + 1, top + 1, right - left - 1, 6, background)) << secret;
        widths.push_back(right);
    }
    ASSERT_EQ(widths.size(), 3u);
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

// --- Wrapping in TrueType -------------------------------------------------------------------------

struct TrueTypeWrapRow {
    std::string text;
    std::int32_t wrap;
    std::vector<std::string> lines;
    std::vector<std::int32_t> widths;
};

// Kerning pairs, runs of blanks, leading and trailing blanks, glyphs that
// reach left of their origin, bytes above 127, empty lines and words longer
// than a line, each at widths that cut them in different places.
const std::vector<TrueTypeWrapRow>& trueTypeWrapRows()
{
    static const std::vector<TrueTypeWrapRow> rows{
        {"AVATAR Wave To You, LT. Yo", 60,
         {"AVATAR", "Wave To", "You, LT. Yo"},
         {43, 46, 57}},
        {"AVATAR Wave To You, LT. Yo", 35,
         {"AVAT", "AR", "Wave", "To", "You,", "LT. Yo"},
         {29, 15, 30, 13, 23, 30}},
        {"a  b   c    d     e", 14,
         {"a ", "b  ", "c  ", " d ", "  ", "e"},
         {10, 13, 12, 14, 7, 6}},
        {"   leading and trailing   ", 40,
         {"  ", "leading", "and", "trailing", "  "},
         {7, 40, 20, 38, 7}},
        {"jjjj yyyy jyjy fjord", 25,
         {"jjjj", "yyyy", "jyjy", "fjord"},
         {13, 25, 20, 25}},
        {"Supercalifragilisticexpialidocious", 50,
         {"Supercali", "fragilistic", "expialido", "cious"},
         {50, 50, 49, 28}},
        {"Caf\xE9 na\xEFve r\xE9sum\xE9 \xC6sir \xFE\xF0", 45,
         {"Caf\xE9", "na\xEFve", "r\xE9sum\xE9", "\xC6sir \xFE\xF0"},
         {25, 29, 40, 39}},
        {"one\n\ntwo three four\n five", 30,
         {"one", "", "two", "three", "four", " five"},
         {20, 1, 19, 29, 24, 23}},
        {"x", 1,
         {"", "x"},
         {1, 7}},
        {"W W W W W W W W", 22,
         {"W", "W", "W", "W", "W", "W", "W", "W"},
         {11, 11, 11, 11, 11, 11, 11, 11}},
        {"tab\tseparated\twords here", 50,
         {"tab", "separate", "d words", "here"},
         {18, 47, 41, 24}},
        {"[&c/who] and [&hGameplay/Mining] links stay text", 70,
         {"[&c/who]", "and", "[&hGamepla", "y/Mining]", "links stay", "text"},
         {46, 20, 68, 49, 49, 22}},
    };
    return rows;
}

TEST_F(GuiTrueType, WrapsAtTheWidthsOfTheFont)
{
    auto* widget = Gui::create<GuiWidget>("wrapped", Gui::layer(0));
    GuiFeatureReadable* text = widget->getReadable();
    text->setFont(font_);
    for (const TrueTypeWrapRow& row : trueTypeWrapRows()) {
        text->setText(row.text, row.wrap);
        ASSERT_TRUE(text->getLaidOutTtf());
        EXPECT_EQ(text->getLines(), row.lines) << row.text << " at " << row.wrap;
        EXPECT_EQ(text->getLineWidths(), row.widths) << row.text << " at " << row.wrap;
    }
}

} // namespace
