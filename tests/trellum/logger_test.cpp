/*
 * Checks the logging classes from end to end: a Logger drops or passes a message by its level,
 * passes it on as a Record, and each Handler filters, formats and writes it to a file, a stream or
 * standard output. Expected output is compared byte for byte, which needs a fixed clock and UTC,
 * except in the thread and console tests, where the clock runs and patterns are matched. Loggers
 * live in a registry shared by the process and are found by name, so each test deletes the ones it
 * made. Tests on the LogFolder fixture leave that to TearDown, the others do it by hand.
 */
#include "trellum/logger.h"

#include "trellum/exceptions.h"
#include "trellum/print.h"
#include "trellum/profiler.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Trellum::Logger;
using testsupport::readBytes;

namespace {

// 2023-03-05 07:04:09 UTC.
constexpr std::int64_t marchFifth = 1677999849;

// Log lines carry local time, so the expected texts hold only in a known zone. tzset makes the new
// TZ take effect for functions that need not read it themselves. The setting stays for the rest of
// the process.
void useUtc()
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

// Splits at "\r\n"; a text that does not end with it gives a last piece.
std::vector<std::string> crlfLines(const std::string& text)
{
    // "a\r\nb" gives "a" and "b", while "a\r\n" gives just "a", so the result does not tell
    // whether the last line was ended. An empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Records what reaches it.
class Recorder : public Logger::Handler {
public:
    // Takes the handler's own mutex, since loggers on several threads may share one handler. The
    // tests read messages without it, on the thread that logged.
    bool publish(const Logger::Record& record) override
    {
        std::lock_guard<std::mutex> lock(handlerMutex());
        messages.push_back(record.getMessage());
        return true;
    }
    std::vector<std::string> messages;
};

// A temporary log folder, a fixed clock, and the loggers the test made,
// which are deleted (and so leave the registry) at the end.
class LogFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The zone and the clock are both process-wide, so a test that needs another moment sets
        // the clock again in its body.
        useUtc();
        Logger::setClockForTesting(marchFifth);
    }
    void TearDown() override
    {
        // The body's local handlers are already destroyed when this runs, so nothing may be logged
        // through these loggers between the end of the body and their deletion.
        Logger::useSystemClock();
        for (Logger* logger : loggers_)
            delete logger;
    }
    // Logger::get returns the same object for the same name, so a test may ask for a name
    // repeatedly. The search keeps each pointer in the list once; a second entry would make
    // TearDown delete it twice.
    Logger* logger(const std::string& name)
    {
        Logger* made = Logger::get(name);
        if (std::find(loggers_.begin(), loggers_.end(), made) == loggers_.end())
            loggers_.push_back(made);
        return made;
    }

    // Must stay declared before dir_, whose initializer reads its path.
    testsupport::TempFolder folder_{"trellum_log_test"};
    fs::path dir_{folder_.path()};
    std::vector<Logger*> loggers_;
};

using TrellumLogFile = LogFolder;
using TrellumLogThreads = LogFolder;

} // namespace

TEST_F(TrellumLogFile, WarningLevelWritesTheDailyFile)
{
    Logger::FileHandler file(dir_.string());
    logger("network")->setMaxLevel(Logger::Warning).addHandler("file", &file);
    // At maximum level Warning the first call passes and the chained info is dropped, so the file
    // holds exactly one line.
    logger("network")->warning("Timeout").info("x");

    ASSERT_EQ(folder_.entries(), std::vector<std::string>{"2023-03-05.network.log"});
    EXPECT_EQ(readBytes(dir_ / "2023-03-05.network.log"), "[network] 2023-03-05 07:04:09 Warning> Timeout\r\n");
}

