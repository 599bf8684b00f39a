#include "trellum/logger.h"

#include "platform/files.h"
#include "platform/write_all.h"
#include "platform/wide.h"
#include "trellum/random.h"

#include <array>
#include <ctime>
#include <functional>
#include <iostream>
#include <limits>
#include <ostream>
#include <unistd.h>

namespace Trellum {

namespace {

// --- The clock of the default line and the daily file name -----------------

constexpr std::int64_t systemClock = std::numeric_limits<std::int64_t>::min();
std::atomic<std::int64_t> clockOverride{systemClock};

// The local time now; false when it cannot be converted.
bool localNow(std::tm& out)
{
    const std::int64_t fixed = clockOverride.load(std::memory_order_relaxed);
    const std::time_t now = fixed == systemClock ? std::time(nullptr) : static_cast<std::time_t>(fixed);
    out = std::tm{};
    return ::localtime_r(&now, &out) != nullptr;
}

void appendTwoDigits(std::wstring& out, int value)
{
    if (value < 10)
        out += L'0';
    out += std::to_wstring(value);
}

std::wstring datePrefix(const std::tm& time)
{
    std::wstring out = std::to_wstring(static_cast<long long>(time.tm_year) + 1900);
    out += L'-';
    appendTwoDigits(out, time.tm_mon + 1);
    out += L'-';
    appendTwoDigits(out, time.tm_mday);
    return out;
}

const wchar_t* levelName(std::int32_t level)
{
    static const wchar_t* const names[] = {L"Off",  L"Severe", L"Critical", L"Error",
                                           L"Warning", L"Info", L"Config", L"Debug"};
    if (level < 0 || level > 7)
        return L"All";
    return names[level];
}

// --- Destinations ------------------------------------------------------------

// Writes to one destination (a stream buffer, a file path) are serialised
// across handlers by one of these locks, chosen by the destination's hash.
// Two destinations that share a lock are merely serialised together.
std::mutex& destinationLock(std::size_t hash)
{
    static std::array<std::mutex, 64>* locks = new std::array<std::mutex, 64>;
    return (*locks)[hash % locks->size()];
}

// --- The registry ------------------------------------------------------------

struct LoggerRegistry {
    std::mutex mutex;
    std::unordered_map<std::wstring, Logger*> loggers;
};

// Never destroyed, so loggers deleted late at exit still find it.
LoggerRegistry& theRegistry()
{
    static LoggerRegistry* registry = new LoggerRegistry;
    return *registry;
}

[[maybe_unused]] const bool registryCreated = (theRegistry(), true);

const char* const randomNameAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";

std::wstring randomName()
{
    return platform::widen(randomString(32, std::string(randomNameAlphabet)));
}

} // namespace

// --- Record ----------------------------------------------------------------------

Logger::Record::Record(std::wstring loggerName, Level level, std::wstring message, const std::exception* exception)
    : level_(level), message_(std::move(message)), loggerName_(std::move(loggerName)), exception_(exception)
{
}

Logger::Record::Record(const std::string& loggerName, Level level, const std::string& message,
                       const std::exception* exception)
    : Record(platform::widen(loggerName), level, platform::widen(message), exception)
{
}

Logger::Record::~Record() = default;

std::string Logger::Record::getMessage() const
{
    return platform::narrow(message_);
}

std::string Logger::Record::getLoggerName() const
{
    return platform::narrow(loggerName_);
}

// --- Filters and formatters --------------------------------------------------------

Logger::Filter::~Filter() = default;

bool Logger::Filter::isFiltered(const Record&) const
{
    return false;
}

bool Logger::DefaultFilter::isFiltered(const Record&) const
{
    return false;
}

Logger::Formatter::~Formatter() = default;

std::string Logger::Formatter::format(const Record& record) const
{
    return formatText(record);
}

std::string Logger::Formatter::formatText(const Record& record) const
{
    return platform::narrow(formatWide(record));
}

std::wstring Logger::Formatter::formatWide(const Record&) const
{
    return std::wstring();
}

std::string Logger::DefaultFormatter::format(const Record& record) const
{
    return formatText(record);
}

std::string Logger::DefaultFormatter::formatText(const Record& record) const
{
    return platform::narrow(formatWide(record));
}

std::wstring Logger::DefaultFormatter::formatWide(const Record& record) const
{
    std::tm now;
    if (!localNow(now))
        return std::wstring();

    std::wstring exceptionText;
    if (const std::exception* exception = record.getException()) {
        const char* what = exception->what();
        exceptionText = L"\r\n    " + platform::widen(what != nullptr ? what : "");
    }

    std::wstring line = L"[";
    line += record.getLoggerNameW();
    line += L"] ";
    line += datePrefix(now);
    line += L' ';
    appendTwoDigits(line, now.tm_hour);
    line += L':';
    appendTwoDigits(line, now.tm_min);
    line += L':';
    appendTwoDigits(line, now.tm_sec);
    line += L' ';
    line += levelName(record.getLevel());
    line += L"> ";
    line += record.getMessageW();
    line += exceptionText;
    return line;
}

// --- Handler -------------------------------------------------------------------------

Logger::Handler::Handler() : filter_(new DefaultFilter), formatter_(new DefaultFormatter) {}

Logger::Handler::~Handler()
{
    delete filter_;
    delete formatter_;
}

void Logger::Handler::setFilter(Filter* filter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting the filter already held deleted it and kept the freed object,
    // and a null filter was called at the next record: both crashed the
    // next publish. The held one stays; null gives a DefaultFilter.
    if (filter == filter_)
        return;
    delete filter_;
    filter_ = filter != nullptr ? filter : new DefaultFilter;
}

Logger::Filter* Logger::Handler::getFilter() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return filter_;
}

