/*
 * Exercises the log module from its level and channel names through its files, console and
 * debugger output to the life of its loggers and its timing helpers. A line must first pass the
 * maximum level and then goes to the outputs that are switched on; on the way to the combined file
 * its channel's own level filters it again. Module and settings are global, so the fixture resets
 * both around each test and gives it a data folder of its own. Tests change the settings first and
 * then have the module take them over, usually with Log::configure(), before they log and compare
 * the exact text.
 */
#include "client/runtime/log.h"

#include "client/config/property_registry.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "platform/debug_output.h"
#include "support/temp_folder.h"
#include "trellum/logger.h"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sstream>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
namespace Log = CVAClient::Log;
namespace logging = CVAClient::Settings::logging;

namespace {

using testsupport::readBytes;

// Splits at "\n" alone, so the "\r" of a "\r\n" ending stays on the line; several tests look for
// it to prove that the message ends there.
std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::stringstream in(readBytes(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every logging setting and client.console back at its default.
void resetLoggingSettings()
{
    // Goes through the text form of the default, so one loop can reset properties of different
    // value types.
    for (CVAClient::ConfigurationProperty* property : CVAClient::Configurator::properties()) {
        if (property->getGroup() == "logging" || (property->getGroup() == "client" && property->getName() == "console"))
            property->fromString(CVAClient::Configurator::defaultText(*property));
    }
}

// A data folder of its own, the log module at its start state, and the
// default logging settings.
class LogChannelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::resetForTesting();
        resetLoggingSettings();
        setWorkingDirectories(data_, data_);
    }

    void TearDown() override
    {
        Log::resetForTesting();
        resetLoggingSettings();
        // A hook can refer to locals of the test that set it, as in DebuggerGetsThePrefixedLine,
        // so it must not outlive the test.
        platform::setDebugCaptureHook({});
    }

    std::string combinedFile() const
    {
        // The name starts with the day, as in 2024-01-01.combine.log, and is worked out anew on
        // each call.
        return data_ + "/Log/" + Trellum::Logger::FileHandler::fileName("combine");
    }

    // What the code writes to standard output while it runs, with the
    // switches configured while standard output is captured.
    template <typename Code>
    std::string captureConsole(Code code)
    {
        ::testing::internal::CaptureStdout();
        code();
        // Text still held in the stream's buffer would otherwise miss the capture and turn up in
        // later output.
        std::cout.flush();
        return ::testing::internal::GetCapturedStdout();
    }

    testsupport::TempFolder folder_{"log_channels_test"};
    // Initialised from folder_, so it has to be declared after it.
    const std::string data_{folder_.path()};
};

using LogChannelsFile = LogChannelsTest;
using LogChannelsConsole = LogChannelsTest;
using LogChannelsSetup = LogChannelsTest;
using LogChannelsProfiling = LogChannelsTest;

} // namespace

// Numbers outside 0 to 8 are named "Unknown" by levelName() but fall back to "Off" in
// levelToString(), so the two are not interchangeable.
TEST(LogChannelsNames, LevelAndChannelTexts)
{
    EXPECT_EQ(Log::levelName(0), "Off");
    EXPECT_EQ(Log::levelName(4), "Warning");
    EXPECT_EQ(Log::levelName(8), "All");
    EXPECT_EQ(Log::levelName(9), "Unknown");
    EXPECT_EQ(Log::levelName(-1), "Unknown");
    EXPECT_EQ(Log::levelToString(5), "Info");
    EXPECT_EQ(Log::levelToString(9), "Off");
    EXPECT_EQ(Log::channelName(0), "None");
    EXPECT_EQ(Log::channelName(1), "Default");
    EXPECT_EQ(Log::channelName(9), "Settings");
    EXPECT_EQ(Log::channelName(10), "Unknown");

    // The two parsers differ on text that names no level: levelFromString() gives 0, the same as
    // "Off", while parseLevel() gives 9, which lets a caller tell the cases apart.
    struct Row {
        const char* text;
        std::int32_t fromString;
        std::int32_t parsed;
    };
    // Names match exactly, including case and spaces, so "info" and " Info" are not levels.
    // "Unknown" is not one either, although levelName() returns it.
    const Row rows[] = {
        {"Off", 0, 0},      {"Severe", 1, 1}, {"Critical", 2, 2}, {"Error", 3, 3},   {"Warning", 4, 4},
        {"Info", 5, 5},     {"Config", 6, 6}, {"Debug", 7, 7},    {"All", 8, 8},     {"Verbose", 0, 9},
        {"info", 0, 9},     {"", 0, 9},       {"Unknown", 0, 9},  {" Info", 0, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Log::levelFromString(row.text), row.fromString);
        EXPECT_EQ(Log::parseLevel(row.text), row.parsed);
    }
}

