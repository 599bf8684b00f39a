#include "client/runtime/log.h"

#include "client/folders/working_directories.h"
#include "platform/files.h"
#include "platform/library_errors.h"
#include "platform/write_all.h"
#include "trellum/format.h"
#include "trellum/logger.h"
#include "trellum/profiler.h"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CVAClient::Log {

namespace {

// --- Channels ------------------------------------------------------------------------

struct ChannelInfo {
    const char* name;
    const char* loggerName; // null: no logger
};

const std::array<ChannelInfo, 10>& channels()
{
    static const std::array<ChannelInfo, 10> table = {{
        {"None", nullptr},
        {"Default", nullptr},
        {"Asset", "asset"},
        {"Client", "client"},
        {"Filter", "filter"},
        {"Gui", "gui"},
        {"Launcher", "launcher"},
        {"Message", "message"},
        {"Network", "network"},
        {"Settings", "settings"},
    }};
    return table;
}

// The installed reader of the settings; constant-initialised, so a reader
// installed by another unit's static initialiser is never lost.
std::atomic<SettingsReader> settingsReader{nullptr};

LogSettings currentSettings()
{
    const SettingsReader reader = settingsReader.load();
    return reader != nullptr ? reader() : LogSettings{};
}

const std::array<const char*, 9> levelNames = {"Off",  "Severe", "Critical", "Error", "Warning",
                                               "Info", "Config", "Debug",    "All"};

// --- Module state --------------------------------------------------------------------

std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The output switches. Read without the lock by the cheap filters of write.
std::atomic<bool> consoleColors{false};
std::atomic<bool> benchmarkOutput{false};
std::atomic<bool> profilerOutput{false};
std::atomic<std::int32_t> maxLevel{LevelWarning};
std::atomic<bool> consoleOutput{false};
std::atomic<bool> debuggerOutput{false};
std::atomic<bool> loggerOutput{true};

// The one-shot override (under the lock).
struct Override {
    bool active = false;
    bool benchmark = false;
    bool console = false;
    bool debugger = false;
    bool logger = false;
    bool profiler = false;
    bool levelSaved = false;
    std::int32_t level = LevelUnknown;
};
Override savedOutputs;

// Set-up state (under the lock).
std::atomic<bool> initialized{false};
std::atomic<bool> shutDown{false};
std::array<std::atomic<bool>, 10> configured{};
std::string folder;
// The refusal of the SFML error file, still to be written to the combined
// log.
std::string pendingNote;

// The log folder and the combined log file. The channels' file handlers ask
// for the file at their first record, from any thread, so it has a lock of
// its own (taken after the module's lock, never before it).
struct LogFiles {
    std::mutex lock;
    // The log folder, opened without following a link; its files are opened
    // relative to it. -1 when a link or a file stands in its place: the run
    // then logs without files.
    int folder = -1;
    // The combined log file open now, by name, shared by the handlers (each
    // holds its own copy of the descriptor); -1 when it cannot be used.
    std::string combinedName;
    int combined = -1;
    // The texts of the log files and folders this run does without, each
    // named once.
    std::set<std::string> named;
};

LogFiles& logFiles()
{
    static auto* files = new LogFiles;
    return *files;
}

// The handlers this module made, by logger; a logger never deletes its own.
std::map<Trellum::Logger*, std::vector<Trellum::Logger::Handler*>>& ownedHandlers()
{
    static auto* handlers = new std::map<Trellum::Logger*, std::vector<Trellum::Logger::Handler*>>;
    return *handlers;
}

// SFML's error stream into its file, up to a bound. Without an audio device
// the library's streaming thread failed every call without pause and wrote
// about 200 MB to the file every 30 seconds, until the disk was full: the
// file takes the first sfmlFileLimit bytes of a run, one line saying so,
// and nothing more. Any thread may write; each text goes to the file at
// once, unbuffered, through the descriptor that was checked when the file
// was opened.
constexpr std::streamsize sfmlFileLimit = 1024 * 1024;

class BoundedBuffer : public std::streambuf {
public:
    // Takes over the descriptor (-1: none); the one held so far is closed.
    void attach(int descriptor)
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = descriptor;
        written_ = 0;
        cut_ = false;
    }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        xsputn(&character, 1);
        return c;
    }

    // Takes every byte, so that the stream never turns bad; past the bound
    // they go nowhere.
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (descriptor_ < 0 || cut_)
            return count;
        const std::streamsize taken = std::min(count, sfmlFileLimit - written_);
        if (taken > 0)
            platform::writeAll(descriptor_, std::string_view(text, static_cast<std::size_t>(taken)));
        written_ += taken;
        if (taken < count) {
            cut_ = true;
            static const char cutLine[] = "\r\n[The library's further messages are not written: this file has reached "
                                          "its limit of 1048576 bytes.]\r\n";
            platform::writeAll(descriptor_, std::string_view(cutLine, sizeof cutLine - 1));
        }
        return count;
    }

    int sync() override { return 0; }

