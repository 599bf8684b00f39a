// The Watcher window itself: its tabs per group, the sorted entries, the
// title count, the empty look, the width rule, the growth in Prepare, and
// the audio manager's entries that the loader hands to it.

#include "gui_test_support.h"

#include "client/audio/audio_hooks.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_watcher.h"

#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// The tests drive the watcher window through its own calls and read the result back from its
// labels, tabs and widths. SetUp builds the window before a test body runs, so each test starts
// from an empty one. Labels returned by addEntry are kept and changed directly, and frame() is
// called where the effect belongs to drawing. Two tests also go through the GuiWatcher facade, one
// of them after a restart of the interface and the other after the loader has handed over the
// audio watches.
class GuiWindowWatcherTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        watcher_ = Gui::Watcher;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a null window.
        ASSERT_NE(watcher_, nullptr);
        watcher_->build();
    }

    // The names come back in child order and are not sorted here, so a comparison also checks the
    // order the window keeps. A group without a tab gives an empty list.
    std::vector<std::string> labelsOf(const std::string& group) const
    {
        std::vector<std::string> names;
        if (GuiWidgetTabItem* tab = watcher_->groupPage(group))
            for (GuiWidget* child : tab->getCollectable()->getChildren())
                if (child->getType() == GuiType::WidgetLabel)
                    names.push_back(child->getName());
        return names;
    }

    GuiWindowWatcher* watcher_ = nullptr;
};

TEST_F(GuiWindowWatcherTest, EmptyWindowSaysNothingToWatch)
{
    EXPECT_EQ(watcher_->getTitle(), "Watcher (0)");
    EXPECT_EQ(watcher_->getWidth(), 200);
    EXPECT_TRUE(watcher_->getEmptyLabel()->isOwnVisible());
    EXPECT_EQ(watcher_->getEmptyLabel()->getText(), "Nothing to watch!");
    EXPECT_FALSE(watcher_->getTabs()->isOwnVisible());
    EXPECT_EQ(watcher_->getHeight(), watcher_->getEmptyLabel()->getHeight() + 21);
    // The label is centred in the width less 4: (200 - 4) / 2 is 98, and a label 101 pixels wide
    // would start at 98 - 50 = 48, as the halves are integer divisions.
    EXPECT_EQ(watcher_->getEmptyLabel()->getX(), (200 - 4) / 2 - watcher_->getEmptyLabel()->getWidth() / 2);
    EXPECT_TRUE(watcher_->getCloseButton()->isOwnVisible());
    EXPECT_TRUE(watcher_->isRememberPosition());
}

TEST_F(GuiWindowWatcherTest, EntriesGoIntoSortedTabsPerGroup)
{
    // "zeta" goes in before "alpha", so the sorted list below cannot come from the order of
    // adding.
    watcher_->addEntry("zeta", "A");
    watcher_->addEntry("alpha", "A");
    watcher_->addEntry("mid", "B");
    EXPECT_EQ(watcher_->getTitle(), "Watcher (3)");
    EXPECT_EQ(watcher_->entryCount(), 3);
    EXPECT_EQ(labelsOf("A"), (std::vector<std::string>{"watcher_A_alpha", "watcher_A_zeta"}));
    EXPECT_EQ(watcher_->currentGroup(), "B"); // a new entry brings its group to the front
    EXPECT_FALSE(watcher_->getEmptyLabel()->isOwnVisible());
    EXPECT_TRUE(watcher_->getTabs()->isOwnVisible());

    // The rows stack 3 pixels apart in name order.
    GuiWidgetLabel* alpha = watcher_->findEntry("alpha", "A");
    GuiWidgetLabel* zeta = watcher_->findEntry("zeta", "A");
    EXPECT_EQ(alpha->getY(), 2);
    // The first row starts at 2, so with a label height of 16 the second would start at 2 + 16 + 3
    // = 21.
    EXPECT_EQ(zeta->getY(), alpha->getY() + alpha->getHeight() + 3);
    EXPECT_EQ(alpha->getText(), "alpha ");
    // An entry that was never given a value shows "(null)".
    EXPECT_EQ(alpha->getValue(), "(null)");

    // "tabs" is a tab control with one tab per group, titled by it.
    GuiWidgetTabControl* tabs = watcher_->getTabs();
    EXPECT_EQ(tabs->getName(), "tabs");
    for (const char* group : {"A", "B"}) {
        GuiWidgetTabItem* tab = tabs->getTabByName(group);
        // The assertion stops the test before the null tab is used below, and the streamed group
        // tells which one was absent.
        ASSERT_NE(tab, nullptr) << group;
        EXPECT_EQ(tab->getTitleButton()->getText(), group);
        EXPECT_EQ(tab->getTitleButton()->getTooltip()->getText(), "Group");
    }
    // The empty string stays the key of the group's tab, and only the title on its button reads
    // "Default".
    watcher_->addEntry("v", "");
    EXPECT_EQ(tabs->getTabByName("")->getTitleButton()->getText(), "Default");

    // Removing a group's last entry removes its tab.
    EXPECT_TRUE(watcher_->removeEntry("mid", "B"));
    // "mid" was the only entry of B, so the tab goes at once, without a tick. Removing it again
    // returns false, just as an unknown name in an existing group does.
    EXPECT_EQ(tabs->getTabByName("B"), nullptr);
    EXPECT_FALSE(watcher_->hasGroup("B"));
    EXPECT_FALSE(watcher_->removeEntry("mid", "B"));
    EXPECT_FALSE(watcher_->removeEntry("unknown", "A"));
    watcher_->removeEntry("alpha", "A");
    watcher_->removeEntry("zeta", "A");
    watcher_->removeEntry("v", "");
    // After the last entry is gone and one tick has passed, the window must look like a freshly
    // built one.
    Gui::tick(0.016f);
    EXPECT_EQ(watcher_->getTitle(), "Watcher (0)");
    EXPECT_EQ(watcher_->getWidth(), 200);
    EXPECT_TRUE(watcher_->getEmptyLabel()->isOwnVisible());
}