void Logger::Handler::setFormatter(Formatter* formatter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting the formatter already held deleted it and kept the freed object,
    // and a null formatter was called at the next record: both crashed the
    // next publish. The held one stays; null gives a DefaultFormatter.
    if (formatter == formatter_)
        return;
    delete formatter_;
    formatter_ = formatter != nullptr ? formatter : new DefaultFormatter;
}

Logger::Formatter* Logger::Handler::getFormatter() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return formatter_;
}

bool Logger::Handler::formatLine(const Record& record, std::wstring& line)
{
    if (filter_->isFiltered(record))
        return false;
    lastLine_ = formatter_->formatWide(record);
    lastLine_ += L"\r\n";
    line = lastLine_;
    return true;
}

// --- Stream handlers -------------------------------------------------------------------

Logger::StreamHandler::StreamHandler() : narrowStream_(nullptr), wideStream_(nullptr) {}

Logger::StreamHandler::StreamHandler(std::ostream* stream) : narrowStream_(stream), wideStream_(nullptr) {}

Logger::StreamHandler::StreamHandler(std::wostream* stream) : narrowStream_(nullptr), wideStream_(stream) {}

Logger::StreamHandler::~StreamHandler()
{
    delete narrowStream_;
    delete wideStream_;
}

bool Logger::StreamHandler::publish(const Record& record)
{
    std::lock_guard<std::mutex> lock(handlerMutex());
    if (narrowStream_ == nullptr && wideStream_ == nullptr)
        return false;
    std::wstring line;
    if (!formatLine(record, line))
        return false;
    if (narrowStream_ != nullptr) {
        if (!narrowStream_->good())
            return false;
        const std::string bytes = platform::narrow(line);
        std::lock_guard<std::mutex> destination(destinationLock(std::hash<const void*>()(narrowStream_->rdbuf())));
        narrowStream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A write that failed (a full disk, a closed pipe) is not reported as
        // a written line.
        return narrowStream_->good();
    }
    if (!wideStream_->good())
        return false;
    std::lock_guard<std::mutex> destination(destinationLock(std::hash<const void*>()(wideStream_->rdbuf())));
    wideStream_->write(line.data(), static_cast<std::streamsize>(line.size()));
    return wideStream_->good();
}

Logger::StandardOutputStreamHandler::StandardOutputStreamHandler() : StreamHandler(new std::ostream(std::cout.rdbuf()))
{
}

Logger::StandardErrorStreamHandler::StandardErrorStreamHandler() : StreamHandler(new std::ostream(std::cerr.rdbuf()))
{
}