private:
    std::mutex lock_;
    int descriptor_ = -1;
    std::streamsize written_ = 0;
    bool cut_ = false;
};

// Never destroyed: SFML may still write to its error stream while the
// program's globals are torn down.
BoundedBuffer& sfmlBuffer()
{
    static auto* buffer = new BoundedBuffer;
    return *buffer;
}

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isVerbose(std::int32_t level)
{
    return level == LevelDebug || level == LevelAll || level == LevelUnknown;
}

// --- Outputs ---------------------------------------------------------------------------

void printConsole(std::int32_t level, const std::string& line)
{
    std::string out;
    if (!consoleColors) {
        out = line + "\n";
    } else {
        const char* color = "\33[37m";
        switch (level) {
        case LevelSevere: color = "\33[35m"; break;
        case LevelCritical: color = "\33[31;1m"; break;
        case LevelError: color = "\33[31m"; break;
        case LevelWarning: color = "\33[33m"; break;
        case LevelInfo: color = "\33[32;1m"; break;
        case LevelConfig: color = "\33[36m"; break;
        case LevelDebug: color = "\33[37;1m"; break;
        default: break;
        }
        out = color + line + "\33[0m\n";
    }
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
}

void sendDebugger(const std::string& prefix, const std::string& text)
{
    Trellum::setDebugOutputPrefix(prefix);
    Trellum::debugOutput(text + "\r\n");
}

void restoreLocked()
{
    if (!savedOutputs.active)
        return;
    benchmarkOutput = savedOutputs.benchmark;
    consoleOutput = savedOutputs.console;
    debuggerOutput = savedOutputs.debugger;
    loggerOutput = savedOutputs.logger;
    profilerOutput = savedOutputs.profiler;
    if (savedOutputs.levelSaved)
        maxLevel = savedOutputs.level;
    savedOutputs = Override{};
}

// A profiler or benchmark line: console and debugger only, at the current
// level; a one-shot override ends with it.
void writeTimingLocked(const std::string& prefix, const std::string& text)
{
    if (consoleOutput)
        printConsole(maxLevel, prefix + text);
    if (debuggerOutput)
        sendDebugger(prefix, text);
    restoreLocked();
}

void saveOutputsLocked()
{
    savedOutputs.active = true;
    savedOutputs.benchmark = benchmarkOutput;
    savedOutputs.console = consoleOutput;
    savedOutputs.debugger = debuggerOutput;
    savedOutputs.logger = loggerOutput;
    savedOutputs.profiler = profilerOutput;
    savedOutputs.levelSaved = false;
    savedOutputs.level = LevelUnknown;
}

void configureLocked()
{
    const LogSettings settings = currentSettings();
    consoleColors = ::isatty(STDOUT_FILENO) == 1;
    benchmarkOutput = settings.doBenchmark;
    profilerOutput = settings.doProfiler;
    maxLevel = parseLevel(settings.level);
    consoleOutput = settings.toConsole;
    debuggerOutput = settings.toDebugger;
    loggerOutput = settings.toLogger;
}

// --- Set-up ------------------------------------------------------------------------------

// A log file or folder this run does without: named on standard error the
// first time (true), then never again. Called with the files' lock held.
bool nameRefusalOnce(LogFiles& files, const std::string& text)
{
    if (!files.named.insert(text).second)
        return false;
    const std::string line = text + "\n";
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return true;
}

std::string refusalText(const std::string& logs, const std::string& name, platform::WritableFileStatus status)
{
    return "Log file \"" + logs + "/" + name + "\" " + platform::describeWritableFileStatus(status) +
           ", logging without it!";
}

