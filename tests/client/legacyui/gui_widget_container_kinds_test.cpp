// The older interface's container kinds: the sliding bottom panel, image
// panels, pages and the scrolled list. The framed group's drawing has its
// window test.

#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_fieldset.h"
#include "client/legacyui/gui_widget_container_image.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/runtime/fatal_error.h"
#include "trellum/ini.h"
#include "widget_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using CVClient::GuiWidget;
using CVClient::GuiWidgetContainerAnimate;
using CVClient::GuiWidgetContainerImage;
using CVClient::GuiWidgetContainerImageAnimate;
using CVClient::GuiWidgetContainerPaged;
using CVClient::GuiWidgetContainerScrollable;
using probes::Counts;
using probes::Probe;

// --- Sliding panel -----------------------------------------------------------------------

class LegacyContainerSliding : public probes::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // These are static and keep what the previous test left, so each test starts them from
        // zero again.
        GameScreen::panelOffset = 0;
        GameScreen::menuSlideFlag = false;
        GameScreen::menuSlideState = 0;
        panel = new GuiWidgetContainerAnimate(0, 600, 0);
        root->addChild(panel);
        // The probe counts how often the panel draws its children, which tells a shown panel from
        // a hidden one.
        panel->addChild(new Probe(0, 0, panel, &child));
    }
    // Draws until the panel rests; the number of draws, every published
    // offset along the way.
    int drawsToRest(float elapsed, std::vector<int>& offsets)
    {
        // The limit keeps a panel that never comes to rest from hanging the test. The 0 returned
        // in that case matches none of the expected numbers of draws.
        for (int i = 1; i <= 1000; ++i) {
            panel->draw(elapsed, 0, 0);
            offsets.push_back(GameScreen::panelOffset);
            if (panel->atRest)
                return i;
        }
        return 0;
    }

    GuiWidgetContainerAnimate* panel = nullptr;
    Counts child;
};

TEST_F(LegacyContainerSliding, StartsAtRestAimingBelowTheScreen)
{
    EXPECT_EQ(panel->getType(), 8);
    EXPECT_EQ(panel->toY, 768);
    // A quarter of the way from 600 to 768: 168 / 4 is 42.
    EXPECT_EQ(panel->stepY, 42);
    EXPECT_EQ(panel->stepX, 0);
    EXPECT_EQ(panel->atRest, 1);
    EXPECT_EQ(panel->direction, 0);
    EXPECT_EQ(panel->tooltipMaxWidth, 0);
}

TEST_F(LegacyContainerSliding, SlidesDownAndHidesAtAnyFrameRate)
{
    struct Row {
        float elapsed;
        int draws;
    };
    // Both frame rates need the same time, 16 / 60 and 8 / 30 of a second, so the movement follows
    // the elapsed time and not the number of draws. A frame of ten seconds arrives in one draw and
    // stops at the target instead of overshooting.
    for (const Row& row : {Row{1.0f / 60.0f, 16}, Row{1.0f / 30.0f, 8}, Row{10.0f, 1}}) {
        // The row before left the panel hidden at 768 with its direction reversed, so all of it is
        // put back by hand.
        panel->x = 0;
        panel->y = 600;
        panel->atRest = 1;
        panel->direction = 0;
        panel->visible = true;
        panel->toggle();
        std::vector<int> offsets;
        EXPECT_EQ(drawsToRest(row.elapsed, offsets), row.draws) << row.elapsed;
        EXPECT_FALSE(panel->visible);
        EXPECT_EQ(panel->direction, 1);
        EXPECT_EQ(panel->y, 768);
        EXPECT_EQ(offsets.back(), 160);
        for (int offset : offsets)
            EXPECT_TRUE(offset >= 0 && offset <= 160) << offset;
    }
}

TEST_F(LegacyContainerSliding, PublishesTheOffsetWhileShownAndSlidesBack)
{
    panel->toggle();
    std::vector<int> down;
    ASSERT_EQ(drawsToRest(1.0f / 60.0f, down), 16);
    EXPECT_EQ(down.front(), 31);
    // The draw that hid the panel drew no children.
    EXPECT_EQ(child.draws, 15);
    // Hidden: draws nothing, publishes nothing.
    GameScreen::panelOffset = 77;
    panel->draw(1.0f / 60.0f, 0, 0);
    EXPECT_EQ(GameScreen::panelOffset, 77);
    EXPECT_EQ(child.draws, 15);

    // From the hidden state the toggle makes the panel visible at once, before the first draw, so
    // that the way back up can be seen.
    panel->toggle();
    EXPECT_TRUE(panel->visible);
    std::vector<int> up;
    EXPECT_EQ(drawsToRest(1.0f / 60.0f, up), 16);
    EXPECT_EQ(panel->y, 600);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->direction, 0);
    EXPECT_EQ(up.back(), 0);
    for (int offset : up)
        EXPECT_TRUE(offset >= 0 && offset <= 160) << offset;
}