TEST_F(LogChannelsFile, InfoLineReachesTheCombinedFileOfTheDay)
{
    // The maximum level lets every line through; the channel levels decide.
    logging::fileLogging.set(true);
    logging::logLevel.set("All");
    Log::configure();
    logClientInfo("Loaded %d filters.", 3);
    // Passes the maximum but not the settings channel's own default level, Warning, so it must be
    // absent from the file.
    logSettingsDebug("%s hidden", "Configurator::load");
    // The Text variant takes its argument as it stands; read as a format, the percent signs would
    // ask for arguments that are not there.
    logClientInfoText("100% %n%s done");

    const std::string name = Trellum::Logger::FileHandler::fileName("combine");
    // The sample name serves for its length, which guarantees that the first ten characters cut
    // off below are the date.
    ASSERT_EQ(name.size(), std::string("2024-01-01.combine.log").size());
    const std::string date = name.substr(0, 10);
    const std::string content = readBytes(combinedFile());
    const std::regex line("\\[client\\] " + date + " [0-2][0-9]:[0-5][0-9]:[0-5][0-9] Info> Loaded 3 filters\\.\r\n"
                          "\\[client\\] " + date + " [0-9:]{8} Info> 100% %n%s done\r\n");
    // The match covers the whole content, so an extra line, such as the hidden debug message,
    // would fail the test.
    EXPECT_TRUE(std::regex_match(content, line)) << content;
}

TEST_F(LogChannelsFile, SevereLineOnAnInfoChannelIsWrittenAtItsOwnLevel)
{
    logging::fileLogging.set(true);
    Log::configure();
    // Lower numbers are more serious: Severe is 1 and passes the default maximum Warning, 4. The
    // written line has to show the level passed in, not that of the channel.
    Log::write("broken", Log::ChannelClient, Log::LevelSevere);
    const std::vector<std::string> lines = readLines(combinedFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" Severe> broken\r"), std::string::npos);
}

TEST_F(LogChannelsFile, NoCombinedFileWithoutFileLogging)
{
    Log::configure();
    logClientWarning("careful");
    // The Log folder appears even with file logging off; the switch decides about the combined
    // file.
    EXPECT_TRUE(fs::is_directory(data_ + "/Log"));
    EXPECT_FALSE(fs::exists(combinedFile()));
}