TEST_F(TrellumLogFile, ExceptionTextAndLevelNames)
{
    Logger::FileHandler file(dir_.string(), "levels.log");
    Logger* network = logger("network");
    network->setMaxLevel(Logger::All).addHandler("file", &file);
    // An exception adds a second line, indented by four spaces. One built without a text shows
    // "Unknown exception".
    const Trellum::ExceptionBase unknown;
    network->error("Boom", &unknown);
    const Trellum::ExceptionBase named("disk full");
    network->critical(L"Wide", &named);

    // Publishing straight to the handler skips the logger's level check, which would drop 9, -1,
    // 1000 and 0. The formatter must still name them: values outside the range print as All, 0 as
    // Off and 7 as Debug.
    for (std::int32_t level : {9, -1, 1000, 0, 7}) {
        const Logger::Record record("direct", static_cast<Logger::Level>(level), "m", nullptr);
        EXPECT_TRUE(file.publish(record));
    }

    EXPECT_EQ(readBytes(dir_ / "levels.log"), "[network] 2023-03-05 07:04:09 Error> Boom\r\n    Unknown exception\r\n"
                                              "[network] 2023-03-05 07:04:09 Critical> Wide\r\n    disk full\r\n"
                                              "[direct] 2023-03-05 07:04:09 All> m\r\n"
                                              "[direct] 2023-03-05 07:04:09 All> m\r\n"
                                              "[direct] 2023-03-05 07:04:09 All> m\r\n"
                                              "[direct] 2023-03-05 07:04:09 Off> m\r\n"
                                              "[direct] 2023-03-05 07:04:09 Debug> m\r\n");
}

TEST_F(TrellumLogFile, DayChangeMovesOnlyTheDailyFiles)
{
    Logger::setClockForTesting(1678060799); // 2023-03-05 23:59:59
    Logger::FileHandler daily(dir_.string());
    // fileName reads the clock here, once, so this handler stays with the name for 5 March. The
    // handler above has no fixed name and works out its file from each record's logger and the
    // current day.
    Logger::FileHandler combined(dir_.string(), Logger::FileHandler::fileName("combine"));
    Logger* a = logger("a");
    Logger* b = logger("b");
    a->setMaxLevel(Logger::Info).addHandler("daily", &daily).addHandler("combined", &combined);
    b->setMaxLevel(Logger::Info).addHandler("daily", &daily);

    a->info("late");
    b->info("late");
    Logger::setClockForTesting(1678060800); // 2023-03-06 00:00:00
    a->info("early");

    // There is no file of b for 6 March because b logged nothing after midnight: a daily file
    // appears with its first record, not with the change of day.
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"2023-03-05.a.log", "2023-03-05.b.log",
                                                          "2023-03-05.combine.log", "2023-03-06.a.log"}));
    EXPECT_EQ(readBytes(dir_ / "2023-03-06.a.log"), "[a] 2023-03-06 00:00:00 Info> early\r\n");
    EXPECT_EQ(readBytes(dir_ / "2023-03-05.combine.log"),
              "[a] 2023-03-05 23:59:59 Info> late\r\n[a] 2023-03-06 00:00:00 Info> early\r\n");
}

TEST_F(TrellumLogFile, WholeBytesNulsAndLargeMessages)
{
    Logger::FileHandler file(dir_.string(), "bytes.log");
    Logger* bytes = logger("bytes");
    bytes->setMaxLevel(Logger::Info).addHandler(&file);

    bytes->info("caf\xE9 \x80\xFF");
    // The explicit length of 3 keeps the NUL and the "b" after it; built from the bare literal,
    // the string would end at "a".
    bytes->info(std::string("a\0b", 3));
    // 0xFFE9 becomes byte E9 and 0x0100 becomes byte 00, so the expected message is two bytes long
    // and ends in a NUL.
    bytes->info(L"\xFFE9\x0100"); // a unit above 255 keeps its low byte
    const std::string large(1024 * 1024, 'x');
    bytes->info(large);

    const std::string prefix = "[bytes] 2023-03-05 07:04:09 Info> ";
    EXPECT_EQ(readBytes(dir_ / "bytes.log"), prefix + "caf\xE9 \x80\xFF\r\n" + prefix + std::string("a\0b", 3) +
                                                 "\r\n" + prefix + std::string("\xE9\0", 2) + "\r\n" + prefix +
                                                 large + "\r\n");
}

