#pragma once
// The interface test environment's configuration:
// "Configuration/testEnvironment.gui.ini" in the data folder, opened by the
// runner, read and closed here. Every key defaults to 1 and is added when it
// is read and missing; the file is written only when it does not exist yet,
// so a file the user edited is never rewritten.

#include <string>

namespace Trellum {
class IniFile;
}

namespace CVAClient {

// The path of the open configuration; empty until the harness opens one.
std::string& guiTestConfigPath();
// The open configuration object, null while none is open.
Trellum::IniFile*& guiTestConfig();
// Sets the path, makes a new configuration object from the file (a missing
// one gives an empty object) and switches on the storing of defaults; the
// result of reading the file. False, changing nothing, while one is open.
bool guiTestConfigLoad();
// Whether the key's integer (the default when missing) is not 0; false
// while no configuration is open. A value beyond 32 bits reads as 0, with a
// warning on the "gui" channel naming the key.
bool guiTestConfigInt(const std::string& key, const std::string& section, int def);
// Saves the configuration when its file does not exist yet (the result is
// the save's), else true; then closes it. False while none is open.
bool guiTestConfigUnload();

} // namespace CVAClient