TEST_F(LogChannelsFile, LowerCaseChannelLevelTurnsTheChannelOff)
{
    logging::fileLogging.set(true);
    // Lower-case "info" names no level and therefore counts as Off, which silences even warnings
    // on this channel. The network channel keeps its default and still writes.
    logging::clientLevel.set("info");
    Log::configure();
    logClientWarning("careful");
    logNetworkError("lost");
    const std::vector<std::string> lines = readLines(combinedFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[network] "), std::string::npos);
}

TEST_F(LogChannelsFile, SfmlErrorStreamGoesToItsDailyFile)
{
    // An earlier start of the same day left its file; a broken stream state
    // would swallow every later message.
    const std::string sfml = data_ + "/Log/" + Trellum::Logger::FileHandler::fileName("sfml");
    fs::create_directories(data_ + "/Log");
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // initialize() runs.
    std::ofstream(sfml, std::ios::binary) << "earlier start\n";
    sf::err().setstate(std::ios::badbit);

    ASSERT_TRUE(Log::initialize());
    EXPECT_TRUE(sf::err().good());
    sf::err() << "probe";
    // The earlier text is replaced, not appended to, and the new text can be read back without a
    // flush.
    EXPECT_EQ(readBytes(sfml), "probe");
}

// The library's error stream writes without end when its audio thread fails
// in a loop: the file keeps the first megabyte, one line saying the rest is
// not written, and nothing more; the stream stays good for the writers.
TEST_F(LogChannelsFile, TheLibraryFileStopsAtItsBound)
{
    const std::string sfml = data_ + "/Log/" + Trellum::Logger::FileHandler::fileName("sfml");
    ASSERT_TRUE(Log::initialize());
    const std::string line = "An internal OpenAL call failed in SoundStream.cpp(351).\n";
    // Each line has 56 bytes, so the loop sends 2240000 bytes, more than twice the limit. As 18724
    // lines make 1048544 bytes, the cut comes 32 bytes into the next line: the limit counts bytes,
    // not whole lines.
    for (int i = 0; i < 40000; ++i)
        sf::err() << line;
    EXPECT_TRUE(sf::err().good());
    const std::string written = readBytes(sfml);
    const std::string cut = "\r\n[The library's further messages are not written: this file has reached its limit "
                            "of 1048576 bytes.]\r\n";
    ASSERT_EQ(written.size(), 1048576u + cut.size());
    EXPECT_EQ(written.substr(1048576), cut);
    EXPECT_EQ(written.compare(0, line.size(), line), 0);
    // Writing after the cut must leave the file's size alone, without a second notice.
    sf::err() << "later";
    EXPECT_EQ(readBytes(sfml).size(), written.size());
}

// The two log files, and the log folder, when something other than a
// regular file (a folder) stands in their place: nothing waits on it, nothing
// is written through a link, the file is named once on standard error and in
// the other log file, and the other log file is still written.
TEST_F(LogChannelsFile, ALogFileThatIsNoRegularFileIsNamedAndLeftAsItIs)
{
    // What stands in the log file's place before the module starts.
    enum class Put { Fifo, UserLink, NullLink, Folder, Socket };
    struct Row {
        const char* name;
        Put put;
        const char* reason;
    };
    const std::vector<Row> rows = {{"a FIFO", Put::Fifo, "is not a regular file"},
                                   {"a link to a user's file", Put::UserLink, "is a symbolic link"},
                                   {"a link to /dev/null", Put::NullLink, "is a symbolic link"},
                                   {"a folder", Put::Folder, "is not a regular file"},
                                   {"a socket", Put::Socket, "is not a regular file"}};
    // Tries each obstacle in the place of each of the two files, while the other file stays usable
    // and has to carry the notice.
    for (const char* which : {"sfml", "combine"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(which) + " as " + row.name);
            // SetUp() ran once for the whole test, but every round needs a module that has not
            // opened files or reported anything yet.
            Log::resetForTesting();
            testsupport::TempFolder data("log_stand_test");
            testsupport::TempFolder user("log_stand_user");
            setWorkingDirectories(data.path(), data.path());
            fs::create_directories(data / "Log");
            const std::string path = data / ("Log/" + Trellum::Logger::FileHandler::fileName(which));
            // The target of the user link; its bytes are compared at the end, so writing through
            // the link would show.
            const std::string precious = user / "precious";
            testsupport::writeBytes(precious, "precious");
            switch (row.put) {
            case Put::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
            case Put::UserLink: fs::create_symlink(precious, path); break;
            case Put::NullLink: fs::create_symlink("/dev/null", path); break;
            case Put::Folder: fs::create_directory(path); break;
            case Put::Socket: {
                const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
                // Zeroed first because copy() adds no terminator; the strict size check below
                // leaves room for the final null byte.
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                ASSERT_LT(path.size(), sizeof address.sun_path);
                path.copy(address.sun_path, path.size());
                // Binding creates the socket's entry in the file system, and the entry stays after
                // the descriptor is closed.
                ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                ::close(sock);
                break;
            }
            }
            // symlink_status() looks at the link itself, not at its target, so a link replaced by
            // a regular file would be noticed.
            const fs::file_type before = fs::symlink_status(path).type();

            logging::fileLogging.set(true);
            Log::configure();
            ::testing::internal::CaptureStderr();
            ASSERT_TRUE(Log::initialize());
            // In this case the library's file is the usable one, so it gets a line of its own,
            // written before the first logged line.
            if (std::string(which) == "combine")
                sf::err() << "library line\n";
            logClientWarning("first");
            logNetworkError("second");
            const std::string err = ::testing::internal::GetCapturedStderr();

            const std::string named = "Log file \"" + path + "\" " + row.reason + ", logging without it!";
            // Two lines are logged, yet the comparison is with the whole error output, so a
            // repeated notice would fail.
            EXPECT_EQ(err, named + "\n");
            EXPECT_EQ(fs::symlink_status(path).type(), before);
            EXPECT_EQ(readBytes(precious), "precious");
            const std::string other = data / ("Log/" + Trellum::Logger::FileHandler::fileName(
                                                           std::string(which) == "sfml" ? "combine" : "sfml"));
            const std::string written = readBytes(other);
            // The library's file is opened by initialize(), so its notice comes before both logged
            // lines in the combined file. The combined file is found unusable only when the first
            // line is logged, so there the notice follows "library line", and it carries no date
            // or level prefix.
            if (std::string(which) == "sfml") {
                const std::vector<std::string> lines = readLines(other);
                ASSERT_EQ(lines.size(), 3u) << written;
                EXPECT_NE(lines[0].find(" Warning> " + named + "\r"), std::string::npos) << lines[0];
                EXPECT_NE(lines[1].find(" Warning> first\r"), std::string::npos);
                EXPECT_NE(lines[2].find(" Error> second\r"), std::string::npos);
            } else {
                EXPECT_EQ(written, "library line\n" + named + "\r\n");
            }
        }
    }
}

