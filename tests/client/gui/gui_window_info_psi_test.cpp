// The psion list without a display: the filters and the order as pure
// functions over a psion table, and the window filled from the chat's
// psion listing: columns and width, status colours and tooltips, the check
// boxes, the header marks, the names and a click that asks about one.

#include "gui_test_support.h"

#include "client/chat/chat_factory.h"
#include "client/chat/chat_server_lines.h"
#include "client/world/description_tables.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_info_psi.h"
#include "client/world/starnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
using PsiTable = GuiWindowInfoPsi::PsionTable;
using PsiFilters = GuiWindowInfoPsi::Filters;

// Places of Beam and Bolt in the global skills array, where the level test writes raw values: 49
// there reads as level 4 and 10 as level 1.
constexpr std::size_t psiBeamSkill = 14;
constexpr std::size_t psiBoltSkill = 15;

TEST(PsionFilter, KindsAndLevelsPassTheirCheckBoxes)
{
    // Each value holds kind, skill, required level, cost and cost unit, parted by bars. The
    // entries stand out of name order on purpose, since the results are expected sorted by name.
    const PsiTable table = {
        {"Below", "Psion|Beam|2|1|Psi"},    {"Equal", "Maneuver|Beam|4|1|Power"},
        {"Above", "Psion|Beam|7|1|Psi"},    {"Stranger", "Psion|Astrology|0|1|Psi"},
        {"Short", "Psion|Beam|1"},          {"Empty level", "Maneuver|Beam||1|Power"},
        {"Huge", "Psion|Beam|99999999999|1|Psi"},
    };
    // With Beam at 4, "Below" (2) is learned, "Equal" (4) is current and "Above" (7) is unlearned.
    // "Stranger" needs 0 of a skill not listed here, so 0 meets 0 and it counts as current.
    const GuiWindowInfoPsi::SkillLevels levels = {{"Beam", 4}};
    struct Row {
        const char* label;
        PsiFilters filters;
        std::vector<std::string> shown;
    };
    // Starts from the default filters, which let everything through in name order, and changes one
    // switch. A row's result thus shows the effect of that switch alone.
    const auto with = [](auto change) {
        PsiFilters filters;
        change(filters);
        return filters;
    };
    const std::vector<Row> rows = {
        // "Short" and "Empty level" (its empty piece dropped) lack fields; an
        // unknown skill counts as level 0; a level beyond 32 bits is out of
        // reach.
        {"all", PsiFilters{}, {"Above", "Below", "Equal", "Huge", "Stranger"}},
        {"no psions", with([](PsiFilters& f) { f.psion = false; }), {"Equal"}},
        {"no maneuvers", with([](PsiFilters& f) { f.maneuver = false; }), {"Above", "Below", "Huge", "Stranger"}},
        {"no unlearned", with([](PsiFilters& f) { f.unlearned = false; }), {"Below", "Equal", "Stranger"}},
        {"no current", with([](PsiFilters& f) { f.current = false; }), {"Above", "Below", "Huge"}},
        {"no learned", with([](PsiFilters& f) { f.learned = false; }), {"Above", "Equal", "Huge", "Stranger"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(GuiWindowInfoPsi::shownActions(table, levels, row.filters), row.shown);
    }
}

// The sort key is text, made of the skill and its level padded to two characters. Without the
// padding "Beam 12" would come before "Beam 5", because '1' sorts before '5'.
TEST(PsionFilter, SkillOrderPadsSmallLevelsAndKeepsTies)
{
    // "E" has a level that is no number. Padded to "0x" it still gets a place, after "05" since
    // 'x' sorts behind '5', and before "12" since '0' sorts ahead of '1'.
    const PsiTable table = {
        {"A", "Psion|Bolt|1|1|Psi"}, {"B", "Psion|Beam|12|1|Psi"}, {"C", "Psion|Beam|5|1|Psi"},
        {"D", "Psion|Beam|5|1|Psi"}, {"E", "Psion|Beam|x|1|Psi"},
    };
    PsiFilters filters;
    filters.bySkill = true;
    // "Beam 05" (C before D: name order) < "Beam 0x" < "Beam 12" < "Bolt 01".
    EXPECT_EQ(GuiWindowInfoPsi::shownActions(table, {}, filters),
              (std::vector<std::string>{"C", "D", "E", "B", "A"}));
    // A level too large for 32 bits is held at the maximum instead of wrapping, so such an action
    // stays unlearned. An empty level reads as 0.
    EXPECT_EQ(GuiWindowInfoPsi::requiredLevel("99999999999"), INT32_MAX);
    EXPECT_EQ(GuiWindowInfoPsi::requiredLevel(""), 0);
}

// Works on the interface's own psion window, built but not yet filled. The global skills are saved
// and put back, because they outlive the test.
class GuiWindowInfoPsiTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
        psi_ = Gui::InfoPsi;
        psi_->build();
        saved_ = skills;
    }
    void TearDown() override
    {
        skills = saved_;
        // The hook installed by the click test refers to a local of that test, so it must be gone
        // before anything else sends a chat line.
        ChatFactory::setExecuteHookForTesting({});
        resetChatServerLinesForTesting();
        GuiFixture::TearDown();
    }
    // A listing of the lines, then fill.
    void listing(const std::vector<std::string>& lines)
    {
        // The heading opens a listing and the end line closes it; fill() then takes over what the
        // chat collected. With no lines in between the list is empty, which the zero-action case
        // uses.
        chatHandleServerLine("Psion List:");
        for (const std::string& line : lines)
            chatHandleServerLine(line.c_str());
        chatHandleServerLine("-End Transmission-");
        psi_->fill();
    }
    // Counting from 1000 keeps four digits, so name order equals counting order. Skill and level
    // are the same throughout, so sorting by skill leaves that order alone and the row of each
    // action can be worked out.
    static std::vector<std::string> numbered(int count)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back("Psion: Action" + std::to_string(1000 + i) + " [Beam 1] 1 Psi");
        return lines;
    }
    // Gives null for a name that isn't there or belongs to another kind of widget. toggle() uses
    // the result unchecked, so it needs a real check box name.
    GuiWidgetCheckBox* box(const std::string& name) const
    {
        return dynamic_cast<GuiWidgetCheckBox*>(Gui::findWidget(psi_, name));
    }
    // The state is flipped by hand first, since the callback is called directly and there is no
    // real click to flip it.
    void toggle(const std::string& name)
    {
        GuiWidgetCheckBox* check = box(name);
        check->setChecked(!check->isChecked());
        GuiEvent event;
        check->getOnCheckBoxChecked()(check, event);
    }

    GuiWindowInfoPsi* psi_ = nullptr;
    std::array<std::int32_t, skillCount> saved_{};
};

