/*
 * Holds the one PatcherState object that the patcher reads and changes through state(). The atomic
 * stop flag lives outside it, so resetState() leaves a pending stop request standing.
 */
#include "patcher/state.h"

#include "trellum/system.h"

#include <chrono>

namespace patcher {

namespace {

std::atomic<bool> stopFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set inside a signal handler");

} // namespace

PatcherState& state()
{
    static PatcherState instance;
    return instance;
}

void resetState()
{
    state() = PatcherState();
    // The assignment above emptied clock as well, so this start time comes from the steady clock.
    state().sampleStart = monotonicNow();
}

std::string programDirectory()
{
    const PatcherState& s = state();
    if (!s.programDirectory.empty())
        return s.programDirectory;
    return Trellum::getModuleDirectory();
}

std::string programPath(const std::string& name) { return programDirectory() + "/" + name; }

std::int64_t monotonicNow()
{
    const PatcherState& s = state();
    if (s.clock)
        return s.clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool stopRequested() { return stopFlag.load(); }
void requestStop() { stopFlag.store(true); }
void clearStopRequest() { stopFlag.store(false); }

bool progressDue(bool force)
{
    constexpr std::int64_t interval = 100000000; // 100 ms
    PatcherState& s = state();
    const std::int64_t now = monotonicNow();
    // The "never" value is tested first because subtracting it from now could overflow. With the
    // last line at 1000 ms, 1050 ms gives false and 1100 ms true; a clock that went back counts as
    // due.
    if (!force && s.lastProgress != std::numeric_limits<std::int64_t>::min() && now - s.lastProgress < interval &&
        now >= s.lastProgress)
        return false;
    s.lastProgress = now;
    return true;
}

} // namespace patcher