// A link or a file in the log folder's place: the run logs without files,
// writes nothing through the link, and says so once.
TEST_F(LogChannelsFile, ALogFolderThatIsALinkOrAFileIsLeftAsItIs)
{
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        // The "say it once" state belongs to the module, so the second round needs a reset to
        // report its own obstacle.
        Log::resetForTesting();
        testsupport::TempFolder data("log_stand_test");
        testsupport::TempFolder user("log_stand_user");
        setWorkingDirectories(data.path(), data.path());
        const std::string logs = data / "Log";
        if (link)
            fs::create_symlink(user.path(), logs);
        else
            testsupport::writeBytes(logs, "precious");
        logging::fileLogging.set(true);
        Log::configure();
        ::testing::internal::CaptureStderr();
        // An unusable Log folder still counts as success, unlike an unknown data folder, for which
        // initialize() returns false.
        EXPECT_TRUE(Log::initialize());
        logClientWarning("first");
        logClientWarning("second");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "Log folder \"" + logs + "\" " + (link ? "is a symbolic link" : "is not a folder") +
                           ", logging without files!\n");
        // An empty folder behind the link shows that no log file was created through it.
        EXPECT_EQ(user.entries(), std::vector<std::string>{});
        if (!link) {
            EXPECT_EQ(readBytes(logs), "precious");
        }
        EXPECT_EQ(fs::symlink_status(logs).type(), link ? fs::file_type::symlink : fs::file_type::regular);
    }
}

TEST_F(LogChannelsFile, TwoThreadsLeaveWholeLinesAndOneFileHandlerEach)
{
    logging::fileLogging.set(true);
    Log::configure();
    std::thread client([] {
        for (int i = 0; i < 10000; ++i)
            logClientWarning("client line %d of the first thread", i);
    });
    std::thread network([] {
        for (int i = 0; i < 10000; ++i)
            logNetworkError("network line %d of the second thread", i);
    });
    client.join();
    network.join();

    // Ties Warning to client text and Error to network text, so a line mixed from both threads
    // does not match. The "\r" at the end rules out a line cut short.
    const std::regex whole("\\[(client|network)\\] \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} "
                           "(Warning> client|Error> network) line \\d+ of the (first|second) thread\r");
    const std::vector<std::string> lines = readLines(combinedFile());
    // Two threads with 10000 lines each; a smaller number would mean lost lines.
    EXPECT_EQ(lines.size(), 20000u);
    for (const std::string& line : lines)
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
    for (Trellum::Logger* logger : {Log::clientLogger(), Log::networkLogger()}) {
        ASSERT_NE(logger, nullptr);
        const auto* handler = logger->getHandler("file");
        EXPECT_NE(handler, nullptr);
        // Setting up again never adds a second handler.
        EXPECT_EQ(logger->getHandler("file"), handler);
        EXPECT_EQ(logger->getHandler("cout"), nullptr);
    }
}