TEST_F(GuiWindowWatcherTest, OddNamesAndReplacedEntries)
{
    // An empty name is replaced by a random one. Cutting the "watcher_T_" prefix off the label's
    // name leaves that random part, which must be 8 characters, each from the alphabet.
    GuiWidgetLabel* random = watcher_->addEntry("", "T");
    ASSERT_NE(random, nullptr);
    const std::string name = random->getName().substr(std::string("watcher_T_").size());
    EXPECT_EQ(name.size(), 8u);
    EXPECT_EQ(name.find_first_not_of(GuiWindowWatcher::randomNameAlphabet), std::string::npos);

    GuiWidgetLabel* first = watcher_->addEntry("x", "T");
    first->setValue("5");
    // Adding a name that its group already holds replaces the entry: the value "5" is lost and the
    // count stays at 2, the random entry and "x". From here on the window hands out second, so
    // first is not used again.
    GuiWidgetLabel* second = watcher_->addEntry("x", "T");
    EXPECT_EQ(watcher_->findEntry("x", "T"), second);
    EXPECT_EQ(second->getValue(), "(null)");
    EXPECT_EQ(watcher_->entryCount(), 2);
    EXPECT_EQ(watcher_->findOrAddEntry("x", "T"), second);

    const std::string longName(300, 'n');
    watcher_->addEntry(longName, "T");
    EXPECT_GE(watcher_->getWidth(), watcher_->findEntry(longName, "T")->getWidth());
    for (int g = 0; g < 50; ++g)
        watcher_->addEntry("e", "G" + std::to_string(g));
    // T holds the random entry, "x" and the long name, and the 50 groups hold one entry each,
    // which makes 53.
    EXPECT_EQ(watcher_->entryCount(), 53);
    // With both flags true the entries of the other 50 groups are removed, which leaves 3, and T
    // comes to the front.
    watcher_->applyToOtherGroups("T", true, true);
    EXPECT_EQ(watcher_->entryCount(), 3);
    EXPECT_EQ(watcher_->currentGroup(), "T");
    // A group that does not exist must not count every existing group as another one: nothing is
    // removed.
    watcher_->applyToOtherGroups("missing", true, true);
    EXPECT_EQ(watcher_->entryCount(), 3);
}

TEST_F(GuiWindowWatcherTest, WidthsGrowWithoutForceAndNeedASumOf200)
{
    // One call and both widths expected after it. The widths carry over from row to row, so the
    // order of the rows matters.
    struct Row {
        bool name;
        int width;
        bool force;
        int expectedName;
        int expectedValue;
    };
    // From 100 and 100, the name grows to 150, ignores an unforced 120 and takes the forced one. A
    // forced 90 is refused because 90 + 100 is below 200. The value may drop to 80, as 120 + 80 is
    // exactly 200, but not to 79. Zero and negative widths are refused too, and 199 is larger than
    // 80, so it needs no force.
    const Row rows[] = {
        {true, 150, false, 150, 100},  {true, 120, false, 150, 100}, {true, 120, true, 120, 100},
        {true, 90, true, 120, 100},    {false, 80, true, 120, 80},   {false, 79, true, 120, 80},
        {true, 0, true, 120, 80},      {true, -5, true, 120, 80},    {false, 199, false, 120, 199},
    };
    // Through the window, then through the facade on a fresh interface.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) {
            Gui::shutdown();
            Gui::initialize(host_);
            GuiWatcher::setEnabled(true);
        }
        // Both passes read Gui::Watcher afresh instead of watcher_, since the second pass runs on
        // a newly initialized interface, whose widths must be back at 100.
        EXPECT_EQ(Gui::Watcher->getNameWidth(), 100);
        EXPECT_EQ(Gui::Watcher->getValueWidth(), 100);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.width);
            if (pass == 0)
                row.name ? Gui::Watcher->setNameWidth(row.width, row.force)
                         : Gui::Watcher->setValueWidth(row.width, row.force);
            else
                row.name ? GuiWatcher::setNameWidth(row.width, row.force)
                         : GuiWatcher::setValueWidth(row.width, row.force);
            EXPECT_EQ(Gui::Watcher->getNameWidth(), row.expectedName);
            EXPECT_EQ(Gui::Watcher->getValueWidth(), row.expectedValue);
        }
    }
}

