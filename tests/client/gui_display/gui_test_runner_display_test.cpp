// The interface test environment's runner on a real window: what a first run
// builds and prints, what each switch of the test configuration leaves out,
// and what the hot keys do, all through the runner's own loop with events
// fed into its window's event poll.

#include "gui_test_runner_support.h"

#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_test_config.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_test_runner.h"
#include "client/gui/window/gui_test_windows.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_about.h"
#include "client/gui/window/gui_window_account.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_fps.h"
#include "client/gui/window/gui_window_group_invitation.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/gui/window/gui_window_info_psi.h"
#include "client/gui/window/gui_window_info_quick.h"
#include "client/gui/window/gui_window_info_status.h"
#include "client/gui/window/gui_window_item_locker.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_map.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_menu_pet.h"
#include "client/gui/window/gui_window_menu_quick.h"
#include "client/gui/window/gui_window_options.h"
#include "client/gui/window/gui_window_performance.h"
#include "client/gui/window/gui_window_profiler.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/gui/window/gui_window_watcher.h"
#include "support/client_log_capture.h"
#include "support/gui_events.h"
#include "trellum/ini.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
using guitestrun::GuiTestRun;
namespace ev = testsupport::events;

// Adds nothing to the fixture; it gives the tests their suite name, and run(), backend_ and
// folder_ come from the base.
class GuiTestRunner : public GuiTestRun {};

// The tabs of the test tab control, by name, in order.
std::vector<std::string> testTabNames()
{
    std::vector<std::string> names;
    // No tab control gives an empty list, so callers that use back() must check for that first.
    if (guiTestTabControl == nullptr)
        return names;
    // Indexes are tried upwards from 0 until getTabByIndex() returns null, so the loop needs no
    // count.
    for (unsigned index = 0; GuiWidgetTabItem* tab = guiTestTabControl->getTabByIndex(index); ++index)
        names.push_back(tab->getName());
    return names;
}

// Searches layer 1, where the test's windows live. The result is null both when nothing has that
// name and when the widget found is not a GuiWindow.
GuiWindow* windowNamed(const std::string& name)
{
    return dynamic_cast<GuiWindow*>(Gui::findWidget(Gui::layer(1), name));
}

// The keys that stand before any section. They are compared by position and not sorted in the
// test, so keep them in alphabetical order.
const char* const unnamedKeys[] = {"profiler", "watcher", "widgets", "windows"};
// The keys of [testWindows], one for each window test. The profiler window has no key here: the
// unnamed "profiler" key decides whether it is built.
const char* const windowKeys[] = {
    "guiTestWindow",           "guiTestWindowAbout",           "guiTestWindowAccount",
    "guiTestWindowActionBar",  "guiTestWindowActionSettings",  "guiTestWindowCalculator",
    "guiTestWindowDialog",     "guiTestWindowFPS",             "guiTestWindowGame",
    "guiTestWindowGroupInvitation", "guiTestWindowGroupLoot",  "guiTestWindowInfoHelp",
    "guiTestWindowInfoItem",   "guiTestWindowInfoPsi",         "guiTestWindowInfoQuick",
    "guiTestWindowInfoStatus", "guiTestWindowItemLocker",      "guiTestWindowLauncher",
    "guiTestWindowMap",        "guiTestWindowMenuMain",        "guiTestWindowMenuPet",
    "guiTestWindowMenuQuick",  "guiTestWindowOptions",         "guiTestWindowPerformance",
    "guiTestWindowWatcher"};
// The keys of [testWidgets]. Unlike windowKeys this table is not sorted before the comparison, so
// a new key must go in at its alphabetical place. The menu control and menu item keys are read
// like the others, though no tab is named after them.
const char* const widgetKeys[] = {
    "guiTestWidgetButton",      "guiTestWidgetCheckBox",      "guiTestWidgetDiagram",    "guiTestWidgetEditable",
    "guiTestWidgetGroupBox",    "guiTestWidgetImage",         "guiTestWidgetItemSlot",   "guiTestWidgetLabel",
    "guiTestWidgetListBox",     "guiTestWidgetMatrix",        "guiTestWidgetMenuControl", "guiTestWidgetMenuItem",
    "guiTestWidgetPanel",       "guiTestWidgetPanelItemInfo", "guiTestWidgetPanelItemSlot", "guiTestWidgetPicker",
    "guiTestWidgetProgressBar", "guiTestWidgetSlider",        "guiTestWidgetTabControl", "guiTestWidgetTextBlock",
    "guiTestWidgetTextBox",     "guiTestWidgetTreeBox"};

