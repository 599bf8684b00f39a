#pragma once
// The window tests of the interface test environment and its window control
// tab. Each window test builds one window of the newer interface (or, for
// guiTestWindow, two plain test windows) once the "windows" switch (the
// watcher's: "watcher") and its own key in section "testWindows" are on;
// the runner calls them in the order listed, after the widget pages, then
// guiTestWControl when "windows" is on.
//
// The window control tab "[Control]" of the test tab control lists the
// windows of the windows layer by name; its Open builds, centres and shows
// (or, for an open one, hides) the selected window, Close hides it, Reload
// lists windows created since. Items are never removed: a window destroyed
// since keeps its item, which no longer finds it.
//
// Main thread only.

#include <map>
#include <string>

namespace CVAClient {

class GuiWidgetListBox;
class GuiWindow;

void guiTestWindow();
void guiTestWindowAbout();
void guiTestWindowAccount();
void guiTestWindowActionBar();
void guiTestWindowActionSettings();
void guiTestWindowCalculator();
void guiTestWindowDialog();
void guiTestWindowFPS();
void guiTestWindowGame();
void guiTestWindowGroupInvitation();
void guiTestWindowGroupLoot();
void guiTestWindowInfoHelp();
void guiTestWindowInfoItem();
void guiTestWindowInfoPsi();
void guiTestWindowInfoQuick();
void guiTestWindowInfoStatus();
void guiTestWindowItemLocker();
void guiTestWindowLauncher();
void guiTestWindowMap();
void guiTestWindowMenuMain();
void guiTestWindowMenuPet();
void guiTestWindowMenuQuick();
void guiTestWindowOptions();
void guiTestWindowPerformance();
void guiTestWindowWatcher();

// Adds the page "testTabWControl" ("[Control]") to the test tab control.
void guiTestWControl();

// The control tab's list "wcWindowsList"; null until guiTestWControl ran
// and after the run's interface was shut down.
inline GuiWidgetListBox* guiTestWindowList = nullptr;
// The windows the last refill found, by name (not owned): the GUI-wide list
// of the test windows.
std::map<std::string, GuiWindow*>& guiTestWindowsByName();
// Maps every window of the windows layer (type ids 27 to 56), in layer
// order, by name and adds an item for each name the list does not hold yet.
void guiTestWindowsRefill();
// The window named by the caption of the list's selected item; null without
// a selection or when that name is no longer mapped.
GuiWindow* guiTestSelectedWindow();

} // namespace CVAClient
