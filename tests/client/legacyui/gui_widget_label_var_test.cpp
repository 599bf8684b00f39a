// Live-value labels of the older interface: what each kind shows, where, and
// in which colours, as the bound variables change.

#include "legacy_widget_support.h"

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/palette.h"
#include "client/stretch/bitmap_font.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using CVClient::GuiWidgetLabelVar;

// Labels keep pointers to the caller's variables and read them on each draw. The tests therefore
// change a variable between draws and compare the recorded calls, with no setter in between. The
// variables have to outlive the label.
class LegacyLabel : public legacytest::WidgetTest {
protected:
    // The two texts of one draw.
    std::vector<CanvasCall> drawOnce(GuiWidgetLabelVar& label, int parentX = 0, int parentY = 0)
    {
        // The record grows with each draw, so it is cleared first. Index 0 is then the label text
        // and index 1 the value. The result is a copy, so it survives the next draw.
        drawn.clear();
        label.draw(1.0f, parentX, parentY);
        return drawn;
    }
    CVClient::GuiWidgetContainer parent{0, 0};
};

// The colours passed in, red and blue, are not the ones drawn: this overload shows the label white
// and the value green. The width covers the label text alone, so the value lies outside the
// widget's own w.
TEST_F(LegacyLabel, IntLabelFollowsItsVariableInItsOwnColours)
{
    int v = 5;
    GuiWidgetLabelVar label("Hull:", 10, 20, &v, 40, sf::Color::Red, sf::Color::Blue, &parent);
    EXPECT_EQ(label.getType(), CVClient::T_WIDGET_LABELVAR);
    EXPECT_EQ(label.h, 12);
    EXPECT_EQ(label.w, text_width("Hull:"));
    auto shown = drawOnce(label, 1, 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Hull:");
    EXPECT_EQ(shown[0].x, 11);
    EXPECT_EQ(shown[0].y, 22);
    EXPECT_EQ(shown[0].colour, sf::Color(colorWhite));
    EXPECT_EQ(shown[1].text, " 5");
    // The value's x adds the parent offset, the label's x and the value offset: 1 + 10 + 40 = 51.
    // The value's text starts with a space, which widens the gap further.
    EXPECT_EQ(shown[1].x, 51);
    EXPECT_EQ(shown[1].colour, sf::Color(colorGreen));
    v = 7;
    shown = drawOnce(label);
    EXPECT_EQ(shown[1].text, " 7");
}

// Floats are cut towards zero, so 2.9 shows 2 and -2.9 shows -2. Converting NaN or an out-of-range
// float to int is undefined in C++, so these are handled beforehand: NaN becomes 0, and values
// like 3e9 stop at the nearest int limit.
TEST_F(LegacyLabel, NumberValueTexts)
{
    const struct {
        const char* name;
        float value;
        const char* shown;
    } rows[] = {
        {"Positive", 2.9f, " 2"},
        {"Negative", -2.9f, " -2"},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), " 0"},
        {"Infinity", std::numeric_limits<float>::infinity(), " 2147483647"},
        {"BeyondInt", 3e9f, " 2147483647"},
        {"BelowInt", -3e9f, " -2147483648"},
    };
    for (const auto& row : rows) {
        float v = row.value;
        GuiWidgetLabelVar label(0, 0, &v, sf::Color::Red, 0, 0);
        const auto shown = drawOnce(label);
        ASSERT_EQ(shown.size(), 2u) << row.name;
        EXPECT_EQ(shown[1].text, row.shown) << row.name;
    }
    int zero = 0;
    // Zero is drawn several times because it could be mistaken for "not yet set". The text must be
    // there on the first draw and stay there.
    GuiWidgetLabelVar label(0, 0, &zero, sf::Color::Red, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(drawOnce(label)[1].text, " 0");
}

// The overloads place the value differently. The fixed text is offset, 10 + 50 = 60, and keeps its
// own colour with no leading space. For the two overlaid labels the 99 is not added, so the value
// starts at the label's own x.
TEST_F(LegacyLabel, PlacementOfTheValueByOverload)
{
    int v = 5;
    char chars[8] = "abc";
    GuiWidgetLabelVar fixed("Name", 10, 0, 50, "Value", sf::Color::Red, sf::Color::Blue, true, false);
    GuiWidgetLabelVar overlaid("Name", 10, 0, &v, 99);
    GuiWidgetLabelVar overlaidChars("Name", 10, 0, chars, 99);
    GuiWidgetLabelVar centred(10, 0, &v, sf::Color::Red, true, 0);
    const struct {
        GuiWidgetLabelVar* label;
        const char* what;
        int valueX;
        const char* value;
        sf::Color valueColour;
    } rows[] = {
        {&fixed, "text", 60, "Value", sf::Color::Blue},
        {&overlaid, "text", 10, " 5", sf::Color(colorGreen)},
        {&overlaidChars, "text", 10, " abc", sf::Color(colorGreen)},
        {&centred, "textCenteredIn", 10, " 5", sf::Color(colorGreen)},
    };
    for (const auto& row : rows) {
        const auto shown = drawOnce(*row.label);
        ASSERT_EQ(shown.size(), 2u) << row.value;
        EXPECT_EQ(shown[1].what, row.what) << row.value;
        EXPECT_EQ(shown[1].x, row.valueX) << row.value;
        EXPECT_EQ(shown[1].w, 0) << row.value;
        EXPECT_EQ(shown[1].text, row.value);
        EXPECT_EQ(shown[1].colour, row.valueColour) << row.value;
    }
    // Even with a width of 0 the centred text starts at 12, not to the left of x = 10, so the x
    // recorded above is the box's edge and not where the glyphs begin.
    EXPECT_EQ(centeredInTextStart(10, 0, " 5"), 12);
    EXPECT_EQ(fixed.x, 10);
}