TEST_F(LogChannelsConsole, PlainLinesWhenStandardOutputIsNoTerminal)
{
    logging::logToConsole.set(true);
    CVAClient::Settings::client::console.set(true);
    const std::string out = captureConsole([] {
        Log::configure();
        logClientWarning("careful");
        // Info is 5 and lies above the default maximum Warning, 4, so the line is dropped.
        logClientInfo("hidden at Warning");
        Log::write("on default", Log::ChannelDefault, Log::LevelError);
        Log::write("", Log::ChannelClient, Log::LevelError);
        // Channel numbers outside 1 to 9 name no channel, and their lines are dropped even at a
        // level that would pass.
        Log::write("channel 0", Log::ChannelNone, Log::LevelError);
        Log::write("channel 10", 10, Log::LevelError);
        Log::write("level 0", Log::ChannelClient, 0);
        Log::write("level 12", Log::ChannelClient, 12);
    });
    EXPECT_EQ(out, "CVA.Client.Warning> careful\nCVA.Default.Error> on default\n");
}

TEST_F(LogChannelsConsole, ConsoleNeedsBothSwitches)
{
    // One switch on and the other off has to be enough to keep the console quiet.
    logging::logToConsole.set(false);
    CVAClient::Settings::client::console.set(true);
    EXPECT_EQ(captureConsole([] {
                  Log::configure();
                  logClientWarning("careful");
              }),
              "");
}

TEST_F(LogChannelsConsole, ColouredLinesOnATerminal)
{
    logging::logToConsole.set(true);
    CVAClient::Settings::client::console.set(true);

    // A pseudo-terminal stands in for a real one: the log writes to the slave end and the test
    // reads the master end. O_NOCTTY keeps it from becoming the controlling terminal of the test
    // process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // Raw mode stops the terminal from turning "\n" into "\r\n", which would break the exact
    // comparison at the end.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);

    // Text buffered earlier has to leave before the descriptor is swapped, or it would land in the
    // terminal and in the compared output.
    std::cout.flush();
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    // Has to come after the swap, when standard output is already the terminal, for the lines to
    // be coloured.
    Log::configure();
    logClientWarning("careful");
    Log::write("bad", Log::ChannelClient, Log::LevelSevere);
    // Both buffers must be emptied while the descriptor still points at the terminal.
    std::cout.flush();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);

    std::string out;
    pollfd ready{master, POLLIN, 0};
    char buffer[256];
    // The slave end is still open, so the loop normally stops after 200 ms without new data. One
    // read may return part of the text, hence the appending.
    while (::poll(&ready, 1, 200) > 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(slave);
    ::close(master);
    // Code 33 is yellow and 35 magenta. The colour is reset before the newline, so it does not run
    // into the next line.
    EXPECT_EQ(out, "\33[33mCVA.Client.Warning> careful\33[0m\n\33[35mCVA.Client.Severe> bad\33[0m\n");
}

TEST_F(LogChannelsConsole, OverrideCoversExactlyTheNextWrittenLine)
{
    logging::fileLogging.set(true);
    std::string out = captureConsole([] {
        Log::configure();
        // Here 4 selects the console alone and 7, Debug, is the temporary maximum, so an Info line
        // (5) passes although the configured maximum is 4. The console gets it without being
        // switched on in the settings.
        Log::overrideOutputsByMask(4, 7);
        Log::write("", Log::ChannelClient, Log::LevelInfo);      // not written: override stays
        Log::write("dropped", 0, Log::LevelInfo);                // not written either
        logClientInfo("first");                                  // console only
        logClientInfo("hidden");                                 // above the maximum again
        logClientWarning("second");                              // configured outputs
    });
    EXPECT_EQ(out, "CVA.Client.Info> first\n");
    const std::vector<std::string> lines = readLines(combinedFile());
    // The line "first" is missing here because the override replaces the configured outputs
    // instead of adding to them.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Warning> second"), std::string::npos);
    EXPECT_EQ(Log::maximumLevel(), Log::LevelWarning);
    // A mask that selects no output starts no override, so the maximum stays at Warning instead of
    // rising to 8.
    Log::overrideOutputsByMask(0, 8);
    EXPECT_EQ(Log::maximumLevel(), Log::LevelWarning);
}

