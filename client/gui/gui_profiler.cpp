/*
 * Gathers frame statistics, notes and named stopwatches in one shared state object, made on first
 * use. Widgets and features are counted by phase until reset, while tick copies the render
 * counters, adds a sample of frame rate and processor load, and publishes the averages every half
 * second. The getters only read what was stored last, so they keep answering with old figures
 * while the profiler is off. Stopwatches live in two maps under the same name, one for start times
 * and one for results. Times are in microseconds and come from now(), which a test can redirect.
 */
#include "client/gui/gui_profiler.h"

#include "client/environment.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_profiler.h"
#include "client/stretch/render_target.h"
#include "trellum/format.h"

#include <array>
#include <chrono>
#include <cstdarg>
#include <unordered_map>

namespace CVAClient {
namespace {

// The steady clock never runs backwards, so a change of the system time cannot produce a negative
// frame.
std::int64_t steadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::size_t logLength = 10;

struct ProfilerState {
    ProfilerState()
        : timers(8), results(8)
    {
        timers.max_load_factor(1.0f);
        results.max_load_factor(1.0f);
        // The clock is read directly here. Going through now() would call state() again while its
        // static object is still being constructed.
        frameStart = publishStart = steadyMicroseconds();
    }

    bool enabled = false;
    // Slots 0 to 3 belong to the phases with the values 1 to 4.
    std::array<std::int32_t, 4> widgetCalls{};
    std::array<std::int32_t, 4> featureCalls{};
    std::int32_t drawCalls = 0;
    std::int32_t shaderCalls = 0;
    std::int32_t particleSystemDraws = 0;
    std::int32_t particleDraws = 0;
    float deltaTime = 0.0f;
    // The sums and their counts cover the time since the last publish; fps, cpuProcess and
    // cpuUsage hold the averages last published.
    float fpsSum = 0.0f;
    std::uint32_t fpsCount = 0;
    // Both CPU figures are sampled at every tick.
    double cpuProcessSum = 0.0;
    double cpuUsageSum = 0.0;
    std::uint32_t cpuSamples = 0;
    float fps = 0.0f;
    double cpuProcess = 0.0;
    double cpuUsage = 0.0;
    std::uint64_t memoryPhysicalProcess = 0;
    std::uint64_t memoryPhysicalTotal = 0;
    std::uint64_t memoryPhysicalUsage = 0;
    std::uint64_t memoryVirtualProcess = 0;
    std::uint64_t memoryVirtualTotal = 0;
    std::uint64_t memoryVirtualUsage = 0;
    // The time of the last tick, and below it the time of the last publish.
    std::int64_t frameStart = 0;
    std::int64_t publishStart = 0;
    // Always the ten latest notes, empty texts before there are ten.
    std::deque<std::string> log = std::deque<std::string>(logLength);
    std::unordered_map<std::string, std::int64_t> timers;
    std::unordered_map<std::string, sf::Time> results;
    // Empty in normal use, and then the steady clock is read.
    std::function<std::int64_t()> clock;
};

ProfilerState& state()
{
    static ProfilerState profiler;
    return profiler;
}

std::int64_t now()
{
    const ProfilerState& s = state();
    return s.clock ? s.clock() : steadyMicroseconds();
}

// Index 0..3 of a phase, -1 for any other value.
int phaseIndex(GuiProfiler::Phase phase)
{
    const auto value = static_cast<std::int32_t>(phase);
    // Phase 1 gives 0 and phase 4 gives 3, while 0 or 5 gives -1. Callers must test for the
    // negative value before they index an array.
    return value >= 1 && value <= 4 ? value - 1 : -1;
}

constexpr std::int64_t publishPeriod = 500000; // µs

} // namespace

void GuiProfiler::setEnabled(const bool& enabled) { state().enabled = enabled; }
bool GuiProfiler::isEnabled() { return state().enabled; }

void GuiProfiler::count(const Phase& phase)
{
    ProfilerState& s = state();
    const int index = phaseIndex(phase);
    if (s.enabled && index >= 0)
        ++s.widgetCalls[static_cast<std::size_t>(index)];
}

void GuiProfiler::countFeature(const Phase& phase)
{
    ProfilerState& s = state();
    const int index = phaseIndex(phase);
    if (s.enabled && index >= 0)
        ++s.featureCalls[static_cast<std::size_t>(index)];
}

// Only the two sets of phase counters go back to zero; drawing figures, averages, notes and
// stopwatches stay. It also works while the profiler is off.
void GuiProfiler::reset()
{
    state().widgetCalls.fill(0);
    state().featureCalls.fill(0);
}

void GuiProfiler::tick(const float& seconds)
{
    ProfilerState& s = state();
    if (!s.enabled)
        return;
    // The render counters are copied, so the getters give the same figures until the next tick
    // even if the counters move on.
    s.drawCalls = lastDrawCalls;
    s.shaderCalls = lastEffectPasses;
    s.particleSystemDraws = lastSystemsDrawn;
    s.particleDraws = lastParticlesDrawn;
    s.deltaTime = seconds;

    const std::int64_t time = now();
    const std::int64_t frame = time - s.frameStart;
    s.frameStart = time;
    // Two ticks at the same microsecond would divide by zero, so such a frame adds no rate and is
    // not counted.
    if (frame > 0) {
        s.fpsSum += 1000000.0f / static_cast<float>(frame);
        ++s.fpsCount;
    }
    s.cpuProcessSum += getProcessProcessorUsage();
    s.cpuUsageSum += getTotalProcessorUsage();
    // Counted at every tick that gets this far, before the publish below, so the division by it
    // never meets a zero.
    ++s.cpuSamples;

    // With ticks 16000 µs apart, the 31st stands at 496000 and returns here; the 32nd, at 512000,
    // publishes.
    if (time - s.publishStart < publishPeriod)
        return;
    // This is the mean of the single rates, not frames divided by time: frames of 10000 and 40000
    // µs give 100 and 25, so 62.5 is shown. It has its own count because frames without length are
    // left out.
    s.fps = s.fpsCount > 0 ? s.fpsSum / static_cast<float>(s.fpsCount) : 0.0f;
    s.cpuProcess = s.cpuProcessSum / s.cpuSamples;
    s.cpuUsage = s.cpuUsageSum / s.cpuSamples;
    s.fpsSum = 0.0f;
    s.fpsCount = 0;
    s.cpuProcessSum = 0.0;
    s.cpuUsageSum = 0.0;
    s.cpuSamples = 0;

    // Memory is read only when publishing, so these are momentary values and not averages.
    s.memoryPhysicalProcess = getProcessPhysicalMemory();
    s.memoryPhysicalTotal = getTotalPhysicalMemory();
    s.memoryPhysicalUsage = getUsedPhysicalMemory();
    s.memoryVirtualProcess = getProcessVirtualMemory();
    s.memoryVirtualTotal = getTotalVirtualMemory();
    s.memoryVirtualUsage = getUsedVirtualMemory();
    // The next period starts at this tick, and any time beyond the half second is not carried
    // over.
    s.publishStart = time;
}

void GuiProfiler::log(const std::string& text)
{
    ProfilerState& s = state();
    if (!s.enabled)
        return;
    s.log.push_back(text);
    // The oldest notes drop out at the front, which keeps the length at ten.
    while (s.log.size() > logLength)
        s.log.pop_front();
    Gui::logDebug(Trellum::format("GuiProfiler::log(\"%s\")\n", text.c_str()));
}

// A plain string literal also picks this overload, so a percent sign in it is read as the start of
// a conversion.
void GuiProfiler::log(const char* format, ...)
{
    // Checked before formatting, so a note costs next to nothing while the profiler is off.
    if (!state().enabled || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    const std::string text = Trellum::formatArgs(format, args);
    va_end(args);
    log(text);
}

std::vector<std::string> GuiProfiler::getLog(unsigned count)
{
    const std::deque<std::string>& notes = state().log;
    if (count == 0 || notes.empty())
        return {};
    // With ten notes, a count of 3 starts at index 7 and returns the three latest, oldest first. A
    // count of 12 starts at 0 and returns all ten.
    const std::size_t first = count < notes.size() ? notes.size() - count : 0;
    return std::vector<std::string>(notes.begin() + static_cast<std::ptrdiff_t>(first), notes.end());
}


// Ten empty texts, not an empty list, so the log keeps its fixed length.
void GuiProfiler::clearLogForTesting() { state().log.assign(logLength, std::string()); }

// emplace does not overwrite, so starting a name that is already known keeps its first start time.
// Use restart to begin again.
void GuiProfiler::start(const std::string& name)
{
    if (isEnabled())
        state().timers.emplace(name, now());
}

void GuiProfiler::restart(const std::string& name)
{
    if (!isEnabled())
        return;
    ProfilerState& s = state();
    const auto found = s.timers.find(name);
    if (found == s.timers.end())
        return;
    found->second = now();
    // The old result must go, because stop stores with emplace and would otherwise leave the
    // earlier time in place.
    s.results.erase(name);
}

// The timer stays after a stop. Started at 0 and stopped at 500 and 800, it returns 500 and then
// 800, but result keeps giving the 500 stored first.
sf::Time GuiProfiler::stop(const std::string& name)
{
    if (!isEnabled())
        return sf::Time::Zero;
    ProfilerState& s = state();
    const auto found = s.timers.find(name);
    if (found == s.timers.end())
        return sf::Time::Zero;
    const sf::Time taken = sf::microseconds(now() - found->second);
    s.results.emplace(name, taken);
    return taken;
}

// Zero also stands for an unknown name, a timer not yet stopped and a profiler that is off.
sf::Time GuiProfiler::result(const std::string& name)
{
    if (!isEnabled())
        return sf::Time::Zero;
    const auto found = state().results.find(name);
    return found == state().results.end() ? sf::Time::Zero : found->second;
}

// Both entries are dropped, so the name can be started and measured afresh.
void GuiProfiler::remove(const std::string& name)
{
    if (!isEnabled())
        return;
    state().timers.erase(name);
    state().results.erase(name);
}

void GuiProfiler::clearStopwatches()
{
    ProfilerState& s = state();
    // Swapping with new maps also frees the grown bucket tables, which clear need not do. The load
    // factor travels with the swap and is therefore set again below.
    std::unordered_map<std::string, std::int64_t>(8).swap(s.timers);
    std::unordered_map<std::string, sf::Time>(8).swap(s.results);
    s.timers.max_load_factor(1.0f);
    s.results.max_load_factor(1.0f);
}

void GuiProfiler::show()
{
    if (isEnabled() && Gui::Profiler != nullptr)
        Gui::Profiler->show();
}

void GuiProfiler::hide()
{
    if (isEnabled() && Gui::Profiler != nullptr)
        Gui::Profiler->hide();
}

GuiWindowProfiler* GuiProfiler::getWindow() { return Gui::Profiler; }

// Reads the count even while the profiler is off; a phase outside 1 to 4 gives 0.
std::int32_t GuiProfiler::getWidgetCount(const Phase& phase)
{
    const int index = phaseIndex(phase);
    return index < 0 ? 0 : state().widgetCalls[static_cast<std::size_t>(index)];
}

std::int32_t GuiProfiler::getFeatureCount(const Phase& phase)
{
    const int index = phaseIndex(phase);
    return index < 0 ? 0 : state().featureCalls[static_cast<std::size_t>(index)];
}

std::int32_t GuiProfiler::getDrawCalls() { return state().drawCalls; }
std::int32_t GuiProfiler::getShaderCalls() { return state().shaderCalls; }
std::int32_t GuiProfiler::getParticleDrawsForTesting() { return state().particleDraws; }
std::int32_t GuiProfiler::getParticleSystemDrawsForTesting() { return state().particleSystemDraws; }
float GuiProfiler::getDeltaTime() { return state().deltaTime; }
float GuiProfiler::getFps() { return state().fps; }
double GuiProfiler::getCpuProcess() { return state().cpuProcess; }
double GuiProfiler::getCpuUsage() { return state().cpuUsage; }
std::uint64_t GuiProfiler::getMemoryPhysicalProcess() { return state().memoryPhysicalProcess; }
std::uint64_t GuiProfiler::getMemoryPhysicalTotal() { return state().memoryPhysicalTotal; }
std::uint64_t GuiProfiler::getMemoryPhysicalUsage() { return state().memoryPhysicalUsage; }
std::uint64_t GuiProfiler::getMemoryVirtualProcess() { return state().memoryVirtualProcess; }
std::uint64_t GuiProfiler::getMemoryVirtualTotal() { return state().memoryVirtualTotal; }
std::uint64_t GuiProfiler::getMemoryVirtualUsage() { return state().memoryVirtualUsage; }

void GuiProfiler::setClockForTesting(std::function<std::int64_t()> microseconds)
{
    ProfilerState& s = state();
    s.clock = std::move(microseconds);
    // Both starting points are taken again from the new clock. A difference between times of two
    // clocks would make the next frame length and publish period meaningless.
    s.frameStart = s.publishStart = now();
}

std::int64_t GuiProfiler::nowMicroseconds() { return now(); }

} // namespace CVAClient
