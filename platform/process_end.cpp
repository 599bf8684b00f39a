#include "platform/process_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>

namespace platform {

namespace {

std::mutex& hookMutex()
{
    static std::mutex mutex;
    return mutex;
}

ProcessEndHook& hook()
{
    static ProcessEndHook instance;
    return instance;
}

} // namespace

void endProcess(int code, ProcessEnd how)
{
    ProcessEndHook current;
    {
        const std::lock_guard<std::mutex> lock(hookMutex());
        current = hook();
    }
    if (current) {
        current(code, how);
        return;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    if (how == ProcessEnd::AtOnce)
        std::_Exit(code);
    std::exit(code);
}

void setProcessEndHook(ProcessEndHook hook_)
{
    const std::lock_guard<std::mutex> lock(hookMutex());
    hook() = std::move(hook_);
}

} // namespace platform
