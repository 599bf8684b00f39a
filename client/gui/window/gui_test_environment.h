#pragma once
// The GUI test environment, chosen by client.testEnvironment = "gui".

#include "client/gui/window/gui_test_state.h"

namespace CVAClient {

// Runs the GUI test environment and ends the process.
// Stand-in: will open the interface's test windows for a visual check; until
// then it reports itself and ends.
void runGuiTestEnvironment();

} // namespace CVAClient
