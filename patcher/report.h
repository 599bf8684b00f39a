#pragma once
// The ways a patcher step ends badly or early, shared by the run, the update
// loop and the pending-patch steps.

#include <string>

namespace patcher {

// A failure shown three ways with one text: a red line without indent, an
// Error record and an "Error" box. The process then ends with
// failedExitCode.
void reportFailure(const std::string& text);

// The "Error" box alone, with an OK button (it sets no exit code).
void showErrorBox(const std::string& text);

// Ends the process with state().exitCode (0 unless a failure was reported)
// after flushing standard output. Every early way out of the patcher ends
// like this.
[[noreturn]] void endProcess();

// When a stop was asked for (Ctrl+C, SIGTERM, SIGHUP): shutdownPatcher once,
// then endProcess. Returns when no stop is pending.
void exitIfStopped();

// Sleeps for the given time, ending the process early (as exitIfStopped)
// when a stop is asked for meanwhile.
void waitUnlessStopped(int milliseconds);

} // namespace patcher
