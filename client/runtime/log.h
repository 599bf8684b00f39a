#pragma once
// The client's log channels. One call writes one text line on a channel at a
// level; the logging settings (see LogSettings) decide where it goes: the console
// (coloured by level when standard output is a terminal), the debugger output,
// and the channel's own foundation logger, whose handlers write the foundation
// log line to standard output ("cout") and/or to the combined log file of the
// day in the data folder's "Log" folder ("file"). The SFML error stream goes
// to its own daily file there. Profiling blocks and benchmarks print elapsed
// times to console and debugger only.
//
// Threads: every operation may be called from any thread. One lock serialises
// lines, reports, the set-up and the channel loggers' first use, so the
// outputs of two lines never interleave; the switches are atomic.
//
// Nothing here reports an error: a line an output cannot take is dropped for
// that output. Only the log files themselves are named: a log file or the
// log folder that cannot be used (a symbolic link, a FIFO, a socket, a
// folder or a file in its place) is never written through nor waited on; it
// is named once on standard error and in the other log file when that one
// works, and the run goes on without it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Trellum {
class Logger;
}

namespace CVAClient::Log {

// Channel numbers; any other number is rejected by write.
enum Channel : std::int32_t {
    ChannelNone = 0,
    ChannelDefault = 1, // console and debugger only: no logger
    ChannelAsset = 2,
    ChannelClient = 3,
    ChannelFilter = 4,
    ChannelGui = 5,
    ChannelLauncher = 6,
    ChannelMessage = 7,
    ChannelNetwork = 8,
    ChannelSettings = 9,
};

// The foundation logger's numbering. 9 occurs only as a maximum level (an
// unrecognised logLevel text), which lets every line through.
enum Level : std::int32_t {
    LevelOff = 0,
    LevelSevere = 1,
    LevelCritical = 2,
    LevelError = 3,
    LevelWarning = 4,
    LevelInfo = 5,
    LevelConfig = 6,
    LevelDebug = 7,
    LevelAll = 8,
    LevelUnknown = 9,
};

// --- Settings ----------------------------------------------------------------
// What the log channels take from the settings. The configuration installs
// the reader that fills it from its "logging" group (and the client's console
// switch); until then, or with none, a default LogSettings holds. The reader
// is called by configure and by a channel logger's set-up, under the lock:
// it must not log.

struct ChannelSwitches {
    bool console = false;
    bool file = false;
    std::string level = "Warning";
};

struct LogSettings {
    bool doBenchmark = false;
    bool doProfiler = false;
    std::string level = "Warning"; // the maximum level's text
    bool toConsole = false;        // console output on (both switches)
    bool toDebugger = false;
    bool toLogger = true;
    bool fileLogging = false;
    // By channel number; 2..9 are read.
    std::array<ChannelSwitches, 10> channels{};
};

using SettingsReader = LogSettings (*)();
// Installs the reader (null: the defaults again). Any thread, any time.
void setSettingsReader(SettingsReader reader);

// --- Writing -----------------------------------------------------------------

// Writes one line. Nothing happens (and an active override stays) for an
// empty text, a channel outside 1..9, a level outside 1..9 or a level above
// the maximum level. Otherwise: "CVA.<channel>.<level>> text" on the console
// when console output is on; the same through the debugger output when that
// is on; the text to the channel logger's method of that level (levels 1..8,
// channels 2..9) when logger output is on; then restoreOutputs.
void write(const std::string& text, std::int32_t channel, std::int32_t level);

// --- Channel loggers -----------------------------------------------------------
// The channel's foundation logger, set up on first use after a successful
// initialize: maximum level from the channel's level setting, a "cout" handler
// when its console setting is on, a "file" handler for "<date>.combine.log"
// in the log folder when fileLogging and its file setting are both on. None
// while initialize fails, and after shutdown.

Trellum::Logger* assetLogger();
Trellum::Logger* clientLogger();
Trellum::Logger* filterLogger();
Trellum::Logger* guiLogger();
Trellum::Logger* launcherLogger();
Trellum::Logger* messageLogger();
Trellum::Logger* networkLogger();
Trellum::Logger* settingsLogger();

// Gives a logger its level (levelFromString of the text) and handlers as
// above; false only when no logger is given.
bool configureLogger(const std::string& levelText, Trellum::Logger* logger, bool console, bool file);

// --- Set-up and teardown ---------------------------------------------------------

// Creates the log folder (data working directory + "/Log", one level) and
// opens "<date>.sfml.log" there (emptied) as the SFML error stream. False
// while the data working directory is unknown or the log folder cannot be
// made, so a later call tries again; once it succeeded, true at once. A
// link or a file in the log folder's place counts as done: the run logs
// without files.
bool initialize();
// Reads the output switches from the settings. Channel loggers already set
// up keep their handlers and levels.
void configure();
// Deletes the eight channel loggers (asset, client, filter, gui, launcher,
// message, network, settings) with their handlers. Later lines reach console
// and debugger only.
void shutdown();

// The log folder; "" until initialize succeeded.
std::string logFolderForTesting();
// The current maximum level.
std::int32_t maximumLevel();

// --- Overrides -------------------------------------------------------------------
// An override holds for exactly the next line, profiler report or benchmark
// report that is actually written, then the saved switches return.

// Level 0..8 replaces the maximum level too; any other level leaves it.
void overrideOutputs(bool benchmark, bool console, bool debugger, std::int32_t level, bool logger, bool profiler);
// Bit 0 benchmark, 1 profiler, 2 console, 3 debugger, 4 logger; a mask of 0
// does nothing.
void overrideOutputsByMask(std::uint8_t mask, std::int32_t level);
// The configured switches for the next line, the current ones after it.
void reconfigureOnce();
// Ends an active override.
void restoreOutputs();

// --- Names -----------------------------------------------------------------------

// 0 "Off" .. 8 "All"; "Unknown" for any other number.
std::string levelName(std::int32_t level);
// 0 "Off" .. 8 "All"; "Off" for any other number.
std::string levelToString(std::int32_t level);
// "Severe" 1 .. "All" 8; 0 for "Off" and any other text (exact, case-sensitive).
std::int32_t levelFromString(const std::string& text);
// "Off" 0 .. "All" 8; 9 for any other text.
std::int32_t parseLevel(const std::string& text);
// 0 "None" .. 9 "Settings"; "Unknown" for any other number.
std::string channelName(std::int32_t channel);

// --- Profiling -------------------------------------------------------------------

// Times its own life on the steady clock. When it ends, and the profiler
// switch is on and the maximum level is 7, 8 or 9, it prints
// "CVA.Profiler[%4.6lfs]> name" to console and debugger (never to loggers).
class Profiler {
public:
    explicit Profiler(const std::string& name);
    // The name formatted printf-style; a format that fails gives "".
    explicit Profiler(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    Profiler(const Profiler& other) = default;
    Profiler& operator=(const Profiler& other) = default;
    virtual ~Profiler();

    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::int64_t start_; // steady clock, nanoseconds
};

// Runs the function count times and prints "CVA.Benchmark[%u,%4.6lfs]> name"
// to console and debugger, only when the benchmark switch is on and the
// maximum level is 7, 8 or 9; otherwise (and for a count of 0 or an empty
// function) the function is not run at all.
void benchmark(std::uint32_t count, const std::string& name, const std::function<void()>& function);

// --- Tests -----------------------------------------------------------------------

// Back to the state at program start: loggers deleted, nothing initialised or
// configured, the SFML error stream given back, switches at their start
// values (maximum level Warning, logger output on, the rest off).
void resetForTesting();

} // namespace CVAClient::Log

// --- Shortcuts -------------------------------------------------------------------
// Format printf-style and write on a fixed channel and level. A format that
// fails gives an empty text, which writes nothing.

void logNetworkDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logNetworkInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logNetworkError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logClientWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logClientInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The text as it stands ("%" is no format character here).
void logClientInfoText(const std::string& text);
void logSettingsWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logSettingsError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logSettingsDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
