// The value watcher over the Watcher window: the loader's counters, waiting
// watches, pushed values, column widths, the switch, and what is left once
// the interface is gone.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_watcher.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Values reach the Watcher window in two ways, and the tests follow both. A watch on a variable
// waits in a pending list until the watcher is enabled and its window built, then becomes a label
// in the tab of its group; a pushed value goes to its label directly and depends on refreshing.
// Entries are found by name and group. The watcher is static and the window belongs to the
// interface, so the tests also cover the time after the interface is unloaded and the rebuilding
// that follows.
class GuiWatcherTest : public guitest::GuiFixture {
public:
    // The entry names of a group's tab, in the tab's order (its title
    // button left out).
    static std::vector<std::string> entryNames(const std::string& group)
    {
        std::vector<std::string> names;
        // A group without a page yields an empty list, so comparing names fails cleanly instead of
        // following a null pointer.
        if (GuiWidget* page = Gui::Watcher->groupPage(group))
            for (GuiWidget* child : page->getCollectable()->getChildren())
                if (child->getType() == GuiType::WidgetLabel)
                    names.push_back(child->getName());
        return names;
    }

    // Enabled, refreshing and shown.
    static void showWatcher()
    {
        GuiWatcher::setEnabled(true);
        GuiWatcher::setRefresh(true);
        // Enabling can bring back a window that was shown earlier, so the state is asked first.
        if (!GuiWatcher::isVisible())
            GuiWatcher::show();
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(GuiWatcher::isVisible());
    }
};

TEST_F(GuiWatcherTest, TheLoaderWatchesTheInterfaceCounters)
{
    GuiLoader::Load();
    // The number in the title is the count of entries.
    EXPECT_EQ(Gui::Watcher->getTitle(), "Watcher (3)");
    EXPECT_EQ(GuiWatcher::currentGroup(), "GUI");
    // Entry names are built as "watcher_", the group, "_" and the watched name.
    EXPECT_EQ(entryNames("GUI"), (std::vector<std::string>{"watcher_GUI_Gui::countAll",
                                                            "watcher_GUI_Gui::countWidgets",
                                                            "watcher_GUI_Gui::countWindows"}));
    EXPECT_EQ(GuiWatcher::getNameWidth(), 150);
    EXPECT_EQ(GuiWatcher::getValueWidth(), 150);
    GuiWidgetLabel* all = GuiWatcher::findEntry("Gui::countAll", "GUI");
    ASSERT_NE(all, nullptr);
    // The label's text is the name with a blank after it, and the value is kept apart from it. The
    // tooltip names the kind of watch.
    EXPECT_EQ(all->getText(), "Gui::countAll ");
    EXPECT_EQ(all->getTooltip()->getText(), "WatchUnsignedLongLong");

    // Shown, each frame's Prepare brings the counters up to date.
    GuiWatcher::show();
    frame({});
    EXPECT_EQ(all->getValue(), std::to_string(Gui::countAll));
    EXPECT_EQ(GuiWatcher::findEntry("Gui::countWidgets", "GUI")->getValue(), std::to_string(Gui::countWidgets));
    EXPECT_EQ(GuiWatcher::findEntry("Gui::countWindows", "GUI")->getValue(), std::to_string(Gui::countWindows));
}

TEST_F(GuiWatcherTest, WaitingWatchesAppearOnceInRegistrationOrder)
{
    int x = 1;
    int other = 2;
    int y = 3;
    GuiWatcher::watch(&x, "x", "T");
    GuiWatcher::watch(&other, "x", "T"); // the first registration stays
    GuiWatcher::watch(&y, "y", "T");
    // Three calls but two waiting watches, since name and group together form the key.
    EXPECT_EQ(GuiWatcher::pending().size(), 2u);
    EXPECT_FALSE(GuiWatcher::hasEntry("x", "T")); // disabled: nothing built
    // Enabling builds the window and moves the waiting watches into it, which empties the list.
    GuiWatcher::setEnabled(true);
    EXPECT_TRUE(GuiWatcher::pending().empty());
    EXPECT_EQ(entryNames("T"), (std::vector<std::string>{"watcher_T_x", "watcher_T_y"}));
    // 1 is the value of x, so the second registration under that name was indeed ignored while
    // waiting.
    EXPECT_EQ(GuiWatcher::findEntry("x", "T")->getValue(), "1");

    // Once built, a new watch replaces the entry.
    GuiWatcher::watch(&other, "x", "T");
    // Still two entries: the new watch took the old one's place, so after building the last
    // registration wins.
    EXPECT_EQ(GuiWatcher::countEntries(), 2);
    EXPECT_EQ(GuiWatcher::findEntry("x", "T")->getValue(), "2");
}

