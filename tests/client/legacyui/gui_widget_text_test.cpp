// Text widgets of the older interface: placement by overload, drawing per
// mode, the INI keys, wrapped blocks and skill rows.

#include "legacy_widget_support.h"

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "trellum/ini.h"

#include <string>
#include <vector>

namespace {

using CVClient::GuiWidgetContainer;
using CVClient::GuiWidgetText;
using CVClient::GuiWidgetTextLong;
using CVClient::GuiWidgetTextSkill;

// Gives the tests a parent of 200 by 100, the frame that the centring numbers below are worked out
// from.
class LegacyTextWidget : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        parent.w = 200;
        parent.h = 100;
    }
    GuiWidgetContainer parent{0, 0};
};

TEST_F(LegacyTextWidget, CommonTextIsSizedByItsFirstDraw)
{
    GuiWidgetText text(5, 6, "Hello", sf::Color::Red, nullptr);
    // The constructor leaves the size at zero; it is known only after a draw has measured the
    // text.
    EXPECT_EQ(text.w, 0);
    EXPECT_EQ(text.h, 0);
    EXPECT_EQ(text.getType(), CVClient::T_WIDGET_TEXT);
    text.draw(1.0f, 10, 20);
    EXPECT_EQ(text.w, 28);
    EXPECT_EQ(text.h, 8);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "text");
    // The offset passed to draw is added to the widget's own position: 5 + 10 and 6 + 20.
    EXPECT_EQ(drawn[0].x, 15);
    EXPECT_EQ(drawn[0].y, 26);
    EXPECT_EQ(drawn[0].colour, sf::Color::Red);
}

TEST_F(LegacyTextWidget, CentredOverloadsPlaceThemselvesInTheParent)
{
    GuiWidgetText centred("Hello", &parent);
    EXPECT_EQ(centred.x, 77);
    // Half of what the height leaves free: (100 - 16) / 2 = 42.
    EXPECT_EQ(centred.y, 42);
    EXPECT_EQ(centred.w, 29);
    EXPECT_EQ(centred.h, 16);
    EXPECT_EQ(centred.drawMode, 7);

    // This overload keeps the given x and centres only the y. The horizontal centring is left to
    // the draw, which is handed the parent's width of 200.
    GuiWidgetText row(0, "Hello", &parent);
    EXPECT_EQ(row.x, 0);
    EXPECT_EQ(row.y, 42);
    EXPECT_EQ(row.drawMode, 1);
    row.draw(1.0f, 0, 0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "textCenteredIn");
    EXPECT_EQ(drawn[0].w, 200);
    EXPECT_EQ(centeredInTextStart(0, 200, "Hello"), 94);

    // With no parent there is nothing to centre in, so y stays 0 and the mode falls back to 7.
    GuiWidgetText lone(0, "Hello", nullptr);
    EXPECT_EQ(lone.y, 0);
    EXPECT_EQ(lone.drawMode, 7);
}

