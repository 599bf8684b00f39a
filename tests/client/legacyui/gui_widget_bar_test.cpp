// Progress bars, sliders with their number field, stacks and selections of
// the older interface.

#include "legacy_widget_support.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_selection.h"
#include "client/legacyui/gui_widget_stack.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/world/starnet_ships.h"

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

using CVClient::GuiMouseState;
using CVClient::GuiWidgetInputText;
using CVClient::GuiWidgetProgressBar;
using CVClient::GuiWidgetSelection;
using CVClient::GuiWidgetSlider;
using CVClient::GuiWidgetStack;

// The sheet is a member so that it outlives the bars, which the tests build as locals and hand its
// address.
class LegacyBar : public legacytest::WidgetTest {
protected:
    SpriteSheet sheet;
};

// The fill is width times value over max, capped at the full width: 128 * 512 / 1024 gives 64,
// while 5000 of 1024 gives 128 instead of running past the end. A max of 0 leaves the background
// alone. The two last rows hold products beyond 32 bits, such as 128 * 50000000, and must still
// come out as 64 and 128.
TEST_F(LegacyBar, FillFollowsValueAgainstMax)
{
    const struct {
        int w;
        unsigned max, value;
        int fill; // -1: background only
    } rows[] = {
        {128, 1024, 512, 64},
        {128, 1024, 5000, 128},
        {128, 0, 512, -1},
        {128, 100000000, 50000000, 64},
        {128, 4294967295u, 4294967295u, 128},
    };
    for (const auto& row : rows) {
        // Clearing per row makes index 0 this bar's background and index 1 its fill.
        drawn.clear();
        // The bar is given the address of the value, so the variable has to be declared before the
        // bar and stay alive through the draw.
        unsigned value = row.value;
        GuiWidgetProgressBar bar(&sheet, 40, 100, row.w, 8, 1, row.max, 0, &value, sf::Color::Red, sf::Color::Blue, 0,
                                 nullptr);
        EXPECT_EQ(bar.getType(), CVClient::T_WIDGET_PROGRESSBAR);
        bar.draw(1.0f, 0, 0);
        // This asserts, because the checks below index into the list and would read past its end
        // if a call were absent.
        ASSERT_EQ(drawn.size(), row.fill < 0 ? 1u : 2u) << row.max << " " << row.value;
        EXPECT_EQ(drawn[0].frame, 2);
        EXPECT_EQ(drawn[0].w, row.w);
        EXPECT_EQ(drawn[0].colour, sf::Color::Blue);
        if (row.fill >= 0) {
            EXPECT_EQ(drawn[1].frame, 6);
            EXPECT_EQ(drawn[1].w, row.fill) << row.max << " " << row.value;
            EXPECT_EQ(drawn[1].colour, sf::Color::Red);
        }
    }
}

// A bar without a value pointer still draws its background. The list is not cleared in between, so
// the second count of 1 means that the bar of width -5 added nothing at all.
TEST_F(LegacyBar, WithoutValueOrWidthDrawsLittle)
{
    GuiWidgetProgressBar noValue(&sheet, 0, 0, 128, 8, 1, 100, 0, nullptr, sf::Color::Red, sf::Color::Blue, 0, nullptr);
    noValue.draw(1.0f, 0, 0);
    EXPECT_EQ(drawn.size(), 1u);
    unsigned value = 5;
    GuiWidgetProgressBar negative(&sheet, 0, 0, -5, 8, 1, 100, 0, &value, sf::Color::Red, sf::Color::Blue, 0, nullptr);
    negative.draw(1.0f, 0, 0);
    EXPECT_EQ(drawn.size(), 1u);
}

// --- Slider -----------------------------------------------------------------------------------

class LegacySlider : public legacytest::WidgetTest {
protected:
    // The slider's graphics come from a global slot, so the slot has to be filled before a test
    // draws one.
    void SetUp() override
    {
        WidgetTest::SetUp();
        sheet.frameSize = 16;
        graphic_frame_small = &sheet;
    }
    void TearDown() override
    {
        // The slot points at a member of this fixture and would dangle in the next test if it were
        // left set.
        graphic_frame_small = nullptr;
        WidgetTest::TearDown();
    }
    // Each call builds a fresh mouse state. The left event is 1 for a press, 3 while held, 2 for a
    // release and 0 for none. What lasts between calls, such as a drag, lives in the slider.
    void mouse(GuiWidgetSlider& slider, int x, int y, int leftEvent, int leftHeld)
    {
        GuiMouseState state = mouseAt(x, y, leftEvent, leftHeld);
        slider.update(1.0f, &state, 0, 0);
    }

    SpriteSheet sheet;
    // It is a fixture member, so it is still alive when a test's local slider, which is linked to
    // it, is destroyed.
    GuiWidgetInputText field{nullptr, nullptr, 0, 0, 40, true, nullptr};
};

