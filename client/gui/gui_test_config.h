#pragma once
// The GUI test harness's configuration: "Configuration/testEnvironment.gui.ini"
// in the data folder, opened by the harness, read and closed here.

#include <string>

namespace Trellum {
class IniFile;
}

namespace CVAClient {

// The path of the open configuration; empty until the harness opens one.
std::string& guiTestConfigPath();
// The open configuration object, null while none is open.
Trellum::IniFile*& guiTestConfig();
// Sets the path and opens the file into a new configuration object (a
// missing file gives an empty one); true when one is open afterwards.
bool guiTestConfigOpen();
// Whether the key's integer (the default when missing) is not 0; false
// while no configuration is open.
bool guiTestConfigInt(const std::string& key, const std::string& section, int def);
// Saves the configuration when its file does not exist yet (the result is
// the save's), else true; then closes it. False while none is open.
bool guiTestConfigClose();

} // namespace CVAClient