TEST_F(LegacyTextWidget, OverloadsSetPositionColourAndMode)
{
    std::string live = "live";
    const sf::Color red = sf::Color::Red;
    // Expected position, mode, size and colour stand beside the widget they belong to. Widgets
    // bound to a string start with width 0, because they measure nothing when they are made.
    const struct {
        GuiWidgetText widget;
        int x, y, mode, w, h;
        sf::Color colour;
    } rows[] = {
        {GuiWidgetText(&live, sf::Color::Blue), 66, 104, 3, 0, 16, sf::Color::Blue},
        {GuiWidgetText(3, 4, "a", &red, nullptr), 3, 4, 7, 0, 16, sf::Color::Red},
        {GuiWidgetText(3, 4, &live, &red), 3, 4, 4, 0, 16, sf::Color(colorWhite)},
        {GuiWidgetText(3, 4, &live, sf::Color::Blue, nullptr), 3, 4, 3, 0, 16, sf::Color::Blue},
        {GuiWidgetText(3, 4, "Hello", sf::Color::Blue, true, nullptr), 3, 4, 1, 28, 16, sf::Color::Blue},
        {GuiWidgetText(GuiWidgetText::SmallFont{}, 3, 99, "Hello", nullptr), 3, 7, 6, 28, 8, sf::Color(colorNearBlack)},
        {GuiWidgetText(3, 4, "Hello", nullptr), 3, 4, 7, 28, 16, sf::Color(colorNearBlack)},
        {GuiWidgetText(3, 4, "a", sf::Color::Blue, sf::Color::Red, nullptr), 3, 4, 7, 0, 0, sf::Color::Blue},
    };
    // Counts along so that a failure names its row.
    int i = 0;
    for (const auto& row : rows) {
        EXPECT_EQ(row.widget.x, row.x) << i;
        EXPECT_EQ(row.widget.y, row.y) << i;
        EXPECT_EQ(row.widget.drawMode, row.mode) << i;
        EXPECT_EQ(row.widget.w, row.w) << i;
        EXPECT_EQ(row.widget.h, row.h) << i;
        EXPECT_EQ(row.widget.color, row.colour) << i;
        ++i;
    }
    // The last row's second colour lands in varColor; an overload without one leaves it white.
    EXPECT_EQ(rows[7].widget.varColor, sf::Color::Red);
    EXPECT_EQ(rows[0].widget.varColor, sf::Color(colorWhite));
}

TEST_F(LegacyTextWidget, LiveColourShowsOnTheNextDraw)
{
    std::string live = "Hull";
    sf::Color colour = sf::Color::Red;
    // Text and colour are held by address and read again at each draw, so both variables must
    // outlive the widget.
    GuiWidgetText text(0, 0, &live, &colour);
    // This overload takes no parent, so it is set by hand. The draw takes its width from there,
    // hence the 200 at the end.
    text.parent = &parent;
    text.draw(1.0f, 0, 0);
    // Both values change between the draws without telling the widget.
    colour = sf::Color::Blue;
    live = "Hull!";
    text.draw(1.0f, 0, 0);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].colour, sf::Color::Red);
    EXPECT_EQ(drawn[1].colour, sf::Color::Blue);
    EXPECT_EQ(drawn[1].text, "Hull!");
    EXPECT_EQ(text.w, 200);
}

TEST_F(LegacyTextWidget, MissingPointersAndParentsDrawSafely)
{
    // The casts pick the overload, since a bare nullptr could mean a string, a colour or a parent.
    GuiWidgetText noBound(0, 0, static_cast<const std::string*>(nullptr), sf::Color::Red, nullptr);
    GuiWidgetText noColour(0, 0, "x", static_cast<const sf::Color*>(nullptr), nullptr);
    std::string live = "x";
    GuiWidgetText noParent(0, 0, &live, static_cast<const sf::Color*>(nullptr));
    noBound.draw(1.0f, 0, 0);
    // A missing string means no draw call at all, while a missing colour or parent, tried next,
    // still draws.
    EXPECT_TRUE(drawn.empty());
    noColour.draw(1.0f, 0, 0);
    noParent.draw(1.0f, 0, 0);
    ASSERT_EQ(drawn.size(), 2u);
    // The second call comes from the widget without a parent, which has a width of 0 to centre in.
    EXPECT_EQ(drawn[1].w, 0);
    // Ten thousand letters and then bytes outside printable ASCII: drawing and measuring must
    // agree on such text as well.
    GuiWidgetText odd(0, 0, std::string(10000, 'a') + "\x01\x80\xff", sf::Color::Red, nullptr);
    odd.draw(1.0f, 0, 0);
    EXPECT_EQ(odd.w, odd.textWidth());
}

