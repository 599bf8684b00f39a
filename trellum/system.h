#pragma once
// The running program and the programs it starts: its own path, the current
// directory, user and computer names, elevation, the single-instance guard
// and starting files through the shell.
//
// Nothing here throws for a failed system call: the results are false or
// empty texts ("." for getCurrentDirectory). Wide texts cross to the system
// by the library's byte rule (platform/wide.h).

#include <cstdint>
#include <string>

namespace Trellum {

// The full path of the running program's file, from /proc/self/exe; a file
// replaced while the program runs still gives its path. Cached from the first
// non-empty answer on; an empty answer is asked again next time.
std::string getModulePath();
std::wstring getModulePathW();
// The part after the last "/" or "\" of getModulePath(); the whole path when
// it has none.
std::string getModuleFileName();
std::wstring getModuleFileNameW();
// The part before the last "/" or "\", without it; the whole path when it
// has none.
std::string getModuleDirectory();
std::wstring getModuleDirectoryW();
// The same three texts, from caches of their own.
std::string getProcessPath();
std::wstring getProcessPathW();
std::string getProcessFileName();
std::wstring getProcessFileNameW();
std::string getProcessDirectory();
std::wstring getProcessDirectoryW();

// The current directory, normalised ("/" stays "/"); "." when it cannot be
// read.
std::string getCurrentDirectory();
std::wstring getCurrentDirectoryW();
// The current directory as the system gives it; "" when it cannot be read.
std::string getWorkingDirectory();
std::wstring getWorkingDirectoryW();
// Changes the current directory to the path as given; true on success.
bool setCurrentDirectory(const std::string& path);
bool setCurrentDirectory(const std::wstring& path);

// The host name; "" on failure.
std::string getComputerName();
std::wstring getComputerNameW();
// The name of the effective user; "" on failure.
std::string getUserName();
std::wstring getUserNameW();

// Always false: this is a 64-bit program.
bool isWow64();
// True when the process runs as root (effective user id 0).
bool isElevated();
// Always true.
bool isWindowsVistaOrLater();

// Takes the single-instance guard of name (getProcessFileName() when empty)
// and keeps it until the process ends. True only when this call took it and
// nobody held it, so a second call in the same process gives false. The guard
// is an exclusive lock on a lock file that a process which ends, however it
// ends, releases, and that started programs never inherit. The call without
// an argument is the wide form with the empty name.
bool isFirstInstance(const std::string& name);
bool isFirstInstance(const std::wstring& name);
bool isFirstInstance();

// Starts or opens file in directory (getWorkingDirectory() when empty) and
// does not wait for it. Executables start directly and ".sh" scripts under
// /bin/sh, each with the parameters split into arguments by the Windows
// command-line rules (blanks separate, double quotes group, \" is a quote;
// no shell ever reads them). "http", "https" and "mailto" addresses and other
// existing local files go to xdg-open. The verbs "", "open" and "runas" all
// start normally (nothing is elevated); any other verb gives false. The mask
// changes nothing. False when file is empty, names nothing that can be
// started or opened, or the start fails.
bool shellExecuteEx(const std::string& file, const std::string& directory, const std::string& parameters,
                    const std::string& verb, std::uint32_t mask);
bool shellExecuteEx(const std::wstring& file, const std::wstring& directory, const std::wstring& parameters,
                    const std::wstring& verb, std::uint32_t mask);

// Would start this program again elevated. Elevation is never granted here,
// so this is the "elevation refused" answer: false, and nothing starts.
bool relaunchElevated(const std::string& parameters);
bool relaunchElevated(const std::wstring& parameters);
bool relaunchElevated();
// Starts this program again (getProcessPath() in getProcessDirectory()) with
// the parameters, as the user it runs as. The running process goes on; the
// caller decides whether to exit.
bool relaunch(const std::string& parameters);
bool relaunch(const std::wstring& parameters);
bool relaunch();

} // namespace Trellum