// --- File handler -------------------------------------------------------------------------

Logger::FileHandler::FileHandler(const std::string& directory) : FileHandler(platform::widen(directory), std::wstring())
{
}

Logger::FileHandler::FileHandler(const std::wstring& directory) : FileHandler(directory, std::wstring()) {}

Logger::FileHandler::FileHandler(const std::string& directory, const std::string& fileName)
    : FileHandler(platform::widen(directory), platform::widen(fileName))
{
}

Logger::FileHandler::FileHandler(const std::wstring& directory, const std::wstring& fileName)
    : fileName_(fileName), directory_(directory)
{
}

Logger::FileHandler::FileHandler(int descriptor, const std::string& path)
    : fileName_(platform::widen(path)), openPath_(path), descriptor_(descriptor), fixed_(true)
{
}

Logger::FileHandler::FileHandler(std::function<int()> open, const std::string& path)
    : fileName_(platform::widen(path)), openPath_(path), fixed_(true), open_(std::move(open))
{
}

Logger::FileHandler::~FileHandler()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::wstring Logger::FileHandler::pathFor(const std::wstring& loggerName) const
{
    if (fixed_)
        return fileName_;
    return directory_ + L"/" + (fileName_.empty() ? fileName(loggerName) : fileName_);
}

bool Logger::FileHandler::publish(const Record& record)
{
    std::lock_guard<std::mutex> lock(handlerMutex());
    std::wstring line;
    if (!formatLine(record, line))
        return false;
    const std::string path = platform::narrow(pathFor(record.getLoggerNameW()));
    // The system would cut a path at a NUL and append to another file.
    if (path.find('\0') != std::string::npos)
        return false;
    // The file is opened once per path and its descriptor kept. Opened anew
    // for every record, a FIFO put in its place during a run held the next
    // record in its open for ever, where no signal ended the program, and a
    // link put there took every later line into the file it named.
    if (!fixed_ && (path != openPath_ || descriptor_ < 0)) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = platform::openWritableFile(path, platform::WriteOpening::Append, 0644);
        openPath_ = path;
    }
    if (descriptor_ < 0 && open_)
        descriptor_ = open_();
    if (descriptor_ < 0)
        return false;
    const std::string bytes = platform::narrow(line);
    std::lock_guard<std::mutex> destination(destinationLock(std::hash<std::string>()(path)));
    return platform::writeAll(descriptor_, bytes);
}

std::string Logger::FileHandler::fileName(const std::string& loggerName)
{
    return platform::narrow(fileName(platform::widen(loggerName)));
}

std::wstring Logger::FileHandler::fileName(const std::wstring& loggerName)
{
    std::tm now;
    if (!localNow(now))
        return std::wstring();
    return datePrefix(now) + L"." + loggerName + L".log";
}

// --- Logger ----------------------------------------------------------------------------------

Logger::Logger(std::wstring name) : maxLevel_(Off), name_(std::move(name)) {}

Logger::~Logger()
{
    // A deleted logger leaves the registry: kept there, a later get() of its
    // name (the client deletes its channel loggers at shutdown, and a log
    // line may still follow) handed out the freed object, a use after free.
    LoggerRegistry& registry = theRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto found = registry.loggers.find(name_);
    if (found != registry.loggers.end() && found->second == this)
        registry.loggers.erase(found);
}

Logger* Logger::get(const std::string& name)
{
    return get(platform::widen(name));
}

Logger* Logger::get(const std::wstring& name)
{
    LoggerRegistry& registry = theRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    Logger*& slot = registry.loggers[name];
    if (slot == nullptr)
        slot = new Logger(name);
    return slot;
}

Logger* Logger::get()
{
    return get(randomName());
}

std::unordered_map<std::wstring, Logger*>& Logger::registry()
{
    return theRegistry().loggers;
}

std::unordered_map<std::string, Logger*> Logger::getLoggers()
{
    LoggerRegistry& registry = theRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::unordered_map<std::string, Logger*> copy;
    for (const auto& [name, logger] : registry.loggers)
        copy[platform::narrow(name)] = logger;
    return copy;
}

std::string Logger::getName() const
{
    return platform::narrow(name_);
}