TEST_F(LogChannelsConsole, FailedFormatWritesNothingAndALongLineIsWrittenWhole)
{
    logging::fileLogging.set(true);
    // 1048576 characters, so a formatter with a small fixed buffer would cut the text.
    const std::string longText(1 << 20, 'z');
    const std::string out = captureConsole([&] {
        Log::configure();
        Log::overrideOutputsByMask(4, 7);
        // No character of the C locale: the format fails, the text is empty
        // and nothing is written, so the override stays for the next line.
        logClientWarning("%lc", static_cast<wint_t>(0x20AC));
        // Info passes only under the override's maximum, so its appearance proves that the failed
        // line before it did not use the override up.
        logClientInfo("%s", longText.c_str());
    });
    EXPECT_EQ(out, "CVA.Client.Info> " + longText + "\n");
    EXPECT_FALSE(fs::exists(combinedFile()));
}

TEST_F(LogChannelsConsole, ReconfigureOnceHoldsForOneLine)
{
    logging::logToConsole.set(true);
    CVAClient::Settings::client::console.set(true);
    const std::string out = captureConsole([] {
        // No configure() comes first, so the module is still in its start state, which prints no
        // warning on the console. The settings apply to one line, and the second warning
        // disappears.
        Log::reconfigureOnce();
        logClientWarning("configured");
        logClientWarning("back to the start switches");
    });
    EXPECT_EQ(out, "CVA.Client.Warning> configured\n");
}

TEST_F(LogChannelsConsole, VerboseMaximumLetsEveryLevelThrough)
{
    logging::logToConsole.set(true);
    CVAClient::Settings::client::console.set(true);
    // "Verbose" names no level, so it parses to 9, one above All.
    logging::logLevel.set("Verbose");
    logging::fileLogging.set(true);
    const std::string out = captureConsole([] {
        Log::configure();
        // Level 9 passes the maximum of 9 and is printed as "Unknown", the name levelName() gives
        // it.
        Log::write("nine", Log::ChannelClient, 9);
        // Reaches the console although the settings channel's own level is Warning, because that
        // level does not filter console output.
        logSettingsDebug("%s Begin!", "Configurator::load");
    });
    EXPECT_EQ(Log::maximumLevel(), 9);
    EXPECT_EQ(out, "CVA.Client.Unknown> nine\nCVA.Settings.Debug> Configurator::load Begin!\n");
    // Level 9 reaches no logger; the settings channel stays at Warning.
    EXPECT_FALSE(fs::exists(combinedFile()));
}

TEST_F(LogChannelsConsole, DebuggerGetsThePrefixedLine)
{
    std::vector<std::string> sent;
    // The hook keeps a reference to the local vector, so it is removed below before the vector
    // goes out of scope.
    platform::setDebugCaptureHook([&](const std::string& text) { sent.push_back(text); });
    logging::logToDebugger.set(true);
    Log::configure();
    logClientWarning("careful");
    Log::write("quiet", Log::ChannelClient, Log::LevelInfo);
    platform::setDebugCaptureHook({});
    // Debugger lines have the console's prefix but end in "\r\n", where the console uses "\n".
    EXPECT_EQ(sent, std::vector<std::string>{"CVA.Client.Warning> careful\r\n"});
}

TEST_F(LogChannelsSetup, LoggersWaitForAKnownDataFolder)
{
    // Neither this folder nor its parent exists. initialize() then refuses and leaves the loggers
    // unset, but a later call with a usable folder succeeds.
    setWorkingDirectories(data_ + "/missing/parent", data_ + "/missing/parent");
    EXPECT_FALSE(Log::initialize());
    EXPECT_EQ(Log::clientLogger(), nullptr);
    EXPECT_EQ(Log::logFolderForTesting(), "");
    setWorkingDirectories(data_, data_);
    EXPECT_TRUE(Log::initialize());
    EXPECT_EQ(Log::logFolderForTesting(), data_ + "/Log");
    EXPECT_NE(Log::clientLogger(), nullptr);
    // The asset channel writes to standard output by default.
    EXPECT_NE(Log::assetLogger()->getHandler("cout"), nullptr);
    // The default levels differ between channels: assets log from Info on, the interface from
    // Warning on.
    EXPECT_EQ(Log::assetLogger()->getMaxLevel(), Trellum::Logger::Info);
    EXPECT_EQ(Log::guiLogger()->getMaxLevel(), Trellum::Logger::Warning);
}