TEST_F(GuiWindowWatcherTest, AnEntryGrownWiderMakesPrepareRefreshOnceAndTheWindowNeverShrinks)
{
    GuiWidgetLabel* entry = watcher_->addEntry("x", "T");
    watcher_->show();
    ASSERT_TRUE(watcher_->isVisible());
    const int width = watcher_->getWidth();
    // A frame with nothing changed must leave the width alone, so the growth below can only come
    // from the longer value.
    frame({});
    EXPECT_EQ(watcher_->getWidth(), width);

    entry->setValue(std::string(80, 'w'));
    frame({});
    const int grown = watcher_->getWidth();
    EXPECT_GT(grown, width);
    // Name and value together must fit within the new width less 6 after that single frame.
    EXPECT_LE(entry->getReadable()->getWidth() + entry->getReadableValue()->getWidth(), grown - 6);

    entry->setValue("1");
    frame({});
    EXPECT_EQ(watcher_->getWidth(), grown);
}

TEST_F(GuiWindowWatcherTest, DisabledGroupsKeepTheirColoursAndNewEntriesFollowTheTab)
{
    watcher_->addEntry("a", "G");
    watcher_->setGroupEnabled("G", false);
    EXPECT_FALSE(watcher_->groupPage("G")->isOwnEnabled());
    GuiWidgetLabel* late = watcher_->addEntry("b", "G");
    EXPECT_FALSE(late->isOwnEnabled());
    GuiFeatureColorizable* colours = late->getColorizable();
    // The name's disabled colour is its own foreground and not the theme's disabled one, so a
    // disabled entry looks the same as an enabled one.
    EXPECT_FALSE(colours->getDisabledUseTheme());
    EXPECT_EQ(colours->getDisabled(), colours->getForeground());
    EXPECT_FALSE(late->getColorizableValue()->getDisabledUseTheme());
    // The value keeps a colour that shows while the window is not active.
    EXPECT_EQ(late->getColorizableValue()->getDisabled(), Gui::theme.foreground);
    EXPECT_NE(late->getColorizableValue()->getDisabled().a, 0);
    // The new entry brings H to the front, so finding G current afterwards shows that enabling a
    // group also selects it.
    watcher_->addEntry("c", "H");
    watcher_->setGroupEnabled("G", true);
    EXPECT_TRUE(late->isOwnEnabled());
    EXPECT_EQ(watcher_->currentGroup(), "G");
    // With both flags false the other groups are disabled and keep their tabs, while G itself is
    // untouched.
    watcher_->applyToOtherGroups("G", false, false);
    EXPECT_FALSE(watcher_->groupPage("H")->isOwnEnabled());
    EXPECT_TRUE(watcher_->groupPage("G")->isOwnEnabled());
}

TEST_F(GuiWindowWatcherTest, TheAudioManagersEntriesAppearOnceTheLoaderRan)
{
    // The watches are registered by address, so the values are static and outlive the test body.
    static int clock = 7;
    static unsigned int count = 3;
    static bool flag = true;
    static std::string last = "boom";
    // With no registration set, the watches below have no window to go to and wait until Load
    // collects them.
    AudioHooks::setWatchRegistration({});
    AudioHooks::registerWatch({"Audio", "Clock", AudioHooks::Watch::Int, &clock});
    AudioHooks::registerWatch({"Audio", "Count", AudioHooks::Watch::Unsigned, &count});
    AudioHooks::registerWatch({"Audio", "Flag", AudioHooks::Watch::Bool, &flag});
    AudioHooks::registerWatch({"Audio", "Last", AudioHooks::Watch::String, &last});
    GuiLoader::Load();
    EXPECT_EQ(GuiWatcher::findEntry("Clock", "Audio")->getValue(), "7");
    EXPECT_EQ(GuiWatcher::findEntry("Count", "Audio")->getValue(), "3");
    EXPECT_EQ(GuiWatcher::findEntry("Flag", "Audio")->getValue(), "true");
    EXPECT_EQ(GuiWatcher::findEntry("Last", "Audio")->getValue(), "boom");
    // The tooltip names the kind of value that is watched.
    EXPECT_EQ(GuiWatcher::findEntry("Count", "Audio")->getTooltip()->getText(), "WatchUnsignedInt");

    // After Unload nothing is handed to a window that is gone: new watches
    // wait for the next load.
    GuiLoader::Unload();
    static int later = 1;
    AudioHooks::registerWatch({"Audio", "Later", AudioHooks::Watch::Int, &later});
    EXPECT_FALSE(GuiWatcher::hasEntry("Later", "Audio"));
    // The facade's own waiting list must be empty as well, so "Later" was not parked there either.
    EXPECT_TRUE(GuiWatcher::pending().empty());
    AudioHooks::setWatchRegistration({});
}

} // namespace