TEST_F(GuiWatcherTest, PushedValuesShowOnlyWhileRefreshing)
{
    GuiWatcher::setEnabled(true);
    GuiWatcher::show();
    // Enabled and shown is not enough: without refreshing the push is dropped and makes no entry.
    GuiWatcher::setValue<int>(5, "y", "T");
    EXPECT_FALSE(GuiWatcher::hasEntry("y", "T"));
    showWatcher();
    GuiWatcher::setValue<int>(5, "y", "T");
    EXPECT_EQ(GuiWatcher::findEntry("y", "T")->getValue(), "5");

    auto* button = Gui::create<GuiWidgetButton>("btnA", Gui::layer(0));
    GuiWatcher::setValue<GuiWidget*>(button, "w", "T");
    char address[32];
    // Pads to at least eight hex digits, and PRIXPTR matches the width of a pointer on the
    // platform.
    std::snprintf(address, sizeof address, "0x%08" PRIXPTR, reinterpret_cast<std::uintptr_t>(button));
    EXPECT_EQ(GuiWatcher::findEntry("w", "T")->getValue(), std::string(address) + " GuiWidgetButton \"btnA\"");
    // The type is spelled out because nullptr alone would not say that a widget is meant. The push
    // updates the existing entry "w".
    GuiWatcher::setValue<GuiWidget*>(nullptr, "w", "T");
    EXPECT_EQ(GuiWatcher::findEntry("w", "T")->getValue(), "(nullptr)");
    GuiWatcher::setValue(true, "b", "T");
    EXPECT_EQ(GuiWatcher::findEntry("b", "T")->getValue(), "true");
    GuiWatcher::setValue(std::string("text"), "s", "T");
    EXPECT_EQ(GuiWatcher::findEntry("s", "T")->getValue(), "text");
    GuiWatcher::setValue(-7LL, "l", "T");
    EXPECT_EQ(GuiWatcher::findEntry("l", "T")->getValue(), "-7");
}

// A value pushed while the built watcher is switched off still makes its
// entry; with the window hidden the entry shows no value until the next
// push.
TEST_F(GuiWatcherTest, AValuePushedWhileSwitchedOffMakesItsEntryOnly)
{
    showWatcher();
    GuiWatcher::setEnabled(false);
    // Refreshing is still on from showWatcher; only the switch is off, and that does not stop the
    // entry from being made.
    GuiWatcher::setValue<int>(5, "y", "T");
    GuiWatcher::setEnabled(true);
    ASSERT_TRUE(GuiWatcher::isVisible());
    GuiWidgetLabel* entry = GuiWatcher::findEntry("y", "T");
    ASSERT_NE(entry, nullptr) << "the push made no entry";
    EXPECT_EQ(entry->getValue(), "(null)");
    GuiWatcher::setValue<int>(6, "y", "T");
    // The pointer fetched before this push still shows the new value, so a push updates the label
    // in place.
    EXPECT_EQ(entry->getValue(), "6");
}

TEST_F(GuiWatcherTest, ColumnWidths)
{
    // The widths belong to the window, so it has to be built before they can be set.
    GuiWatcher::setEnabled(true);
    GuiWatcher::setNameWidth(150, false);
    GuiWatcher::setValueWidth(150, false);
    struct Row {
        bool name;
        int width;
        bool force;
        int expectedName;
        int expectedValue;
    };
    // The rows build on each other, each starting from the widths the last one left. Narrowing
    // needs force, while widening does not: 120 goes to 199 without it. Force does not lift the
    // lower limit of 200 for the sum: 79 + 120 = 199 is refused, 80 + 120 = 200 is taken.
    const Row rows[] = {
        {false, 120, false, 150, 150}, // smaller, without force
        {false, 120, true, 150, 120},  // taken with force
        {true, 79, true, 150, 120},    // the sum would be 199
        {true, 80, true, 80, 120},     // a sum of 200 is enough
        {true, 0, true, 80, 120},      {true, -5, true, 80, 120}, {false, 199, false, 80, 199},
    };
    for (const Row& row : rows) {
        if (row.name)
            GuiWatcher::setNameWidth(row.width, row.force);
        else
            GuiWatcher::setValueWidth(row.width, row.force);
        EXPECT_EQ(GuiWatcher::getNameWidth(), row.expectedName) << row.width;
        EXPECT_EQ(GuiWatcher::getValueWidth(), row.expectedValue) << row.width;
    }
}

TEST_F(GuiWatcherTest, TheSwitchHidesAndShowsABuiltWindow)
{
    GuiWatcher::setEnabled(true);
    EXPECT_TRUE(GuiWatcher::isBuilt());
    EXPECT_FALSE(Gui::Watcher->isVisible()); // building does not show
    GuiWatcher::show();
    EXPECT_TRUE(Gui::Watcher->isVisible());
    GuiWatcher::setEnabled(false);
    EXPECT_FALSE(Gui::Watcher->isVisible());
    EXPECT_FALSE(GuiWatcher::isVisible());
    // No call to show follows, so the watcher must remember through the switching off that its
    // window was shown.
    GuiWatcher::setEnabled(true); // the show toggle again
    EXPECT_TRUE(Gui::Watcher->isVisible());
}

