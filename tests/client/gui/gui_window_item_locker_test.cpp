// The item locker window: its twenty placeholder pages, the wrap of its page
// buttons, the warning of its unassigned buttons and the hooks an owner
// assigns.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_item_locker.h"
#include "support/gui_events.h"

#include <climits>
#include <regex>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Tests the item locker window by building it on a 1024 by 768 headless interface and reading back
// its widgets, page index and title. SetUp runs before each test and builds the shared dialog
// first, then the locker, so the warnings raised by unassigned buttons can be read through
// shownDialog. Some tests send real mouse events through clickLocker, while others call the
// window's static handlers directly with an event of their own. The hooks are public members of
// the locker, so a test assigns a lambda and checks what it recorded.
class GuiWindowItemLockerTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
        Gui::Dialog->build();
        locker_ = Gui::ItemLocker;
        ASSERT_NE(locker_, nullptr);
        locker_->build();
    }

    // A left click in the middle of the widget through the root's events.
    void clickLocker(GuiWidget* widget)
    {
        // The position is asked for with true because events carry interface coordinates, while
        // the layout checks below use the plain getX and getY.
        const int x = widget->getX(true) + widget->getWidth() / 2;
        const int y = widget->getY(true) + widget->getHeight() / 2;
        // Press and release go into separate frames, so the button sees a whole frame in the
        // pressed state before the click completes.
        frame({events::move(x, y), events::press(x, y)});
        frame({events::release(x, y)});
    }

    std::string pageName(int index) const
    {
        return locker_->getPageList()->getItemByIndex(static_cast<unsigned>(index))->getText();
    }

    GuiWindowItemLocker* locker_ = nullptr;
};

TEST_F(GuiWindowItemLockerTest, BuildMakesTwentyNamedPagesAndSelectsTheFirst)
{
    GuiWidgetListBox* list = locker_->getPageList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 20u);
    // regex_match must cover the whole text, so a caption with an upper-case letter after the
    // prefix, or with twelve characters there, fails.
    const std::regex name("NAME_[a-z0-9]{1,11}");
    for (unsigned k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        GuiWidgetLabel* item = list->getItemByIndex(k);
        EXPECT_EQ(item->getName(), "itemLocker_lstPages_page_" + std::to_string(k));
        EXPECT_TRUE(std::regex_match(item->getText(), name)) << item->getText();
    }
    EXPECT_EQ(locker_->getCurrentPage(), 0);
    // The page index counts from 0 but the title counts from 1, so index 0 reads as Page #1.
    EXPECT_EQ(locker_->getTitle(), "Locker - Page #1 - " + pageName(0));
    EXPECT_EQ(locker_->getItemPanel()->getSlotCount(), 40u);
    EXPECT_EQ(locker_->getItemPanel()->getColumns(), 8u);
    EXPECT_EQ(locker_->getScrollBar()->getTarget(), list);
    EXPECT_TRUE(locker_->getCloseButton()->isOwnVisible());

    // The buttons: captions, tooltips, sizes, one row under the panel, the
    // close button centred and the sort button at the right.
    struct Row {
        GuiWidgetButton* button;
        const char* caption;
        const char* tooltip;
        int width;
    };
    const std::vector<Row> rows = {
        {locker_->getCloseButtonWidget(), "Close", "Close this window.", 100},
        {locker_->getPreviousButton(), "<", "Go to previous page.", 15},
        {locker_->getRenameButton(), "Rename", "Rename current page.", 50},
        {locker_->getNextButton(), ">", "Go to next page.", 15},
        {locker_->getSortButton(), "Sort", "Sort items in current page.", 40},
    };
    // One y serves the whole row, 3 pixels below the item panel.
    const int y = locker_->getItemPanel()->getBottom() + 3;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(row.button->getText(), row.caption);
        EXPECT_EQ(row.button->getTooltip()->getText(), row.tooltip);
        EXPECT_EQ(row.button->getWidth(), row.width);
        EXPECT_EQ(row.button->getHeight(), 16);
        EXPECT_EQ(row.button->getY(), y);
    }
    // The three left buttons follow from their widths with a gap of 3: the first starts at 2 and
    // is 15 wide, so the next starts at 2 + 15 + 3 = 20, and the third at 20 + 50 + 3 = 73.
    // Changing one width moves the buttons after it.
    EXPECT_EQ(locker_->getPreviousButton()->getX(), 2);
    EXPECT_EQ(locker_->getRenameButton()->getX(), 20);
    EXPECT_EQ(locker_->getNextButton()->getX(), 73);
    // Half of the button's width of 100 is taken off the middle of the window.
    EXPECT_EQ(locker_->getCloseButtonWidget()->getX(), locker_->getWidth() / 2 - 50);
    EXPECT_EQ(locker_->getSortButton()->getX(), locker_->getWidth() - locker_->getPaddingHorizontal() - 40 - 2);
    EXPECT_GE(list->getWidth(), 90);
    EXPECT_EQ(list->getHeight(), locker_->getItemPanel()->getHeight());
    EXPECT_EQ(locker_->getItemPanel()->getX(), locker_->getScrollBar()->getRight() + 3);
    EXPECT_EQ(locker_->getWidth(), locker_->getItemPanel()->getRight() + 2);
    EXPECT_EQ(locker_->getHeight(), locker_->getCloseButtonWidget()->getBottom() + 19);

    // A second build changes nothing.
    const unsigned count = list->getItemCount();
    // The window is already built, so this call must return without adding pages: the list would
    // otherwise hold more than its 20 entries.
    locker_->build();
    EXPECT_EQ(list->getItemCount(), count);
}

