#pragma once
// The network message trace's switch: a process-wide copy of client.debug
// that the configuration load and the client-log chat command set, and that
// the protocol's trace reads at every line, from any thread.

#include <atomic>

inline std::atomic<bool> messageTraceEnabled{false};
