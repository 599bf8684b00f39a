#pragma once
// The configuration's life on disk: the "Configuration" folder in the data
// working directory with one ini file per settings group and a "Backup"
// folder, the permission test, the initialisation, loading every registered
// setting (and rebuilding action bars, bookmarks, characters and window
// positions from the files), saving only what changed with a backup of the
// replaced content, and freeing it all at exit.
//
// Files: group "audio" lives in "Configuration/audio.ini"; a dotted group
// ("actionbar.3", "character.Bob") lives in the file of its first piece plus
// "s" ("actionbars.ini"), in the section named like the whole group. Files
// are written byte for byte as the INI object serialises them (CR LF lines,
// sections and keys in ascending byte order), each through a temporary file
// renamed over the old one. The folders are made owner-only (0700) and every
// settings and backup file is created 0600: account.ini and characters.ini
// hold passwords.
//
// Every line goes to the Settings log channel and never shows a setting's
// value. Main thread only.

#include "trellum/json.h"

#include <string>
#include <vector>

namespace CVAClient::Configurator {

// The data working directory + "/Configuration".
std::string configurationPath();
// configurationPath() + "/Backup".
std::string configurationBackupPath();

// Whether files can be created, read, written and deleted in the data
// working directory, proved once per process with a temporary test file
// (created exclusively, owner-only); true at once after one check passed.
bool permissions();

// Fills the fixed run-time groups (action bars, chat-filter switches from the
// program's "Data/ChatFilters.ini", ignore slots) when they are empty, checks
// permissions, makes the two folders, deletes expired backups, creates every
// missing group file empty and copies the configured window size into the
// interface's screen size. A failing step only makes the result false; true
// at once after one run succeeded.
bool initialize();

// Imports the settings files of older client versions, once per process;
// true when it imported anything (and then load reads no group file itself,
// and the next save writes every group). A second call returns false at
// once. Runs migrate0 and then migrate1, always both.
//
// Each old file, and the old launcher's folder, is renamed before it is
// read: to its path + ".migrated", or the first free of ".migrated.1" ..
// ".migrated.9", and made owner-only (files 0600, folders 0700; they hold
// passwords). One that cannot be set aside is not imported, with a warning,
// so a later start never imports it over what was saved since. Nothing is
// deleted. Values the conversions refuse give the old release's fallback
// and a warning naming key and section; no line shows a value.
bool migrate();
// The old launcher's character files, data working directory +
// "/Launcher/OldData/*.ini": adds each character not present yet with its
// password and action slots. True when the "Launcher" folder was set aside
// and read.
bool migrate0();
// The old single settings file "CVAClient.ini" (video, sound, gameplay,
// channels, client, report and logging settings, characters of its "user."
// sections, chat-filter switches, the ignore list and the key bindings) and
// the old bookmark file "CVABookmarks.ini", both in the data working
// directory. True when at least one of them was set aside and read.
bool migrate1();

// Fills every registered setting from its group file (defaults for what is
// missing or cannot be read) and rebuilds action bars, bookmarks, characters,
// key bindings and window positions; then copies the values other subsystems
// keep as switches. Reading never waits on a write: when initialisation or
// the permission check fails (a full disk, a read-only folder), the files
// that exist are still read (no older files are imported then), and the
// result is false.
bool load();

// Writes every group file whose content differs from what was last read or
// written, with a backup of the replaced contents when backups are on; writes
// nothing in simulation mode. A group file that was read or written before and
// has no setting left (the last character or bookmark removed) is written
// empty. False when initialisation or the permission
// check fails, or a group or backup file cannot be written (the old file then
// stays as it was, and the next save tries again).
bool save();

// Why the latest save failed: the first file it could not write, with the
// system's reason ("'<path>' (No space left on device)"), or the file or
// folder whose check refused the save before it wrote (an expired backup
// that could not be deleted, the permission test); "" when it succeeded.
std::string lastSaveFailure();

// Why files cannot be written in the data working directory: the system's
// error number of the last write that the permission check or a save could
// not make (ENOSPC for a full disk), 0 once one succeeded again or before
// any was tried.
int writeRefusal();
// What the player reads about it, naming the folder and what cannot be
// saved, with the full disk said as such; "" while writes succeed.
std::string writeRefusalText();

// The same for one group file alone ("characters" for "characters.ini"),
// so that what the player just stored is on disk before anything else
// happens; false for an empty name and as save.
bool saveGroup(const std::string& fileGroup);

// Empties the run-time tables, destroys every dynamic setting and leaves the
// registry empty. The last configuration call of the process.
void destroy();

// The action-slot helpers between the game's slots and a character's
// settings: store writes each bound action's name ("" for none) into the
// character's action settings; restore reads them back into the slot names
// and binds every action of that name; setActionSlotNames takes a list of
// exactly thirty names and ignores any other.
void storeActionSlots(const std::string& character);
void restoreActionSlots(const std::string& character);
void setActionSlotNames(const std::vector<std::string>& names);

// Every registered setting as one JSON object with a member per group
// (dotted groups are members of their own), in ascending byte order of group
// name; within a group the first setting of a key in registry order gives the
// value. "filters", "ignores" and "keys" are always present, "bookmarks" and
// "characters" only while their tables are empty. Bool, Int, Float as such,
// UInt as its 32 bits taken as signed, Color as its rgba text, String as its
// text; an empty String is left out unless includeEmptyTexts. With
// maskPasswords, a non-empty password ("password" key or a secret setting)
// is written "***". Changes nothing.
Trellum::JsonDocument toJSON(bool maskPasswords, bool includeEmptyTexts);

// For tests: forget that permissions were verified, that initialisation
// succeeded and that migration ran.
void resetForTesting();

} // namespace CVAClient::Configurator