TEST_F(LegacyContainerSliding, UnusableFrameTimesDoNotMove)
{
    panel->toggle();
    // Zero, negative, undefined and infinite times are all passed over, and the slide stays
    // pending. Infinity is not treated as a very long frame, which would have finished the slide.
    for (float elapsed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        panel->draw(elapsed, 0, 0);
        EXPECT_EQ(panel->y, 600) << elapsed;
        EXPECT_EQ(panel->atRest, 0);
    }
}

TEST_F(LegacyContainerSliding, ToggleFlipsTheMenuSlideOnlyAtRest)
{
    struct Row {
        bool flag;
        int state;
        bool flagAfter;
        int stateAfter;
    };
    // The flag always flips. On the way to true, states 0 and 2 become 1 while 3 and 5 become 3.
    // On the way to false, 3 becomes 4 while 1 and 5 become 0.
    const Row rows[] = {
        {false, 0, true, 1}, {false, 2, true, 1}, {false, 3, true, 3}, {false, 5, true, 3},
        {true, 3, false, 4}, {true, 1, false, 0}, {true, 5, false, 0},
    };
    for (const Row& row : rows) {
        // The toggles of the row before left the panel moving, and a moving panel would ignore
        // this one.
        panel->atRest = 1;
        GameScreen::menuSlideFlag = row.flag;
        GameScreen::menuSlideState = row.state;
        panel->toggle();
        EXPECT_EQ(GameScreen::menuSlideFlag, row.flagAfter) << row.flag << " " << row.state;
        EXPECT_EQ(GameScreen::menuSlideState, row.stateAfter) << row.flag << " " << row.state;
        EXPECT_EQ(panel->atRest, 0);
        // Moving: nothing changes.
        panel->visible = false;
        panel->toggle();
        EXPECT_EQ(GameScreen::menuSlideFlag, row.flagAfter);
        EXPECT_EQ(GameScreen::menuSlideState, row.stateAfter);
        EXPECT_FALSE(panel->visible);
    }
}

// --- Framed group ------------------------------------------------------------------------

class LegacyContainerFieldset : public probes::WidgetFixture {};

TEST_F(LegacyContainerFieldset, HoversWhileHiddenAndReadsItsName)
{
    auto* group = new CVClient::GuiWidgetContainerFieldset(100, 100, 200, 80, "Cargo", root);
    root->addChild(group);
    EXPECT_EQ(group->getType(), 9);
    group->setTooltipText("Hold");
    group->visible = false;
    // Hiding the group does not stop it from reacting to the mouse, so its tooltip still reaches
    // the cursor.
    hover(group, 150, 150);
    EXPECT_EQ(cursor->tooltip, group->tooltip);

    Trellum::IniFile ini(Trellum::IniFile::NarrowSections{{"g", {{"name", "Locker"}, {"w", "120"}}}});
    group->loadProperties(ini, "g");
    EXPECT_EQ(group->name, "Locker");
    EXPECT_EQ(group->w, 120);
    // A section without the name key leaves the name from the earlier load alone.
    Trellum::IniFile none(Trellum::IniFile::NarrowSections{{"g", {}}});
    group->loadProperties(none, "g");
    EXPECT_EQ(group->name, "Locker");
}

// --- Image panels ------------------------------------------------------------------------

class LegacyContainerImage : public probes::WidgetFixture {};

