#pragma once
// Named loggers with levels, and the filters, formatters and handlers that
// turn their records into lines.
//
// Loggers live in one process-wide registry and are created on first use by
// Logger::get. A log call whose level passes the logger's maximum level
// becomes one Record, which every handler of the logger publishes in turn. A
// logger never owns its handlers; a handler owns its filter, its formatter and
// the stream objects it was given.
//
// Narrow texts are widened by the library's one rule (each byte sign-extended
// to a 16-bit unit) and wide results narrowed by keeping the low byte.
//
// Threads: every operation may be called from several threads at once. The
// registry and each handler map have their own lock; the maximum level is
// atomic. Each handler formats and writes under its own lock, writes to one
// destination (standard output, standard error, a log file path, a stream
// buffer) are serialised across handlers, and each line goes out in a single
// write, so lines are never torn or interleaved. Once addHandler has replaced
// a handler and returned, the old handler receives no further records and may
// be deleted by its owner. A handler's publish must not log through, or add
// handlers to, the logger that is calling it.
//
// Failures: nothing is thrown (except a failed allocation) and nothing is
// logged; publish reports false when a record is filtered or could not be
// written, and loggers ignore that result.

#include "trellum/exceptions.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace Trellum {

class Logger : public Base {
public:
    // A lower value is more important. Any 32-bit value may occur; the
    // default line names every value outside 0..7 "All".
    enum Level : std::int32_t {
        Off = 0,
        Severe = 1,
        Critical = 2,
        Error = 3,
        Warning = 4,
        Info = 5,
        Config = 6,
        Debug = 7,
        All = 8,
    };

    // One log call: what the handlers receive. The exception is not owned and
    // is read only while the record lives.
    class Record {
    public:
        Record(std::wstring loggerName, Level level, std::wstring message, const std::exception* exception);
        Record(const std::string& loggerName, Level level, const std::string& message,
               const std::exception* exception);
        virtual ~Record();

        Level getLevel() const { return level_; }
        std::string getMessage() const;
        std::wstring getMessageW() const { return message_; }
        std::string getLoggerName() const;
        std::wstring getLoggerNameW() const { return loggerName_; }
        const std::exception* getException() const { return exception_; }

    private:
        Level level_;
        std::wstring message_;
        std::wstring loggerName_;
        const std::exception* exception_;
    };

    // Decides whether a handler drops a record. The base filter drops nothing.
    class Filter {
    public:
        virtual ~Filter();
        virtual bool isFiltered(const Record& record) const;
    };

    class DefaultFilter : public Filter {
    public:
        bool isFiltered(const Record& record) const override;
    };

    // Makes the text of a line. format gives formatText, formatText gives
    // formatWide narrowed, so a formatter that overrides only formatWide gets
    // both narrow forms. Handlers call formatWide only. The base formatter's
    // formatWide is the empty text.
    class Formatter {
    public:
        virtual ~Formatter();
        virtual std::string format(const Record& record) const;
        virtual std::string formatText(const Record& record) const;
        virtual std::wstring formatWide(const Record& record) const;
    };

    // The default line, from the record and the local time now:
    //   [name] 2023-03-05 07:04:09 Warning> message
    // The year is not padded; month, day, hours, minutes and seconds have two
    // digits. An attached exception adds "\r\n    " and its what() text. The
    // line has no line end of its own. When the local time cannot be read the
    // line is empty.
    class DefaultFormatter : public Formatter {
    public:
        std::string format(const Record& record) const override;
        std::string formatText(const Record& record) const override;
        std::wstring formatWide(const Record& record) const override;
    };

    // Writes records somewhere. Every handler starts with a new DefaultFilter
    // and a new DefaultFormatter, and deletes its filter and formatter when it
    // is destroyed.
    class Handler {
    public:
        Handler();
        virtual ~Handler();
        Handler(const Handler&) = delete;
        Handler& operator=(const Handler&) = delete;

        // True when the line was written; false when the record was filtered
        // or the write failed.
        virtual bool publish(const Record& record) = 0;

