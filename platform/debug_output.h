#pragma once
// The debugger's text channel and the breakpoint trap.
//
// A text sent here reaches an attached debugger (any ptrace tracer) as bytes
// on standard error; with no debugger attached it is dropped, so a normal run
// prints nothing. Tests install a capture hook, which then receives every
// text instead, attached debugger or not.

#include <functional>
#include <string>

namespace platform {

// True while a tracer is attached to this process ("TracerPid" other than 0
// in /proc/self/status). False when that file cannot be read.
bool isDebuggerAttached();

// Sends the text as it stands (no line end is added): to the capture hook when
// one is installed, else to standard error in one write while a debugger is
// attached, else nowhere. Safe to call from several threads at once; texts
// never interleave.
void debugString(const std::string& text);

// Installs the hook that receives every text of debugString; an empty function
// removes it. The hook runs on the sending thread, one text at a time, and
// must not send debug text itself.
using DebugCaptureHook = std::function<void(const std::string&)>;
void setDebugCaptureHook(DebugCaptureHook hook);

// Stops in the debugger (SIGTRAP) while one is attached; otherwise returns at
// once, so the program goes on.
void debugBreak();

} // namespace platform