TEST_F(GuiWatcherTest, NothingIsLeftToTouchOnceTheInterfaceIsGone)
{
    GuiLoader::Load();
    showWatcher();
    GuiLoader::Unload();
    int x = 0;
    // With the window gone this watch goes back to waiting, and the last lines of the test find it
    // again.
    GuiWatcher::watch(&x, "x", "T");
    GuiWatcher::setValue<int>(1, "y", "T");
    GuiWatcher::show();
    GuiWatcher::hide();
    GuiWatcher::setNameWidth(300, true);
    GuiWatcher::selectGroup("GUI");
    GuiWatcher::enableGroup("GUI", false);
    GuiWatcher::isolateGroup("GUI", true, true);
    EXPECT_FALSE(GuiWatcher::isBuilt());
    // Without an interface there is nothing to build the window on, so build reports failure.
    EXPECT_FALSE(GuiWatcher::build());
    EXPECT_EQ(GuiWatcher::findEntry("Gui::countAll", "GUI"), nullptr);
    EXPECT_FALSE(GuiWatcher::hasEntry("Gui::countAll", "GUI"));
    EXPECT_FALSE(GuiWatcher::removeEntry("Gui::countAll", "GUI"));
    EXPECT_EQ(GuiWatcher::countEntries(), 0);
    // -1 tells a missing window apart from a real width.
    EXPECT_EQ(GuiWatcher::getNameWidth(), -1);
    EXPECT_EQ(GuiWatcher::getValueWidth(), -1);
    // The empty text is also the name of a valid group, so on its own it does not prove that no
    // window exists.
    EXPECT_EQ(GuiWatcher::currentGroup(), "");
    EXPECT_FALSE(GuiWatcher::isVisible());
    EXPECT_FALSE(GuiWatcher::isShowing("GUI"));

    // A new interface builds its Watcher again, with what waited meanwhile.
    Gui::initialize(host_);
    EXPECT_TRUE(GuiWatcher::build());
    EXPECT_TRUE(GuiWatcher::hasEntry("x", "T"));
}

TEST_F(GuiWatcherTest, OddNamesGroupsAndSubjects)
{
    GuiWatcher::setEnabled(true);
    int value = 4;
    GuiWatcher::watch(&value, "", "T");
    // Fatal on failure, because front on an empty list below would be undefined.
    ASSERT_EQ(entryNames("T").size(), 1u);
    // An empty name is replaced by a random one of eight characters; cutting off the prefix leaves
    // just that part to check.
    const std::string random = entryNames("T").front().substr(std::string("watcher_T_").size());
    EXPECT_EQ(random.size(), 8u);
    EXPECT_EQ(random.find_first_not_of(GuiWindowWatcher::randomNameAlphabet), std::string::npos);

    GuiWatcher::watch(&value, "v", "");
    // The empty group is shown as "Default", but it is still looked up by its empty name.
    EXPECT_EQ(GuiWindowWatcher::groupCaption(""), "Default");
    EXPECT_EQ(GuiWatcher::currentGroup(), "");
    EXPECT_TRUE(GuiWatcher::hasEntry("v", ""));

    // Sized once and never grown, because the watches hold pointers to the elements and a
    // reallocation would leave them dangling.
    std::vector<int> many(1000);
    for (std::size_t i = 0; i < many.size(); ++i)
        GuiWatcher::watch(&many[i], "n" + std::to_string(i), "Many");
    // The thousand here plus the randomly named entry and "v".
    EXPECT_EQ(GuiWatcher::countEntries(), 1002);
    EXPECT_EQ(Gui::Watcher->getTitle(), "Watcher (1002)");

    // A watch on a null pointer still gets its entry, so the missing subject is visible in the
    // window.
    GuiWatcher::watch(static_cast<const int*>(nullptr), "null", "T");
    GuiWidgetLabel* null = GuiWatcher::findEntry("null", "T");
    ASSERT_NE(null, nullptr);
    GuiWatcher::show();
    // Brings the tab with the null entry to the front before the frame runs.
    GuiWatcher::selectGroup("T");
    frame({});
    EXPECT_EQ(null->getValue(), "0");
    EXPECT_FALSE(null->getWatchableValue()->isChanged());

    GuiWatcher::isolateGroup("T", true, true);
    // Isolating drops the entries of the other groups; the randomly named one and "null" remain.
    EXPECT_EQ(GuiWatcher::countEntries(), 2);
    EXPECT_EQ(GuiWatcher::currentGroup(), "T");
}

} // namespace
