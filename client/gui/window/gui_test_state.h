#pragma once
// State shared by the interface test environment's runner, its widget pages
// and its window tests. The runner sets it; the pages and tests read it.

namespace CVAClient {

class GuiWidgetTabControl;

// Set once the test environment has started, never cleared: the action
// windows then work without a game connection.
inline bool guiTestActive = false;
// Asks the runner for one more run after the current one has torn down.
inline bool guiTestRestart = false;
// The test tab control "test"; every widget page and the window control tab
// add a tab to it. Null outside a run.
inline GuiWidgetTabControl* guiTestTabControl = nullptr;
// Seconds since the start of the current frame, passed to every phase.
inline float guiTestFrameTime = 0.0f;
// The mouse position relative to the test window, updated once a frame.
inline int guiTestMouseX = 0;
inline int guiTestMouseY = 0;

} // namespace CVAClient
