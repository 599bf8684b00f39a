/*
 * Runs one small test for each window of the interface and builds a page from which those windows
 * can be opened and closed by hand. The tests share one helper that checks their switches and
 * times their work; many then just build a window that the Gui facade already points to. The
 * control page works through two shared things: the list widget and a map from window name to
 * window. A refill rebuilds the map from the windows layer, and a selection is resolved by looking
 * up the item's caption there. The map's pointers are only as fresh as the last refill, so the
 * Open and Close handlers refill before they use one.
 */
#include "client/gui/window/gui_test_windows.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"
#include "client/gui/gui_test_config.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_test_state.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_about.h"
#include "client/gui/window/gui_window_account.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/gui/window/gui_window_fps.h"
#include "client/gui/window/gui_window_group_invitation.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/gui/window/gui_window_info_item.h"
#include "client/gui/window/gui_window_info_psi.h"
#include "client/gui/window/gui_window_info_quick.h"
#include "client/gui/window/gui_window_info_status.h"
#include "client/gui/window/gui_window_item_locker.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_map.h"
#include "client/gui/window/gui_window_menu_pet.h"
#include "client/gui/window/gui_window_menu_quick.h"
#include "client/gui/window/gui_window_options.h"
#include "client/gui/window/gui_window_performance.h"
#include "client/gui/window/gui_window_watcher.h"
#include "client/runtime/log.h"

#include <cstddef>
#include <string>