TEST_F(LegacyContainerImage, TypeIdsOfTheTwoForms)
{
    auto* plain = new GuiWidgetContainerImage(3, 4, nullptr, root);
    // The sized form takes the height before the width, so 60, 90 gives a width of 90 and a height
    // of 60.
    auto* sized = new GuiWidgetContainerImage(3, 4, 60, 90, nullptr, root);
    EXPECT_EQ(plain->getType(), 7);
    EXPECT_EQ(widget_type_name(plain->getType()), "T_WIDGET_CONTAINER");
    EXPECT_EQ(plain->w, 0);
    EXPECT_EQ(sized->getType(), 10);
    EXPECT_EQ(sized->w, 90);
    EXPECT_EQ(sized->h, 60);
    EXPECT_EQ(sized->frame, 0);

    // Both are deleted as what their ids name.
    Counts& inPlain = tally();
    Counts& inSized = tally();
    // A probe marks its tally when it is destroyed. Reading that after the deletion shows that
    // each container freed its children too.
    plain->addChild(new Probe(0, 0, plain, &inPlain));
    sized->addChild(new Probe(0, 0, sized, &inSized));
    delete_widget(plain);
    delete_widget(sized);
    EXPECT_TRUE(inPlain.destroyed);
    EXPECT_TRUE(inSized.destroyed);
}

TEST_F(LegacyContainerImage, MovingPanelStepsUntilItArrives)
{
    // The way to 40, 20 is divided into 4 steps, hence 10 and 5 for each update.
    auto* moving = new GuiWidgetContainerImageAnimate(nullptr, 0, 0, 4, 40, 20, root);
    root->addChild(moving);
    EXPECT_EQ(moving->getType(), 11);
    EXPECT_EQ(moving->stepX, 10);
    EXPECT_EQ(moving->stepY, 5);
    CVClient::GuiMouseState mouse;
    // An update before the start must not move the panel.
    moving->update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(moving->x, 0);

    moving->start();
    EXPECT_EQ(moving->state, 1);
    EXPECT_EQ(moving->mode, 0);
    std::vector<int> xs;
    // Two updates more than the four needed show that the panel stays at its target once it has
    // arrived.
    for (int i = 0; i < 6; ++i) {
        moving->update(0.0f, &mouse, 0, 0);
        xs.push_back(moving->x);
    }
    EXPECT_EQ(xs, (std::vector<int>{10, 20, 30, 40, 40, 40}));
    EXPECT_EQ(moving->y, 20);
    EXPECT_EQ(moving->state, 2);
    EXPECT_EQ(moving->mode, 1);

    // Started in state 2 it takes mode 2 and moves backwards.
    moving->x = 0;
    moving->y = 0;
    moving->start();
    moving->start();
    EXPECT_EQ(moving->mode, 1);
    moving->state = 2;
    moving->start();
    EXPECT_EQ(moving->mode, 2);
    moving->update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(moving->x, -10);

    // With 0 steps the distance cannot be divided, so the step has to come out as 0.
    auto* still = new GuiWidgetContainerImageAnimate(nullptr, 5, 5, 0, 40, 20, root);
    root->addChild(still);
    EXPECT_EQ(still->stepX, 0);
}

// --- Pages -----------------------------------------------------------------------------

class LegacyContainerPaged : public probes::WidgetFixture {};

TEST_F(LegacyContainerPaged, HoldsItsLimitAndShowsOnePage)
{
    // The container sits at x 30 and holds at most two pages.
    auto* pages = new GuiWidgetContainerPaged(30, 2);
    root->addChild(pages);
    EXPECT_EQ(pages->getType(), 12);
    EXPECT_EQ(pages->y, 0);
    Counts& first = tally();
    Counts& second = tally();
    Counts& third = tally();
    auto* one = new Probe(1, 2, &first);
    auto* two = new Probe(0, 0, &second);
    auto* spare = new Probe(0, 0, &third);
    pages->addChild(one);
    pages->addChild(two);
    pages->addChild(spare);
    EXPECT_EQ(pages->children().size(), 2u);
    // Adding a page moves it by the container's own x, 1 + 30. This is why the draw below passes
    // on just the parent's 5 and 6: adding the 30 there again would shift the page twice.
    EXPECT_EQ(one->x, 31);
    EXPECT_EQ(one->y, 2);
    EXPECT_EQ(two->x, 30);
    // The third page was refused and has no owner, so the test deletes it itself.
    EXPECT_FALSE(spare->isChild);
    delete spare;

    // The page draws at the parent's offset, the container's own visibility
    // unread.
    pages->visible = false;
    CVClient::GuiMouseState mouse;
    pages->draw(0.0f, 5, 6);
    pages->update(0.0f, &mouse, 5, 6);
    EXPECT_EQ(first.draws, 1);
    EXPECT_EQ(first.drawX, 5);
    EXPECT_EQ(first.updateY, 6);
    EXPECT_EQ(second.draws, 0);

    pages->setPage(1);
    pages->draw(0.0f, 0, 0);
    EXPECT_EQ(second.draws, 1);
    // With two pages the last index is 1. The call is ignored and the current page stays.
    pages->setPage(2);
    EXPECT_EQ(pages->currentPage, 1);
    for (int missing : {-1, 99}) {
        // Writing the field directly gets past the check in setPage, so draw and update have to
        // handle an index without a page themselves.
        pages->currentPage = missing;
        pages->draw(0.0f, 0, 0);
        pages->update(0.0f, &mouse, 0, 0);
    }
    pages->setPage(-1);
    pages->draw(0.0f, 0, 0);
    // Each of the two pages was drawn once before. The sum of 2 shows that none of the later draws
    // reached a page.
    EXPECT_EQ(first.draws + second.draws, 2);
}

