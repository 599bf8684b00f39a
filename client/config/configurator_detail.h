#pragma once
// What the configurator's own source files share. Not for other callers.

#include "platform/wide.h"
#include "trellum/ini.h"

#include <string>

namespace CVAClient::Configurator {

// The INI object of a file, its texts widened as the narrow accessors widen
// bytes; an object without sections when the file cannot be read, and with
// the (empty) unnamed section for an empty file.
// unreadable (when given) tells whether something exists at the path (a
// file, a folder, a dangling link) that could not be read whole.
Trellum::IniFile readIniFile(const std::string& path, bool* unreadable = nullptr);

// A new empty file, owner-only; false when the name is taken (errno EEXIST)
// or the file cannot be made.
bool createPrivateFile(const std::string& path);
// Replaces the file's content through a temporary file in the same folder,
// renamed over it; the file ends owner-only. On failure the old file stays
// byte for byte and no temporary file is left.
bool writePrivateFile(const std::string& path, const std::string& content);

// Lets migrate run again.
void resetMigrationForTesting();

} // namespace CVAClient::Configurator
