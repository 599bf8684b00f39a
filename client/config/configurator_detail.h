#pragma once
// What the configurator's own source files share. Not for other callers.

#include "client/config/property_registry.h"
#include "client/runtime/log.h"
#include "platform/wide.h"
#include "platform/files.h"
#include "trellum/ini.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <set>
#include <string>

namespace CVAClient::Configurator {

// The INI object of a file, its texts widened as the narrow accessors widen
// bytes; an object without sections when the file cannot be read, and with
// the (empty) unnamed section for an empty file.
// unreadable (when given) tells whether something exists at the path (a
// file, a folder, a dangling link) that could not be read whole. A file
// longer than maxBytes, or that is not a regular file (a FIFO, a device, a
// folder, also behind a link), is not read at all: it counts as unreadable,
// and status (when given) says which.
Trellum::IniFile readIniFile(const std::string& path, bool* unreadable = nullptr,
                             platform::DataFileStatus* status = nullptr, std::size_t maxBytes = 4 * 1024 * 1024);

// The longest settings or data INI file read; the real ones hold a few KB.
constexpr std::size_t maxIniFileBytes = 4 * 1024 * 1024;
// The longest backup read to take a let-go account password out of it: a
// backup joins the group files one save changed, each at most
// maxIniFileBytes, which a save of every group at that size still stays
// below. A larger file in the backup folder is none of the saves'.
constexpr std::size_t maxBackupFileBytes = 16 * maxIniFileBytes;

// A new empty file, owner-only; false when the name is taken (errno EEXIST)
// or the file cannot be made.
bool createPrivateFile(const std::string& path);
// Replaces the file's content through a temporary file in the same folder,
// renamed over it; the file ends owner-only. On failure the old file stays
// byte for byte and no temporary file is left.
bool writePrivateFile(const std::string& path, const std::string& content);

// Whether the name is exactly one a save gives the backup it writes: the save
// time in whole seconds since 1970 (decimal digits that fit a signed 64-bit
// number) and ".txt". Only such files are rewritten when an account password
// is let go, and only their temporary files are cleaned up at the start. (The
// start's expiry is wider: every plain file of the backup folder whose name
// begins with a digit is a backup of the time those digits give.)
bool savedBackupName(const std::string& name);
// The backup folder opened (O_DIRECTORY) when it is a folder of its own in
// the configuration folder; -1 with errno set otherwise (ELOOP for a link:
// nothing is written, read or deleted through one).
int openBackupFolder();
// Whether a link stands where the backup folder belongs.
bool backupFolderIsLink();

// Records the outcome of a write in the data working directory for
// writeRefusal: the system's error number of a write that failed, 0 after
// one that succeeded.
void noteWrite(int error);

// Why the latest initialisation or permission test refused the settings'
// writes: "'<path>' (<the system's reason>)" of the first step that failed
// (the folder's checks, an expired backup that could not be deleted); ""
// when none failed.
std::string refusal();
// lastSaveFailure's record.
std::string& saveFailure();
// Whether this run named the link in the backup folder's place already: a
// save names it once, and the next initialisation forgets it.
bool& backupLinkNamed();

// Reads one value that the conversions may refuse; a refused value gives the
// fallback and the warning "<operation> Invalid value for '<key>' in <noun>
// '<where>'!", which never shows the value. The typed getters throw for a
// number they cannot read ("musicVolume=abc", a port beyond 32 bits, written
// by hand into a settings file): left to fly, that ended the client at start,
// and caught without a word the player could not tell which line of which
// file was not taken.
template <typename Read, typename T>
T readChecked(const char* operation, const char* noun, const std::string& where, const std::string& key,
              T fallback, Read read)
{
    try {
        return read();
    } catch (const std::exception&) {
        logSettingsWarning("%s Invalid value for '%s' in %s '%s'!", operation, key.c_str(), noun, where.c_str());
        return fallback;
    }
}

// A dynamic setting of group and key with this value as default and current
// value. When the registry holds one of that group and key already (left
// behind by a table that was emptied), that one is taken over.
template <typename P, typename T>
P* makeDynamic(const std::string& group, const std::string& key, const T& value)
{
    if (auto* existing = dynamic_cast<P*>(findProperty(group, key))) {
        existing->setDefault(value);
        existing->set(value);
        return existing;
    }
    return new P(group, key, value, true);
}

// Lets migrate run again.
void resetMigrationForTesting();

// The rename that sets the older settings files aside: old path, new path,
// true on success; it must never replace an existing item. Tests install one
// that fails; none gives back Trellum::renameFile.
using MigrationRename = std::function<bool(const std::string&, const std::string&)>;
void setMigrationRenameForTesting(MigrationRename rename);

} // namespace CVAClient::Configurator
