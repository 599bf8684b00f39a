#pragma once
// The GUI test environment, chosen by client.testEnvironment = "gui".

namespace CVAClient {

// Runs the GUI test environment and ends the process (start-up form: reports
// itself and ends).
void runGuiTestEnvironment();

} // namespace CVAClient
