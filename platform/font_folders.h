#pragma once
// The system's font folders, where a font's settings may name replacement
// fonts by file name: $XDG_DATA_HOME/fonts (default ~/.local/share/fonts),
// ~/.fonts, /usr/local/share/fonts and /usr/share/fonts, in that order.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The folders in search order (they need not exist). A test may install its
// own list; an empty function restores the system's.
std::vector<std::string> systemFontFolders();
void setSystemFontFoldersForTesting(std::function<std::vector<std::string>()> folders);

// The first regular file named exactly `name` in the folders, each searched
// with its sub-folders in byte order (a file of a folder before its
// sub-folders); links to folders are not followed. "" when there is none, and
// for a name that is not a bare file name (empty, ".", "..", or holding "/",
// "\" or "..").
std::string findSystemFontFile(const std::string& name);

} // namespace platform
