// The older interface's widget base: tooltips from hover to hiding, the box
// layout, the registry's names, deletion by type id and the INI properties.

#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/bitmap_font.h"
#include "trellum/ini.h"
#include "widget_probes.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using CVClient::GuiWidget;
using CVClient::GuiWidgetContainer;
using CVClient::layoutTooltip;
using probes::Counts;
using probes::Probe;

// --- Tooltips ---------------------------------------------------------------------------

class LegacyWidgetTooltip : public probes::WidgetFixture {
protected:
    // The base set-up runs first because the widget is added through its helper. The tests of this
    // class then start with one "Hello" widget at 100, 100 whose tooltip takes fifty draws to
    // appear.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        widget = addTipped(100, 100, "Hello");
        widget->setTooltipDelay(50);
    }
    // Draws until one draws something; the number of that draw, or 0.
    int drawsUntilShown(int limit)
    {
        // Counting starts at 1, so a delay of 50 answers 50. Draws that show nothing still use up
        // the countdown, so a second call goes on from where the first one stopped.
        for (int i = 1; i <= limit; ++i)
            if (cursor->drawTooltip())
                return i;
        // No draw carries the number 0, so it can stand for "not within the limit".
        return 0;
    }

    Probe* widget = nullptr;
};

TEST_F(LegacyWidgetTooltip, ShowsAfterItsDelayBesideTheMouse)
{
    ASSERT_EQ(text_width("Hello"), 28);
    hover(widget, 110, 105);
    EXPECT_EQ(cursor->tooltip, widget->tooltip);
    // The anchor lies 15 pixels right of the pointer and 3 below it: 110 + 15 and 105 + 3.
    EXPECT_EQ(cursor->tooltipAnchorX, 125);
    EXPECT_EQ(cursor->tooltipAnchorY, 108);
    EXPECT_EQ(GameScreen::mouseX, 110);
    EXPECT_EQ(GameScreen::mouseY, 105);

    // Draws 1 to 49 only count down. The fiftieth, made below the loop, is the first that returns
    // a box.
    for (int i = 1; i < 50; ++i)
        ASSERT_FALSE(cursor->drawTooltip()) << "draw " << i;
    const auto shown = cursor->drawTooltip();
    // An assertion rather than an expectation: the checks below dereference the result and must
    // not run on an empty one.
    ASSERT_TRUE(shown);
    // The box is set off from the anchor by 8 and 16 pixels: 125 + 8 = 133 and 108 + 16 = 124.
    EXPECT_EQ(shown->left, 133);
    EXPECT_EQ(shown->top, 124);
    EXPECT_EQ(shown->textWidth, 28);
    EXPECT_EQ(shown->boxHeight, 12);
    EXPECT_EQ(shown->lines, std::vector<std::string>{"Hello"});
    // Text starts 2 pixels left of and above the box's corner: 133 - 2 and 124 - 2.
    EXPECT_EQ(shown->lineX(), 131);
    EXPECT_EQ(shown->lineY(0), 122);
    // It stays up while the mouse rests.
    EXPECT_TRUE(cursor->drawTooltip());
}

TEST_F(LegacyWidgetTooltip, BoxKeepsToTheScreen)
{
    // The anchor and line count go in; the corner comes out for a screen of 1024 by 768.
    struct Row {
        int anchorX, anchorY, lineCount, left, top;
    };
    // The shift back from the right or bottom edge comes before the lower limit of 16. In the
    // second row 1015 + 8 + 28 = 1051 is 27 too far, so left becomes 1023 - 27 = 996. In the
    // fourth, 70 lines need 840 pixels, which would push top to 768 - 840 = -72, and the limit
    // lifts it to 16.
    const Row rows[] = {
        {125, 108, 1, 133, 124},  // room everywhere
        {1015, 103, 1, 996, 119}, // 27 pixels over the right edge
        {-40, -40, 1, 16, 16},    // pushed off the left and top edges
        {100, 700, 70, 108, 16},  // taller than the screen: never above 16
        {100, 740, 2, 108, 744},  // ends at the bottom edge
    };
    for (const Row& row : rows) {
        // Repeating one word keeps the text width at 28 in all rows, so only the height changes
        // with the line count.
        const std::vector<std::string> lines(static_cast<std::size_t>(row.lineCount), "Hello");
        const auto box = layoutTooltip(row.anchorX, row.anchorY, lines, 1024, 768);
        EXPECT_EQ(box.left, row.left) << row.anchorX << "," << row.anchorY;
        EXPECT_EQ(box.top, row.top) << row.anchorX << "," << row.anchorY;
        // The height is 12 per line and is not cut to the screen, not even for the 840 pixels of
        // the tall row.
        EXPECT_EQ(box.boxHeight, 12 * row.lineCount);
    }
}