TEST_F(GuiWindowInfoPsiTest, ColumnsGrowWithTheList)
{
    struct Row {
        int actions;
        int width;
        int shown;
        bool third;
    };
    // A column is 310 wide and holds a header and 30 actions. So 31 actions need two columns (620)
    // and 61 need three (930); at 91 the width stays at 930, as there is no fourth.
    for (const Row& row : std::vector<Row>{{0, 310, 0, false}, {3, 310, 3, false}, {31, 620, 31, false},
                                           {61, 930, 61, true}, {91, 930, 91, true}}) {
        SCOPED_TRACE(row.actions);
        listing(numbered(row.actions));
        EXPECT_EQ(psi_->getWidth(), row.width);
        // This counts the actions that pass the filters, not the rows in use: 91 actions are
        // reported although 90 fit.
        EXPECT_EQ(psi_->getShownCount(), row.shown);
        // Row 62 is the header of the third column, so its visibility tells whether that column is
        // shown.
        EXPECT_EQ(psi_->getRows()[62].actionLabel->isOwnVisible(), row.third);
        // Rows 0, 31 and 62 are headers, so the last row, 92, holds the 90th action. Counting from
        // 1000, that is "Action1089".
        EXPECT_EQ(psi_->getRows()[92].actionLabel->getText(), row.actions >= 90 ? "Action1089" : "");
    }
    // The sort switch starts ticked: by skill, the "Skill" headers marked.
    listing({"Psion: Zeta [Beam 1] 1 Psi", "Psion: Alpha [Bolt 9] 2 Psi", "Manuever: Mid [Beam 3] 3 Power"});
    EXPECT_EQ(psi_->getRows()[1].actionLabel->getText(), "Zeta");
    EXPECT_EQ(psi_->getRows()[2].actionLabel->getText(), "Mid");
    EXPECT_EQ(psi_->getRows()[3].actionLabel->getText(), "Alpha");
    // The second column's header is marked as well, though three actions fill just the first
    // column.
    EXPECT_EQ(psi_->getRows()[31].skillLabel->getColorizable()->getForeground(), sf::Color::Cyan);
    EXPECT_EQ(psi_->getRows()[31].actionLabel->getColorizable()->getForeground(), sf::Color::White);
    EXPECT_EQ(psi_->getRows()[2].costLabel->getText(), "3 Power");
    EXPECT_EQ(psi_->getRows()[2].costLabel->getColorizable()->getForeground(), sf::Color(120, 120, 245));
    EXPECT_EQ(psi_->getRows()[3].actionLabel->getColorizable()->getForeground(), sf::Color(210, 40, 150));

    // By name once it is cleared: the "Action" headers marked.
    toggle("chkSkill");
    EXPECT_EQ(psi_->getRows()[1].actionLabel->getText(), "Alpha");
    EXPECT_EQ(psi_->getRows()[2].actionLabel->getText(), "Mid");
    EXPECT_EQ(psi_->getRows()[3].actionLabel->getText(), "Zeta");
    EXPECT_EQ(psi_->getRows()[0].actionLabel->getColorizable()->getForeground(), sf::Color::Cyan);
    EXPECT_EQ(psi_->getRows()[0].skillLabel->getColorizable()->getForeground(), sf::Color::White);
}

