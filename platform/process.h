#pragma once
// The running process and the programs it starts.
//
// Programs are started from an argument vector, never from a command text, so
// no shell ever reads an argument. Nothing waits for a started program, but
// each child is reaped by a detached thread when it ends, so none stays a
// zombie while the caller runs on; no SIGCHLD handler is installed.

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Starts program with the arguments argv (argv[0] included) and this
// process's environment. The child changes into directory first (none when
// it is empty) and starts with every signal at its default disposition and
// an empty signal mask. With searchPath a program without "/" is looked up
// in PATH. Returns the child's id, or -1 with errno set when it could not be
// started (missing program or directory, no execute permission, a NUL byte
// in any text).
pid_t startProcess(const std::string& program, const std::vector<std::string>& argv,
                   const std::string& directory, bool searchPath);

// The full path of the running program's file (the link /proc/self/exe).
// When that file has been replaced or removed while the program runs, the
// kernel's " (deleted)" mark is taken off, so the path names where the
// program's file lies now. Empty when the link cannot be read.
std::string executablePath();

// The current directory, whatever its length; empty when it cannot be read.
std::string currentDirectory();
// chdir with the path unchanged; true on success.
bool changeDirectory(const std::string& path);

// gethostname; empty on failure.
std::string hostName();
// The passwd name of the effective user; empty on failure.
std::string userName();
// True when the process runs with the effective user id 0.
bool isRoot();

} // namespace platform