// The script gathers everything into locals at frame 2 and closes the window; the checks follow
// after the run, when the widgets no longer exist. No configuration file is written beforehand, so
// the run works with the defaults and then saves them.
TEST_F(GuiTestRunner, AFirstRunBuildsEveryWindowAndTheControlTabThenWritesEveryKeyItRead)
{
    std::vector<std::string> tabs;
    int selected = -1;
    sf::Vector2i tabsPosition;
    std::pair<int, int> tabsSize;
    bool tabsShown = false;
    std::string controlTitle;
    // Collects the names of windows that are not built, so a single failure lists them together.
    std::vector<std::string> unbuilt;
    std::string character;
    std::string server;
    bool watched = false;
    std::vector<std::string> listed;
    const std::string out = run([&](int frame, int) {
        if (frame != 2)
            return;
        tabs = testTabNames();
        selected = guiTestTabControl->getSelectedIndex();
        tabsPosition = {guiTestTabControl->getX(), guiTestTabControl->getY()};
        tabsSize = {guiTestTabControl->getWidth(), guiTestTabControl->getHeight()};
        tabsShown = guiTestTabControl->isOwnVisible() && guiTestTabControl->isOwnEnabled()
                    && guiTestTabControl->getAlignment() == GuiWidgetTabControl::Alignment::Left;
        if (GuiWidgetTabItem* control = guiTestTabControl->getTabByName("testTabWControl"))
            controlTitle = control->getTitleButton()->getText();
        // windowNamed() looks up "infoItem" by name, while the other windows here are reached
        // through their Gui pointers. A null pointer is reported as "(missing)" and does not stop
        // the loop.
        for (GuiWindow* window : std::vector<GuiWindow*>{
                 Gui::About, Gui::Account, Gui::ActionSettings, Gui::Calculator, Gui::Dialog, Gui::FPS,
                 Gui::GroupInvitation, Gui::GroupLoot, Gui::InfoHelp, Gui::InfoPsi, Gui::InfoQuick, Gui::InfoStatus,
                 Gui::ItemLocker, Gui::Launcher, Gui::Map, Gui::MenuMain, Gui::MenuPet, Gui::MenuQuick, Gui::Options,
                 Gui::Performance, Gui::Profiler, Gui::Quit, Gui::Watcher, windowNamed("infoItem")}) {
            if (window == nullptr || !window->isBuilt())
                unbuilt.push_back(window != nullptr ? window->getName() : "(missing)");
        }
        for (GuiWindow* bar : Gui::ActionBars)
            if (!bar->isBuilt())
                unbuilt.push_back(bar->getName());
        character = Gui::Launcher->characterName();
        server = Gui::Launcher->serverName();
        watched = GuiWatcher::hasEntry("dt", "Test") && GuiWatcher::hasEntry("wX", "Test")
                  && GuiWatcher::hasEntry("wY", "Test");
        for (unsigned i = 0; i < guiTestWindowList->getItemCount(); ++i)
            listed.push_back(guiTestWindowList->getItemByIndex(i)->getText());
        // Ends the runner's loop; the script has to do this itself, since no event in this test
        // closes the window.
        windowBackend().close();
    });

    // One title means one window was created, so the runner did not restart.
    ASSERT_EQ(backend_->titles, std::vector<std::string>{"CVAClientcustom branch: guiTestRunner()"});
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(tabs.back(), "testTabWControl");
    EXPECT_EQ(controlTitle, "[Control]");
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(tabsPosition, sf::Vector2i(5, 5));
    EXPECT_EQ(tabsSize, std::make_pair(1014, 758));
    EXPECT_TRUE(tabsShown);
    EXPECT_TRUE(unbuilt.empty()) << "unbuilt: " << ::testing::PrintToString(unbuilt);
    EXPECT_EQ(character, "Bar");
    EXPECT_EQ(server, "Test A");
    EXPECT_TRUE(watched);
    // Presence is checked by itself first, since the order checks below cannot tell a missing name
    // from a late one.
    for (const char* name : {"about", "actionBar0", "testWindow", "testWindow2", "infoItem", "watcher"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    // Layer order: the windows the root made first, the test's own after.
    const auto at = [&](const char* name) { return std::find(listed.begin(), listed.end(), name) - listed.begin(); };
    // at() gives the list's size for a name that is not there. A missing "infoItem" would
    // therefore still count as coming after "testWindow2".
    EXPECT_LT(at("about"), at("watcher"));
    EXPECT_LT(at("watcher"), at("testWindow"));
    EXPECT_LT(at("testWindow"), at("testWindow2"));
    EXPECT_LT(at("testWindow2"), at("infoItem"));

    const std::vector<std::string> printed = guitestrun::lines(out);
    // Fatal, because the lines are indexed next. One run prints exactly two: the total while the
    // widgets live and the total after the teardown.
    ASSERT_EQ(printed.size(), 2u) << out;
    EXPECT_EQ(printed[0].rfind("Widgets total: ", 0), 0u);
    // "Widgets total: " is 15 characters long, so substr(15) leaves the number: "Widgets total:
    // 250" gives "250".
    EXPECT_GT(std::stoi(printed[0].substr(15)), 100);
    EXPECT_EQ(printed[1], "Widgets total: 0");

    // Read back from disk after the run, so this checks the saved file and not the configuration
    // in memory.
    Trellum::IniFile written(configurationPath());
    std::vector<std::string> expectedUnnamed(std::begin(unnamedKeys), std::end(unnamedKeys));
    std::vector<std::string> expectedWindows(std::begin(windowKeys), std::end(windowKeys));
    std::sort(expectedWindows.begin(), expectedWindows.end());
    // Lists a section's keys in the order the sections container yields them, and checks on the
    // way that each value is 1. Converting character by character between narrow and wide strings
    // is enough here because the names are plain ASCII.
    const auto keysOf = [&](const std::string& section) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : written.sections[std::wstring(section.begin(), section.end())]) {
            keys.emplace_back(key.begin(), key.end());
            EXPECT_EQ(value, L"1") << keys.back();
        }
        return keys;
    };
    EXPECT_EQ(keysOf(""), expectedUnnamed);
    EXPECT_EQ(keysOf("testWindows"), expectedWindows);
    // Every widget page read its own key.
    EXPECT_EQ(keysOf("testWidgets"), std::vector<std::string>(std::begin(widgetKeys), std::end(widgetKeys)));
    const std::string bytes = testsupport::readBytes(configurationPath());
    // rfind() with position 0 can match at the start alone, so this means "begins with". The
    // unnamed keys must come before the first section header, or they would belong to that section
    // when read again.
    EXPECT_EQ(bytes.rfind("profiler=1\r\nwatcher=1\r\nwidgets=1\r\nwindows=1\r\n", 0), 0u) << bytes;
}

