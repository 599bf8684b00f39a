// The window tests of the interface test environment on a real window: the
// two plain test windows, and the [Control] tab's list of windows with its
// Open, Close and Reload buttons, while the runner's loop runs.

#include "gui_test_runner_support.h"

#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_test_state.h"
#include "client/gui/window/gui_test_windows.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_info_item.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// The tests read the runner's globals, such as guiTestTabControl and guiTestWindowList, only
// inside the script given to run(), while the loop is going.
class GuiTestWindows : public guitestrun::GuiTestRun {};

// Searches layer 1. The result is null when no widget has the name or when the widget found is not
// a window, which the tests use to see that a window is gone.
GuiWindow* testWindowNamed(const std::string& name)
{
    return dynamic_cast<GuiWindow*>(Gui::findWidget(Gui::layer(1), name));
}

GuiWidgetButton* controlButton(const std::string& name)
{
    return dynamic_cast<GuiWidgetButton*>(Gui::findWidget(guiTestTabControl, name));
}

// Calls the button's click handler directly, so neither the pointer's place nor the event queue
// plays a part. The name must belong to a button in the tab control, as the result of the lookup
// is used unchecked.
void clickControl(const std::string& name)
{
    GuiEvent click;
    controlButton(name)->callOnButtonClick(click);
}

// Gives the item texts in list order. The texts are bare window names, whereas the items' own
// names, used for selecting, carry the prefix "wcListItem_".
std::vector<std::string> listedWindows()
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < guiTestWindowList->getItemCount(); ++i)
        names.push_back(guiTestWindowList->getItemByIndex(i)->getText());
    return names;
}

TEST_F(GuiTestWindows, TheControlTabOpensClosesAndReloadsWindowsByName)
{
    // The checks sit in their own lambda because a failed ASSERT leaves only the function it is
    // in. The script can then still close the window, and the run ends at once instead of going on
    // to the frame limit.
    const auto checks = [] {
        ASSERT_NE(guiTestWindowList, nullptr);
        GuiWidget* field = Gui::findWidget(guiTestTabControl, "wcWindowsField");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->getX(), 2);
        EXPECT_EQ(field->getY(), 6);
        GuiWidget* scroll = Gui::findWidget(field, "wcWindowsScroll");
        GuiWidgetButton* open = controlButton("wcWindowsOpen");
        // Sizes are checked against the neighbouring widgets, not as fixed numbers: the field ends
        // 2 pixels past its content, and the buttons keep a gap of 3.
        EXPECT_EQ(field->getWidth(), scroll->getX() + scroll->getWidth() + 2);
        EXPECT_EQ(field->getHeight(), open->getY() + open->getHeight() + 2);
        EXPECT_EQ(open->getY(), guiTestWindowList->getY() + guiTestWindowList->getHeight() + 3);
        EXPECT_EQ(controlButton("wcWindowsClose")->getX(), open->getX() + open->getWidth() + 3);
        EXPECT_EQ(controlButton("wcWindowsClose")->getTooltip()->getText(), "Close selected window (hide)");
        EXPECT_EQ(open->getTooltip()->getText(), "Open selected window (show).");

        // Nothing selected: Open and Close do nothing.
        guiTestWindowList->selectByIndex(-1);
        clickControl("wcWindowsOpen");
        clickControl("wcWindowsClose");

        GuiWindow* window = testWindowNamed("testWindow");
        ASSERT_NE(window, nullptr);
        // Also shows that the clicks without a selection did not open this window.
        EXPECT_FALSE(window->isOwnVisible());
        guiTestWindowList->selectByName("wcListItem_testWindow");
        clickControl("wcWindowsOpen");
        EXPECT_TRUE(window->isOwnVisible());
        // Opening centres the window across the 1024 pixel width: at a width of 100, x is (1024 -
        // 100) / 2 = 462.
        EXPECT_EQ(window->getX(), (1024 - window->getWidth()) / 2);
        clickControl("wcWindowsOpen");
        EXPECT_FALSE(window->isOwnVisible()) << "a second Open hides it";
        // The window is hidden at this point, so this third Open shows it again and gives Close
        // something to hide.
        clickControl("wcWindowsOpen");
        clickControl("wcWindowsClose");
        EXPECT_FALSE(window->isOwnVisible());

        // A window made since gets exactly one item, at the end.
        const std::vector<std::string> before = listedWindows();
        Gui::create<GuiWindowInfoItem>("randomItem_abcdefgh", "");
        clickControl("wcWindowsReload");
        // With the reload above this makes 1001. If a reload added windows already listed, the
        // size check below would find far more than one new item.
        for (int i = 0; i < 1000; ++i)
            clickControl("wcWindowsReload");
        std::vector<std::string> after = listedWindows();
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), "randomItem_abcdefgh");
        // With the new item taken off, the rest must equal the old list, so the reloads neither
        // reordered nor dropped an item.
        after.pop_back();
        EXPECT_EQ(after, before);
        // The reload keeps the GUI-wide list of the test windows, by name.
        const std::map<std::string, GuiWindow*>& byName = GuiState::testWindows();
        // Asserted first because at() throws for a missing name.
        ASSERT_EQ(byName.count("randomItem_abcdefgh"), 1U);
        EXPECT_EQ(byName.at("randomItem_abcdefgh"), testWindowNamed("randomItem_abcdefgh"));
        EXPECT_EQ(byName.at("testWindow"), window);

    };
    // The work is done in the second frame; the others return early and let the loop go on.
    run([&](int frame, int) {
        if (frame != 2)
            return;
        checks();
        windowBackend().close();
    });
}

