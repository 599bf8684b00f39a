#pragma once
// The GUI test environment, chosen by client.testEnvironment = "gui".

namespace CVAClient {

// Set while the interface test environment runs: the action windows then
// work without a game connection.
inline bool guiTestActive = false;

// Runs the GUI test environment and ends the process.
// Stand-in: will open the interface's test windows for a visual check; until
// then it reports itself and ends.
void runGuiTestEnvironment();

} // namespace CVAClient