// One configuration file and what it must change. Each gate gets a run of its own, and keys that
// its file does not mention keep their default of 1.
struct GuiTestGate {
    // The full text of the file. Lines before a [section] header set unnamed keys.
    const char* file;
    // Shown in the failure trace; it is not compared with anything.
    const char* expected;
    std::function<void(const GuiTestRunner&)> atFrame; // checks while the run lives
};

TEST_F(GuiTestRunner, EachSwitchOfTheTestConfigurationLeavesOutItsPart)
{
    const GuiTestGate gates[] = {
        {"widgets=0\r\n", "test tab control hidden and disabled; window tests still run",
         [](const GuiTestRunner&) {
             EXPECT_FALSE(guiTestTabControl->isOwnVisible());
             EXPECT_FALSE(guiTestTabControl->isOwnEnabled());
             // The window tests add their tab even to a hidden control, so with the widget pages
             // off it is the one tab left.
             EXPECT_EQ(testTabNames(), std::vector<std::string>{"testTabWControl"});
             EXPECT_NE(windowNamed("testWindow"), nullptr);
             EXPECT_TRUE(Gui::About->isBuilt());
         }},
        {"windows=0\r\n", "only the watcher's window test and key; no [Control] tab",
         [](const GuiTestRunner&) {
             EXPECT_EQ(windowNamed("testWindow"), nullptr);
             EXPECT_EQ(windowNamed("infoItem"), nullptr);
             EXPECT_FALSE(Gui::About->isBuilt());
             EXPECT_FALSE(Gui::Launcher->isBuilt());
             EXPECT_TRUE(GuiWatcher::hasEntry("dt", "Test"));
             // The watcher's test reads its own key; no other test reads one.
             EXPECT_EQ(guiTestConfig()->sections[L"testWindows"].size(), 1u);
             EXPECT_EQ(guiTestConfig()->sections[L"testWindows"].count(L"guiTestWindowWatcher"), 1u);
             EXPECT_EQ(guiTestTabControl->getTabByName("testTabWControl"), nullptr);
             // The window list belongs to the [Control] tab, so without that tab its pointer stays
             // null.
             EXPECT_EQ(guiTestWindowList, nullptr);
         }},
        {"watcher=0\r\n", "watcher disabled and its test not run",
         [](const GuiTestRunner&) {
             EXPECT_FALSE(GuiWatcher::isEnabled());
             EXPECT_FALSE(GuiWatcher::hasEntry("dt", "Test"));
             EXPECT_FALSE(Gui::Watcher->isOwnVisible());
             EXPECT_TRUE(Gui::About->isBuilt());
         }},
        {"[testWindows]\r\nguiTestWindowAbout=0\r\n", "that one window test alone left out",
         [](const GuiTestRunner&) {
             // The file switches off a single key; the account window shows that its neighbours
             // still follow the default.
             EXPECT_FALSE(Gui::About->isBuilt());
             EXPECT_TRUE(Gui::Account->isBuilt());
         }},
        {"profiler=abc\r\n", "reads 0: no profiler window", [](const GuiTestRunner&) {
             // Text that is not a number counts as 0 without a warning, as the warning count after
             // the run confirms.
             EXPECT_FALSE(Gui::Profiler->isBuilt());
         }},
        {"profiler=99999999999\r\n", "reads 0, with a warning", [](const GuiTestRunner&) {
             // 99999999999 is far above 2147483647, the largest 32-bit int. It also counts as 0,
             // but this time a warning is logged.
             EXPECT_FALSE(Gui::Profiler->isBuilt());
         }},
        {"profiler=1\r\n", "the profiler window built", [](const GuiTestRunner&) {
             EXPECT_TRUE(Gui::Profiler->isBuilt());
         }},
    };
    for (const GuiTestGate& gate : gates) {
        SCOPED_TRACE(std::string(gate.file) + ": " + gate.expected);
        // A new capture for each gate, so that a warning from one run is not counted for the next.
        testsupport::ClientLogCapture capture(&Log::guiLogger);
        setWorkingDirectories(folder_.path(), folder_.path());
        // Must come before run(), since the runner reads the file when it starts.
        writeConfiguration(gate.file);
        run([&](int frame, int) {
            if (frame != 1)
                return;
            // Checked inside the run, because the gates look at live windows and at pointers that
            // the teardown clears.
            gate.atFrame(*this);
            windowBackend().close();
        });
        int warnings = 0;
        // Adds 1 for a line that is both a warning and names 'profiler' in quotes; other log lines
        // add 0.
        for (const testsupport::CapturedLine& line : capture.lines())
            warnings += line.level == Trellum::Logger::Warning && line.text.find("'profiler'") != std::string::npos;
        // The expected count comes from the gate's own text: 1 for the file with 99999999999, 0
        // for the others, "profiler=abc" included.
        EXPECT_EQ(warnings, std::string(gate.file).find("99999999999") != std::string::npos ? 1 : 0);
    }
}