Logger& Logger::setMaxLevel(Level level)
{
    maxLevel_.store(level, std::memory_order_relaxed);
    return *this;
}

Logger::Level Logger::getMaxLevel() const
{
    return static_cast<Level>(maxLevel_.load(std::memory_order_relaxed));
}

bool Logger::isLoggable(Level level) const
{
    // Levels run from Severe (1) up; a negative level would otherwise pass
    // even a logger that is Off.
    return level >= Severe && level <= maxLevel_.load(std::memory_order_relaxed);
}

Logger& Logger::addHandler(const std::string& name, Handler* handler)
{
    return addHandler(platform::widen(name), handler);
}

Logger& Logger::addHandler(const std::wstring& name, Handler* handler)
{
    if (handler == nullptr)
        return *this;
    std::unique_lock<std::shared_mutex> lock(handlersMutex_);
    handlers_[name] = handler;
    return *this;
}

Logger& Logger::addHandler(Handler* handler)
{
    if (handler == nullptr)
        return *this;
    return addHandler(randomName(), handler);
}

Logger::Handler* Logger::getHandler(const std::string& name) const
{
    return getHandler(platform::widen(name));
}

Logger::Handler* Logger::getHandler(const std::wstring& name) const
{
    std::shared_lock<std::shared_mutex> lock(handlersMutex_);
    const auto found = handlers_.find(name);
    return found == handlers_.end() ? nullptr : found->second;
}

Logger& Logger::log(Level level, const std::string& message, const std::exception* exception)
{
    if (!isLoggable(level))
        return *this;
    return log(level, platform::widen(message), exception);
}

Logger& Logger::log(Level level, const std::wstring& message, const std::exception* exception)
{
    if (!isLoggable(level))
        return *this;
    const Record record(name_, level, message, exception);
    // Shared: log calls run side by side; addHandler waits until no record is
    // being handed out, so a replaced handler is never called afterwards.
    std::shared_lock<std::shared_mutex> lock(handlersMutex_);
    for (const auto& entry : handlers_)
        entry.second->publish(record);
    return *this;
}

Logger& Logger::severe(const std::string& message, const std::exception* exception)
{
    return log(Severe, message, exception);
}

Logger& Logger::severe(const std::wstring& message, const std::exception* exception)
{
    return log(Severe, message, exception);
}

Logger& Logger::critical(const std::string& message, const std::exception* exception)
{
    return log(Critical, message, exception);
}

Logger& Logger::critical(const std::wstring& message, const std::exception* exception)
{
    return log(Critical, message, exception);
}

Logger& Logger::error(const std::string& message, const std::exception* exception)
{
    return log(Error, message, exception);
}

Logger& Logger::error(const std::wstring& message, const std::exception* exception)
{
    return log(Error, message, exception);
}

Logger& Logger::warning(const std::string& message, const std::exception* exception)
{
    return log(Warning, message, exception);
}

Logger& Logger::warning(const std::wstring& message, const std::exception* exception)
{
    return log(Warning, message, exception);
}

Logger& Logger::info(const std::string& message, const std::exception* exception)
{
    return log(Info, message, exception);
}

Logger& Logger::info(const std::wstring& message, const std::exception* exception)
{
    return log(Info, message, exception);
}

Logger& Logger::config(const std::string& message, const std::exception* exception)
{
    return log(Config, message, exception);
}

Logger& Logger::config(const std::wstring& message, const std::exception* exception)
{
    return log(Config, message, exception);
}

Logger& Logger::debug(const std::string& message, const std::exception* exception)
{
    return log(Debug, message, exception);
}

Logger& Logger::debug(const std::wstring& message, const std::exception* exception)
{
    return log(Debug, message, exception);
}

Logger& Logger::all(const std::string& message, const std::exception* exception)
{
    return log(All, message, exception);
}

Logger& Logger::all(const std::wstring& message, const std::exception* exception)
{
    return log(All, message, exception);
}

void Logger::setClockForTesting(std::int64_t seconds)
{
    clockOverride.store(seconds, std::memory_order_relaxed);
}

void Logger::useSystemClock()
{
    clockOverride.store(systemClock, std::memory_order_relaxed);
}

} // namespace Trellum