namespace CVAClient {

namespace {

// The frame every window test shares: the group switch ("windows", or
// "watcher" for the watcher's test), then the test's own key, each read only
// when the one before was on; then the work inside a profiling block named
// like the test.
template <typename Work>
void windowTest(const char* name, Work work, const char* groupKey = "windows")
{
    // Any non-zero value counts as on, a negative one too, since the result is only compared with
    // zero.
    if (!guiTestConfigInt(groupKey, "", 1))
        return;
    if (!guiTestConfigInt(name, "testWindows", 1))
        return;
    // The block needs a name so that it lives until after work(); an unnamed temporary would end
    // before the work starts. The braces matter too: with round brackets this line would declare a
    // function taking a string called name.
    const Log::Profiler block{std::string(name)};
    work();
}

// Calls build() on the window's own type. A null pointer is skipped, so a test whose window was
// not created does nothing.
template <typename Window>
void build(Window* window)
{
    if (window != nullptr)
        window->build();
}

// The tooltip shows exactly when the text is not empty; its wrap width
// stays.
void setTestTooltip(GuiWidget* widget, const std::string& text)
{
    GuiFeatureTooltip* tooltip = widget->getTooltip();
    tooltip->setText(text);
    tooltip->setEnabled(!text.empty());
}

// One row of the table below. The window and button names also serve as their tooltip texts.
struct PlainWindow {
    const char* name;
    const char* title;
    const char* button;
    const char* logLine;
};

// guiTestWindow walks this table, so a new row is enough for another plain window. Window names
// must differ, because the control page maps windows by name and would keep just one of two equal
// names.
constexpr PlainWindow plainWindows[] = {
    {"testWindow", "Window", "testWindowButton", "Close window..."},
    {"testWindow2", "Window 2", "testWindow2Button", "Close window 2..."},
};

// Sizes the window before it creates and aligns the button, because the button is centred against
// the window. The button's parent is the window, which is how the click handler finds its way back
// to it.
void makePlainWindow(const PlainWindow& plain)
{
    GuiWindow* window = Gui::create<GuiWindow>(plain.name, "");
    window->setTitle(plain.title);
    window->build();
    window->resize(100, 100, true);
    setTestTooltip(window, plain.name);

    GuiWidgetButton* button = Gui::create<GuiWidgetButton>(plain.button, window);
    button->setAlignment(AlignmentHorizontal::Center, AlignmentVertical::Middle, 0, 0);
    button->setText("Close");
    button->setSize(50, 50);
    // Applies the alignment chosen above; it comes after setSize because centring depends on the
    // button's own size.
    button->align();
    // Copied into a string that the handler captures by value, so the handler does not depend on
    // the table row passed in by reference.
    const std::string logLine = plain.logLine;
    button->setOnButtonClick([logLine](GuiWidgetButton* pressed, GuiEvent&) {
        GuiProfiler::log(logLine);
        // The window is looked up from the pressed button at click time instead of being captured.
        // A null button, or one outside a GuiWindow, ends the handler after the log line.
        auto* holder = dynamic_cast<GuiWindow*>(pressed != nullptr ? pressed->getWindow() : nullptr);
        if (holder == nullptr)
            return;
        // The same steps as GuiWindow::close(). Destruction is queued and not done here, because
        // the button whose handler is still running belongs to that window.
        holder->hide();
        if (holder->getDestroyOnClose())
            Gui::destroyQueueAdd(holder);
    });
    setTestTooltip(button, plain.button);
}

// A filler of the given length: the Latin sample text, repeated.
std::string latinFiller(std::size_t length)
{
    // Built on the first call and kept. It must not be empty, or the loop below would never reach
    // the wanted length.
    static const std::string paragraph =
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Sed do eiusmod tempor incididunt ut labore et "
        "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex "
        "ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu "
        "fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt "
        "mollit anim id est laborum.\n\n";
    std::string text;
    // Whole paragraphs are added until the text is long enough; a length of 0 skips the loop and
    // gives an empty text.
    while (text.size() < length)
        text += paragraph;
    // Can only cut, never pad, because the loop left at least length characters. The cut may fall
    // inside a word: a length of 10 gives "Lorem ipsu".
    text.resize(length);
    return text;
}

// Each select call names an entry of the list set just before it, so the lists have to be set
// first.
void fillLauncher(GuiWindowLauncher* launcher)
{
    // Sample characters only: their password is a dummy that never shows.
    launcher->setStoredCharacters({{"Bar", "test"}, {"Baz", "test"}, {"Foo", "test"}});
    launcher->selectCharacter("Bar");
    // The three servers differ only in their name and in the last number, which is positive, zero
    // and negative in turn.
    Launcher::ServerList servers;
    servers[0] = Launcher::Server("127.0.0.1", 0, "Test A", 4000, 1);
    servers[1] = Launcher::Server("127.0.0.1", 0, "Test B", 4000, 0);
    servers[2] = Launcher::Server("127.0.0.1", 0, "Test C", 4000, -1);
    launcher->setServers(servers);
    launcher->selectServer("Test A");
    // Each sets its block's text and attaches the block's scroll bar again,
    // so the bar takes the new line count.
    launcher->setClientChangelog("Client changes text...");
    launcher->setServerChangelog(latinFiller(6760));
}

// --- Window control tab --------------------------------------------------------------------

void openSelected(GuiWidgetButton*, GuiEvent&)
{
    if (guiTestWindowList == nullptr)
        return;
    // Brings the map up to date before the selection is resolved. Without it, the map could still
    // hold a pointer to a window destroyed since the last refill.
    guiTestWindowsRefill();
    if (GuiWindow* window = guiTestSelectedWindow()) {
        window->build();
        window->center();
        // GuiWindow::show() toggles, and it does nothing while a modal window is up.
        window->show();
    }
}

// Uses hide() and not close(), so a window marked to be destroyed on close stays alive and can be
// opened again from the list.
void closeSelected(GuiWidgetButton*, GuiEvent&)
{
    if (guiTestWindowList == nullptr)
        return;
    guiTestWindowsRefill();
    if (GuiWindow* window = guiTestSelectedWindow())
        window->hide();
}

// The refill can also run without a list and would then fill just the map; the check makes the
// button do nothing in that case.
void reloadList(GuiWidgetButton*, GuiEvent&)
{
    if (guiTestWindowList != nullptr)
        guiTestWindowsRefill();
}

// Returns the button so that the caller can place the next one from its right edge.
GuiWidgetButton* controlButton(const char* name, const char* caption, GuiWidget* parent, int x, int y,
                               const char* tooltip, GuiWidgetButton::Callback click)
{
    GuiWidgetButton* button = Gui::create<GuiWidgetButton>(name, parent);
    button->setText(caption);
    button->setPosition(x, y);
    button->setSize(50, 16);
    setTestTooltip(button, tooltip);
    button->setOnButtonClick(std::move(click));
    return button;
}

} // namespace

// Hands out the map itself and not a copy, so what a refill changes is seen by every holder of the
// reference.
std::map<std::string, GuiWindow*>& guiTestWindowsByName()
{
    return GuiState::testWindows();
}

void guiTestWindowsRefill()
{
    std::map<std::string, GuiWindow*>& byName = guiTestWindowsByName();
    // Cleared before the layer is checked: without a layer the map stays empty and no list item
    // resolves to a window.
    byName.clear();
    GuiWidget* layer = Gui::layer(1);
    if (layer == nullptr)
        return;
    // The range test relies on the window types standing together in GuiType, from Window to
    // WindowWatcher. A window type added outside that range would not be listed.
    constexpr int firstWindowType = static_cast<int>(GuiType::Window);
    constexpr int lastWindowType = static_cast<int>(GuiType::WindowWatcher);
    // A copy: adding items must not disturb the walk.
    const std::vector<GuiWidget*> children = layer->getCollectable()->getChildren();
    for (GuiWidget* child : children) {
        // A null child gets -1, which lies below the window range, so the next test skips it
        // before it is used.
        const int type = child != nullptr ? static_cast<int>(child->getType()) : -1;
        if (type < firstWindowType || type > lastWindowType)
            continue;
        // The type id alone does not prove the class; the cast drops a widget that has an id in
        // the range but is no GuiWindow.
        auto* window = dynamic_cast<GuiWindow*>(child);
        if (window == nullptr)
            continue;
        const std::string name = window->getName();
        // When two windows share a name, the later one in layer order replaces the earlier.
        byName[name] = window;
        // The item's own name carries a prefix, its caption is the bare window name. A window
        // "map" gives item "wcListItem_map" with caption "map", and that caption is the key
        // guiTestSelectedWindow looks up.
        if (guiTestWindowList != nullptr)
            guiTestWindowList->addItem("wcListItem_" + name, name);
    }
}

// Goes from the selected index to the item, to its caption, to the map. It does not refill, so
// callers that need a current pointer do that first.
GuiWindow* guiTestSelectedWindow()
{
    if (guiTestWindowList == nullptr)
        return nullptr;
    const int index = guiTestWindowList->getSelectedIndex();
    // Has to come before the cast to unsigned below, which would turn -1 into a huge index.
    if (index < 0)
        return nullptr;
    GuiWidgetLabel* item = guiTestWindowList->getItemByIndex(static_cast<unsigned>(index));
    if (item == nullptr)
        return nullptr;
    const std::map<std::string, GuiWindow*>& byName = guiTestWindowsByName();
    const auto found = byName.find(item->getText());
    return found != byName.end() ? found->second : nullptr;
}

void guiTestWindow()
{
    windowTest("guiTestWindow", [] {
        for (const PlainWindow& plain : plainWindows)
            makePlainWindow(plain);
    });
}

void guiTestWindowAbout() { windowTest("guiTestWindowAbout", [] { build(Gui::About); }); }
void guiTestWindowAccount() { windowTest("guiTestWindowAccount", [] { build(Gui::Account); }); }

void guiTestWindowActionBar()
{
    windowTest("guiTestWindowActionBar", [] {
        // Handles at most five bars, indexes 0 to 4, even when the facade holds more; the size
        // test covers a shorter list.
        for (std::size_t index = 0; index < Gui::ActionBars.size() && index < 5; ++index) {
            GuiWindowActionBar* bar = Gui::ActionBars[index];
            if (bar == nullptr)
                continue;
            // Set first, so that the bar already has its number when it is built and loads its
            // configuration.
            bar->setBarIndex(static_cast<int>(index));
            bar->build();
            bar->show();
            bar->loadConfiguration();
        }
    });
}

void guiTestWindowActionSettings() { windowTest("guiTestWindowActionSettings", [] { build(Gui::ActionSettings); }); }
void guiTestWindowCalculator() { windowTest("guiTestWindowCalculator", [] { build(Gui::Calculator); }); }
// The runner built the message dialog already.
void guiTestWindowDialog() { windowTest("guiTestWindowDialog", [] {}); }
void guiTestWindowFPS() { windowTest("guiTestWindowFPS", [] { build(Gui::FPS); }); }
// There is no work to do: with both switches on, the test leaves just an empty profiling block.
void guiTestWindowGame() { windowTest("guiTestWindowGame", [] {}); }

void guiTestWindowGroupInvitation()
{
    windowTest("guiTestWindowGroupInvitation", [] { build(Gui::GroupInvitation); });
}

void guiTestWindowGroupLoot() { windowTest("guiTestWindowGroupLoot", [] { build(Gui::GroupLoot); }); }
void guiTestWindowInfoHelp() { windowTest("guiTestWindowInfoHelp", [] { build(Gui::InfoHelp); }); }

void guiTestWindowInfoItem()
{
    // Creates a window of its own, where the neighbouring tests build one that the facade holds.
    windowTest("guiTestWindowInfoItem", [] { build(Gui::create<GuiWindowInfoItem>("infoItem", "")); });
}

void guiTestWindowInfoPsi() { windowTest("guiTestWindowInfoPsi", [] { build(Gui::InfoPsi); }); }
void guiTestWindowInfoQuick() { windowTest("guiTestWindowInfoQuick", [] { build(Gui::InfoQuick); }); }
void guiTestWindowInfoStatus() { windowTest("guiTestWindowInfoStatus", [] { build(Gui::InfoStatus); }); }
void guiTestWindowItemLocker() { windowTest("guiTestWindowItemLocker", [] { build(Gui::ItemLocker); }); }

void guiTestWindowLauncher()
{
    windowTest("guiTestWindowLauncher", [] {
        if (GuiWindowLauncher* launcher = Gui::Launcher) {
            // Built before it is filled, because the filling sets texts in blocks of the window
            // and attaches their scroll bars.
            launcher->build();
            fillLauncher(launcher);
        }
    });
}

void guiTestWindowMap() { windowTest("guiTestWindowMap", [] { build(Gui::Map); }); }
// The runner built the main menu already.
void guiTestWindowMenuMain() { windowTest("guiTestWindowMenuMain", [] {}); }
void guiTestWindowMenuPet() { windowTest("guiTestWindowMenuPet", [] { build(Gui::MenuPet); }); }
void guiTestWindowMenuQuick() { windowTest("guiTestWindowMenuQuick", [] { build(Gui::MenuQuick); }); }
void guiTestWindowOptions() { windowTest("guiTestWindowOptions", [] { build(Gui::Options); }); }
void guiTestWindowPerformance() { windowTest("guiTestWindowPerformance", [] { build(Gui::Performance); }); }

void guiTestWindowWatcher()
{
    windowTest(
        "guiTestWindowWatcher",
        [] {
            // Through the facade, which then knows its window is built.
            GuiWatcher::build();
            // The watcher receives addresses and not values, so the watched variables must outlive
            // the watching.
            GuiWatcher::watch<float>(&guiTestFrameTime, "dt", "Test");
            GuiWatcher::watch<int>(&guiTestMouseX, "wX", "Test");
            GuiWatcher::watch<int>(&guiTestMouseY, "wY", "Test");
        },
        "watcher");
}

// Reads no switch itself, so the caller decides whether the page is wanted. The parts are laid out
// from each other's edges, which fixes the order in which they are created.
void guiTestWControl()
{
    const Log::Profiler block("guiTestWControl");
    if (guiTestTabControl == nullptr)
        return;
    guiTestTabControl->createTab("testTabWControl", "[Control]");
    GuiWidgetTabItem* page = guiTestTabControl->getTabByName("testTabWControl");
    if (page == nullptr)
        return;

    GuiWidgetGroupBox* field = Gui::create<GuiWidgetGroupBox>("wcWindowsField", page);
    field->setText("Windows");
    field->setPosition(2, 6);

    GuiWidgetListBox* list = Gui::create<GuiWidgetListBox>("wcWindowsList", field);
    // Stored in the shared pointer because the button handlers and the refill reach the list
    // through it.
    guiTestWindowList = list;
    list->setPosition(2, 6);
    list->setSize(150, 209);

    GuiWidgetScrollBar* scroll = Gui::create<GuiWidgetScrollBar>("wcWindowsScroll", field);
    scroll->attach(list);

    // With the list at y 6 and 209 high, the buttons start at 6 + 209 + 3 = 218.
    const int buttonsY = list->getY() + list->getHeight() + 3;
    GuiWidgetButton* open =
        controlButton("wcWindowsOpen", "Open", field, 2, buttonsY, "Open selected window (show).", openSelected);
    // Each button starts 3 after the one before: Open at 2 and 50 wide puts Close at 55 and Reload
    // at 108.
    GuiWidgetButton* close = controlButton("wcWindowsClose", "Close", field, open->getX() + open->getWidth() + 3,
                                           buttonsY, "Close selected window (hide)", closeSelected);
    controlButton("wcWindowsReload", "Reload", field, close->getX() + close->getWidth() + 3, buttonsY,
                  "Reload windows list.", reloadList);

    // Sized last, since the width comes from the scroll bar's right edge and the height from the
    // bottom of Open: 218 + 16 + 2 = 236.
    field->setSize(scroll->getX() + scroll->getWidth() + 2, open->getY() + open->getHeight() + 2);

    if (guiTestWindowList != nullptr)
        guiTestWindowsRefill();
}

} // namespace CVAClient