TEST_F(GuiWindowItemLockerTest, PagesWrapAtBothEnds)
{
    struct Row {
        int asked;
        int selected;
    };
    // An index outside 0 to 19 goes to the opposite end and is not taken modulo 20: -5 selects 19,
    // not 15, and 25 selects 0, not 5. INT_MIN and INT_MAX check that the range test does not
    // depend on arithmetic that could overflow.
    const std::vector<Row> rows = {{-5, 19}, {25, 0}, {19, 19}, {-1, 19}, {20, 0}, {INT_MIN, 19}, {INT_MAX, 0}, {7, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        locker_->selectPage(row.asked);
        EXPECT_EQ(locker_->getCurrentPage(), row.selected);
        EXPECT_EQ(locker_->getTitle(),
                  "Locker - Page #" + std::to_string(row.selected + 1) + " - " + pageName(row.selected));
    }

    // The buttons through real clicks: "<" on page 1 goes to page 20, ">" on
    // page 20 back to page 1.
    locker_->show();
    ASSERT_TRUE(locker_->isVisible());
    locker_->selectPage(0);
    clickLocker(locker_->getPreviousButton());
    EXPECT_EQ(locker_->getCurrentPage(), 19);
    // A clicked button must give up the focus again.
    EXPECT_FALSE(locker_->getPreviousButton()->isFocused());
    clickLocker(locker_->getNextButton());
    EXPECT_EQ(locker_->getCurrentPage(), 0);
    // No page hook is assigned here, and still no warning appears: paging works without an owner,
    // unlike renaming and sorting.
    EXPECT_EQ(guitest::shownDialog(), "");
}

TEST_F(GuiWindowItemLockerTest, RenameAndSortWarnWithoutHooksAndCallThemWithHooks)
{
    locker_->show();
    clickLocker(locker_->getRenameButton());
    EXPECT_EQ(guitest::shownDialog(), "Button not assigned! | Warning | no owner");
    // Hiding the dialog clears the first warning, so the same text read after the next click must
    // come from the sort button.
    Gui::Dialog->hide();
    clickLocker(locker_->getSortButton());
    EXPECT_EQ(guitest::shownDialog(), "Button not assigned! | Warning | no owner");
    Gui::Dialog->hide();

    std::vector<std::string> calls;
    locker_->onPageRename = [&calls](GuiWidgetButton* button, GuiEvent&) { calls.push_back(button->getName()); };
    locker_->onSort = [&calls](GuiWidgetButton* button, GuiEvent&) { calls.push_back(button->getName()); };
    clickLocker(locker_->getRenameButton());
    clickLocker(locker_->getSortButton());
    EXPECT_EQ(calls, (std::vector<std::string>{"btnPageRename", "btnSort"}));
    EXPECT_EQ(guitest::shownDialog(), "");
    // Neither button moves the page; both leave their work to the hook.
    EXPECT_EQ(locker_->getCurrentPage(), 0);
}

TEST_F(GuiWindowItemLockerTest, PageHooksSeeTheNewPageAndMayReplaceThemselves)
{
    // Traced from page 0: the first next click moves to 1 and records 1, the second moves to 2 but
    // runs the replacement and records -100, the previous click returns to 1, and the list
    // selection records 12.
    std::vector<int> seen;
    locker_->onPageNext = [this, &seen](GuiWidgetButton*, GuiEvent&) {
        seen.push_back(locker_->getCurrentPage());
        // Replacing itself while it runs does no harm.
        locker_->onPageNext = [&seen](GuiWidgetButton*, GuiEvent&) { seen.push_back(-100); };
    };
    locker_->onPagePrevious = [this, &seen](GuiWidgetButton*, GuiEvent&) { seen.push_back(locker_->getCurrentPage()); };
    locker_->onPageSelect = [this, &seen](GuiWidgetListBox*, GuiEvent&) { seen.push_back(locker_->getCurrentPage()); };

    GuiEvent click;
    GuiWindowItemLocker::onNextClick(locker_->getNextButton(), click);
    GuiWindowItemLocker::onNextClick(locker_->getNextButton(), click);
    GuiWindowItemLocker::onPreviousClick(locker_->getPreviousButton(), click);
    // The selection is set first and the handler called by hand afterwards. Since 12 is expected
    // once, selectByIndex must not run the hook on its own.
    locker_->getPageList()->selectByIndex(12);
    GuiWindowItemLocker::onPageListSelect(locker_->getPageList(), click);
    EXPECT_EQ(seen, (std::vector<int>{1, -100, 1, 12}));
    EXPECT_EQ(locker_->getTitle(), "Locker - Page #13 - " + pageName(12));
}

TEST_F(GuiWindowItemLockerTest, HandledEventsForeignWindowsAndMissingWidgetsChangeNothing)
{
    int calls = 0;
    locker_->onPageNext = [&calls](GuiWidgetButton*, GuiEvent&) { ++calls; };
    // The true marks the event as already handled, which must stop a handler before it changes the
    // page or raises a warning.
    GuiEvent handled(events::release(0, 0), true);
    GuiWindowItemLocker::onNextClick(locker_->getNextButton(), handled);
    GuiWindowItemLocker::onRenameClick(locker_->getRenameButton(), handled);

    GuiWindow* other = makeWindow("other", 10, 10, 200, 50);
    // This button is named like a page button but sits in another window, so the name alone must
    // not be enough to turn the locker's page.
    auto* foreign = other->create<GuiWidgetButton>("btnPageNext");
    GuiEvent click;
    GuiWindowItemLocker::onNextClick(foreign, click);
    GuiWindowItemLocker::onSortClick(foreign, click);
    GuiWindowItemLocker::onNextClick(nullptr, click);
    GuiWindowItemLocker::onPageListSelect(nullptr, click);

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(locker_->getCurrentPage(), 0);
    // No rename or sort hook is assigned, so a handler that went ahead with the handled event or
    // the foreign button would have shown the warning.
    EXPECT_EQ(guitest::shownDialog(), "");
}

} // namespace