// The SFML error file, emptied, as SFML's error stream. Its file is opened
// through the folder's descriptor, never through a link and never waiting:
// a FIFO in its place held the client before its window for ever, and a link
// emptied the file it named. Such a file is left as it is and named, on
// standard error and in the combined log, where the channels' first file
// handler writes it.
void openSfmlFileLocked()
{
    const std::string name = Trellum::Logger::FileHandler::fileName("sfml");
    LogFiles& files = logFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    if (name.empty() || files.folder < 0)
        return;
    platform::WritableFileStatus status = platform::WritableFileStatus::Failed;
    const int fd = platform::openWritableFileAt(files.folder, name, platform::WriteOpening::Empty, 0666, &status);
    if (fd < 0) {
        const std::string text = refusalText(folder, name, status);
        if (nameRefusalOnce(files, text))
            pendingNote = text;
        return;
    }
    sfmlBuffer().attach(fd);
    // Named as the stream's destination, never put in the stream's place: a
    // decoder's thread may write to the stream at any time.
    platform::LibraryErrors::setDestination(&sfmlBuffer());
    sf::err().clear();
}

bool initializeLocked()
{
    if (initialized)
        return true;
    if (shutDown || !isDataWorkingDirectoryKnown())
        return false;
    const std::string data = getDataWorkingDirectory();
    if (data.empty())
        return false;
    const std::string logs = data + "/Log";
    // Set-up counts as done only once the Log folder exists. Logging is set
    // up before the data folder is prepared: on a first start with a
    // per-user data folder that folder does not exist yet, the Log folder
    // cannot be made in it, and marked done regardless the set-up pointed
    // every channel at that missing folder for the whole run, so the first
    // run's log was lost. A later use tries again.
    // The folder is held open (a path descriptor, which needs no right to
    // list it) and its files are opened relative to it.
    ::mkdir(logs.c_str(), 0777);
    const int fd = ::open(logs.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 && ::lstat(logs.c_str(), &st) != 0)
        return false;
    {
        LogFiles& files = logFiles();
        std::lock_guard<std::mutex> guard(files.lock);
        // A link or a file in the folder's place: nothing is written through
        // the link nor into a folder it names, and the run logs without
        // files.
        if (fd < 0)
            nameRefusalOnce(files, "Log folder \"" + logs + "\" " +
                                       (S_ISLNK(st.st_mode)    ? "is a symbolic link"
                                        : S_ISDIR(st.st_mode) ? "cannot be opened"
                                                              : "is not a folder") +
                                       ", logging without files!");
        files.folder = fd;
    }
    folder = logs;
    initialized = true;
    openSfmlFileLocked();
    return true;
}

// A copy of the descriptor of the combined log file of that name, opened
// for appending when the first handler asks for it and shared by all; -1
// when it cannot be used, which is named once, on standard error and in the
// SFML error file.
int combinedFileCopy(const std::string& logs, const std::string& name)
{
    LogFiles& files = logFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    if (files.folder < 0)
        return -1;
    if (name != files.combinedName) {
        if (files.combined >= 0)
            ::close(files.combined);
        files.combinedName = name;
        platform::WritableFileStatus status = platform::WritableFileStatus::Failed;
        files.combined =
            platform::openWritableFileAt(files.folder, name, platform::WriteOpening::Append, 0644, &status);
        if (files.combined < 0) {
            const std::string text = refusalText(logs, name, status);
            if (nameRefusalOnce(files, text)) {
                const std::string line = text + "\r\n";
                sfmlBuffer().sputn(line.data(), static_cast<std::streamsize>(line.size()));
            }
        }
    }
    return files.combined >= 0 ? ::fcntl(files.combined, F_DUPFD_CLOEXEC, 0) : -1;
}

void addOwnedHandler(Trellum::Logger* logger, const std::string& name, Trellum::Logger::Handler* handler)
{
    Trellum::Logger::Handler* previous = logger->getHandler(name);
    logger->addHandler(name, handler);
    std::vector<Trellum::Logger::Handler*>& owned = ownedHandlers()[logger];
    owned.push_back(handler);
    for (auto it = owned.begin(); previous != nullptr && it != owned.end(); ++it) {
        if (*it == previous) {
            owned.erase(it);
            delete previous;
            break;
        }
    }
}

