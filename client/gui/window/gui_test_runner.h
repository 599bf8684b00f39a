#pragma once
// The interface test environment's runner: a window of its own in place of
// the game's, the newer interface built on it without the game screen, the
// older interface or the network, the widget pages and window tests, and a
// loop that lets a developer click through the result. Which tests run comes
// from the test configuration (client/gui/gui_test_config.h).
//
// Progress goes to standard output: "Widgets total: %d" once the tests have
// built their widgets and again (0) after the interface was shut down, and
// "\nRestarting guiTestRunner()...\n\n" before a run asked for by F5 or the
// quit window's Restart.
//
// Hot keys, on the release of the key: Shift+Q opens the quit window
// modally (not while a text box has the focus or the quit window is already
// modal); F2 flips the interface's TrueType switch; F5 restarts the run
// (not while the quit window is modal); F6 passes an empty message to the
// interface's error report.
//
// Main thread only.

#include "client/gui/window/gui_test_state.h"

#include <string>

namespace sf {
class Event;
}

namespace CVAClient {

// The test window's title.
inline const std::string guiTestWindowTitle = "CVAClientcustom branch: guiTestRunner()";

// One run after the other until a run ends without a restart request: each
// loads the test configuration afresh and opens a new window and interface
// root; the window is that of windowBackend() (client/stretch/window_backend.h).
void guiTestRunner();

// Applies the hot keys to a key-release event; true when one took it (the
// event then reaches the interface marked handled). Other events are left
// alone.
bool guiTestHotKey(const sf::Event& event);

// The test environment's own assets (no "Assets.ini"), defined and queued
// in the provider in their fixed order.
void guiTestDefineAssets();

} // namespace CVAClient
