#pragma once
// The one way the client ends its process, so that tests can see the end
// instead of undergoing it.

#include <functional>

namespace platform {

enum class ProcessEnd {
    Orderly, // standard streams flushed, then std::exit: static objects are destroyed
    AtOnce,  // standard streams flushed, then _Exit: nothing else runs
};

// Ends the process with the code. With a hook set, calls the hook instead and
// returns.
void endProcess(int code, ProcessEnd how);

// Test seam; an empty hook brings back the real end.
using ProcessEndHook = std::function<void(int code, ProcessEnd how)>;
void setProcessEndHook(ProcessEndHook hook);

} // namespace platform