TEST_F(GuiTestWindows, ADestroyedWindowsItemStaysAndOpensNothing)
{
    std::vector<std::string> listed;
    // Starts as true so that the check after the run fails if the script never gets to frame 3.
    bool found = true;
    run([&](int frame, int) {
        if (frame == 1) {
            // The window is only queued for destruction here, so the script lets frame 2 pass and
            // looks again in frame 3.
            Gui::destroyQueueAdd(testWindowNamed("testWindow2"));
        } else if (frame == 3) {
            EXPECT_EQ(testWindowNamed("testWindow2"), nullptr);
            guiTestWindowList->selectByName("wcListItem_testWindow2");
            clickControl("wcWindowsOpen");
            clickControl("wcWindowsClose");
            // The item is still selected, but its window no longer exists, so there is no selected
            // window to act on.
            found = guiTestSelectedWindow() != nullptr;
            listed = listedWindows();
            windowBackend().close();
        }
    });
    EXPECT_FALSE(found);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "testWindow2"), listed.end());
}

TEST_F(GuiTestWindows, ThePlainTestWindowsCloseThemselvesFromTheirButton)
{
    // The profiler's switch is shared by the whole process, so its state is kept here and put back
    // at the end of the script.
    const bool profiling = GuiProfiler::isEnabled();
    run([&](int frame, int) {
        if (frame != 1)
            return;
        GuiProfiler::setEnabled(true);
        // Drops older entries, so the lines read below come from the clicks made here.
        GuiProfiler::clearLogForTesting();
        const struct {
            const char* window;
            const char* title;
            const char* button;
            const char* logLine;
        } plain[] = {{"testWindow", "Window", "testWindowButton", "Close window..."},
                     {"testWindow2", "Window 2", "testWindow2Button", "Close window 2..."}};
        for (const auto& row : plain) {
            SCOPED_TRACE(row.window);
            GuiWindow* window = testWindowNamed(row.window);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->getTitle(), row.title);
            EXPECT_EQ(window->getWidth(), 100);
            EXPECT_EQ(window->getHeight(), 100);
            EXPECT_EQ(window->getTooltip()->getText(), row.window);
            auto* button = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(window, row.button));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getText(), "Close");
            EXPECT_EQ(button->getWidth(), 50);
            EXPECT_EQ(button->getTooltip()->getText(), row.button);
            // Shown first, so that the button's click has a visible window to hide.
            window->show();
            ASSERT_TRUE(window->isOwnVisible());
            GuiEvent click;
            button->callOnButtonClick(click);
            EXPECT_FALSE(window->isOwnVisible());
            // Asking for one entry has to give the newest: in the second row, the first row's line
            // was logged earlier, yet "Close window 2..." is expected.
            const std::vector<std::string> log = GuiProfiler::getLog(1);
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log.back(), row.logLine);
        }
        GuiProfiler::setEnabled(profiling);
        windowBackend().close();
    });
}

} // namespace