bool configureLoggerLocked(const std::string& levelText, Trellum::Logger* logger, bool console, bool file)
{
    if (logger == nullptr)
        return false;
    logger->setMaxLevel(static_cast<Trellum::Logger::Level>(levelFromString(levelText)));
    if (console)
        addOwnedHandler(logger, "cout", new Trellum::Logger::StandardOutputStreamHandler);
    if (file && currentSettings().fileLogging) {
        // Each handler appends through its own copy of the one descriptor
        // checked at the open, never through a new open of the name. The
        // file is opened at the first record that reaches a handler.
        const std::string name = Trellum::Logger::FileHandler::fileName("combine");
        const std::string logs = folder;
        addOwnedHandler(logger, "file",
                        new Trellum::Logger::FileHandler([logs, name] { return combinedFileCopy(logs, name); },
                                                         logs + "/" + name));
        if (!pendingNote.empty()) {
            logger->warning(pendingNote);
            pendingNote.clear();
        }
    }
    return true;
}

Trellum::Logger* channelLoggerLocked(std::int32_t channel)
{
    const ChannelInfo& info = channels()[static_cast<std::size_t>(channel)];
    if (info.loggerName == nullptr || shutDown)
        return nullptr;
    Trellum::Logger* logger = Trellum::Logger::get(info.loggerName);
    if (configured[static_cast<std::size_t>(channel)])
        return logger;
    if (!initializeLocked())
        return nullptr;
    const ChannelSwitches settings = currentSettings().channels[static_cast<std::size_t>(channel)];
    configureLoggerLocked(settings.level, logger, settings.console, settings.file);
    configured[static_cast<std::size_t>(channel)] = true;
    return logger;
}

Trellum::Logger* channelLogger(std::int32_t channel)
{
    std::lock_guard<std::mutex> lock(logMutex());
    return channelLoggerLocked(channel);
}

void shutdownLocked()
{
    // Each channel has its own logger name, so one copy of the registry serves
    // the whole loop.
    const auto loggers = Trellum::Logger::getLoggers();
    for (std::int32_t channel = ChannelAsset; channel <= ChannelSettings; ++channel) {
        const std::string name = channels()[static_cast<std::size_t>(channel)].loggerName;
        if (const auto found = loggers.find(name); found != loggers.end()) {
            Trellum::Logger* logger = found->second;
            delete logger;
            if (const auto owned = ownedHandlers().find(logger); owned != ownedHandlers().end()) {
                for (Trellum::Logger::Handler* handler : owned->second)
                    delete handler;
                ownedHandlers().erase(owned);
            }
        }
        configured[static_cast<std::size_t>(channel)] = false;
    }
    {
        LogFiles& files = logFiles();
        std::lock_guard<std::mutex> guard(files.lock);
        if (files.combined >= 0)
            ::close(files.combined);
        files.combined = -1;
        files.combinedName.clear();
    }
    shutDown = true;
}

void writeLocked(const std::string& text, std::int32_t channel, std::int32_t level)
{
    if (level > maxLevel)
        return;
    const std::string prefix = "CVA." + channelName(channel) + "." + levelName(level) + "> ";
    if (consoleOutput)
        printConsole(level, prefix + text);
    if (debuggerOutput)
        sendDebugger(prefix, text);
    if (loggerOutput && level <= LevelAll) {
        if (Trellum::Logger* logger = channelLoggerLocked(channel)) {
            switch (level) {
            case LevelSevere: logger->severe(text); break;
            case LevelCritical: logger->critical(text); break;
            case LevelError: logger->error(text); break;
            case LevelWarning: logger->warning(text); break;
            case LevelInfo: logger->info(text); break;
            case LevelConfig: logger->config(text); break;
            case LevelDebug: logger->debug(text); break;
            case LevelAll: logger->all(text); break;
            default: break;
            }
        }
    }
    restoreLocked();
}

void writeFormatted(std::int32_t channel, std::int32_t level, const char* fmt, va_list args)
    __attribute__((format(printf, 3, 0)));

void writeFormatted(std::int32_t channel, std::int32_t level, const char* fmt, va_list args)
{
    // The cheap filter first: a suppressed line costs no formatting.
    if (level > maxLevel || fmt == nullptr)
        return;
    write(Trellum::formatArgs(fmt, args), channel, level);
}

} // namespace

// --- Writing ---------------------------------------------------------------------------------