// --- Scrolled list -----------------------------------------------------------------------

class LegacyContainerScrollable : public probes::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        list = new GuiWidgetContainerScrollable(0, 200);
        root->addChild(list);
    }
    Probe* addRow(int height)
    {
        auto* row = new Probe(0, 0, &tally());
        // The height has to be set before the row is added, because the list stacks it by that
        // height at the moment of adding.
        row->h = height;
        list->addChild(row);
        return row;
    }
    // An update with the mouse over the list (at y 25 .. 125).
    void updateOver(int wheel = 0)
    {
        CVClient::GuiMouseState mouse;
        mouse.x = 10;
        mouse.y = 50;
        mouse.wheel = wheel;
        list->update(0.0f, &mouse, 0, 0);
    }

    GuiWidgetContainerScrollable* list = nullptr;
};

TEST_F(LegacyContainerScrollable, ShortListEndsAtTheViewsBottom)
{
    EXPECT_EQ(list->getType(), 13);
    EXPECT_EQ(list->y, 25);
    EXPECT_EQ(list->w, 200);
    EXPECT_EQ(list->h, 100);
    std::vector<Probe*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(addRow(16));
    // A row's y is the content height including the row itself, so the first starts at 16 and not
    // at 0, and the last y equals the total.
    EXPECT_EQ(rows[0]->y, 16);
    EXPECT_EQ(rows[1]->y, 32);
    EXPECT_EQ(rows[2]->y, 48);
    EXPECT_EQ(list->contentHeight, 48);

    updateOver();
    // The greatest offset is the content height less 96, here 48 - 96. Being negative it pushes
    // the rows down: they are handed 25 + 48 as their parent's y.
    EXPECT_EQ(list->scrollOffset, -48);
    list->draw(0.0f, 0, 0);
    for (Probe* row : rows) {
        EXPECT_TRUE(row->visible);
        EXPECT_EQ(row->counts->drawY, 25 + 48);
        EXPECT_EQ(row->counts->updateY, 25 + 48);
    }
}

TEST_F(LegacyContainerScrollable, WheelScrollsWithinTheRows)
{
    for (int i = 0; i < 25; ++i)
        addRow(20);
    ASSERT_EQ(list->contentHeight, 500);
    struct Step {
        int wheel;
        int offset;
    };
    // One notch moves the offset by 5, against the sign of the wheel, and it stops at 0. Absurd
    // wheel values leave the offset at 20 instead of throwing it to one end, and the smallest int
    // must not upset the arithmetic.
    const Step steps[] = {{-1, 5}, {1, 0}, {1, 0}, {-4, 20}, {-1000000, 20}, {1000000, 20}, {INT32_MIN, 20}};
    for (const Step& step : steps) {
        updateOver(step.wheel);
        EXPECT_EQ(list->scrollOffset, step.offset) << step.wheel;
    }
    // The band: rows from the offset to the offset + 100 are shown.
    list->scrollOffset = 40;
    // The offset alone hides nothing. The visible flags of the rows are set in the update.
    updateOver();
    int shown = 0;
    for (GuiWidget* row : list->children())
        shown += row->visible ? 1 : 0;
    EXPECT_EQ(shown, 5);

    // No mouse over the list: nothing moves.
    CVClient::GuiMouseState away;
    // x 500 is beyond the list's width of 200, so the wheel turn belongs to something else.
    away.x = 500;
    away.wheel = -3;
    list->update(0.0f, &away, 0, 0);
    EXPECT_EQ(list->scrollOffset, 40);
}