TEST_F(LegacyWidgetTooltip, LeavingAndComingBackKeepsTheCountdown)
{
    // Twenty of the fifty draws are spent here, which leaves 30 on the record.
    hover(widget, 110, 105);
    for (int i = 0; i < 20; ++i)
        ASSERT_FALSE(cursor->drawTooltip());
    // This point is outside the widget, so the update takes the anchor away from both the widget
    // and the cursor, but leaves the countdown as it is.
    hover(widget, 300, 300);
    EXPECT_EQ(cursor->tooltipAnchorX, -1);
    EXPECT_EQ(cursor->tooltipAnchorY, -1);
    EXPECT_EQ(widget->tooltipAnchorX, -1);
    // Sixty draws would be more than enough for the remaining 30. Without an anchor they neither
    // show the tooltip nor count down.
    EXPECT_EQ(drawsUntilShown(60), 0);
    EXPECT_EQ(widget->tooltip->countdown, 30);

    hover(widget, 110, 105);
    // The wait resumes at 30 instead of starting again at 50.
    EXPECT_EQ(drawsUntilShown(60), 30);
}

TEST_F(LegacyWidgetTooltip, MouseLeavingTheAnchorHidesAndEmptiesIt)
{
    hover(widget, 110, 105);
    // The tooltip has to be up first, since this test is about what hides a shown one.
    ASSERT_EQ(drawsUntilShown(50), 50);
    // Still inside the cursor-sized box around the anchor (125, 108).
    GameScreen::mouseX = 125 + 32;
    // The pointer now sits at a corner of the allowed box, 32 pixels off on both axes, and that
    // limit still counts as inside.
    GameScreen::mouseY = 108 - 32;
    EXPECT_TRUE(cursor->drawTooltip());

    // One more pixel on one axis is enough to hide it. The pointer is moved directly, without a
    // widget update, so the draw itself has to notice.
    GameScreen::mouseX = 125 + 33;
    EXPECT_FALSE(cursor->drawTooltip());
    EXPECT_EQ(cursor->tooltipAnchorX, -1);
    // Cursor and widget share one record, so what the cursor empties is lost to the widget as
    // well.
    EXPECT_EQ(widget->tooltip->text, "");
    EXPECT_FALSE(widget->tooltip->hasText);
    // Hiding by a draw puts the countdown back to the full delay, unlike leaving during the wait,
    // which keeps what is left.
    EXPECT_EQ(widget->tooltip->countdown, 50);
    // Without a text the widget offers no tooltip any more.
    hover(widget, 110, 105);
    EXPECT_EQ(cursor->tooltipAnchorX, -1);
}

TEST_F(LegacyWidgetTooltip, AnotherWidgetTakesTheCursorOver)
{
    Probe* other = addTipped(300, 100, "Other");
    hover(widget, 110, 105);
    // The last widget to be hovered wins: the cursor swaps its record and takes the new anchor,
    // 310 + 15 = 325.
    hover(other, 310, 105);
    EXPECT_EQ(cursor->tooltip, other->tooltip);
    EXPECT_EQ(cursor->tooltipAnchorX, 325);
    // The first one, now outside, only resets its own anchor.
    hover(widget, 310, 105);
    // Widgets are updated one after another, so a widget that finds the pointer outside must not
    // clear an anchor that another has just set.
    EXPECT_EQ(cursor->tooltip, other->tooltip);
    EXPECT_EQ(cursor->tooltipAnchorX, 325);
}

