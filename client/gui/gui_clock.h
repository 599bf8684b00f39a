#pragma once
// A restartable stopwatch on the interface's clock (the profiler's clock
// seam), so that tests step time instead of waiting.

#include "client/gui/gui_profiler.h"

#include <cstdint>

namespace CVAClient {

class GuiClock {
public:
    GuiClock() : start_(GuiProfiler::nowMicroseconds()) {}
    void restart() { start_ = GuiProfiler::nowMicroseconds(); }
    // Seconds since the construction or the last restart.
    float elapsedSeconds() const
    {
        return static_cast<float>(static_cast<double>(elapsedMicroseconds()) / 1'000'000.0);
    }
    // Whole milliseconds since the construction or the last restart, cut
    // toward zero.
    std::int64_t elapsedMilliseconds() const { return elapsedMicroseconds() / 1000; }
    std::int64_t elapsedMicroseconds() const { return GuiProfiler::nowMicroseconds() - start_; }

private:
    std::int64_t start_;
};

} // namespace CVAClient
