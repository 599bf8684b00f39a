// The built client started with something other than a regular file in the
// place of its two log files of the day (the SFML error file and the combined
// log) or of its log folder: a FIFO, a link to a file of the user's, a link
// to /dev/null, a folder, a socket, a second name (a hard link) of a file of
// the user's; a link or a file for the folder. The
// window comes up and the client ends as a player leaves it, nothing is
// written through a link, what stood there stands as it was, and standard
// error names each file the run went without.

#include "client_window_run.h"
#include "platform/x11_display.h"
#include "support/graphics/x_control.h"
#include "trellum/logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using clientrun::ClientProgram;

enum class LogStand { Fifo, UserLink, NullLink, Folder, Socket, File, UserHardLink, None };

const char* logStandReason(LogStand stand)
{
    switch (stand) {
    case LogStand::UserLink:
    case LogStand::NullLink:
        return "is a symbolic link";
    case LogStand::File:
        return "is not a folder";
    case LogStand::UserHardLink:
        return "has a second name (a hard link)";
    default:
        return "is not a regular file";
    }
}

// Puts the thing at path; precious is the user's file (or folder) a link
// names.
::testing::AssertionResult placeLogStand(const std::string& path, LogStand stand, const std::string& precious)
{
    bool made = true;
    switch (stand) {
    case LogStand::Fifo:
        made = ::mkfifo(path.c_str(), 0600) == 0;
        break;
    case LogStand::UserLink:
        made = ::symlink(precious.c_str(), path.c_str()) == 0;
        break;
    case LogStand::UserHardLink:
        made = ::link(precious.c_str(), path.c_str()) == 0;
        break;
    case LogStand::NullLink:
        made = ::symlink("/dev/null", path.c_str()) == 0;
        break;
    case LogStand::Folder:
        made = ::mkdir(path.c_str(), 0700) == 0;
        break;
    case LogStand::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        made = fd >= 0 && path.size() < sizeof address.sun_path;
        if (made) {
            path.copy(address.sun_path, path.size());
            made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        break;
    }
    case LogStand::File:
        testsupport::writeBytes(path, "precious");
        break;
    case LogStand::None:
        break;
    }
    if (!made)
        return ::testing::AssertionFailure() << "cannot make " << path;
    return ::testing::AssertionSuccess();
}

// A time zone whose local time is now between noon and one o'clock: the
// client run in it names its files by the day worked out here, however
// near midnight the run starts in UTC. (POSIX: local = UTC - the offset.)
std::string zoneNearNoon()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    return "NOON" + std::to_string(utc.tm_hour - 12);
}

// The day's log file name of that logger in that time zone.
std::string dayFileName(const std::string& zone, const std::string& logger)
{
    const char* given = std::getenv("TZ");
    const std::string kept = given != nullptr ? given : "";
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
    const std::string name = Trellum::Logger::FileHandler::fileName(logger);
    if (given != nullptr)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    return name;
}

struct LogStandCase {
    const char* name;
    LogStand sfml;    // in the SFML error file's place
    LogStand combine; // in the combined log's place
    LogStand folder;  // in the log folder's place (None: a folder)
};

class LogFileRun : public ::testing::TestWithParam<LogStandCase> {};