// The range 1 to 41 is kept as 0 to 40, so one pixel of the 100 wide track is worth 40 / 100 =
// 0.4. The widget itself is 16 wider than its track.
TEST_F(LegacySlider, RangeStepAndTrackPress)
{
    GuiWidgetSlider slider(0, 0, 10, 20, 100, 1, 41, 0, nullptr);
    slider.setLinkedInput(&field);
    EXPECT_EQ(slider.min, 0);
    EXPECT_EQ(slider.max, 40);
    EXPECT_FLOAT_EQ(slider.step, 0.4f);
    EXPECT_EQ(slider.w, 116);
    EXPECT_EQ(slider.getType(), CVClient::T_WIDGET_SLIDER);
    // Track starts at x + 8, its row at y + 16.
    mouse(slider, 18 + 50, 44, 1, 1);
    EXPECT_EQ(field.text, "20");
    EXPECT_EQ(slider.value, 20);
    EXPECT_EQ(slider.getValue(), 20);
}

TEST_F(LegacySlider, DragStopsAtTheEndsAndFieldLeadsOtherwise)
{
    GuiWidgetSlider slider(0, 0, 10, 20, 100, 1, 41, 0, nullptr);
    slider.setLinkedInput(&field);
    field.setInt(20);
    // An update without a press copies the field's number into the slider. The knob's place
    // depends on it: 20 / 0.4 is 50 pixels along the track, plus the 8 before it.
    mouse(slider, 0, 0, 0, 0);
    ASSERT_EQ(slider.value, 20);
    // The knob starts at x + 58.
    mouse(slider, 10 + 58 + 3, 44, 1, 1);
    EXPECT_TRUE(slider.dragging);
    // Once a drag has begun the mouse may leave the widget. Positions beyond either end give the
    // end values 40 and 0.
    mouse(slider, 10 + 300, 44, 3, 1);
    EXPECT_EQ(field.text, "40");
    EXPECT_EQ(slider.value, 40);
    mouse(slider, -100000, 44, 3, 1);
    EXPECT_EQ(field.text, "0");
    mouse(slider, 100000, 44, 2, 0);
    EXPECT_FALSE(slider.dragging);

    // A number typed beyond the range is taken over as it stands. Only the drawing holds the knob
    // back: 55 / 0.4 would be 137 pixels along, yet it is drawn at the track's end, 8 + 100.
    field.text = "55";
    mouse(slider, 0, 0, 0, 0);
    EXPECT_EQ(slider.value, 55);
    drawn.clear();
    slider.draw(1.0f, 0, 0);
    const auto knobs = calls("frame");
    ASSERT_EQ(knobs.size(), 1u);
    EXPECT_EQ(knobs[0].frame, 67);
    EXPECT_EQ(knobs[0].x, 10 + 108);

    // The bounds may come in either order, and the field receives them sorted. The step is now
    // taken over the whole widget width of 116, where the constructor used the track's 100.
    slider.setRange(41, 1);
    EXPECT_EQ(field.minValue, 1);
    EXPECT_EQ(field.maxValue, 41);
    EXPECT_FLOAT_EQ(slider.step, 40.0f / 116.0f);
}

// The rows cover a range of no length, a track of no width and a width of -16, which the extra 16
// pixels turn into a widget width of 0. Each is tried with an empty text, letters, a number too
// large for an int and a negative one.
TEST_F(LegacySlider, EmptyRangeOrWidthNeverDivides)
{
    const struct {
        int width, min, max;
    } rows[] = {{100, 5, 5}, {0, 1, 41}, {-16, 1, 41}};
    for (const auto& row : rows) {
        GuiWidgetSlider slider(0, 0, 0, 0, row.width, row.min, row.max, 0, nullptr);
        slider.setLinkedInput(&field);
        for (const char* text : {"", "abc", "99999999999", "-5"}) {
            field.text = text;
            mouse(slider, 10, 20, 1, 1);
            mouse(slider, 100000, 20, 3, 1);
            mouse(slider, -100000, 20, 2, 0);
            // Whatever the field makes of such a text, slider and field must agree after press,
            // drag and release.
            EXPECT_EQ(slider.value, field.getInt()) << text;
            slider.draw(1.0f, 0, 0);
        }
    }
    // Without a field the slider keeps the number itself: 50 pixels along at 0.4 each is again 20.
    GuiWidgetSlider unlinked(0, 0, 0, 0, 100, 1, 41, 0, nullptr);
    mouse(unlinked, 8 + 50, 20, 1, 1);
    EXPECT_EQ(unlinked.value, 20);
    EXPECT_EQ(unlinked.getValue(), 20);
}

