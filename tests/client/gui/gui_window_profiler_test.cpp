// The profiler window: its closed panels, the title clicks that open them,
// the log lines, the status row and the loggers it gives inspected widgets.

#include "gui_test_support.h"

#include "client/chat/chat_factory.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/window/gui_window_profiler.h"
#include "support/gui_events.h"

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;
using Profiler = GuiWindowProfiler;

// The fixture starts each test with profiling on, the profiler window shown and active, and the
// log cleared. Tests open panels by real clicks or by calling togglePanel() directly, then draw,
// since the labels are read after a draw has refreshed them. Profiling, the log and the Current
// pointers are global state, so the order of frames, draws and clears matters throughout.
class GuiWindowProfilerTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
        GuiProfiler::setEnabled(true);
        profiler_ = Gui::Profiler;
        // A fatal failure in SetUp() keeps the test body from running, so the tests may use
        // profiler_ without checking it.
        ASSERT_NE(profiler_, nullptr);
        profiler_->build();
        profiler_->show();
        profiler_->setActive(true);
        ASSERT_TRUE(profiler_->isVisible());
        // Comes last, so notes made while the window was built and shown do not count.
        GuiProfiler::clearLogForTesting();
    }

    // Runs a frame without input and then draws. Tests that set the Current pointers by hand call
    // Gui::draw() alone afterwards, because a frame may work out hover and the others anew.
    void drawFrame()
    {
        frame({});
        Gui::draw(0.016f);
    }

    // Presses and releases in separate frames, 3 pixels in from the left edge and halfway down.
    // The position is read on each call, since opening a panel moves the titles below it.
    void clickProfiler(GuiWidget* widget)
    {
        const int x = widget->getX(true) + 3;
        const int y = widget->getY(true) + widget->getHeight() / 2;
        frame({events::move(x, y), events::press(x, y)});
        frame({events::release(x, y)});
    }

    // Lists the titles in PanelIndex order with the status row last, the same order as panelYs().
    std::vector<std::string> titles() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Profiler::PanelCount; ++i)
            texts.push_back(profiler_->getPanelTitle(static_cast<Profiler::PanelIndex>(i))->getText());
        texts.push_back(profiler_->getStatsTitle()->getText());
        return texts;
    }

    // With six panels the status row is entry 6. Tests compare whole vectors, so a shift of any
    // one panel shows.
    std::vector<int> panelYs() const
    {
        std::vector<int> ys;
        for (int i = 0; i < Profiler::PanelCount; ++i)
            ys.push_back(profiler_->getPanel(static_cast<Profiler::PanelIndex>(i))->getY());
        ys.push_back(profiler_->getStatsPanel()->getY());
        return ys;
    }

    Profiler* profiler_ = nullptr;
};

TEST_F(GuiWindowProfilerTest, AllPanelsStartClosedAndATitleClickOpensOne)
{
    EXPECT_EQ(profiler_->getTitle(), "Profiler");
    EXPECT_EQ(profiler_->getWidth(), 700);
    // A closed panel reads "+" with dots and an open one "-" without. The status row starts with
    // "-", and a click on it does not close it.
    EXPECT_EQ(titles(), (std::vector<std::string>{"+ Active...", "+ Calls...", "+ Focus...", "+ Hover...",
                                                  "+ Log...", "+ Process...", "- Stats"}));
    const std::vector<int> closed = panelYs();
    for (std::size_t i = 1; i < closed.size(); ++i)
        EXPECT_GT(closed[i], closed[i - 1]);
    const int height = profiler_->getHeight();
    EXPECT_EQ(height, profiler_->getStatsPanel()->getBottom() + profiler_->getPaddingTop() + 2);

    clickProfiler(profiler_->getPanelTitle(Profiler::Calls));
    EXPECT_TRUE(profiler_->isExpanded(Profiler::Calls));
    EXPECT_EQ(profiler_->getPanelTitle(Profiler::Calls)->getText(), "- Calls");
    // Entries 0 and 1, Active and Calls itself, must stay put. Those from 2 on must move down by
    // one common amount, by which the window's height grows too.
    const std::vector<int> open = panelYs();
    EXPECT_EQ(open[0], closed[0]);
    EXPECT_EQ(open[1], closed[1]);
    const int grown = open[2] - closed[2];
    EXPECT_GT(grown, 0);
    for (std::size_t i = 2; i < open.size(); ++i)
        EXPECT_EQ(open[i] - closed[i], grown) << i;
    EXPECT_EQ(profiler_->getHeight(), height + grown);
    EXPECT_TRUE(profiler_->getCallsLabel(0)->isVisible());

    // The status row's title changes nothing.
    clickProfiler(profiler_->getStatsTitle());
    EXPECT_EQ(panelYs(), open);

    // A second click closes the panel again.
    clickProfiler(profiler_->getPanelTitle(Profiler::Calls));
    // Closing must restore the exact positions, so no pixel may be gained or lost over an open and
    // close.
    EXPECT_EQ(panelYs(), closed);
    EXPECT_FALSE(profiler_->getCallsLabel(0)->isVisible());
}