TEST_F(TrellumLogFile, UnwritableFoldersLoseOnlyTheirRecord)
{
    const Logger::Record record("net", Logger::Info, "m", nullptr);

    Logger::FileHandler missing((dir_ / "missing").string());
    // The handler does not create its folder. The failure is not remembered either: once the
    // folder exists, the same handler writes the next record, and the lost one does not turn up
    // later.
    EXPECT_FALSE(missing.publish(record));
    fs::create_directory(dir_ / "missing");
    EXPECT_TRUE(missing.publish(record));
    EXPECT_EQ(readBytes(dir_ / "missing" / "2023-03-05.net.log"), "[net] 2023-03-05 07:04:09 Info> m\r\n");

    // A regular file stands where the folder should be, so no path below it can be opened. The
    // temporary stream closes, and so flushes, at the end of the statement.
    std::ofstream(dir_ / "plain").put('x');
    Logger::FileHandler notAFolder((dir_ / "plain").string());
    EXPECT_FALSE(notAFolder.publish(record));

    // A NUL in the path would make the system open a shorter one.
    Logger::FileHandler cut(dir_.string(), std::string("cut.log\0.txt", 11));
    EXPECT_FALSE(cut.publish(record));
    EXPECT_FALSE(fs::exists(dir_ / "cut.log"));
}

