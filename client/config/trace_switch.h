#pragma once
// The network message trace's switch: the trace's own copy of client.debug,
// taken at its first line of the run and kept for the rest of it (a later
// change of the setting, by the options or the client-log command, waits for
// the next start). Read at every line, from any thread.

#include <atomic>

inline std::atomic<bool> messageTraceEnabled{false};
