/*
 * Sends a debug text to one of three ends under a single mutex: the installed hook, standard
 * error, or nowhere. The tracer state is read afresh whenever no hook takes the text, so attaching
 * mid-run takes effect at the next one.
 */
#include "platform/debug_output.h"

#include "platform/write_all.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

std::mutex& channelMutex()
{
    // Allocated once and never deleted, so destructors of static objects can still send text at
    // exit.
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

DebugCaptureHook& captureHook()
{
    static DebugCaptureHook* hook = new DebugCaptureHook;
    return *hook;
}

} // namespace

bool isDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const long pid = std::strtol(line.c_str() + key.size(), nullptr, 10);
        return pid != 0;
    }
    return false;
}

void debugString(const std::string& text)
{
    std::lock_guard<std::mutex> lock(channelMutex());
    if (captureHook()) {
        // The lock is held here, so a hook that calls setDebugCaptureHook would lock the same
        // non-recursive mutex twice.
        captureHook()(text);
        return;
    }
    if (isDebuggerAttached())
        writeAll(STDERR_FILENO, text);
}

void setDebugCaptureHook(DebugCaptureHook hook)
{
    std::lock_guard<std::mutex> lock(channelMutex());
    captureHook() = std::move(hook);
}

void debugBreak()
{
    if (isDebuggerAttached())
        std::raise(SIGTRAP);
}

} // namespace platform