TEST_F(LegacyWidgetTooltip, HoveringCopiesTheWidgetsWrapWidth)
{
    hover(widget, 110, 105);
    // 180 is the width the widget got when it was made under a parent.
    EXPECT_EQ(widget->tooltip->maxWidth, 180);
    widget->tooltipMaxWidth = 40;
    // The width set on the widget reaches the record with the next hover, not at the assignment.
    hover(widget, 110, 105);
    EXPECT_EQ(widget->tooltip->maxWidth, 40);

    // A widget made without a parent wraps at 0: only line ends break.
    Counts& loneCounts = tally();
    // Being added to the root afterwards does not change the wrap width, which was settled in the
    // constructor.
    auto* lone = new Probe(0, 0, &loneCounts);
    root->addChild(lone);
    EXPECT_EQ(lone->tooltipMaxWidth, 0);
    // The size is set by hand so that the pointer at 5, 5 falls inside the widget.
    lone->w = 10;
    lone->h = 10;
    lone->setTooltipText("two words\nthree");
    hover(lone, 5, 5);
    hover(lone, 5, 5);
    // No delay was set on this widget, so the very first draw shows the tooltip.
    const auto shown = cursor->drawTooltip();
    ASSERT_TRUE(shown);
    // A broken line keeps its line feed at the end, and the space in "two words" does not break.
    EXPECT_EQ(shown->lines, (std::vector<std::string>{"two words\n", "three"}));
}

TEST_F(LegacyWidgetTooltip, ActiveSettersReachTheHeldRecordOnly)
{
    // The cursor holds no record yet, so both calls have nothing to write to and the widget's text
    // stays.
    CVClient::setActiveTooltipText("nobody");
    CVClient::setActiveTooltipMaxWidth(7);
    EXPECT_EQ(widget->tooltip->text, "Hello");

    hover(widget, 110, 105);
    CVClient::setActiveTooltipText("Live");
    // This writes to the record alone. A later hover would replace it with the widget's own
    // tooltipMaxWidth.
    CVClient::setActiveTooltipMaxWidth(90);
    EXPECT_EQ(widget->tooltip->getText(), "Live");
    EXPECT_EQ(widget->tooltip->maxWidth, 90);
}

TEST_F(LegacyWidgetTooltip, EachFrameDrawsTheTreeAndTheCursorTwice)
{
    widget->setTooltipDelay(4);
    hover(widget, 110, 105);
    // The tick is global. It starts from zero here so that the frame counter below can be compared
    // with 1, and it is reset again at the end for the tests that follow.
    gameTick().reset();
    updateWindow(0.02f);
    // The widget itself is drawn once in the frame; it is the tooltip that gets two draws, so a
    // delay of 4 is down to 2 afterwards.
    EXPECT_EQ(widget->counts->draws, 1);
    // Once as the root's child, once on its own: two draws of the countdown.
    EXPECT_EQ(widget->tooltip->countdown, 2);
    EXPECT_EQ(gameTick().frameCounter, 1);
    gameTick().reset();
}

// A live-value label hovers over the text its base was built with: a fixed
// label's base has the empty text, so only the pointer right at its x finds
// it; one built with its label hovers over the label's width.
TEST_F(LegacyWidgetTooltip, LabelHoverBoxIsTheWidthOfItsBaseText)
{
    // The 50 given here does not widen the hover box: w stays 0, and a pointer ten pixels in, at
    // 210, finds nothing.
    auto* fixed = new CVClient::GuiWidgetLabelVar("Name", 200, 100, 50, "Value", sf::Color::Red, sf::Color::Blue,
                                                  false, false);
    int value = 5;
    auto* hull = new CVClient::GuiWidgetLabelVar("Hull:", 300, 100, &value, 40, sf::Color::Red, sf::Color::Blue,
                                                 nullptr);
    // Each label is tried once inside and once outside its box. For the second label the last
    // pixel inside is its x plus the text width minus 1.
    const struct {
        CVClient::GuiWidgetLabelVar* label;
        int mouseX;
        bool shown;
    } rows[] = {
        {fixed, 210, false},
        {fixed, 200, true},
        {hull, 300 + text_width("Hull:") - 1, true},
        {hull, 300 + text_width("Hull:") + 5, false},
    };
    for (CVClient::GuiWidgetLabelVar* label : {fixed, hull}) {
        root->addChild(label);
        label->setTooltipText("tip");
    }
    EXPECT_EQ(fixed->w, 0);
    EXPECT_EQ(hull->w, text_width("Hull:"));
    for (const auto& row : rows) {
        // Cleared before each row, because a record left by the row before would make a miss look
        // like a hit.
        cursor->tooltip = nullptr;
        hover(row.label, row.mouseX, 105);
        EXPECT_EQ(cursor->tooltip == row.label->tooltip, row.shown) << row.mouseX;
    }
    // The fixed label still draws its label.
    fixed->draw(0.0f, 0, 0);
    EXPECT_EQ(fixed->text, "Name");
}

