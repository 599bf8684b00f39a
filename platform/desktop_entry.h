#pragma once
// The desktop entry that makes the desktop hand "cvaclient:" links to the
// client (x-scheme-handler/cvaclient). It is replaced atomically, holds
// nothing but the handler and is hidden from menus.

#include <string>

namespace platform {

// Whether the path can stand quoted on an Exec line: not empty, and no '"',
// '`', '$', '\', '%' or control character.
bool isDesktopExecPath(const std::string& path);

// The entry's text for the executable.
std::string urlSchemeDesktopEntry(const std::string& executablePath);

// Writes the entry to entryPath (creating its missing folders, mode 0755);
// false, with nothing written, for a path isDesktopExecPath refuses or when
// a step fails.
bool writeUrlSchemeDesktopEntry(const std::string& entryPath, const std::string& executablePath);

} // namespace platform