// One hot-key case: what the script sets up at frame 1, the key releases it
// then sends, and what holds two frames later (or after the run).
struct GuiTestHotKeyCase {
    // Not just a label: a name containing "Restart" makes the test expect a second window.
    const char* name;
    // Called inside the run before the keys are queued, so it can create widgets and open windows.
    std::function<void()> setUp;
    std::vector<sf::Event> keys;
    std::function<void()> check;
};

// Each case gets its own run. Keys queued at frame 1 have been handled by frame 3, where the check
// looks at the result and the window is closed.
TEST_F(GuiTestRunner, HotKeysActOnKeyReleasesAndOnlyWhereTheyMay)
{
    const ev::Modifiers shift{false, true, false};
    // Read before the runs and captured by value, so the F2 case compares with the value from
    // before the key was handled.
    const bool font = Settings::gui::font.get();
    const GuiTestHotKeyCase cases[] = {
        {"Shift+Q opens the quit window modally", [] {}, {ev::keyReleased(sf::Keyboard::Q, shift)},
         [] { EXPECT_EQ(Current::modal, Gui::Quit); }},
        {"Q without Shift is no hot key", [] {}, {ev::keyReleased(sf::Keyboard::Q)},
         [] { EXPECT_EQ(Current::modal, nullptr); }},
        {"Shift+Q leaves a text box with the focus alone",
         [] {
             auto* box = Gui::create<GuiWidgetTextBox>("hotKeyBox", nullptr);
             // The box is told that it has the focus and Current::focus is pointed at it, so that
             // both sides agree when the key arrives.
             box->setFocus(true);
             Current::focus = box;
         },
         {ev::keyReleased(sf::Keyboard::Q, shift)}, [] { EXPECT_NE(Current::modal, Gui::Quit); }},
        {"Shift+Q while the quit window is modal keeps it", [] { Gui::Quit->showModal(); },
         {ev::keyReleased(sf::Keyboard::Q, shift), ev::keyReleased(sf::Keyboard::Q, shift)},
         [] { EXPECT_EQ(Current::modal, Gui::Quit); }},
        {"F5 while the quit window is modal is no hot key: the quit window's own Restart takes it",
         [] { Gui::Quit->showModal(); }, {ev::keyReleased(sf::Keyboard::F5)}, [] {}},
        {"F2 flips the TrueType switch, not the setting", [] {}, {ev::keyReleased(sf::Keyboard::F2)},
         [font] {
             // The switch in use flips while the stored setting keeps its value, so F2 does not
             // change what the user has configured.
             EXPECT_EQ(Gui::trueTypeFont, !font);
             EXPECT_EQ(Settings::gui::font.get(), font);
         }},
        {"F6 is taken and changes nothing", [] {}, {ev::keyReleased(sf::Keyboard::F6)},
         [] { EXPECT_TRUE(windowBackend().isOpen()); }},
    };
    for (const GuiTestHotKeyCase& hotKey : cases) {
        SCOPED_TRACE(hotKey.name);
        // Just the F5 case has "Restart" in its name. Renaming a case can therefore change the
        // number of windows expected below.
        const bool restarts = std::string(hotKey.name).find("Restart") != std::string::npos;
        bool quitShown = false;
        run([&](int frame, int window) {
            if (window == 1 && frame == 1) {
                hotKey.setUp();
                // Appended to the end of the queue, so the keys reach the runner in the order the
                // case lists them.
                backend_->events.insert(backend_->events.end(), hotKey.keys.begin(), hotKey.keys.end());
            } else if (window == 1 && frame == 3) {
                hotKey.check();
                windowBackend().close();
            } else if (window == 2) {
                // Reached in the F5 case, where the quit window's Restart has opened a second
                // window. The new run must not start with the quit window still modal.
                quitShown = Current::modal == Gui::Quit;
                windowBackend().close();
            }
        });
        // The F5 case has an empty check, so this count is what proves its restart.
        EXPECT_EQ(backend_->titles.size(), restarts ? 2u : 1u);
        EXPECT_FALSE(quitShown);
        // backend_ is shared by the cases; without this the titles of earlier runs would add to
        // the next count.
        backend_->titles.clear();
    }
}