// This overload also binds its colours by pointer, so changing valueColour alters the next draw
// just as changing a string does.
TEST_F(LegacyLabel, StringPairsFollowTheirStringsAndColours)
{
    std::string name = "Hull";
    std::string value = "5";
    sf::Color labelColour = sf::Color::Red;
    sf::Color valueColour = sf::Color::Blue;
    GuiWidgetLabelVar live(&name, 4, 6, 30, &value, &labelColour, &valueColour, 0, true);
    auto shown = drawOnce(live);
    EXPECT_EQ(shown[0].text, "Hull");
    EXPECT_EQ(shown[0].colour, sf::Color::Red);
    EXPECT_EQ(shown[1].text, " 5");
    EXPECT_EQ(shown[1].x, 34);
    EXPECT_TRUE(shown[1].shadow);
    name = "Armour";
    valueColour = sf::Color::Yellow;
    shown = drawOnce(live);
    EXPECT_EQ(shown[0].text, "Armour");
    EXPECT_EQ(shown[1].colour, sf::Color::Yellow);

    // This overload shifts the label by -3 and ignores the given red. With an offset argument of 0
    // the value still lands at 67, which is 70 to the right of the label's shifted x.
    GuiWidgetLabelVar green(&name, 0, 9, 0, &value, sf::Color::Red, 0, 0, 0);
    EXPECT_EQ(green.x, -3);
    EXPECT_EQ(green.y, 9);
    shown = drawOnce(green);
    EXPECT_EQ(shown[1].x, 67);
    EXPECT_EQ(shown[0].colour, sf::Color(colorGreen));
    EXPECT_EQ(shown[1].colour, sf::Color(colorGreen));
}

// A null binding is not an error: the label draws the text it formatted last, or an empty one if
// it never had any. Both texts are still drawn in that case, so callers can rely on two calls.
TEST_F(LegacyLabel, MissingPointersKeepTheLastTexts)
{
    int v = 5;
    GuiWidgetLabelVar label("Hull:", 0, 0, &v, 40, sf::Color::Red, sf::Color::Blue, nullptr);
    drawOnce(label);
    label.boundInt = nullptr;
    EXPECT_EQ(drawOnce(label)[1].text, " 5");

    // The cast selects the string overload, since a bare nullptr would fit several pointer types.
    GuiWidgetLabelVar pair(static_cast<const std::string*>(nullptr), 0, 0, 0, nullptr, nullptr, nullptr, 0, false);
    auto shown = drawOnce(pair);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "");
    EXPECT_EQ(shown[0].colour, sf::Color(colorWhite));

    GuiWidgetLabelVar str(0, 0, static_cast<const std::string*>(nullptr), sf::Color::Red, 0);
    EXPECT_EQ(drawOnce(str).size(), 2u);

    GuiWidgetLabelVar odd(0, 0, &v, sf::Color::Red, 0);
    // A kind the label doesn't know draws nothing at all, not even the label text.
    odd.valueKind = 9;
    EXPECT_TRUE(drawOnce(odd).empty());
}

// The array is full and has no terminator, so reading has to stop at its size of 4. A terminator
// written later ends the text earlier, giving " a" although 'c' and 'd' are still stored.
TEST_F(LegacyLabel, CharacterArrayIsReadUpToItsSize)
{
    char chars[4] = {'a', 'b', 'c', 'd'};
    GuiWidgetLabelVar label("L", 0, 0, chars, 10, sf::Color::Red, sf::Color::Blue, nullptr);
    EXPECT_EQ(drawOnce(label)[1].text, " abcd");
    chars[1] = '\0';
    EXPECT_EQ(drawOnce(label)[1].text, " a");
}

// The two values have the same length, so a change has to be noticed from the content and not from
// the size.
TEST_F(LegacyLabel, StringLabelReformatsOnChange)
{
    std::string value = "12 kt";
    GuiWidgetLabelVar label("Cargo", 0, 0, &value, 30, sf::Color::Red, sf::Color::Blue, nullptr, false);
    EXPECT_EQ(drawOnce(label)[1].text, " 12 kt");
    value = "13 kt";
    EXPECT_EQ(drawOnce(label)[1].text, " 13 kt");
    label.visible = false;
    EXPECT_TRUE(drawOnce(label).empty());
}

} // namespace