TEST_P(LogFileRun, TheWindowComesUpAndNothingIsWrittenThroughALink)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    const LogStandCase& row = GetParam();

    ClientProgram client;
    testsupport::TempFolder user("cvaclient_user");
    const std::string precious = user / "precious.txt";
    testsupport::writeBytes(precious, "precious");
    const std::string logs = client.program / "Log";
    // The client names its files by the local date of the run.
    const std::string zone = zoneNearNoon();
    client.environment.push_back("TZ=" + zone);
    const std::string sfml = logs + "/" + dayFileName(zone, "sfml");
    const std::string combine = logs + "/" + dayFileName(zone, "combine");
    if (row.folder == LogStand::None) {
        ASSERT_EQ(::mkdir(logs.c_str(), 0755), 0);
        ASSERT_TRUE(placeLogStand(sfml, row.sfml, precious));
        ASSERT_TRUE(placeLogStand(combine, row.combine, precious));
    } else {
        ASSERT_TRUE(placeLogStand(logs, row.folder, user.path()));
    }
    const std::vector<std::string> looked = {logs, sfml, combine};
    std::vector<std::filesystem::file_type> before;
    for (const std::string& path : looked)
        before.push_back(std::filesystem::symlink_status(path).type());

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    if (window == 0) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no window came\n" << client.error();
    }
    const int status = clientrun::quitThroughTheQuitWindow(x, window, pid);
    client.expectCleanEndWithoutPatcher(status);

    // Each file the run did without is named once on standard error.
    const std::vector<std::string> err = clientrun::splitLines(client.error());
    std::vector<std::string> named;
    if (row.folder != LogStand::None)
        named.push_back("Log folder \"" + logs + "\" " + logStandReason(row.folder) + ", logging without files!");
    if (row.sfml != LogStand::None)
        named.push_back("Log file \"" + sfml + "\" " + logStandReason(row.sfml) + ", logging without it!");
    if (row.combine != LogStand::None)
        named.push_back("Log file \"" + combine + "\" " + logStandReason(row.combine) + ", logging without it!");
    for (const std::string& text : named)
        EXPECT_EQ(std::count(err.begin(), err.end(), text), 1) << text << "\n" << client.error();

    // What stood there stands as it was, and nothing was written through a
    // link.
    for (std::size_t i = 0; i < looked.size(); ++i)
        if (before[i] != std::filesystem::file_type::not_found) {
            EXPECT_EQ(std::filesystem::symlink_status(looked[i]).type(), before[i]) << looked[i];
        }
    EXPECT_EQ(testsupport::readBytes(precious), "precious");
    EXPECT_EQ(user.entries(), std::vector<std::string>{"precious.txt"});
    EXPECT_EQ(std::filesystem::symlink_status("/dev/null").type(), std::filesystem::file_type::character);
    if (row.folder == LogStand::File) {
        EXPECT_EQ(testsupport::readBytes(logs), "precious");
    }

    // The log file that still works is written; with the other one
    // refused, it names it.
    if (row.folder == LogStand::None && row.sfml == LogStand::None) {
        EXPECT_NE(testsupport::readBytes(sfml).find(named.back()), std::string::npos);
    }
    if (row.folder == LogStand::None && row.combine == LogStand::None) {
        EXPECT_NE(clientrun::combinedLog(client).find(named.back()), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stands, LogFileRun,
    ::testing::Values(LogStandCase{"SfmlFifo", LogStand::Fifo, LogStand::None, LogStand::None},
                      LogStandCase{"SfmlLinkToUserFile", LogStand::UserLink, LogStand::None, LogStand::None},
                      LogStandCase{"CombineFifo", LogStand::None, LogStand::Fifo, LogStand::None},
                      LogStandCase{"CombineLinkToUserFile", LogStand::None, LogStand::UserLink, LogStand::None},
                      LogStandCase{"SfmlLinkToNullCombineSocket", LogStand::NullLink, LogStand::Socket, LogStand::None},
                      LogStandCase{"SfmlFolderCombineLinkToNull", LogStand::Folder, LogStand::NullLink, LogStand::None},
                      LogStandCase{"SfmlSocketCombineFolder", LogStand::Socket, LogStand::Folder, LogStand::None},
                      LogStandCase{"SfmlHardLinkToUserFile", LogStand::UserHardLink, LogStand::None, LogStand::None},
                      LogStandCase{"CombineHardLinkToUserFile", LogStand::None, LogStand::UserHardLink,
                                   LogStand::None},
                      LogStandCase{"FolderIsALink", LogStand::None, LogStand::None, LogStand::UserLink},
                      LogStandCase{"FolderIsAFile", LogStand::None, LogStand::None, LogStand::File}),
    [](const ::testing::TestParamInfo<LogStandCase>& info) { return std::string(info.param.name); });

} // namespace
