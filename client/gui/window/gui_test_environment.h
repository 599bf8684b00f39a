#pragma once
// The interface test environment, chosen by client.testEnvironment = "gui".

#include "client/gui/window/gui_test_state.h"

namespace CVAClient {

// Runs the interface test environment (gui_test_runner.h) and ends the
// process with code 0 after its last run and the teardown of the services
// the environment step started. Without an X display it says so on standard
// error and ends with code 1. Returns only when a test took the process end
// over.
void runGuiTestEnvironment();

} // namespace CVAClient
