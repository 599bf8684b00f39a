// The scroll bar's position bar, its short and dead targets, and what its
// buttons do once the target is gone.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/window/gui_window.h"

namespace {

using namespace CVAClient;

// Gives the tests one window that holds both the bars and their targets, so either side can be
// removed by name while the other lives on. The window has no padding, which keeps child positions
// equal to offsets from its corner.
class GuiScrollBar : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        window_ = makeWindow("holder", 0, 0, 400, 300);
        window_->setPadding(0);
    }
    // The name is fixed, so a test that wants a second list must remove the first one before
    // calling this again.
    GuiWidgetListBox* makeList(int entries, int height)
    {
        auto* list = window_->create<GuiWidgetListBox>("lst");
        list->setPosition(10, 10);
        list->setSize(150, height);
        for (int i = 0; i < entries; ++i)
            list->addItem("item" + std::to_string(i), "Item " + std::to_string(i));
        return list;
    }

    GuiWindow* window_ = nullptr;
};

// The range runs over scroll positions, not entries: 22 entries with a maximum of 12 means 10 fit
// in the list. Position 6 of 12 is one half, so 29 of the 58 inner pixels are filled.
TEST_F(GuiScrollBar, ThePositionBarFillsFromItsTopAsTheListScrolls)
{
    GuiWidgetListBox* list = makeList(22, 120);
    auto* bar = window_->create<GuiWidgetScrollBar>("sb");
    bar->attach(list);
    GuiFeatureRanging* range = bar->getProgressBar()->getRanging();
    EXPECT_EQ(range->getNumberType(), Number::UnsignedInt);
    EXPECT_EQ(range->getMaximum<unsigned>(), 12u);
    EXPECT_EQ(bar->getProgressBar()->getWatchable()->getType(), Watch::UnsignedInt);

    list->scrollTo(6);
    // The new scroll position reaches the bar's range during a frame, not in scrollTo itself.
    frame({});
    EXPECT_EQ(range->getValue<unsigned>(), 6u);
    sink_.calls.clear();
    bar->getProgressBar()->draw(0.0f);
    // The bar at (163, 40) 12 x 60 with padding 1: inner top 41, 58 high.
    const int innerLeft = bar->getProgressBar()->getInnerLeft(true);
    const int innerTop = bar->getProgressBar()->getInnerTop(true);
    // The start of the recorded call as x, y, width and height. The closing space stops 29 from
    // also matching a longer number such as 290.
    const std::string fill = std::to_string(innerLeft) + " " + std::to_string(innerTop + 1) + " 10 29 ";
    bool found = false;
    for (const std::string& rect : sink_.of("rect"))
        found = found || rect.rfind(fill, 0) == 0;
    EXPECT_TRUE(found) << fill << ::testing::PrintToString(sink_.of("rect"));
}

// A list 120 high leaves 60 for the position bar. At 40 and 10 nothing is left over, and the
// height must stop at 0 instead of going negative.
TEST_F(GuiScrollBar, ALowTargetGivesAnEmptyPositionBar)
{
    for (const int height : {40, 10}) {
        GuiWidgetListBox* list = makeList(3, height);
        auto* bar = window_->create<GuiWidgetScrollBar>("sb");
        bar->attach(list);
        EXPECT_EQ(bar->getProgressBar()->getHeight(), 0);
        frame({});
        bar->draw(0.0f);
        window_->getCollectable()->remove("sb");
        window_->getCollectable()->remove("lst");
    }
}

TEST_F(GuiScrollBar, ATargetDestroyedFirstLeavesTheBarDetached)
{
    GuiWidgetListBox* list = makeList(22, 120);
    auto* bar = window_->create<GuiWidgetScrollBar>("sb");
    bar->attach(list);
    EXPECT_EQ(list->getScrollBar(), bar);
    window_->getCollectable()->remove("lst");
    frame({});
    frame({});
    EXPECT_EQ(bar->getDebugText(), "{scrollBar:sb?}");
    EXPECT_EQ(bar->getTarget(), nullptr);
    // The watch must stop too, as the value it followed went away with the list.
    EXPECT_FALSE(bar->getProgressBar()->getWatchable()->isActive());
    GuiEvent click;
    for (GuiWidgetButton* button :
         {bar->getButtonFirst(), bar->getButtonPrevious(), bar->getButtonNext(), bar->getButtonLast()})
        button->callOnButtonClick(click);
    frame({});

    // The same for a text block; and a bar destroyed first leaves its text
    // without a bar.
    auto* text = window_->create<GuiWidgetTextBlock>("txt");
    text->setSize(100, 100);
    bar->attach(text);
    EXPECT_EQ(text->getScrollBar(), bar);
    window_->getCollectable()->remove("txt");
    frame({});
    EXPECT_EQ(bar->getTarget(), nullptr);
    auto* again = window_->create<GuiWidgetTextBlock>("txt2");
    again->setSize(100, 100);
    bar->attach(again);
    // From here on the bar pointer is dead, so the check goes through the text block, whose back
    // pointer the bar must have cleared.
    window_->getCollectable()->remove("sb");
    EXPECT_EQ(again->getScrollBar(), nullptr);
    frame({});
}

// Bar and target point at each other, one to one. When the second bar takes the list, the first
// must let go of it, or it would keep a dangling target once the list is removed at the end.
TEST_F(GuiScrollBar, AttachingTwiceOrToAnotherBarMovesTheBackPointer)
{
    GuiWidgetListBox* list = makeList(22, 120);
    auto* first = window_->create<GuiWidgetScrollBar>("sb1");
    auto* second = window_->create<GuiWidgetScrollBar>("sb2");
    first->attach(list);
    first->attach(list);
    EXPECT_EQ(list->getScrollBar(), first);
    second->attach(list);
    EXPECT_EQ(list->getScrollBar(), second);
    EXPECT_EQ(first->getTarget(), nullptr);
    first->attach(nullptr);
    EXPECT_EQ(first->getTarget(), nullptr);
    window_->getCollectable()->remove("lst");
    EXPECT_EQ(second->getTarget(), nullptr);
}

} // namespace