        // Take ownership of the new object and delete the one held so far.
        // Null installs a new default object; passing the object already held
        // changes nothing. Not to be called while another thread publishes
        // through this handler and still uses the object returned by a getter.
        void setFilter(Filter* filter);
        Filter* getFilter() const;
        void setFormatter(Formatter* formatter);
        Formatter* getFormatter() const;

    protected:
        // For handlers, called with handlerMutex held: true when the filter
        // lets the record through, in which case the last line becomes the
        // formatter's formatWide of the record with "\r\n", copied to line.
        bool formatLine(const Record& record, std::wstring& line);
        // The lock that covers the filter, the formatter, the last line and
        // the handler's write; publish holds it throughout.
        std::mutex& handlerMutex() const { return mutex_; }

    private:
        mutable std::mutex mutex_;
        Filter* filter_;
        Formatter* formatter_;
        std::wstring lastLine_;
    };

    // Writes each line with "\r\n" to its stream in one unformatted write,
    // without flushing. A handler with a narrow stream writes the line
    // narrowed and never uses its wide stream; a handler without streams
    // writes nothing and returns false. A stream that is not good makes
    // publish return false; its state is never cleared. The handler deletes
    // the streams it owns.
    class StreamHandler : public Handler {
    public:
        StreamHandler();
        // Take ownership of the stream.
        explicit StreamHandler(std::ostream* stream);
        explicit StreamHandler(std::wostream* stream);
        ~StreamHandler() override;

        bool publish(const Record& record) override;

    private:
        std::ostream* narrowStream_;
        std::wostream* wideStream_;
    };

    // Standard output and standard error. Each wide unit of a line becomes its
    // low byte, written to the same buffer that std::cout (std::cerr) and the
    // library's print functions use, so prints and log lines keep their order.
    class StandardOutputStreamHandler : public StreamHandler {
    public:
        StandardOutputStreamHandler();
    };

    class StandardErrorStreamHandler : public StreamHandler {
    public:
        StandardErrorStreamHandler();
    };

    // Appends each line with "\r\n" to directory + "/" + file name. An empty
    // file name means one file per day and logger, fileName(record's logger
    // name), chosen anew for every record. The file is opened for appending
    // (created when missing) the first time a record goes to its path, as
    // platform::openWritableFile opens it: never through a symbolic link and
    // never waiting on a FIFO or a device, and kept only when it is a regular
    // file. The handler then keeps that descriptor and writes every later
    // record of the same path through it, every unit of the line as its low
    // byte in one write, whatever is put at the path meanwhile; the
    // descriptor is closed when the path changes or the handler is deleted.
    // A path that could not be opened is tried again at the next record.
    // publish reports whether the file was open and took the whole line; a
    // failure loses only that record. An empty
    // directory appends to "/" + name. A path holding a NUL unit is never
    // opened (publish returns false).
    class FileHandler : public Handler {
    public:
        explicit FileHandler(const std::string& directory);
        explicit FileHandler(const std::wstring& directory);
        FileHandler(const std::string& directory, const std::string& fileName);
        FileHandler(const std::wstring& directory, const std::wstring& fileName);
        // Appends to a file its caller opened for writing (the descriptor,
        // which the handler takes over and closes; -1 writes nothing), named
        // path, which is all that pathFor answers.
        FileHandler(int descriptor, const std::string& path);
        // The same for the descriptor that open gives when the first record
        // comes (so the file is made only when there is a line for it); -1
        // loses the record, and open is asked again at the next one. open is
        // called with the handler's lock held.
        FileHandler(std::function<int()> open, const std::string& path);
        ~FileHandler() override;

        bool publish(const Record& record) override;

        // The path a record of the named logger goes to now.
        std::wstring pathFor(const std::wstring& loggerName) const;

        // The daily log file name of the local date now: "2023-03-05.network.log"
        // for the logger "network". Empty when the local time cannot be read.
        static std::string fileName(const std::string& loggerName);
        static std::wstring fileName(const std::wstring& loggerName);