TEST_F(LegacyTextWidget, IniKeys)
{
    Trellum::IniFile ini(Trellum::IniFile::NarrowSections{
        {"t", {{"color", "255;0;0;255"}, {"varText", "v"}, {"useBorder", "1"}}},
        {"u", {{"text", "New"}}}});
    GuiWidgetText text(0, 0, "Old", sf::Color::Blue, nullptr);
    text.loadProperties(ini, "t");
    EXPECT_EQ(text.color, sf::Color(255, 0, 0, 255));
    // The section has no text key, so the old text stays.
    EXPECT_EQ(text.text, "Old");
    // A widget built with a fixed text does not take the varText key.
    EXPECT_EQ(text.varText, "");
    EXPECT_TRUE(text.useBorder);
    text.loadProperties(ini, "u");
    EXPECT_EQ(text.text, "New");
    // A widget built with an empty text ignores the text key, where the one above replaced "Old"
    // by "New".
    GuiWidgetText empty(0, 0, "", sf::Color::Blue, nullptr);
    empty.loadProperties(ini, "u");
    EXPECT_EQ(empty.text, "");
}

TEST_F(LegacyTextWidget, LongTextDrawsWrappedLines12Apart)
{
    GuiWidgetTextLong text(4, 6, 40, sf::Color::Red, nullptr, "one two three four five six seven");
    ASSERT_GE(text.lines.size(), 3u);
    // Set to show that this widget's draw does not look at the flag: the lines below still come
    // out.
    text.visible = false;
    text.draw(1.0f, 10, 10);
    ASSERT_EQ(drawn.size(), text.lines.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Own position plus offset: 4 + 10 across, and 6 + 10 down for the first line.
        EXPECT_EQ(drawn[i].x, 14);
        EXPECT_EQ(drawn[i].y, 16 + 12 * static_cast<int>(i));
        EXPECT_FALSE(drawn[i].shadow);
    }
    // Setting a text wraps it afresh and replaces the old lines instead of adding to them.
    text.setText("short");
    EXPECT_EQ(text.lines, std::vector<std::string>{"short"});
}

// --- Skill rows -------------------------------------------------------------------------------

class LegacyTextSkill : public LegacyTextWidget {
protected:
    // Ships, damage times and skills are globals, so they are set to known values here. The weapon
    // in slot 0 carries the bonus: num7 names the skill, 14, and num8 the amount, 3.
    void SetUp() override
    {
        LegacyTextWidget::SetUp();
        weapon.num7 = 14;
        weapon.num8 = 3;
        ships[1].weapons = {};
        ships[1].weapons[0] = &weapon;
        weapon_damage_time = {};
        skills = {};
        skills[46] = 180;
    }
    // The slot points at a member of this fixture and has to be emptied before that member is
    // destroyed.
    void TearDown() override
    {
        ships[1].weapons = {};
        weapon_damage_time = {};
        skills = {};
        LegacyTextWidget::TearDown();
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> shown;
        for (const auto& call : drawn)
            shown.push_back(call.text);
        return shown;
    }

    ItemStructure weapon;
    int trained = 95;
    int pots = 12;
};

TEST_F(LegacyTextSkill, ShowsTrainedAndBonusedValues)
{
    // The trained value counts in tenths, so 95 shows as 9.5. The other is in whole points and
    // gets the weapon's bonus: 12 + 3 = 15.0.
    GuiWidgetTextSkill row("Beam", &trained, &pots, nullptr);
    row.draw(1.0f, 10, 20);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].colour, sf::Color(colorWhite));
    EXPECT_EQ(drawn[0].x, 10);
    EXPECT_EQ(drawn[1].text, "9.5");
    // The columns sit 150 and 187 pixels right of the row's start at 10.
    EXPECT_EQ(drawn[1].x, 160);
    EXPECT_EQ(drawn[2].text, "15.0");
    EXPECT_EQ(drawn[2].x, 197);
    EXPECT_EQ(drawn[2].colour, sf::Color(colorGreen));
}