TEST_F(LogChannelsSetup, ShutdownDeletesTheLoggersAndLaterLinesReachTheConsoleOnly)
{
    logging::fileLogging.set(true);
    Log::configure();
    logClientWarning("before");
    ASSERT_NE(Log::clientLogger(), nullptr);
    Log::shutdown();
    EXPECT_EQ(Log::clientLogger(), nullptr);
    EXPECT_EQ(Log::settingsLogger(), nullptr);
    // The logger library keeps a registry by name; an entry left there would point to a deleted
    // logger.
    const auto loggers = Trellum::Logger::getLoggers();
    EXPECT_EQ(loggers.count("client"), 0u);
    EXPECT_EQ(loggers.count("settings"), 0u);

    logging::logToConsole.set(true);
    CVAClient::Settings::client::console.set(true);
    const std::string out = captureConsole([] {
        // Configuring after shutdown() takes up the console switches but does not bring file
        // output back, although file logging is still on.
        Log::configure();
        logSettingsWarning("%s after", "Configurator::save");
    });
    EXPECT_EQ(out, "CVA.Settings.Warning> Configurator::save after\n");
    // The single line is "before", written ahead of the shutdown.
    EXPECT_EQ(readLines(combinedFile()).size(), 1u);
}

TEST_F(LogChannelsProfiling, ProfilerAndBenchmarkPrintOnlyWhenSwitchedOnAndVerbose)
{
    logging::logToConsole.set(true);
    CVAClient::Settings::client::console.set(true);
    int runs = 0;
    // Counts the actual calls, which shows whether a benchmark ran its code at all and not just
    // whether it printed.
    const auto count = [&runs] { ++runs; };

    std::string out = captureConsole([&] {
        Log::configure(); // switches off, maximum Warning
        { Log::Profiler block("quiet %d", 1); }
        // With the switch off the code is not run even once, so a benchmarked function must not do
        // work that the program depends on.
        Log::benchmark(5, "quiet", count);
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(runs, 0);

    logging::logDoProfiler.set(true);
    logging::logDoBenchmark.set(true);
    logging::logLevel.set("Debug");
    out = captureConsole([&] {
        Log::configure();
        { Log::Profiler block("block %d", 1); }
        // A profiler prints when it is destroyed, so for a heap object the time runs until delete.
        // The stack block above has already closed, which fixes the order of the two lines.
        auto* heap = new Log::Profiler(std::string("heap block"));
        delete heap;
        // A count of zero prints nothing, and neither does the empty function two lines below, so
        // runs ends at 3.
        Log::benchmark(0, "none", count);
        Log::benchmark(3, "three", count);
        Log::benchmark(3, "empty", {});
    });
    EXPECT_EQ(runs, 3);
    // Times have one digit before the point and six after it, as in 0.000012s; the benchmark puts
    // its count in front, as in [3,0.000012s].
    const std::regex expected("CVA\\.Profiler\\[\\d\\.\\d{6}s\\]> block 1\n"
                              "CVA\\.Profiler\\[\\d\\.\\d{6}s\\]> heap block\n"
                              "CVA\\.Benchmark\\[3,\\d\\.\\d{6}s\\]> three\n");
    EXPECT_TRUE(std::regex_match(out, expected)) << out;

    // Info is no verbose maximum: nothing is measured.
    logging::logLevel.set("Info");
    out = captureConsole([&] {
        Log::configure();
        Log::benchmark(3, "info", count);
    });
    EXPECT_EQ(out, "");
    // Both switches are still on, so it is the maximum Info, 5, that prevents the run, where
    // Debug, 7, allowed it.
    EXPECT_EQ(runs, 3);
}
