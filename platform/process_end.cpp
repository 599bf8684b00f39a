/*
 * Flushes the output streams and ends the process, unless a hook is set, which gets code and
 * manner instead.
 */
#include "platform/process_end.h"

#include "platform/guarded_hook.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace platform {

namespace {

GuardedHook<ProcessEndHook>& processEndHook()
{
    static GuardedHook<ProcessEndHook> instance;
    return instance;
}

} // namespace

void endProcess(int code, ProcessEnd how)
{
    if (const ProcessEndHook current = processEndHook().get()) {
        current(code, how);
        return;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // On Linux _Exit leaves stdio buffers unwritten, so the flushes above must come first.
    if (how == ProcessEnd::AtOnce)
        std::_Exit(code);
    std::exit(code);
}

void setProcessEndHook(ProcessEndHook hook_) { processEndHook().set(std::move(hook_)); }

} // namespace platform