TEST_F(LegacyTextSkill, BonusRules)
{
    // A damaged weapon or a num7 other than 14 gives no bonus, so 12.0 stays. "HeldToLevel" and
    // "NoDelay" differ only in num9: 40 trims the result to 14.2, 0 leaves 15.0. Above 200 the
    // value is a level, 203 - 200 = 3. In "HugeNum8" the sum 2147483659 is rounded to the nearest
    // float, 2147483648, where an int would overflow.
    const struct {
        const char* name;
        int damageTime, l46, l52, num4, num9, num7, num8, pots;
        std::vector<std::string> shown;
    } rows[] = {
        {"Damaged", 5, 180, 0, 0, 0, 14, 3, 12, {"Beam", "9.5", "12.0"}},
        {"HeldToLevel", 0, 50, 10, 100, 40, 14, 3, 12, {"Beam", "9.5", "14.2"}},
        {"Level", 0, 180, 0, 0, 0, 14, 3, 203, {"LEVEL 3", "Beam"}},
        {"NoPots", 0, 180, 0, 0, 0, 14, 3, 0, {}},
        {"OtherSkill", 0, 180, 0, 0, 0, 15, 3, 12, {"Beam", "9.5", "12.0"}},
        {"SkillOutOfTable", 0, 180, 0, 0, 0, 99, 3, 12, {"Beam", "9.5", "12.0"}},
        {"NegativeSkill", 0, 180, 0, 0, 0, -1, 3, 12, {"Beam", "9.5", "12.0"}},
        {"NoDelay", 0, 50, 10, 100, 0, 14, 3, 12, {"Beam", "9.5", "15.0"}},
        {"HugeNum8", 0, 180, 0, 0, 0, 14, 2147483647, 12, {"Beam", "9.5", "2147483648.0"}},
        {"NegativePots", 0, 180, 0, 0, 0, 14, 3, -3, {"Beam", "9.5", "0.0"}},
    };
    for (const auto& row : rows) {
        // The log of draw calls keeps growing, so it is emptied for each row. All inputs are set
        // again too, because the rows share the globals.
        drawn.clear();
        weapon_damage_time[0] = row.damageTime;
        skills[46] = row.l46;
        skills[52] = row.l52;
        weapon.num4 = row.num4;
        weapon.num9 = row.num9;
        weapon.num7 = row.num7;
        weapon.num8 = row.num8;
        pots = row.pots;
        GuiWidgetTextSkill skill("Beam", &trained, &pots, nullptr);
        skill.draw(1.0f, 0, 0);
        EXPECT_EQ(texts(), row.shown) << row.name;
    }
}

TEST_F(LegacyTextSkill, HeaderAndMissingPointers)
{
    // Without value pointers, a name in dashes is a heading: one green text and no numbers.
    GuiWidgetTextSkill header("---- Combat ----", nullptr);
    EXPECT_EQ(header.h, 12);
    header.draw(1.0f, 0, 0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].colour, sf::Color(colorGreen));
    GuiWidgetTextSkill bare("Beam", nullptr, nullptr, nullptr);
    bare.draw(1.0f, 0, 0);
    // A plain name with null pointers draws nothing, so the count is still the heading's 1.
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(LegacyTextWidget, TooltipTargetIsPlacedThroughThePointer)
{
    // Called before the test has set a target, to show that the call can be made without one.
    CVClient::placeTooltipTarget(1, 2, 3, 4);
    CVClient::GuiWidgetTooltipTarget target;
    CVClient::tooltipTarget = &target;
    CVClient::placeTooltipTarget(1, 2, 3, 4);
    EXPECT_EQ(target.x, 1);
    EXPECT_EQ(target.h, 4);
    EXPECT_EQ(target.getType(), CVClient::T_WIDGET_TOOLTIPTARGET);
    // The target is a local object, so the global pointer must be cleared before the test returns.
    CVClient::tooltipTarget = nullptr;
}

} // namespace