// With every check box ticked as the window starts, actions whose skill and
// level are alike stand in name order.
TEST_F(GuiWindowInfoPsiTest, AlikeSkillKeysKeepNameOrderAtTheStart)
{
    // The three share the key "Beam 04" and arrive in the order Zeta, Alpha, Mid, so neither the
    // key nor the order of arrival can produce the expected result.
    listing({"Psion: Zeta [Beam 4] 1 Psi", "Manuever: Alpha [Beam 4] 2 Power", "Psion: Mid [Beam 4] 3 Psi"});
    for (const char* name : {"chkPsion", "chkManeuver", "chkSkill", "chkUnlearned", "chkCurrent", "chkLearned"})
        EXPECT_TRUE(box(name)->isChecked()) << name;
    EXPECT_EQ(psi_->getWidth(), 310);
    EXPECT_EQ(psi_->getRows()[1].actionLabel->getText(), "Alpha");
    EXPECT_EQ(psi_->getRows()[2].actionLabel->getText(), "Mid");
    EXPECT_EQ(psi_->getRows()[3].actionLabel->getText(), "Zeta");
}

TEST_F(GuiWindowInfoPsiTest, TheSkillShowsTheLevelAgainstTheRequiredOne)
{
    skills[psiBeamSkill] = 49;
    skills[psiBoltSkill] = 10;
    // Sorted by key these are "Beam 04", "Bolt 00" and "Bolt 03". Against Beam 4 and Bolt 1 the
    // first is met exactly (yellow), the second exceeded (green) and the third not reached (red).
    listing({"Psion: Evasive Turn [Beam 4] 3 Cost", "Psion: Far [Bolt 3] 1 Psi", "Psion: Near [Bolt 0] 1 Psi"});
    const std::vector<GuiWindowInfoPsi::PsiRow>& rows = psi_->getRows();
    EXPECT_EQ(rows[1].skillLabel->getText(), "Beam 4");
    EXPECT_EQ(rows[1].skillLabel->getColorizable()->getForeground(), sf::Color::Yellow);
    EXPECT_EQ(rows[1].skillLabel->getTooltip()->getText(), "Learned on current level.\nYou have: 4\nRequired: 4");
    // By skill: "Bolt 00" before "Bolt 03".
    EXPECT_EQ(rows[2].actionLabel->getText(), "Near");
    EXPECT_EQ(rows[2].skillLabel->getColorizable()->getForeground(), sf::Color::Green);
    EXPECT_EQ(rows[3].skillLabel->getColorizable()->getForeground(), sf::Color::Red);
    EXPECT_EQ(rows[3].skillLabel->getTooltip()->getText(), "Unlearned.\nYou have: 1\nRequired: 3");
    // Hiding the current ones drops the Beam row and the two Bolt rows move up. Row 3 is then
    // unused and must lose its text and its tooltip, or the old "Unlearned." would stay behind.
    toggle("chkCurrent");
    EXPECT_EQ(rows[1].actionLabel->getText(), "Near");
    EXPECT_EQ(psi_->getShownCount(), 2);
    EXPECT_EQ(rows[3].actionLabel->getText(), "");
    EXPECT_FALSE(rows[3].skillLabel->getTooltip()->isEnabled());
}