// The rows hear every update, the mouse over the list or not: a row the
// mouse has left must see it go.
TEST_F(LegacyContainerScrollable, RowsAreUpdatedWithTheMouseAwayToo)
{
    Probe* row = addRow(20);
    updateOver();
    ASSERT_EQ(row->counts->updates, 1);
    CVClient::GuiMouseState away;
    away.x = 500;
    away.y = 500;
    list->update(0.0f, &away, 0, 0);
    EXPECT_EQ(row->counts->updates, 2);
    EXPECT_EQ(row->counts->updateY, 25 - list->scrollOffset);
}

TEST_F(LegacyContainerScrollable, OffsetLeftOverAfterARefillIsPulledBack)
{
    for (int i = 0; i < 25; ++i)
        addRow(20);
    // 404 is the end of a list of 500. After the refill the content is 15 * 20 = 300, so the next
    // update has to pull the offset back to 300 - 96 = 204.
    list->scrollOffset = 404;
    list->clearChildren();
    EXPECT_TRUE(list->children().empty());
    EXPECT_EQ(list->contentHeight, 0);
    for (int i = 0; i < 15; ++i)
        addRow(20);
    updateOver();
    EXPECT_EQ(list->scrollOffset, 204);
}

TEST_F(LegacyContainerScrollable, ScrollByClampsAtZeroFirst)
{
    struct Row {
        int content, start, delta, offset;
    };
    // The offset is first raised to at least 0 and then lowered to the content less 96. The order
    // decides for short lists: with a content of 48 the 5 passes the first limit and the second
    // takes it to -48. The other way round it would end at 0.
    const Row rows[] = {
        {500, 0, 10, 10},  {500, 10, -50, 0}, {500, 0, 1000, 404},
        {48, 0, 5, -48},   {0, 0, 0, -96},    {500, 0, INT32_MAX, 404},
    };
    for (const Row& row : rows) {
        list->contentHeight = row.content;
        list->scrollOffset = row.start;
        list->scrollBy(row.delta);
        EXPECT_EQ(list->scrollOffset, row.offset) << row.content << " " << row.delta;
    }
}

TEST_F(LegacyContainerScrollable, RowsGetTheCallbackAndStack)
{
    static int selected = 0;
    CVClient::actionRowCallback = [](const std::string&) { ++selected; };
    list->setRowCallback();
    // Cleared before the row is added, which shows that the list took its own copy of the callback
    // and does not look at the global again.
    CVClient::actionRowCallback = nullptr;
    auto* row = new CVClient::GuiWidgetAction("Scan", nullptr);
    row->visible = false;
    list->addRow(row);
    EXPECT_NE(row->onSelect, nullptr);
    EXPECT_EQ(row->y, 12);
    EXPECT_EQ(list->contentHeight, 12);
    EXPECT_FALSE(row->visible);
    EXPECT_EQ(row->parent, list);

    // Rows of height 0 and an empty list draw and update without harm.
    auto* flat = new Probe(0, 0, &tally());
    list->addChild(flat);
    // A row without height adds nothing to the stack, so it gets the same y as the row above it.
    EXPECT_EQ(flat->y, 12);
    list->clearChildren();
    updateOver(-5);
    list->draw(0.0f, 0, 0);
}

TEST_F(LegacyContainerScrollable, ClearingWarnsForNullAndForgetsNames)
{
    Probe* row = addRow(16);
    // The row is freed by the clearing: read its tally through a copy.
    const auto* counts = row->counts;
    // The name is registered to see that clearing also removes it. Otherwise a lookup would return
    // a freed row.
    widgetRegistry->add(row, "row");
    // A null among the children gets a warning and the clearing goes on. The output is captured
    // around that one call to compare the exact text.
    list->children().push_back(nullptr);
    testing::internal::CaptureStdout();
    list->clearChildren();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING delete_widget: Given widget is nullptr!\n");
    EXPECT_TRUE(counts->destroyed);
    EXPECT_EQ(find_widget("row"), nullptr);
}

TEST_F(LegacyContainerScrollable, AnOwnedRowLeavesTheStackAlone)
{
    // Adding an owned widget raises a fatal error. The empty handler swallows it, since this test
    // is about the list's state afterwards.
    CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
    Probe* row = addRow(16);
    list->addChild(row);
    auto* action = new CVClient::GuiWidgetAction("Scan", nullptr);
    list->addRow(action);
    list->addRow(action);
    CVAClient::setFatalErrorHandler({});
    // 16 for the first row and 12 for the action. If a refused adding had still counted, the
    // height would be greater and the rows after it would leave a gap.
    EXPECT_EQ(list->contentHeight, 28);
    EXPECT_EQ(list->children().size(), 2u);
}

} // namespace