TEST(LegacyWidgetTooltipIds, CountToNineHundredNinetyNineThousandAndWrap)
{
    // The counter is set just below its end: 999998 and 999999 are handed out, then it goes back
    // to 0.
    CVClient::setNextTooltipIdForTesting(999998);
    const GuiTooltipInfo first;
    const GuiTooltipInfo second;
    const GuiTooltipInfo third;
    EXPECT_EQ(first.id, 999998);
    EXPECT_EQ(second.id, 999999);
    EXPECT_EQ(third.id, 0);
    EXPECT_EQ(first.maxWidth, 180);
    EXPECT_FALSE(first.hasText);
    // The id counter is shared by the whole program, so it is put back for the tests that run
    // later.
    CVClient::resetWidgetGlobalsForTesting();
}

TEST(LegacyWidgetTooltipNoCursor, HoversAndDrawsWithoutRegistryOrCursor)
{
    // Declared outside the block because the widget reports its destruction here and the test
    // reads it after the block has ended.
    Counts counts;
    CVClient::GuiMouseState mouse;
    mouse.x = 5;
    mouse.y = 5;
    {
        // The widget lives on the stack and belongs to no tree. It is updated first with no
        // registry at all, then with a registry that has no cursor.
        Probe lone(0, 0, &counts);
        lone.w = 10;
        lone.h = 10;
        lone.setTooltipText("tip");
        lone.update(0.0f, &mouse, 0, 0);
        EXPECT_FALSE(lone.drawTooltip());
        CVClient::setActiveTooltipText("x");
        EXPECT_EQ(find_widget("anything"), nullptr);

        auto* root = new GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        // There is a registry now but its cursor was not set, so the hover has nobody to hand the
        // record to and the text stays as it was.
        lone.update(0.0f, &mouse, 0, 0);
        EXPECT_EQ(lone.tooltip->text, "tip");
        // Deleting the registry takes the root along and clears the global pointer, so the stack
        // widget is destroyed at the end of the block with no registry present.
        delete widgetRegistry;
    }
    EXPECT_EQ(widgetRegistry, nullptr);
    EXPECT_TRUE(counts.destroyed);
}

// --- Registry and deletion ------------------------------------------------------------------

class LegacyWidgetRegistry : public probes::WidgetFixture {};

TEST_F(LegacyWidgetRegistry, TypeNames)
{
    // Ids 1 to 57 have names. The rows test both ends of that range and the values just outside,
    // and INT_MIN checks that a far negative id gets the fallback too.
    const std::pair<int, const char*> rows[] = {
        {1, "T_WIDGET_ACTION"},   {7, "T_WIDGET_CONTAINER"}, {13, "T_WIDGET_CONTAINERSCROLLABLE"},
        {32, "T_WIDGET_TOOLTIPTARGET"}, {33, "T_WINDOW"},    {43, "T_WINDOW_MANAGER"},
        {57, "T_WINDOW_MAP"},     {58, "T_WIDGET_???"},      {0, "T_WIDGET_???"},
        {-1, "T_WIDGET_???"},     {INT_MIN, "T_WIDGET_???"},
    };
    for (const auto& [type, name] : rows)
        EXPECT_EQ(widget_type_name(type), name) << type;
}

TEST_F(LegacyWidgetRegistry, FirstNameWinsAndLookupsNeverInsert)
{
    Counts& a = tally();
    Counts& b = tally();
    Probe* first = addProbe(0, 0, &a);
    Probe* second = addProbe(0, 0, &b);
    widgetRegistry->add(first, "panel");
    // The name is taken, so this call changes nothing; the same widget can still be added under a
    // free name.
    widgetRegistry->add(second, "panel");
    widgetRegistry->add(second, "other");
    EXPECT_EQ(find_widget("panel"), first);
    EXPECT_EQ(find_widget("missing"), nullptr);
    // Counted after the failed lookup on purpose: "panel" and "other" make two, and "missing" must
    // not have been added by asking for it.
    EXPECT_EQ(widgetRegistry->names.size(), 2u);
    EXPECT_EQ(find_widget<Probe>("panel"), first);
    // A name registered for another class gives null.
    EXPECT_EQ(find_widget<CVClient::GuiWidgetAction>("panel"), nullptr);

    // With false only the name goes and the widget lives on.
    widgetRegistry->remove("panel", false);
    EXPECT_EQ(find_widget("panel"), nullptr);
    EXPECT_FALSE(a.destroyed);
    // Asking for deletion under an unknown name must simply do nothing.
    widgetRegistry->remove("never registered", true);
}