// The log file is opened once, never through a link and never waiting, and
// its descriptor is kept: what is put at its name during a run (a FIFO, a
// link to a user's file) neither holds the next record nor takes it.
TEST_F(TrellumLogFile, TheFileIsOpenedOnceAndNeverThroughALinkNorAFifo)
{
    const Logger::Record record("net", Logger::Info, "m", nullptr);
    const std::string line = "[net] 2023-03-05 07:04:09 Info> m\r\n";
    // A second folder stands for the user's own files, apart from the log folder, so that a write
    // through a link would show in precious.
    testsupport::TempFolder user;
    const std::string precious = user / "precious";
    testsupport::writeBytes(precious, "precious");

    Logger::FileHandler kept(dir_.string(), "kept.log");
    EXPECT_TRUE(kept.publish(record));
    // An open descriptor follows the file through a rename. All three records must therefore end
    // up in moved.log, whatever is put at the name kept.log in between.
    fs::rename(dir_ / "kept.log", dir_ / "moved.log");
    ASSERT_EQ(::mkfifo((dir_ / "kept.log").c_str(), 0600), 0);
    // Nothing reads from this FIFO, so a handler that opened it for writing in the ordinary way
    // would wait here forever.
    EXPECT_TRUE(kept.publish(record));
    fs::remove(dir_ / "kept.log");
    fs::create_symlink(precious, dir_ / "kept.log");
    EXPECT_TRUE(kept.publish(record));
    EXPECT_EQ(readBytes(dir_ / "moved.log"), line + line + line);

    // What stands there from the start is refused at each record, and
    // written to once it is gone.
    for (const char* name : {"fifo.log", "link.log", "null.log"}) {
        SCOPED_TRACE(name);
        const fs::path path = dir_ / name;
        if (std::string(name) == "fifo.log")
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            fs::create_symlink(std::string(name) == "link.log" ? precious : "/dev/null", path);
        Logger::FileHandler refused(dir_.string(), name);
        // Refused twice to show that each record tries again and fails again. For null.log,
        // following the link would look like success while the record vanished.
        EXPECT_FALSE(refused.publish(record));
        EXPECT_FALSE(refused.publish(record));
        // symlink_status looks at the link itself, where status would follow it, so this shows
        // that the refused entry was not replaced by a log file.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path)));
        fs::remove(path);
        EXPECT_TRUE(refused.publish(record));
        // Exactly one line: the two refused records are lost, not kept back for later.
        EXPECT_EQ(readBytes(path), line);
    }
    EXPECT_EQ(readBytes(precious), "precious");

    // A file its caller opened: pathFor names it, and it is closed with the
    // handler.
    const int fd = ::open((dir_ / "given.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(fd, 0);
    {
        // The inner scope ends the handler's life before the checks below. The given path is only
        // reported by pathFor; the bytes go to the descriptor, here given.log.
        Logger::FileHandler given(fd, "/some/where.log");
        EXPECT_EQ(given.pathFor(L"net"), L"/some/where.log");
        EXPECT_TRUE(given.publish(record));
    }
    EXPECT_EQ(readBytes(dir_ / "given.log"), line);
    // F_GETFD fails on a closed descriptor. The check holds only while nothing opened since the
    // scope ended still has the same number, so open nothing that stays open in between.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    Logger::FileHandler none(-1, "/some/where.log");
    EXPECT_FALSE(none.publish(record));

    // One opened at the first record, asked again after a failure only.
    int asked = 0;
    // The function is called when a record needs a descriptor, not at construction. The first call
    // returns -1 and loses its record, the second gives a file, and the third record uses the
    // descriptor already held: three records, two calls, two lines.
    Logger::FileHandler late(
        [&] {
            ++asked;
            return asked == 1 ? -1 : ::open((dir_ / "late.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        },
        "/late.log");
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(late.publish(record));
    EXPECT_TRUE(late.publish(record));
    EXPECT_TRUE(late.publish(record));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readBytes(dir_ / "late.log"), line + line);
}

TEST_F(TrellumLogFile, ReadOnlyFolderLosesOnlyItsRecord)
{
    // Permission bits do not stop root, so the first publish would succeed and the test would fail
    // for no fault of the handler.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const Logger::Record record("net", Logger::Info, "m", nullptr);
    fs::create_directory(dir_ / "readonly");
    // Read and execute let the folder be entered but no file be created in it. Full rights are
    // given back below, which the last publish needs, as does removing the folder's contents.
    fs::permissions(dir_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    Logger::FileHandler readOnly((dir_ / "readonly").string());
    EXPECT_FALSE(readOnly.publish(record));
    EXPECT_FALSE(readOnly.publish(record));
    fs::permissions(dir_ / "readonly", fs::perms::owner_all);
    EXPECT_TRUE(readOnly.publish(record));
}

TEST_F(TrellumLogFile, FailedLocalTimeAndPaths)
{
    // A second this far out has no local time: the line is empty and the
    // daily name is empty too.
    Logger::setClockForTesting(std::numeric_limits<std::int64_t>::max());
    const Logger::Record record("net", Logger::Info, "m", nullptr);
    Logger::FileHandler fixed(dir_.string(), "fixed.log");
    EXPECT_TRUE(fixed.publish(record));
    // The record still counts as written: the formatter gives an empty text and the handler adds
    // its line end.
    EXPECT_EQ(readBytes(dir_ / "fixed.log"), "\r\n");
    Logger::FileHandler daily(dir_.string());
    // With an empty daily name the path is just the folder and a slash. That cannot be opened as a
    // file, so publish returns false.
    EXPECT_EQ(daily.pathFor(L"net"), dir_.wstring() + L"/");
    EXPECT_FALSE(daily.publish(record));
    EXPECT_EQ(Logger::FileHandler::fileName("net"), "");

    // An empty folder puts the file under "/".
    Logger::setClockForTesting(marchFifth);
    EXPECT_EQ(Logger::FileHandler("").pathFor(L"net"), L"/2023-03-05.net.log");
    EXPECT_EQ(Logger::FileHandler(std::wstring(), L"x.log").pathFor(L"net"), L"/x.log");
    EXPECT_EQ(Logger::FileHandler::fileName(L"caf\xFFE9"), L"2023-03-05.caf\xFFE9.log");
}

TEST(TrellumLogLevels, Rules)
{
    Logger* fresh = Logger::get("levels.fresh");
    Recorder freshRecorder;
    fresh->addHandler("r", &freshRecorder);
    fresh->severe("1").critical("2").error("3").warning("4").info("5").config("6").debug("7").all("8");
    // A level outside the range must be dropped as well, not taken as lower than Off and therefore
    // passed.
    fresh->log(static_cast<Logger::Level>(-1), "-1");
    EXPECT_TRUE(freshRecorder.messages.empty()) << "a new logger passes nothing";
    EXPECT_EQ(fresh->getMaxLevel(), Logger::Off);
    delete fresh;

    using Level = Logger::Level;
    struct Row {
        // Both levels are plain integers so that rows can hold values outside the enumeration,
        // such as 9 and -5.
        std::int32_t maxLevel;
        std::int32_t level;
        bool passes;
    };
    // A level passes when it is above Off and not beyond the maximum. At maximum Warning, Severe,
    // Error and Warning pass and Info does not. Off itself never passes, even at All, and with a
    // maximum of Off or below nothing does.
    const Row rows[] = {
        {Logger::Warning, Logger::Severe, true},   {Logger::Warning, Logger::Error, true},
        {Logger::Warning, Logger::Warning, true},  {Logger::Warning, Logger::Info, false},
        {Logger::Warning, Logger::Debug, false},   {Logger::Warning, Logger::Off, false},
        {Logger::All, Logger::Off, false},         {Logger::All, Logger::All, true},
        {Logger::All, 9, false},                   {Logger::All, -1, false},
        {Logger::Off, Logger::Severe, false},      {-5, Logger::Severe, false},
        {-5, Logger::All, false},                  {Logger::Severe, Logger::Severe, true},
    };
    Logger* logger = Logger::get("levels.table");
    Recorder recorder;
    logger->addHandler("r", &recorder);
    for (const Row& row : rows) {
        SCOPED_TRACE("max " + std::to_string(row.maxLevel) + " level " + std::to_string(row.level));
        // Emptied for each row, so that the size below counts this row's record alone.
        recorder.messages.clear();
        logger->setMaxLevel(static_cast<Level>(row.maxLevel));
        // isLoggable and log are checked side by side because they must give the same answer for
        // every row.
        EXPECT_EQ(logger->isLoggable(static_cast<Level>(row.level)), row.passes);
        logger->log(static_cast<Level>(row.level), "log");
        EXPECT_EQ(recorder.messages.size(), row.passes ? 1u : 0u);
    }

    // The level operations at maximum level Warning.
    logger->setMaxLevel(Logger::Warning);
    recorder.messages.clear();
    logger->warning("w").error(L"e").info("i").debug(L"d");
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"w", "e"}));

    // Names: exact, and narrow names are widened.
    EXPECT_EQ(Logger::get("levels.table"), logger);
    // Names differ by case, so this line makes two separate loggers, and both are in the list
    // deleted at the end.
    EXPECT_NE(Logger::get("levels.net"), Logger::get("levels.Net"));
    Logger* accented = Logger::get("levels.\xE9");
    EXPECT_EQ(Logger::get(L"levels.\xFFE9"), accented);
    // Widening turns the byte E9 into 0xFFE9. Narrowing keeps the low byte and gives E9 back, so
    // the narrow and the wide name find the same logger.
    EXPECT_EQ(accented->getNameW(), L"levels.\xFFE9");
    EXPECT_EQ(Logger::getLoggers().at("levels.\xE9"), accented);

    // Replacing a handler: the old one gets nothing more and stays alive.
    Recorder replacement;
    // A second handler under the same name takes the first one's place. The null after it is
    // ignored and does not remove the handler, as getHandler shows.
    logger->addHandler("r", &replacement).addHandler("r", nullptr);
    EXPECT_EQ(logger->getHandler("r"), &replacement);
    EXPECT_EQ(logger->getHandler(L"none"), nullptr);
    recorder.messages.clear();
    logger->error("after");
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(replacement.messages, std::vector<std::string>{"after"});

    // Random names.
    Logger* unnamed = Logger::get();
    // The name is made up at random but registered like any other, so asking for it again gives
    // the same logger.
    const std::string name = unnamed->getName();
    EXPECT_TRUE(std::regex_match(name, std::regex("[a-z0-9]{32}"))) << name;
    EXPECT_EQ(Logger::get(name), unnamed);
    Recorder anonymous;
    Logger::get("levels.anonymous")->setMaxLevel(Logger::All).addHandler(&anonymous).addHandler(nullptr).info("x");
    EXPECT_EQ(anonymous.messages, std::vector<std::string>{"x"});

    // get finds the loggers made above, and deleting them takes them out of the registry.
    // Otherwise they would stay there, holding pointers to recorders that end with this test.
    for (const char* made : {"levels.table", "levels.net", "levels.Net", "levels.\xE9", "levels.anonymous"})
        delete Logger::get(made);
    delete unnamed;
}

TEST(TrellumLogLevels, DeletedLoggerGivesWayToAFreshOne)
{
    Logger* old = Logger::get("levels.deleted");
    old->setMaxLevel(Logger::All);
    // Copied before the delete, since the old object cannot be asked afterwards. The ids are
    // compared rather than the pointers because a new object may get the freed address.
    const std::uint64_t oldId = old->id();
    delete old;
    // Looks into the registry directly, because get would create the logger it was asked for.
    EXPECT_EQ(Logger::getLoggers().count("levels.deleted"), 0u);
    Logger* fresh = Logger::get("levels.deleted");
    EXPECT_NE(fresh->id(), oldId);
    EXPECT_EQ(fresh->getMaxLevel(), Logger::Off);
    delete fresh;
}

TEST(TrellumLogFormat, FormattersFiltersAndStreams)
{
    useUtc();
    Logger::setClockForTesting(marchFifth);
    const Logger::Record record(L"net", Logger::Info, L"caf\xFFE9", nullptr);

    // The base formatter gives an empty text in both forms; the one that builds the usual line is
    // DefaultFormatter.
    Logger::Formatter plain;
    EXPECT_EQ(plain.formatWide(record), L"");
    EXPECT_EQ(plain.format(record), "");

    // Overriding formatWide alone gives both narrow forms.
    struct Upper : Logger::Formatter {
        std::wstring formatWide(const Logger::Record& r) const override { return L"<" + r.getMessageW() + L">"; }
    };
    Upper upper;
    EXPECT_EQ(upper.format(record), "<caf\xE9>");
    EXPECT_EQ(upper.formatText(record), "<caf\xE9>");
    Logger::DefaultFormatter standard;
    EXPECT_EQ(standard.format(record), "[net] 2023-03-05 07:04:09 Info> caf\xE9");

    // The test does not delete the stream, nor the formatters and filters it passes with new. It
    // keeps this pointer to read the text and does so only while the handler is alive.
    auto* text = new std::ostringstream;
    Logger::StreamHandler narrow(text);
    EXPECT_TRUE(narrow.publish(record));
    narrow.setFormatter(new Upper);
    // Setting the formatter held again keeps it, not a freed object.
    narrow.setFormatter(narrow.getFormatter());
    EXPECT_TRUE(narrow.publish(record));
    // Upper adds no line end of its own, so the "\r\n" after its text comes from the handler.
    EXPECT_EQ(text->str(), "[net] 2023-03-05 07:04:09 Info> caf\xE9\r\n<caf\xE9>\r\n");

    struct DropAll : Logger::Filter {
        // True means that the record is dropped, and publish then returns false.
        bool isFiltered(const Logger::Record&) const override { return true; }
    };
    narrow.setFilter(new DropAll);
    EXPECT_FALSE(narrow.publish(record));
    narrow.setFilter(nullptr); // back to a filter that passes everything
    narrow.setFilter(narrow.getFilter());
    EXPECT_TRUE(narrow.publish(record));
    // Breaks the stream from outside. The handler must report this and leave the error state as it
    // is, so the second publish fails too.
    text->setstate(std::ios::badbit);
    EXPECT_FALSE(narrow.publish(record));
    EXPECT_FALSE(narrow.publish(record)) << "a failed stream stays failed";
    // str reads the buffer whatever the stream's state is. It holds three lines: the filtered
    // record and the two failed ones left nothing, not even a line end.
    EXPECT_EQ(text->str(), "[net] 2023-03-05 07:04:09 Info> caf\xE9\r\n<caf\xE9>\r\n<caf\xE9>\r\n");

    auto* wide = new std::wostringstream;
    Logger::StreamHandler wideHandler(wide);
    EXPECT_TRUE(wideHandler.publish(record));
    // A wide stream gets the text without narrowing, so 0xFFE9 stays whole.
    EXPECT_EQ(wide->str(), L"[net] 2023-03-05 07:04:09 Info> caf\xFFE9\r\n");

    Logger::StreamHandler nothing;
    EXPECT_FALSE(nothing.publish(record));
    // This test has no fixture to put the clock back, and a fixed one would reach the tests after
    // it.
    Logger::useSystemClock();
}

TEST_F(TrellumLogThreads, ConcurrentLoggersKeepLinesWhole)
{
    Logger::useSystemClock();
    // Two handlers on one file check that lines stay whole between separate handlers, while the
    // single stream handler shared by both loggers checks the same within one.
    Logger::FileHandler fileOne(dir_.string(), "shared.log");
    Logger::FileHandler fileTwo(dir_.string(), "shared.log");
    auto* captured = new std::ostringstream;
    Logger::StreamHandler stream(captured);
    Logger* one = logger("threads.one");
    Logger* two = logger("threads.two");
    one->setMaxLevel(Logger::Info).addHandler("file", &fileOne).addHandler("stream", &stream);
    two->setMaxLevel(Logger::Info).addHandler("file", &fileTwo).addHandler("stream", &stream);

    constexpr int threadCount = 8;
    constexpr int perThread = 10000;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, one, two] {
            for (int i = 0; i < perThread; ++i) {
                (i % 2 == 0 ? one : two)->info("t" + std::to_string(t) + " i" + std::to_string(i));
                if (i == perThread / 2) // a logger made while the others log
                    Logger::get("threads.extra" + std::to_string(t))->setMaxLevel(Logger::All).info("alone");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Back on one thread after the joins, the extra loggers are looked up by name and listed, so
    // that TearDown deletes them.
    for (int t = 0; t < threadCount; ++t)
        loggers_.push_back(Logger::get("threads.extra" + std::to_string(t)));

    // The classes t[0-7] and \d{1,5} fit 8 threads and messages numbered 0 to 9999; change them
    // together with the two constants.
    const std::regex whole(R"(\[threads\.(one|two)\] \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} Info> t[0-7] i\d{1,5})");
    for (const std::string& content : {readBytes(dir_ / "shared.log"), captured->str()}) {
        const std::vector<std::string> lines = crlfLines(content);
        // Each output gets 8 times 10000, so 80000 lines. A lost line changes the count, and a
        // torn one fails the pattern below.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(threadCount * perThread));
        // Needed besides the count, since crlfLines also returns a last line that was not ended.
        ASSERT_EQ(content.substr(content.size() - 2), "\r\n");
        for (const std::string& line : lines)
            ASSERT_TRUE(std::regex_match(line, whole)) << line;
    }
}

TEST(TrellumLogConsole, StandardOutputKeepsOrderWithPrints)
{
    // Text still buffered at the fork would be copied into the child and written a second time,
    // into the pipe.
    std::cout.flush();
    std::fflush(stdout);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        Trellum::print("printed %d\n", 1);
        {
            // The block prints its time when it ends, so the inner scope puts that line before the
            // console record.
            Trellum::ProfilerBlock block("load");
        }
        Logger::StandardOutputStreamHandler console;
        const bool published = console.publish(Logger::Record("console", Logger::Info, "caf\xE9", nullptr));
        // _exit writes out no buffers, so both are flushed first. It is used so that the child
        // does not run the test program's own exit steps.
        std::cout.flush();
        std::fflush(stdout);
        ::_exit(published ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    // read returns 0 only when no write end is open any more, which is why the parent closed its
    // own first.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    // Waits only after reading to the end: a child blocked on a full pipe would otherwise never
    // exit.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "publish returned false";

    // The order of the three parts is what is tested. The clock is not fixed here, so date and
    // duration are matched by shape.
    const std::regex expected("printed 1\n"
                              "Trellum::ProfilerBlock> load = [0-9]+\\.[0-9]{6}s\n"
                              "\\[console\\] [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} Info> caf\xE9\r\n");
    EXPECT_TRUE(std::regex_match(output, expected)) << output;
}