TEST_F(GuiWindowProfilerTest, LogLinesFillFromTheBottomNewestLast)
{
    GuiEvent click;
    // Calls the title's handler directly with a blank event, so no mouse input is involved.
    Profiler::togglePanel(profiler_->getPanelTitle(Profiler::Log), click);
    ASSERT_TRUE(profiler_->isExpanded(Profiler::Log));
    drawFrame();
    // Cleared again after the frame, so that the lines start out empty whatever the frame itself
    // logged.
    GuiProfiler::clearLogForTesting();
    Gui::draw(0.016f);
    // The log starts with ten empty notes.
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(profiler_->getLogLine(line)->getText(), "- ") << line;
    GuiProfiler::log(std::string("one"));
    GuiProfiler::log(std::string("two"));
    GuiProfiler::log(std::string("three"));
    Gui::draw(0.016f);
    const std::vector<std::string> expected = {"- ", "- ", "- one", "- two", "- three"};
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(profiler_->getLogLine(line)->getText(), expected[static_cast<std::size_t>(line - 1)]) << line;
    for (int i = 0; i < 20; ++i)
        GuiProfiler::log("entry " + std::to_string(i));
    Gui::draw(0.016f);
    EXPECT_EQ(profiler_->getLogLine(1)->getText(), "- entry 15");
    EXPECT_EQ(profiler_->getLogLine(5)->getText(), "- entry 19");

    // Switched off, the window keeps what it showed.
    GuiProfiler::setEnabled(false);
    // The check sees only the label, so it holds whether the note is dropped or merely not drawn.
    GuiProfiler::log(std::string("late"));
    Gui::draw(0.016f);
    EXPECT_EQ(profiler_->getLogLine(5)->getText(), "- entry 19");
}

// With profiling off the profiler's own show and hide leave the window as
// it is; the window itself is shown and hidden by its toggle like any
// window, and while shown keeps the values of the moment profiling went off.
TEST_F(GuiWindowProfilerTest, WithProfilingOffOnlyTheProfilersOwnRoadsLeaveTheWindowAlone)
{
    ASSERT_TRUE(profiler_->isVisible());
    drawFrame();
    const std::string state = profiler_->getStatsLabel(4)->getValue();
    // A small "m" means that no modal window is set. The test needs this start, because it later
    // opens one and expects the letter to stay small.
    ASSERT_NE(state.find('m'), std::string::npos) << "no modal window yet";
    GuiProfiler::setEnabled(false);
    GuiProfiler::hide();
    EXPECT_TRUE(profiler_->isVisible());
    GuiWindow* other = makeWindow("other", 10, 10, 200, 100);
    other->hide();
    other->showModal();
    // Without a modal window really in place, unchanged letters would prove nothing.
    ASSERT_EQ(Current::modal, other);
    drawFrame();
    EXPECT_EQ(profiler_->getStatsLabel(4)->getValue(), state) << "the status row kept its letters";
    other->hide();

    // Despite its wording the command toggles: here it hides the visible window, and the same text
    // below brings it back.
    ChatFactory::execute("/gui profiler show");
    EXPECT_FALSE(profiler_->isVisible());
    GuiProfiler::show();
    // GuiProfiler::show() does nothing while profiling is off, just as GuiProfiler::hide() did
    // above.
    EXPECT_FALSE(profiler_->isVisible());
    ChatFactory::execute("/gui profiler show");
    EXPECT_TRUE(profiler_->isVisible());
}

TEST_F(GuiWindowProfilerTest, StateLettersAndInspectedWidgets)
{
    GuiWindow* other = makeWindow("other", 10, 10, 200, 100);
    auto* button = other->create<GuiWidgetButton>("btnPlain");
    Current::active = nullptr;
    Current::hover = nullptr;
    Current::modal = nullptr;
    Current::tooltip = nullptr;
    Current::focus = button;
    drawFrame();
    // The frame in drawFrame() may have changed these pointers, so they are set again and followed
    // by a draw without a frame.
    Current::active = nullptr;
    Current::hover = nullptr;
    Current::focus = button;
    Gui::draw(0.016f);
    // The letters stand for active, focus, hover, modal and tooltip, in that order. A capital
    // marks one that is set, here only the focus.
    EXPECT_EQ(profiler_->getStatsLabel(4)->getValue(), "aFhmt");

    GuiEvent click;
    Profiler::togglePanel(profiler_->getPanelTitle(Profiler::Focus), click);
    Gui::draw(0.016f);
    EXPECT_EQ(profiler_->getInspectLabelForTesting(Profiler::Focus, 0)->getValue(), "GuiWidgetButton(\"btnPlain\")");
    EXPECT_EQ(profiler_->getInspectLabelForTesting(Profiler::Focus, 1)->getValue(), std::to_string(Gui::countTree(button)));
    // Looks for a part of the text only, so whatever stands before the parent window may vary.
    EXPECT_NE(profiler_->getInspectLabelForTesting(Profiler::Focus, 3)->getValue().find("other < btnPlain"), std::string::npos);

    // The inspected button's empty click callback now logs.
    ASSERT_TRUE(button->getOnButtonClick());
    GuiEvent press;
    button->callOnButtonClick(press);
    const std::vector<std::string> log = GuiProfiler::getLog(1);
    // Must hold before back() is used, which is undefined on an empty vector.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.back(), "GuiWidgetButton::onButtonClick(\"btnPlain\")");

    // No focus: the values read "?".
    Current::focus = nullptr;
    Gui::draw(0.016f);
    EXPECT_EQ(profiler_->getInspectLabelForTesting(Profiler::Focus, 0)->getValue(), "?");
    Current::focus = nullptr;
}

