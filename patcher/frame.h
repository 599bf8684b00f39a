#pragma once
// The patcher's frame: the program's start-up sequence, the console control
// events, the permission test and the shutdown with its restart question.

#include <cstdint>
#include <string>

namespace patcher {

// "v0.9.2.0".
std::string versionText();

// "CVAPatcher v0.9.2.0 by CVATeam @" + the program folder.
std::string consoleTitle();

// The whole program: start-up, then the run. Every way out of it ends the
// process with state().exitCode: 0 when the installation is current (the
// update finished, or nothing was to do) or a stop was asked for before any
// failure; failedExitCode after any failure.
void runPatcher();

// The console control events: 0 (Ctrl+C), 1 (Ctrl+Break), 2 (console
// closed), 5 (log-off) and 6 (shutdown) set the stop flag and give true;
// nothing else happens here, because this runs inside a signal handler. The
// main thread shuts down at its next check. Any other event prints the
// yellow line "Unknown console control event detected!" and gives false.
bool onConsoleControl(std::uint32_t event);

// When the stop flag is set: shutdownPatcher(false) and true (the caller then
// leaves, ending the process with state().exitCode). False otherwise.
bool honourStopRequest();

// Releases everything the patcher holds, each thing once: a second call
// releases nothing twice but prints "Cleaning up handles..." again. With
// question, the user is first asked "Do you want to restart the patcher?";
// on Yes the process is replaced by a new patcher after the clean-up.
// Returns when no restart happens.
void shutdownPatcher(bool question);

// Writes and deletes a file, then creates and removes a folder, in
// directory (empty or "." for the program folder), with the names
// "patcher_test_file" and "patcher_test_folder" when empty. False at the first
// step that fails, leaving what was made so far.
bool testPermissions(const std::string& directory, const std::string& folderName, const std::string& fileName);

// Closes every open directory search and empties the list.
void closeFindHandles();

// Registers onConsoleControl for the console control events; false when that
// failed.
bool installControlHandler();

// The update logger "LOG": maximum level All, one file handler on "update.log"
// in the program folder, which is opened once here (never through a link,
// never waiting) and written through that descriptor for the whole run.
// Created only when none exists; deleted by the shutdown (the logger is
// switched off, our handler freed). A "update.log" that is a symbolic link or
// no regular file is left alone: the handler then writes nothing, and
// standard error says "Log file \"<path>\" <reason>, logging without it!". A
// regular one is appended to, across runs, whatever its size.
void createUpdateLogger();
void deleteUpdateLogger();

} // namespace patcher