    private:
        std::wstring fileName_;
        std::wstring directory_;
        // The path whose file is open (or was refused), and its descriptor.
        std::string openPath_;
        int descriptor_ = -1;
        // Given by the caller: the one file of the handler, never reopened.
        bool fixed_ = false;
        std::function<int()> open_;
    };

    // The logger of that name, created (maximum level Off, no handlers) when
    // the registry has none. Names are compared exactly; a narrow name is
    // widened first. Never null.
    static Logger* get(const std::string& name);
    static Logger* get(const std::wstring& name);
    // A logger under a new random name of 32 characters from a-z and 0-9.
    static Logger* get();

    // The registry itself. It is not locked for the caller: use it only while
    // no other thread creates or deletes loggers; getLoggers is the safe copy.
    static std::unordered_map<std::wstring, Logger*>& registry();
    // A copy of the registry with the names narrowed.
    static std::unordered_map<std::string, Logger*> getLoggers();

    // Removes the logger from the registry (when the registry still holds it),
    // so that a later get of its name makes a new logger. Its handlers are not
    // deleted.
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    std::string getName() const;
    std::wstring getNameW() const { return name_; }

    Logger& setMaxLevel(Level level);
    Level getMaxLevel() const;
    // True for a level from Severe (1) up to the maximum level, compared
    // signed: Off and negative levels never pass, and a maximum of Off or
    // below passes nothing.
    bool isLoggable(Level level) const;

    // Registers the handler under the name; a name already in use gets the
    // new handler in place of the old one, which is neither deleted nor called
    // again. A null handler changes nothing. Without a name, a random name of
    // 32 characters is used. The logger never deletes its handlers.
    Logger& addHandler(const std::string& name, Handler* handler);
    Logger& addHandler(const std::wstring& name, Handler* handler);
    Logger& addHandler(Handler* handler);
    // Null when no handler has that name.
    Handler* getHandler(const std::string& name) const;
    Handler* getHandler(const std::wstring& name) const;

    // When the level is loggable, one record goes to every handler's publish
    // (in no promised order); their results are ignored.
    Logger& log(Level level, const std::string& message, const std::exception* exception = nullptr);
    Logger& log(Level level, const std::wstring& message, const std::exception* exception = nullptr);

    Logger& severe(const std::string& message, const std::exception* exception = nullptr);
    Logger& severe(const std::wstring& message, const std::exception* exception = nullptr);
    Logger& critical(const std::string& message, const std::exception* exception = nullptr);
    Logger& critical(const std::wstring& message, const std::exception* exception = nullptr);
    Logger& error(const std::string& message, const std::exception* exception = nullptr);
    Logger& error(const std::wstring& message, const std::exception* exception = nullptr);
    Logger& warning(const std::string& message, const std::exception* exception = nullptr);
    Logger& warning(const std::wstring& message, const std::exception* exception = nullptr);
    Logger& info(const std::string& message, const std::exception* exception = nullptr);
    Logger& info(const std::wstring& message, const std::exception* exception = nullptr);
    Logger& config(const std::string& message, const std::exception* exception = nullptr);
    Logger& config(const std::wstring& message, const std::exception* exception = nullptr);
    Logger& debug(const std::string& message, const std::exception* exception = nullptr);
    Logger& debug(const std::wstring& message, const std::exception* exception = nullptr);
    Logger& all(const std::string& message, const std::exception* exception = nullptr);
    Logger& all(const std::wstring& message, const std::exception* exception = nullptr);

    // Test seam: the default line and the daily file name read this calendar
    // time (seconds since 1970 UTC) instead of the system clock, until
    // useSystemClock is called.
    static void setClockForTesting(std::int64_t seconds);
    static void useSystemClock();

private:
    explicit Logger(std::wstring name);

    std::atomic<std::int32_t> maxLevel_;
    mutable std::shared_mutex handlersMutex_;
    std::unordered_map<std::wstring, Handler*> handlers_;
    const std::wstring name_;
};

} // namespace Trellum
