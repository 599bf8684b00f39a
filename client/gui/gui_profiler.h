#pragma once
// The interface's self-measurement, one state for the whole client. While
// enabled it counts the phase calls of widgets and features per frame,
// samples frame rate, renderer counters and CPU once per tick and publishes
// averages with memory figures every half second, keeps the ten latest event
// notes, and offers named stopwatches. While disabled every operation returns
// after one flag test (stopwatches return zero).
//
// Main thread only. Usable before main: the state is built on first use.

#include <SFML/System/Time.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWindowProfiler;

class GuiProfiler {
public:
    enum class Phase : std::int32_t { Prepare = 1, Update = 2, Execute = 3, Draw = 4 };

    static void setEnabled(const bool& enabled);
    static bool isEnabled();

    // One call of a phase (1..4); any other value changes nothing.
    static void count(const Phase& phase);
    static void countFeature(const Phase& phase);
    // All eight call counters back to 0; the root calls it at the end of Draw.
    static void reset();

    // One sample with the frame time and the renderer's figures of the last
    // frame. A frame clock that shows 0 µs gives no frame-rate sample.
    static void tick(const float& seconds);

    // Appends a note (keeping the latest 10) and writes
    // "GuiProfiler::log(\"%s\")\n" on the "gui" channel at Debug.
    static void log(const std::string& text);
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The latest count notes, oldest first; all 10 for a larger count. The
    // log starts with ten empty texts, which the first notes push out.
    static std::vector<std::string> getLog(unsigned count);
    // Forgets every note: ten empty texts again.
    static void clearLogForTesting();

    // start leaves a running stopwatch alone; stop records only the first
    // result and keeps the stopwatch running; unknown names give zero.
    static void start(const std::string& name);
    static void restart(const std::string& name);
    static sf::Time stop(const std::string& name);
    static sf::Time result(const std::string& name);
    static void remove(const std::string& name);
    // Forgets all stopwatches and results (both tables back to 8 buckets).
    static void clearStopwatches();

    // The Profiler window's show (toggle) and hide, only while enabled.
    static void show();
    static void hide();
    static GuiWindowProfiler* getWindow();

    // --- Readings
    static std::int32_t getWidgetCount(const Phase& phase);
    static std::int32_t getFeatureCount(const Phase& phase);
    static std::int32_t getDrawCalls();
    static std::int32_t getShaderCalls();
    static std::int32_t getParticleDrawsForTesting();
    static std::int32_t getParticleSystemDrawsForTesting();
    static float getDeltaTime();
    static float getFps();
    static double getCpuProcess();
    static double getCpuUsage();
    static std::uint64_t getMemoryPhysicalProcess();
    static std::uint64_t getMemoryPhysicalTotal();
    static std::uint64_t getMemoryPhysicalUsage();
    static std::uint64_t getMemoryVirtualProcess();
    static std::uint64_t getMemoryVirtualTotal();
    static std::uint64_t getMemoryVirtualUsage();

    // --- Seams
    // The clock behind the frame, publication and stopwatch clocks, in
    // microseconds; installing one (or an empty one for the steady clock)
    // restarts the frame and publication clocks.
    static void setClockForTesting(std::function<std::int64_t()> microseconds);
    // The installed clock's reading, in microseconds.
    static std::int64_t nowMicroseconds();
};

} // namespace CVAClient
