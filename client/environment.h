#pragma once
// The client's environment module.
//
//  - The one exit routine and the fatal-error report. Whatever wants the
//    client to quit, restart, restart elevated or hand over to the patcher
//    or the update program sets a pending-action flag
//    (client/pending_actions.h) and calls exitClient; every unrecoverable
//    error goes through CVAClient::fatalError (client/runtime/fatal_error.h),
//    whose handler lives here. The process always ends with exit code 0.
//  - The client's version record.
//  - The shell, clipboard and value helpers the whole client uses.
//
// Threads: the exit routine runs on the main thread only. fatalError on
// another thread records its message (the first one wins) and returns;
// exitClient on another thread returns at once. The main thread's next
// exitClient (the loops poll it once per pass) carries a recorded error out.

#include "client/pending_actions.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace CVAClient {

// --- Exit routine and fatal error ------------------------------------------------

// Installs the fatal-error report below as the handler of fatalError and
// takes the calling thread as the main thread. Program main calls it first.
void installFatalErrorHandler();

// Carries out the most urgent pending action, in this order: restart
// elevated, restart, update, exit. Returns only when none is pending, when
// the elevation is refused (always, unless the process runs as root), or when
// the program to hand over to is missing; the flag is cleared first, so the
// next poll does not repeat it.
void exitClient();

// The report itself: shows "A fatal error has been triggered" (":\n\n" and the
// message when there is one) in a box captioned "Corvessa Beta 0.5 - Fatal
// error", logs it at Severe on the Client channel's logger, offers Retry
// (which restarts the client) when retryAllowed, and leaves through
// exitClient. The source file is neither shown nor logged; the message is
// text, never a format.
void reportFatalError(const std::string& message, const std::string& sourceFile, bool retryAllowed);

// Whether the process runs with administrator rights (as root).
bool isElevated();
// Always false: this is a 64-bit program.
bool isWow64();

// Test seams: the answer of isElevated (null restores the real query), and an
// observer that sees the name of every shutdown step before it runs.
void setElevationQuery(bool (*query)());
void setShutdownStepObserver(std::function<void(const std::string& step)> observer);

// --- The client's version ----------------------------------------------------------

struct ClientVersion {
    ClientVersion();

    std::string text = "0.5 Beta";
    std::int32_t build;
    std::int32_t protocol = 35;
    // The installed version number from the "version" file; -1 when unknown.
    std::int32_t update = -1;
};

// Created once by the environment step, deleted by the exit routine.
extern ClientVersion* clientVersion;

// --- Shell and clipboard -------------------------------------------------------------

// Opens an "http", "https" or "mailto" address, or an existing local file or
// folder (a relative path from the program working directory), with the
// desktop's default program (xdg-open, the target as its one argument).
// True when xdg-open was started; anything else starts nothing and gives false.
bool shellOpen(const std::string& target);

// Starts or opens file in directory (the current working directory when
// empty) with the parameters split into arguments, and does not wait. The
// verbs "", "open" and "runas" start normally. False for an empty file name
// or when nothing could be started.
bool shellExecute(const std::string& file, const std::string& directory, const std::string& parameters,
                  const std::string& verb);

// The clipboard's text up to its first NUL; "" when it holds none or there
// is no display.
std::string getClipboardText();
// Puts the text, up to its first NUL, on the clipboard; nothing without a
// display.
void setClipboardText(const std::string& text);

// --- Value helpers ---------------------------------------------------------------------

// A file time (100 ns steps since 1601-01-01) as seconds since 1970-01-01,
// by signed 64-bit division (towards zero).
std::int64_t fileTimeToUnixSeconds(std::uint64_t fileTime);
// Reports the exception's what() through fatalError.
void fatalErrorFromException(const std::exception& exception, bool retryAllowed);
// The XML library's version: "1.7".
std::string xmlLibraryVersionText();
// Whether the start-up shader test found shaders usable; false until then.
bool shadersSupported();
// Recorded by the start-up shader test.
void setShadersSupported(bool supported);

} // namespace CVAClient