TEST_F(LegacyWidgetRegistry, DeleteWidgetWarnings)
{
    testing::internal::CaptureStdout();
    delete_widget(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING delete_widget: Given widget is nullptr!\n");

    Counts& counts = tally();
    auto* bare = new Probe(0, 0, &counts);
    // Type 0 lies below the known ids, so the call warns and leaves the widget alone.
    bare->type = 0;
    testing::internal::CaptureStdout();
    delete_widget(bare);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING delete_widget: Attempted to delete widget of unknown type #0 = \"T_WIDGET_???\"!\n");
    EXPECT_FALSE(counts.destroyed);
    // The widget was refused above and was never put in the tree, so the test has to free it.
    delete bare;
}

TEST_F(LegacyWidgetRegistry, DeletesOnlyWhenTheIdNamesTheClass)
{
    // A container answers to id 7 alone; every other id in range is silently
    // left alone, and ids outside 1 .. 57 warn.
    for (int type = -1; type <= 60; ++type) {
        Counts& counts = tally();
        auto* probe = new Probe(0, 0, &counts);
        // Only the id changes; the object is still a container. Deletion needs both to agree,
        // which here happens at 7.
        probe->type = type;
        testing::internal::CaptureStdout();
        delete_widget(probe);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(counts.destroyed, type == 7) << type;
        EXPECT_EQ(!printed.empty(), type < 1 || type > 57) << type;
        // At type 7 the widget is already gone and a second delete would free it twice. For the
        // other ids it is still owned by the test.
        if (!counts.destroyed)
            delete probe;
    }
    // A text field carries its own id and is deleted as one.
    Counts& fieldCounts = tally();
    auto* field = new probes::CountingInput(false, &fieldCounts);
    testing::internal::CaptureStdout();
    delete_widget(field);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Each way a shown tooltip's widget can be deleted: afterwards the cursor
// holds nothing, draws nothing and the widget's names are gone.
struct DeletionRoute {
    // Also used as the suffix of the generated test's name, so it must be a valid identifier part
    // and differ between routes.
    const char* name;
    // Both pointers are passed to all routes, though one works by the registered name and ignores
    // them.
    std::function<void(GuiWidgetContainer* root, GuiWidget* widget)> remove;
};

// Joining the two bases gives the parameterised test the fixture's root and cursor as well as
// GetParam.
class LegacyWidgetDeletion : public probes::WidgetFixture, public testing::WithParamInterface<DeletionRoute> {};

TEST_P(LegacyWidgetDeletion, CursorNeverKeepsAFreedRecord)
{
    Probe* widget = addTipped(100, 100, "Hello");
    widgetRegistry->add(widget, "shown");
    // A second name for the same widget: deleting by "shown" must also drop "alias", or the lookup
    // would return a freed widget.
    widgetRegistry->add(widget, "alias");
    hover(widget, 110, 105);
    ASSERT_TRUE(cursor->drawTooltip());

    // Fetched before the deletion, because reading it through the widget afterwards would touch
    // freed memory.
    const Counts* counts = widget->counts;
    GetParam().remove(root, widget);
    EXPECT_TRUE(counts->destroyed);
    EXPECT_EQ(cursor->tooltip, nullptr);
    EXPECT_FALSE(cursor->drawTooltip());
    EXPECT_EQ(find_widget("shown"), nullptr);
    EXPECT_EQ(find_widget("alias"), nullptr);
    // The freed pointer is only compared with the children here, not followed.
    for (GuiWidget* child : root->children())
        EXPECT_NE(child, widget);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, LegacyWidgetDeletion,
    testing::Values(DeletionRoute{"DeleteWidget",
                                  [](GuiWidgetContainer* root, GuiWidget* widget) {
                                      // This call frees the widget and its names but does not
                                      // touch the parent's list.
                                      delete_widget(widget);
                                      // The owner's slot would dangle otherwise.
                                      auto& list = root->children();
                                      list.erase(std::remove(list.begin(), list.end(), widget), list.end());
                                  }},
                    DeletionRoute{"RemoveChild",
                                  [](GuiWidgetContainer* root, GuiWidget* widget) { root->removeChild(widget); }},
                    DeletionRoute{"RegistryRemove",
                                  [](GuiWidgetContainer*, GuiWidget*) { widgetRegistry->remove("shown", true); }}),
    [](const testing::TestParamInfo<DeletionRoute>& info) { return std::string(info.param.name); });

TEST_F(LegacyWidgetRegistry, TearingDownTheTreeForgetsCursorAndNames)
{
    Probe* panel = addTipped(100, 100, "Hello");
    widgetRegistry->add(panel, "panel");
    hover(panel, 110, 105);
    ASSERT_TRUE(cursor->drawTooltip());

    const Counts* counts = panel->counts;
    // The registry owns the root, so the whole tree goes with it, and the fixture's root and
    // cursor point at freed objects until they are replaced below.
    delete widgetRegistry;
    EXPECT_EQ(widgetRegistry, nullptr);
    EXPECT_TRUE(counts->destroyed);
    EXPECT_EQ(find_widget("panel"), nullptr);
    // Warns and returns even while there is no registry.
    delete_widget(nullptr);

    // The HUD's reset builds the next one.
    root = new GuiWidgetContainer(0, 0);
    widgetRegistry = new GuiWidgetRegistry(root);
    cursor = new CVClient::GuiWidgetCursor(nullptr);
    root->addChild(cursor);
    // The registry keeps the cursor in a field of its own, set separately from adding it to the
    // root's children.
    widgetRegistry->cursor = cursor;
    Probe* next = addTipped(100, 100, "Again");
    hover(next, 110, 105);
    EXPECT_TRUE(cursor->drawTooltip());
}

TEST_F(LegacyWidgetRegistry, DeletingTheCursorLeavesNoHolder)
{
    Probe* panel = addTipped(100, 100, "Hello");
    // Removing a child deletes it, so the fixture's cursor must not be used from here on; the
    // checks go through the registry.
    root->removeChild(cursor);
    EXPECT_EQ(widgetRegistry->cursor, nullptr);
    hover(panel, 110, 105);
    CVClient::setActiveTooltipText("x");
    // The hover found no cursor to hold the record, so the setter had nothing to write to.
    EXPECT_EQ(panel->tooltip->text, "Hello");
}

// --- INI properties ----------------------------------------------------------------------

Trellum::IniFile section(Trellum::IniFile::NarrowSection keys)
{
    // Puts the keys in a single section named "w", the name the tests below load. They arrive by
    // value, so the rows of a table can be passed and stay intact.
    return Trellum::IniFile(Trellum::IniFile::NarrowSections{{"w", std::move(keys)}});
}

class LegacyWidgetIni : public probes::WidgetFixture {};

TEST_F(LegacyWidgetIni, GeometryVisibilityAndTooltip)
{
    // The text holds a backslash followed by an n, not a line feed; loading turns the pair into a
    // real one.
    Trellum::IniFile ini = section({{"enabled", "false"},
                                    {"x", "12"},
                                    {"y", "34"},
                                    {"w", "50"},
                                    {"h", "20"},
                                    {"tooltipText", "line1\\nline2"},
                                    {"tooltipDelay", "7"},
                                    {"tooltipMaxWidth", "300"}});
    Counts& counts = tally();
    Probe* widget = addProbe(1, 2, &counts);
    // The widget needs a text beforehand: the tooltip keys are applied to one that has a tooltip,
    // as the plain widget at the end shows.
    widget->setTooltipText("a");
    widget->loadProperties(ini, "w");
    EXPECT_FALSE(widget->visible);
    EXPECT_EQ(widget->x, 12);
    EXPECT_EQ(widget->y, 34);
    EXPECT_EQ(widget->w, 50);
    EXPECT_EQ(widget->h, 20);
    EXPECT_EQ(widget->tooltip->text, "line1\nline2");
    EXPECT_EQ(widget->tooltip->countdown, 7);
    EXPECT_EQ(widget->tooltip->delay, 7);
    EXPECT_EQ(widget->tooltip->maxWidth, 300);
    // The width goes to the widget as well as to the record, otherwise the next hover would copy
    // the old value back over it.
    EXPECT_EQ(widget->tooltipMaxWidth, 300);

    // Inside the loaded box, which runs from 12, 34 and is 50 by 20. The wait is the loaded 7, so
    // six draws show nothing.
    hover(widget, 20, 40);
    for (int i = 1; i < 7; ++i)
        ASSERT_FALSE(cursor->drawTooltip());
    const auto shown = cursor->drawTooltip();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->lines.size(), 2u);
    EXPECT_EQ(widget->tooltip->maxWidth, 300);

    Counts& plainCounts = tally();
    Probe* plain = addProbe(1, 2, &plainCounts);
    plain->loadProperties(ini, "w");
    EXPECT_FALSE(plain->visible);
    EXPECT_EQ(plain->x, 12);
    EXPECT_EQ(plain->h, 20);
    // Geometry and visibility come from the same section, but a widget without a tooltip text
    // keeps its tooltip defaults.
    EXPECT_FALSE(plain->tooltip->hasText);
    EXPECT_EQ(plain->tooltip->countdown, 0);
    EXPECT_EQ(plain->tooltip->maxWidth, 180);
}

TEST_F(LegacyWidgetIni, OddValuesKeepOrConvert)
{
    struct Row {
        Trellum::IniFile::NarrowSection keys;
        int x;
        int w;
        bool visible;
    };
    // Starting from x 5, w 9 and visible: text that is no number, or an empty value, gives 0,
    // while a number too large for an int keeps the old 5. Negative sizes are taken as they are,
    // and "maybe" leaves the widget visible where "0" hides it.
    const Row rows[] = {
        {{}, 5, 9, true},
        {{{"x", "abc"}}, 0, 9, true},
        {{{"x", ""}}, 0, 9, true},
        {{{"x", "99999999999"}}, 5, 9, true},
        {{{"w", "-5"}}, 5, -5, true},
        {{{"enabled", "maybe"}}, 5, 9, true},
        {{{"enabled", "0"}}, 5, 9, false},
    };
    for (const Row& row : rows) {
        Trellum::IniFile ini = section(row.keys);
        Counts& counts = tally();
        // A new widget for each row, so no value carries over from the row before.
        Probe widget(5, 6, &counts);
        widget.w = 9;
        EXPECT_NO_THROW(widget.loadProperties(ini, "w"));
        EXPECT_EQ(widget.x, row.x);
        EXPECT_EQ(widget.y, 6);
        EXPECT_EQ(widget.w, row.w);
        EXPECT_EQ(widget.visible, row.visible);
        // A section that does not exist changes nothing.
        widget.loadProperties(ini, "nowhere");
        EXPECT_EQ(widget.x, row.x);
    }
}

TEST_F(LegacyWidgetIni, TooltipKeysAtTheirEdges)
{
    Probe* widget = addTipped(0, 0, "a\nb");
    widget->setTooltipDelay(4);
    // A missing text key keeps the text, line feed included; the delay
    // defaults to the countdown.
    Trellum::IniFile empty = section({});
    widget->loadProperties(empty, "w");
    EXPECT_EQ(widget->tooltip->text, "a\nb");
    EXPECT_EQ(widget->tooltip->delay, 4);
    EXPECT_EQ(widget->tooltipMaxWidth, 180);

    // Long enough to show that the text is taken whole and not cut to a buffer size.
    const std::string longText(5000, 'x');
    Trellum::IniFile odd = section({{"tooltipText", longText}, {"tooltipDelay", "-1"}, {"enableDebugDrawing", "true"}});
    widget->loadProperties(odd, "w");
    // This key is read from a widget's section but sets a switch shared by all of them.
    EXPECT_TRUE(CVClient::debugDrawing);
    EXPECT_EQ(widget->tooltip->text, longText);
    // A negative delay never shows and never counts on.
    hover(widget, 10, 10);
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(cursor->drawTooltip());
    // Counting stops at once for a negative value; otherwise a hundred draws would have moved it
    // far below -1.
    EXPECT_EQ(widget->tooltip->countdown, -1);
}

} // namespace
