#pragma once
// The crash handler: when the process dies of SIGSEGV, SIGABRT, SIGFPE, SIGILL
// or SIGBUS, it writes a dump file of its own text format and tells the
// player on standard error, then lets the signal end the process as it would
// have without it.
//
// The dump is a text: the signal's number and name, the fault address, the
// crashing thread's id and the backtrace, and with the full kind also the
// process's memory map (/proc/self/maps). Memory contents are never written.
// The file is created anew with mode 0600, never through a symbolic link
// and never into a second name (a hard link) of another file: such a name
// is given to a new file, and the other name keeps its bytes.
//
// The handler runs inside the signal: it allocates nothing, takes no lock and
// reads no setting. Everything it needs (on or off, the kind, the folder and
// the file name's fixed front part) is prepared beforehand; the file name
// ends with the crash's UTC time, "<front>yyyymmdd_hhmmss.dmp". Messages to
// standard error:
//   "Program crashed!\nA MiniDump file has been written!\n<path>\n"
//   "Program crashed!\nA MiniDump file could not be written!\n<path>\n"
//   "Program crashed!\nCreation of MiniDump file also failed!\n<path>\n"
// and before them, where the dump's name was a second name:
//   "Crash dump file \"<path>\" has a second name (a hard link), writing a
//    new file in its place!\n"
// A dump that is switched off, or has no folder yet, writes nothing at all.
// A second crash while the handler runs ends the process at once.

#include <cstdint>
#include <string>

namespace platform {

struct CrashDumpSetup {
    // Write a dump at all.
    bool enabled = true;
    // Add the memory map.
    bool full = false;
    // The folder of the dumps, without a trailing "/"; "" writes no dump.
    std::string folder;
    // The file name's front, before the time ("NOVA_0.5.35.1714_").
    std::string namePrefix;
};

// Installs the handler for the five signals, on an alternate signal stack of
// the calling thread (so a stack overflow there still reaches it), with the
// setup prepared. Call it before any other thread exists. Calling it again
// only prepares the setup.
void installCrashHandler(const CrashDumpSetup& setup);

// Replaces the prepared setup; the handler sees the old or the new one whole.
// Main thread only. A folder or prefix too long for the handler's buffers
// leaves the dump off.
void prepareCrashHandler(const CrashDumpSetup& setup);

// Whether the handler is installed.
bool isCrashHandlerInstalled();

// The UTC time of unixSeconds as "yyyymmdd_hhmmss" into out (16 bytes with the
// closing NUL); what the handler appends to the prefix. Safe inside a signal.
void formatCrashTime(std::int64_t unixSeconds, char (&out)[16]);

} // namespace platform