void write(const std::string& text, std::int32_t channel, std::int32_t level)
{
    if (text.empty() || channel < ChannelDefault || channel > ChannelSettings || level < LevelSevere
        || level > LevelUnknown || level > maxLevel)
        return;
    std::lock_guard<std::mutex> lock(logMutex());
    writeLocked(text, channel, level);
}

// --- Channel loggers ---------------------------------------------------------------------------

Trellum::Logger* assetLogger() { return channelLogger(ChannelAsset); }
Trellum::Logger* clientLogger() { return channelLogger(ChannelClient); }
Trellum::Logger* filterLogger() { return channelLogger(ChannelFilter); }
Trellum::Logger* guiLogger() { return channelLogger(ChannelGui); }
Trellum::Logger* launcherLogger() { return channelLogger(ChannelLauncher); }
Trellum::Logger* messageLogger() { return channelLogger(ChannelMessage); }
Trellum::Logger* networkLogger() { return channelLogger(ChannelNetwork); }
Trellum::Logger* settingsLogger() { return channelLogger(ChannelSettings); }

bool configureLogger(const std::string& levelText, Trellum::Logger* logger, bool console, bool file)
{
    std::lock_guard<std::mutex> lock(logMutex());
    return configureLoggerLocked(levelText, logger, console, file);
}

// --- Set-up and teardown -----------------------------------------------------------------------

bool initialize()
{
    std::lock_guard<std::mutex> lock(logMutex());
    return initializeLocked();
}

void setSettingsReader(SettingsReader reader)
{
    settingsReader = reader;
}

void configure()
{
    std::lock_guard<std::mutex> lock(logMutex());
    configureLocked();
}

void shutdown()
{
    std::lock_guard<std::mutex> lock(logMutex());
    shutdownLocked();
}

std::string logFolderForTesting()
{
    std::lock_guard<std::mutex> lock(logMutex());
    return folder;
}

std::int32_t maximumLevel()
{
    return maxLevel;
}

void resetForTesting()
{
    std::lock_guard<std::mutex> lock(logMutex());
    shutdownLocked();
    platform::LibraryErrors::setDestination(nullptr);
    sf::err().clear();
    sfmlBuffer().attach(-1);
    {
        LogFiles& files = logFiles();
        std::lock_guard<std::mutex> guard(files.lock);
        if (files.folder >= 0)
            ::close(files.folder);
        files.folder = -1;
        files.named.clear();
    }
    pendingNote.clear();
    folder.clear();
    initialized = false;
    shutDown = false;
    savedOutputs = Override{};
    consoleColors = false;
    benchmarkOutput = false;
    profilerOutput = false;
    maxLevel = LevelWarning;
    consoleOutput = false;
    debuggerOutput = false;
    loggerOutput = true;
}

// --- Overrides ---------------------------------------------------------------------------------

void overrideOutputs(bool benchmark, bool console, bool debugger, std::int32_t level, bool logger, bool profiler)
{
    std::lock_guard<std::mutex> lock(logMutex());
    saveOutputsLocked();
    benchmarkOutput = benchmark;
    consoleOutput = console;
    debuggerOutput = debugger;
    loggerOutput = logger;
    profilerOutput = profiler;
    if (level >= LevelOff && level <= LevelAll) {
        savedOutputs.levelSaved = true;
        savedOutputs.level = maxLevel;
        maxLevel = level;
    }
}

void overrideOutputsByMask(std::uint8_t mask, std::int32_t level)
{
    if (mask == 0)
        return;
    overrideOutputs((mask & 0x01) != 0, (mask & 0x04) != 0, (mask & 0x08) != 0, level, (mask & 0x10) != 0,
                    (mask & 0x02) != 0);
}

void reconfigureOnce()
{
    std::lock_guard<std::mutex> lock(logMutex());
    saveOutputsLocked();
    savedOutputs.levelSaved = true;
    savedOutputs.level = maxLevel;
    configureLocked();
}

void restoreOutputs()
{
    std::lock_guard<std::mutex> lock(logMutex());
    restoreLocked();
}

// --- Names -------------------------------------------------------------------------------------

std::string levelName(std::int32_t level)
{
    return level >= LevelOff && level <= LevelAll ? levelNames[static_cast<std::size_t>(level)] : "Unknown";
}

std::string levelToString(std::int32_t level)
{
    return level >= LevelOff && level <= LevelAll ? levelNames[static_cast<std::size_t>(level)] : "Off";
}