TEST_F(GuiWindowInfoPsiTest, NamesReadCapitalisedAndAClickAsksAboutThem)
{
    // Entered under the tidied name and before the listing, because filling the rows is what gives
    // the label its tooltip.
    setActionDescriptionForTesting("Evasive Turn", "Turns away.");
    std::vector<std::string> lines;
    ChatFactory::setExecuteHookForTesting([&lines](const std::string& line, ChatOrigin) { lines.push_back(line); });
    // Capitals and the doubled space are evened out to "Evasive Turn". The same form serves as the
    // label, as the key to the description and as the name in the "/ask" line.
    listing({"Psion: EVASIVE  TURN [Beam 1] 1 Psi"});
    GuiWidgetLabel* action = psi_->getRows()[1].actionLabel;
    EXPECT_EQ(action->getText(), "Evasive Turn");
    EXPECT_EQ(action->getTooltip()->getText(), "Turns away.");
    GuiEvent event;
    action->getClickable()->getOnClick()(action, event);
    // A click on a row without an action sends nothing, so the collected lines still hold the
    // single question.
    GuiWidgetLabel* empty = psi_->getRows()[2].actionLabel;
    empty->getClickable()->getOnClick()(empty, event);
    EXPECT_EQ(lines, std::vector<std::string>{"/ask Evasive Turn"});
    // The description table isn't restored by TearDown, so the test clears its own entry.
    setActionDescriptionForTesting("Evasive Turn", "");
}

// The table is built with placeholder texts, without tooltips, in white;
// the first list replaces them.
TEST_F(GuiWindowInfoPsiTest, RowsShowTheirPlaceholdersUntilAListArrives)
{
    for (const GuiWindowInfoPsi::PsiRow& row : psi_->getRows()) {
        // Headers have fixed texts instead of placeholders and are checked after the loop.
        if (row.isHeader)
            continue;
        EXPECT_EQ(row.actionLabel->getText(), "ActionValue") << row.actionLabel->getName();
        EXPECT_EQ(row.skillLabel->getText(), "SkillValue") << row.skillLabel->getName();
        EXPECT_EQ(row.costLabel->getText(), "CostValue") << row.costLabel->getName();
        for (GuiWidgetLabel* label : {row.actionLabel, row.skillLabel, row.costLabel}) {
            EXPECT_FALSE(label->getTooltip()->isEnabled()) << label->getName();
            EXPECT_EQ(label->getColorizable()->getForeground(), sf::Color::White) << label->getName();
        }
    }
    EXPECT_EQ(psi_->getRows()[0].actionLabel->getText(), "Action");
    EXPECT_EQ(psi_->getRows()[31].skillLabel->getText(), "Skill");
    EXPECT_EQ(psi_->getRows()[62].costLabel->getText(), "Cost");
}

TEST_F(GuiWindowInfoPsiTest, BuildsTheBottomRowAroundClose)
{
    EXPECT_EQ(psi_->getTitle(), "Psion list");
    // Three columns of one header and 30 actions make 93 rows.
    EXPECT_EQ(psi_->getRows().size(), 93u);
    EXPECT_EQ(psi_->getRows()[31].actionLabel->getName(), "lblAction31");
    // Row 31 opens the second column, so its label stands one column width, 310, to the right of
    // the first column's: 2 + 310 = 312.
    EXPECT_EQ(psi_->getRows()[31].actionLabel->getX(), 122 + 310 - 120);
    // Row 33 is two rows below the header at 31. At 16 pixels a row and 3 from the top that gives
    // 35.
    EXPECT_EQ(psi_->getRows()[33].skillLabel->getY(), 16 * 2 + 3);
    GuiWidget* close = Gui::findWidget(psi_, "btnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getWidth(), 100);
    // The check boxes are placed from Close outwards, 2 pixels away on the left and 6 on the
    // right, so a change to Close's width moves them too.
    EXPECT_EQ(box("chkPsion")->getRight(), close->getX() - 2);
    EXPECT_EQ(box("chkUnlearned")->getX(), close->getRight() + 6);
    EXPECT_EQ(box("chkCurrent")->getX(), box("chkUnlearned")->getRight() + 2);
    EXPECT_EQ(box("chkSkill")->getY(), close->getY() + 4);
    EXPECT_TRUE(box("chkSkill")->isChecked());
    EXPECT_TRUE(box("chkLearned")->isChecked());
}

} // namespace