// The script acts at frame 1 of each window. In the first it writes a new configuration and sends
// F5, in the second it closes the window, so both vectors get one entry per run.
TEST_F(GuiTestRunner, F5RestartsFromAFreshConfigurationRootAndWindow)
{
    std::vector<bool> watcherOn;
    std::vector<bool> infoItem;
    const std::string out = run([&](int frame, int window) {
        if (frame != 1)
            return;
        watcherOn.push_back(GuiWatcher::isEnabled());
        infoItem.push_back(windowNamed("infoItem") != nullptr);
        if (window == 1) {
            // A file that exists by now is what the next run reads.
            writeConfiguration("watcher=0\r\n");
            backend_->events.push_back(ev::keyPressed(sf::Keyboard::F5));
            backend_->events.push_back(ev::keyReleased(sf::Keyboard::F5));
        } else {
            EXPECT_FALSE(guiTestRestart) << "cleared before the loop";
            windowBackend().close();
        }
    });
    EXPECT_EQ(backend_->titles.size(), 2u);
    // The first run has no file and takes the default, the second reads watcher=0; the restart has
    // loaded the configuration again.
    EXPECT_EQ(watcherOn, (std::vector<bool>{true, false}));
    EXPECT_EQ(infoItem, (std::vector<bool>{true, true})) << "each root makes its own";
    // A file that already exists is left as it is, byte for byte; the other keys the second run
    // read are not added to it.
    EXPECT_EQ(testsupport::readBytes(configurationPath()), "watcher=0\r\n");
    const std::vector<std::string> printed = guitestrun::lines(out);
    // Two totals from the first run, three lines for the restart (blank, message, blank) and two
    // totals from the second make seven. "Widgets total: 0" stands before the message, so the old
    // widgets are gone before the new run begins.
    ASSERT_EQ(printed.size(), 7u) << out;
    EXPECT_EQ(printed[1], "Widgets total: 0");
    EXPECT_EQ(printed[2], "");
    EXPECT_EQ(printed[3], "Restarting guiTestRunner()...");
    EXPECT_EQ(printed[4], "");
    EXPECT_EQ(printed[5].rfind("Widgets total: ", 0), 0u);
    EXPECT_EQ(printed[6], "Widgets total: 0");
}