// --- Stack ------------------------------------------------------------------------------------

// A widget that records where it was drawn and updated.
class Spot : public CVClient::GuiWidgetText {
public:
    Spot(int w, int h) : GuiWidgetText(0, 0, "", sf::Color::White, nullptr)
    {
        this->w = w;
        this->h = h;
    }
    void draw(float, int parentX, int parentY) override
    {
        drawX = parentX;
        drawY = parentY;
    }
    void update(float, GuiMouseState*, int parentX, int parentY) override
    {
        updateX = parentX;
        updateY = parentY;
    }
    // The value -1 marks a spot that was never drawn or updated, as the tests place their stacks
    // at offsets of 0 or more.
    int drawX = -1, drawY = -1, updateX = -1, updateY = -1;
};

class LegacyStack : public legacytest::WidgetTest {
protected:
    void TearDown() override
    {
        // The ships are global, so the state set by the cloak test has to be taken back for the
        // tests after it.
        ships[1].state = 0;
        WidgetTest::TearDown();
    }
    // The returned pointers are for reading positions while the stack lives. Nothing here deletes
    // the spots.
    std::vector<Spot*> fill(GuiWidgetStack& stack, int count, int w, int h)
    {
        std::vector<Spot*> spots;
        for (int i = 0; i < count; ++i) {
            spots.push_back(new Spot(w, h));
            stack.addChild(spots.back());
        }
        return spots;
    }
};

TEST_F(LegacyStack, RowsWrapAtTheLimit)
{
    GuiWidgetStack stack(0, 0, 4, 0, 100, 20, 2, nullptr);
    EXPECT_EQ(stack.getType(), CVClient::T_WIDGET_STACK);
    auto spots = fill(stack, 6, 30, 10);
    spots[5]->visible = false;
    stack.draw(1.0f, 0, 0);
    // Each spot takes 30 plus a gap of 4. After the one at 68 the next would start at 102, past
    // the limit of 100, so it goes to x 0 one row of 20 further down.
    const int expected[][2] = {{0, 0}, {34, 0}, {68, 0}, {0, 20}, {34, 20}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(spots[i]->drawX, expected[i][0]) << i;
        EXPECT_EQ(spots[i]->drawY, expected[i][1]) << i;
    }
    EXPECT_EQ(spots[5]->drawX, -1);
    EXPECT_EQ(spots[0]->parent, &stack);
}

TEST_F(LegacyStack, ColumnsWrapIntoOneSecondColumn)
{
    GuiWidgetStack stack(0, 0, 0, 8, 20, 100, 1, nullptr);
    auto spots = fill(stack, 5, 10, 10);
    stack.draw(1.0f, 0, 0);
    // A spot is 10 high with a gap of 8. The start at 18 is still within the limit of 20, but 36
    // is not, so the third spot opens a column at x 100. The next wrap returns to that same
    // column, which puts the fifth spot on top of the third.
    const int expected[][2] = {{0, 0}, {0, 18}, {100, 0}, {100, 18}, {100, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(spots[i]->drawX, expected[i][0]) << i;
        EXPECT_EQ(spots[i]->drawY, expected[i][1]) << i;
    }
}

TEST_F(LegacyStack, OddLimitsAndManyChildren)
{
    // No spot fits a limit of 0 or less. The test passes when drawing and updating 1000 children
    // and a null one comes to an end without a crash, so it needs no expectations.
    for (int limit : {0, -10}) {
        GuiWidgetStack stack(0, 0, 4, 4, limit, 20, 2, nullptr);
        fill(stack, 1000, 3, 3);
        stack.addChild(nullptr);
        stack.draw(1.0f, 0, 0);
        GuiMouseState state = mouseAt(0, 0);
        stack.update(1.0f, &state, 0, 0);
    }
}

TEST_F(LegacyStack, CloakedShipLowersTheListAndRaisesTheTooltip)
{
    CVClient::GuiWidgetTooltipTarget target;
    target.visible = false;
    // The target is a local behind a global pointer, which is why the pointer is cleared at the
    // end of the test.
    CVClient::tooltipTarget = &target;
    GuiWidgetStack stack(5, 0, 0, 3, 0, 0, 0, nullptr);
    auto spots = fill(stack, 1, 10, 10);
    ships[1].state = 0x2;
    // At x 8 the mouse misses the area that raises the tooltip. At x 20 and the same height it
    // hits it.
    GuiMouseState state = mouseAt(8, 20);
    stack.update(1.0f, &state, 0, 0);
    EXPECT_FALSE(target.visible);
    state = mouseAt(20, 20);
    stack.update(1.0f, &state, 0, 0);
    stack.draw(1.0f, 0, 0);
    // While the ship is cloaked, the update hands its children a y that is 40 greater than the one
    // the draw hands them.
    EXPECT_EQ(spots[0]->updateY, spots[0]->drawY + 40);
    EXPECT_TRUE(target.visible);
    EXPECT_EQ(target.x, 0);
    EXPECT_EQ(target.w, 35);
    EXPECT_EQ(target.h, 35);
    EXPECT_EQ(target.tooltip->text, "Your ship is currently cloaked");
    CVClient::tooltipTarget = nullptr;
}

TEST_F(LegacyStack, SetVisibleReachesEveryChild)
{
    GuiWidgetStack stack(0, 0, 0, 3, 0, 0, 0, nullptr);
    auto spots = fill(stack, 2, 10, 10);
    stack.setVisible(false);
    EXPECT_FALSE(spots[0]->visible);
    EXPECT_FALSE(spots[1]->visible);
}

// --- Selection --------------------------------------------------------------------------------

std::vector<int> selections;
// The callback receives nothing but an index, so the widget it is to rebuild has to be reachable
// through a global.
GuiWidgetSelection* rebuilt = nullptr;
void recordSelect(int index) { selections.push_back(index); }
void rebuildOnSelect(int index)
{
    selections.push_back(index);
    rebuilt->clearOptions();
}

class LegacySelection : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The record is global and would otherwise still hold the indices of the test before.
        selections.clear();
    }
};