TEST_F(GuiWindowProfilerTest, HookWidgetKeepsCallbacksThatAreSet)
{
    GuiWindow* other = makeWindow("other", 10, 10, 200, 100);
    auto* button = other->create<GuiWidgetButton>("btnOwn");
    int own = 0;
    button->setOnButtonClick([&own](GuiWidgetButton*, GuiEvent&) { ++own; });
    Profiler::hookWidget(button);
    // A null widget must be accepted without effect.
    Profiler::hookWidget(nullptr);
    GuiEvent press;
    button->callOnButtonClick(press);
    EXPECT_EQ(own, 1);
    // Ten empty notes are what a cleared log returns, so neither the hook nor the click wrote
    // anything.
    EXPECT_EQ(GuiProfiler::getLog(10), std::vector<std::string>(10));

    auto* dragged = other->create<GuiWidgetButton>("btnDrag");
    // Called before hookWidget() and its result dropped; the feature fetched again below must then
    // have a drag callback.
    dragged->getDraggable();
    Profiler::hookWidget(dragged);
    GuiFeatureDraggable* draggable = dragged->getDraggable();
    ASSERT_TRUE(draggable->getOnDragStart());
    // The event made below is blank, so the logger has to take its position from the pointer, set
    // here to 12 x 34.
    host_.setMouse(12, 34);
    frame({events::move(12, 34)});
    GuiEvent event;
    draggable->getOnDragStart()(dragged, event);
    EXPECT_EQ(GuiProfiler::getLog(1).back(), "GuiWidgetButton::onDragEnter(\"btnDrag\") @ 12 x 34");
}

// The drag loggers a hovered widget gets name where the pointer was at the
// event that fired them: the press for the start, the release for the drop,
// the pointer itself when the event carries no position.
TEST_F(GuiWindowProfilerTest, DragLoggersOfAHoveredWidgetNameTheEventsPosition)
{
    // The Hover panel has to be open for the hovered widget to be given its loggers.
    clickProfiler(profiler_->getPanelTitle(Profiler::Hover));
    ASSERT_TRUE(profiler_->isExpanded(Profiler::Hover));
    GuiWindow* other = makeWindow("other", 10, 10, 200, 100);
    auto* panel = other->create<GuiWidgetPanel>("panDrag");
    panel->setPosition(20, 20);
    panel->setSize(50, 40);
    panel->getDraggable()->setEnabled(true);
    const int x = panel->getX(true) + 10;
    const int y = panel->getY(true) + 10;
    frame({events::move(x, y)});
    // The frame makes the panel the hovered widget, and the draw then hooks it. Both must come
    // before the press, or the start of the drag would go unlogged.
    Gui::draw(0.016f);
    ASSERT_EQ(Current::hover, panel);
    ASSERT_TRUE(panel->getDraggable()->getOnDragStart());
    GuiProfiler::clearLogForTesting();

    // The drag starts once the pointer has already left the press point.
    frame({events::press(x, y), events::move(x + 5, y + 5)});
    ASSERT_TRUE(panel->getDraggable()->isDragging());
    frame({events::move(x + 9, y + 9)});
    frame({events::release(x + 9, y + 9)});
    // The drop is noticed a frame later, the pointer elsewhere by then.
    host_.setMouse(x + 30, y + 30);
    frame({});
    ASSERT_FALSE(panel->getDraggable()->isDragging());

    const auto at = [](int px, int py) { return " @ " + std::to_string(px) + " x " + std::to_string(py); };
    // Asks for the last three notes, so an extra one, such as a move at x + 5, would push out the
    // start and fail the test.
    EXPECT_EQ(GuiProfiler::getLog(3), (std::vector<std::string>{
                                          "GuiWidgetPanel::onDragEnter(\"panDrag\")" + at(x, y),
                                          "GuiWidgetPanel::onDragMove(\"panDrag\")" + at(x + 9, y + 9),
                                          "GuiWidgetPanel::onDragLeave(\"panDrag\")" + at(x + 9, y + 9),
                                      }));
}

} // namespace