TEST_F(GuiTestRunner, F5PressedManyTimesRestartsOnceForEachRelease)
{
    int runs = 0;
    run([&](int frame, int window) {
        if (frame != 1)
            return;
        // Keeps the number of the latest window to reach its first frame, which equals the number
        // of runs started.
        runs = window;
        if (window == 1) {
            for (int i = 0; i < 3; ++i)
                backend_->events.push_back(ev::keyReleased(sf::Keyboard::F5));
        } else if (window >= 4) {
            windowBackend().close();
        }
    });
    // The first release closes the window; the loop ends with that frame,
    // and the next run's window has none of the old events.
    EXPECT_GE(runs, 2);
    // Three releases can add at most three windows to the first one: 1 + 3 = 4.
    EXPECT_LE(runs, 4);
}

// The quit window's shortcut keys, as a player presses them.
std::vector<sf::Event> tap(sf::Keyboard::Key key)
{
    return {ev::keyPressed(key), ev::keyReleased(key)};
}

// The script goes by window and frame: a close request at frame 1 opens the quit window, and frame
// 3 sees it and presses a key. No step closes the window directly, so the run ends through the
// quit window's own Quit.
TEST_F(GuiTestRunner, ClosingTheWindowLeavesTheChoiceToTheQuitWindow)
{
    // Closing the window opens the quit window; its Restart runs once more,
    // Cancel keeps the run, Quit ends it.
    sf::Event closed{};
    // A Closed event carries no further data, so the type is the one field to set.
    closed.type = sf::Event::Closed;
    std::vector<std::string> seen;
    const auto press = [&](sf::Keyboard::Key key) {
        for (const sf::Event& event : tap(key))
            backend_->events.push_back(event);
    };
    const std::string out = run([&](int frame, int window) {
        // Taken at the start of each callback, before new events are queued, so it shows the
        // effect of those sent in earlier frames.
        const bool quitModal = Current::modal == Gui::Quit;
        if (frame == 1) {
            // Not tied to a window number: the restarted run gets its own close request at its
            // first frame too.
            backend_->events.push_back(closed);
        } else if (frame == 3 && window == 1) {
            seen.push_back(quitModal ? "quit" : "none");
            press(sf::Keyboard::R);
        } else if (frame == 3 && window == 2) {
            seen.push_back(quitModal ? "quit" : "none");
            press(sf::Keyboard::C);
        } else if (frame == 4 && window == 2) {
            // One frame after C the quit window must be gone and the run still going. The second
            // close request then shows that cancelling does not block the next one.
            seen.push_back(quitModal ? "quit" : "none");
            backend_->events.push_back(closed);
        } else if (frame == 6 && window == 2) {
            seen.push_back(quitModal ? "quit" : "none");
            press(sf::Keyboard::Q);
        }
    });
    // In order: window 1 at frame 3, then window 2 at frames 3, 4 and 6. The "none" is the frame
    // after Cancel.
    EXPECT_EQ(seen, (std::vector<std::string>{"quit", "quit", "none", "quit"}));
    // R adds the second window; C and Q add none.
    EXPECT_EQ(backend_->titles.size(), 2u);
    EXPECT_NE(out.find("Restarting guiTestRunner()..."), std::string::npos);
}

} // namespace