TEST_F(LegacySelection, OptionsButtonsAndSelect)
{
    GuiWidgetSelection selection(0, 0, 100, 50, recordSelect, nullptr);
    EXPECT_EQ(selection.getType(), CVClient::T_WIDGET_SELECTION);
    selection.addOption(0, "Alpha");
    selection.addOption(1, "Beta");
    ASSERT_EQ(selection.childList.size(), 2u);
    EXPECT_EQ(selection.childList[0]->y, 0);
    EXPECT_EQ(selection.childList[1]->y, 12);
    EXPECT_EQ(selection.totalHeight, 20);
    selection.select(1);
    EXPECT_EQ(selections, std::vector<int>{1});
    // Two options exist, so 2 and -1 are just outside either end. Both are ignored and the
    // callback is not called.
    selection.select(2);
    selection.select(-1);
    EXPECT_EQ(selections, std::vector<int>{1});
    EXPECT_EQ(selection.indexOf("Beta"), 1);
    EXPECT_EQ(selection.indexOf("Gamma"), -1);
    EXPECT_EQ(selection.getOptionText(0), "Alpha");
    EXPECT_EQ(selection.getOptionText(7), "");
    // Replacing an option keeps its place.
    selection.addOption(1, "Bravo");
    EXPECT_EQ(selection.childList.size(), 2u);
    EXPECT_EQ(selection.getOptionText(1), "Bravo");
    EXPECT_EQ(selection.totalHeight, 20);
    // A negative index has nothing to check afterwards. The call merely has to return without
    // harm.
    selection.addOption(-1, "Odd");
}

TEST_F(LegacySelection, ClearAndRemoveDeleteEveryButton)
{
    GuiWidgetSelection selection(0, 0, 100, 50, recordSelect, nullptr);
    selection.setOptions({{0, "a"}, {1, "b"}, {2, "c"}});
    ASSERT_EQ(selection.childList.size(), 3u);
    // Removing leaves a null entry instead of closing the gap, so the later options keep their
    // index and their place, 2 * 12 = 24. The draw below therefore has to step over a null child.
    selection.removeOption(1);
    EXPECT_EQ(selection.childList[1], nullptr);
    EXPECT_EQ(selection.childList[2]->y, 24);
    selection.draw(1.0f, 0, 0);
    selection.clearOptions();
    EXPECT_TRUE(selection.childList.empty());
    EXPECT_TRUE(selection.options.empty());
    // A map with a gap builds buttons up to it.
    selection.setOptions({{0, "a"}, {2, "c"}});
    EXPECT_EQ(selection.childList.size(), 1u);
}

TEST_F(LegacySelection, PressSelectsAndACallbackMayRebuild)
{
    GuiWidgetSelection selection(10, 10, 100, 50, rebuildOnSelect, nullptr);
    rebuilt = &selection;
    selection.setOptions({{0, "Alpha"}, {1, "Beta"}});
    // The second row starts at 10 + 12 = 22, so y 24 lies on Beta. The event is a release, with
    // the button no longer held.
    GuiMouseState press = mouseAt(12, 24, 2, 0);
    selection.update(1.0f, &press, 0, 0);
    // The callback empties the child list while the update is still in progress. The update must
    // cope with that and must report the choice just once.
    EXPECT_EQ(selections, std::vector<int>{1});
    EXPECT_TRUE(selection.childList.empty());
    rebuilt = nullptr;
}

} // namespace