std::int32_t levelFromString(const std::string& text)
{
    for (std::int32_t level = LevelSevere; level <= LevelAll; ++level) {
        if (text == levelNames[static_cast<std::size_t>(level)])
            return level;
    }
    return LevelOff;
}

std::int32_t parseLevel(const std::string& text)
{
    for (std::int32_t level = LevelOff; level <= LevelAll; ++level) {
        if (text == levelNames[static_cast<std::size_t>(level)])
            return level;
    }
    return LevelUnknown;
}

std::string channelName(std::int32_t channel)
{
    return channel >= ChannelNone && channel <= ChannelSettings ? channels()[static_cast<std::size_t>(channel)].name
                                                                : "Unknown";
}

// --- Profiling ---------------------------------------------------------------------------------

Profiler::Profiler(const std::string& name) : name_(name), start_(steadyNanoseconds()) {}

Profiler::Profiler(const char* fmt, ...) : start_(0)
{
    if (fmt != nullptr)
        TRELLUM_FORWARD_ARGS(fmt, args, name_ = Trellum::formatArgs(fmt, args));
    start_ = steadyNanoseconds();
}

Profiler::~Profiler()
{
    if (!profilerOutput || !isVerbose(maxLevel))
        return;
    const double seconds = static_cast<double>(steadyNanoseconds() - start_) / 1e9;
    std::lock_guard<std::mutex> lock(logMutex());
    writeTimingLocked(Trellum::format("CVA.Profiler[%4.6lfs]> ", seconds), name_);
}

void benchmark(std::uint32_t count, const std::string& name, const std::function<void()>& function)
{
    if (!benchmarkOutput || !isVerbose(maxLevel) || count == 0 || !function)
        return;
    const std::int64_t start = steadyNanoseconds();
    for (std::uint32_t i = 0; i < count; ++i)
        function();
    const double seconds = static_cast<double>(steadyNanoseconds() - start) / 1e9;
    std::lock_guard<std::mutex> lock(logMutex());
    writeTimingLocked(Trellum::format("CVA.Benchmark[%u,%4.6lfs]> ", count, seconds), name);
}

} // namespace CVAClient::Log

// --- Shortcuts ---------------------------------------------------------------------------------

void logNetworkDebug(const char* fmt, ...)
{
    using namespace CVAClient::Log;
    TRELLUM_FORWARD_ARGS(fmt, args, writeFormatted(ChannelNetwork, LevelDebug, fmt, args));
}

void logNetworkInfo(const char* fmt, ...)
{
    using namespace CVAClient::Log;
    TRELLUM_FORWARD_ARGS(fmt, args, writeFormatted(ChannelNetwork, LevelInfo, fmt, args));
}

void logNetworkError(const char* fmt, ...)
{
    using namespace CVAClient::Log;
    TRELLUM_FORWARD_ARGS(fmt, args, writeFormatted(ChannelNetwork, LevelError, fmt, args));
}

void logClientWarning(const char* fmt, ...)
{
    using namespace CVAClient::Log;
    TRELLUM_FORWARD_ARGS(fmt, args, writeFormatted(ChannelClient, LevelWarning, fmt, args));
}

void logClientInfo(const char* fmt, ...)
{
    using namespace CVAClient::Log;
    TRELLUM_FORWARD_ARGS(fmt, args, writeFormatted(ChannelClient, LevelInfo, fmt, args));
}

void logClientInfoText(const std::string& text)
{
    CVAClient::Log::write(text, CVAClient::Log::ChannelClient, CVAClient::Log::LevelInfo);
}

void logSettingsWarning(const char* fmt, ...)
{
    using namespace CVAClient::Log;
    TRELLUM_FORWARD_ARGS(fmt, args, writeFormatted(ChannelSettings, LevelWarning, fmt, args));
}

void logSettingsError(const char* fmt, ...)
{
    using namespace CVAClient::Log;
    TRELLUM_FORWARD_ARGS(fmt, args, writeFormatted(ChannelSettings, LevelError, fmt, args));
}

void logSettingsDebug(const char* fmt, ...)
{
    using namespace CVAClient::Log;
    TRELLUM_FORWARD_ARGS(fmt, args, writeFormatted(ChannelSettings, LevelDebug, fmt, args));
}
