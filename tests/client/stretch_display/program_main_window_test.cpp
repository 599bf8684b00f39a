// The built client under a display: it opens its window, walks its whole
// start-up to the launcher, and ends with code 0 when the player quits there
// through the quit window.

#include "client_window_run.h"
#include "platform/x11_display.h"
#include "support/fake_http_server.h"
#include "support/graphics/x_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <functional>
#include <thread>

namespace {

using clientrun::ClientProgram;
using clientrun::splitLines;

// Starts the client on its own display, waits for its window and for the
// launcher's server check, then leaves through the quit window, as a player
// who quits at the launcher. Returns the exit status (-1 when the window
// never came). The window's size is checked on the way.
int runToTheLauncherAndQuit(ClientProgram& client, const std::string& displayName)
{
    const pid_t pid = client.start(displayName);
    const testsupport::x::Connection x(displayName);
    if (!x.isOpen()) {
        ADD_FAILURE() << "cannot open " << displayName;
        return ClientProgram::wait(pid, std::chrono::seconds(0));
    }
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    if (window == 0) {
        ADD_FAILURE() << "no window titled \"Corvessa Beta 0.5\"\n" << client.error();
        return ClientProgram::wait(pid, std::chrono::seconds(0));
    }
    EXPECT_EQ(x.size(window), std::make_pair(1024, 768));

    const bool checked = clientrun::waitUntil(pid, [&] {
        for (const std::string& line : client.infoLines("launcher"))
            if (line.rfind("Found ", 0) == 0)
                return true;
        return false;
    });
    EXPECT_TRUE(checked) << "the launcher never listed its servers\n" << client.error();
    return clientrun::quitThroughTheQuitWindow(x, window, pid);
}

TEST(ProgramMainWindow, OpensItsWindowRunsItsStartUpAndEndsWithZeroWhenClosed)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    ClientProgram client;
    const int status = runToTheLauncherAndQuit(client, server.name());
    client.expectCleanEndWithoutPatcher(status);

    // The start-up's lines in order; the environment lines sit between
    // "Environment info..." and "Starting Winsock...".
    const std::vector<std::string> lines = client.clientInfoLines();
    const std::vector<std::string> before = {
        "Starting CVAClient...",        "Initializing game variables...", "Initialize fields...",
        "Initializing game window...",  "Loading buffers...",             "Testing system speed...",
        "Getting video type...",        "Loading images...",              "Loading fonts...",
        "Loading shaders...",           "Loading data...",                "Initializing game sounds...",
        "Loading item descriptions...", "Loading assets into memory...",  "Testing shader support..."};
    ASSERT_GE(lines.size(), before.size() + 8);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(before.size())), before);
    std::size_t at = before.size();
    EXPECT_EQ(lines[at].rfind("Using OpenGL version: ", 0), 0u) << lines[at];
    const std::vector<std::string> middle = {"Shaders are supported and ready to use!", "Preparing the GUI...",
                                             "Initializing Particle engine...", "Initializing game state...",
                                             "Environment info..."};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(at + 1),
                                       lines.begin() + static_cast<long>(at + 1 + middle.size())),
              middle);
    at += 1 + middle.size();
    const auto winsock = std::find(lines.begin(), lines.end(), "Starting Winsock...");
    ASSERT_NE(winsock, lines.end());
    const std::vector<std::string> environment(lines.begin() + static_cast<long>(at), winsock);
    EXPECT_NE(std::find(environment.begin(), environment.end(), "cwd = " + client.program.path()), environment.end());
    EXPECT_NE(std::find(environment.begin(), environment.end(), "w6+ = true"), environment.end());
    // The player quit at the launcher, which listed the build's fixed
    // servers since its web API cannot be reached: the loop never started.
    EXPECT_EQ(winsock + 1, lines.end());
    const std::vector<std::string> launcher = client.infoLines("launcher");
    const std::vector<std::string> check = {"Checking servers...", "Found 3 server(s)!"};
    EXPECT_TRUE(std::search(launcher.begin(), launcher.end(), check.begin(), check.end()) != launcher.end());

    const std::string log = testsupport::readBytes(client.program / "Log/" + [&] {
        for (const std::string& name : testsupport::entryNames(client.program / "Log"))
            if (name.find(".combine.log") != std::string::npos)
                return name;
        return std::string();
    }());
    for (const char* absent : {"Initializing background space parallax...", "Winsock failed", "Unclean client exit!"})
        EXPECT_EQ(log.find(absent), std::string::npos) << absent;

    // The configuration was saved at exit, and nothing crashed.
    const std::vector<std::string> configuration = testsupport::entryNames(client.program / "Configuration");
    EXPECT_NE(std::find(configuration.begin(), configuration.end(), "client.ini"), configuration.end());
    EXPECT_NE(std::find(configuration.begin(), configuration.end(), "video.ini"), configuration.end());
    for (const std::string& name : testsupport::entryNames(client.program / "Data"))
        EXPECT_FALSE(name.size() >= 4 && name.compare(name.size() - 4, 4, ".dmp") == 0) << name;
}

// A player who quits while the launcher still waits for the server list:
// the client ends from inside the launcher's loop, with code 0, while the
// request is still under way.
TEST(ProgramMainWindow, QuittingDuringTheServerCheckEndsWithZero)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target.rfind("/?get=status", 0) == 0)
            reply.silence = std::chrono::milliseconds(60000);
        else
            reply.status = 404;
        return reply;
    });
    ClientProgram client;
    testsupport::writeBytes(client.program / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    const bool checking = clientrun::waitUntil(
        pid, [&] { return clientrun::hasLine(client.infoLines("launcher"), "Checking servers..."); });
    if (window == 0 || !checking) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "the server check never began\n" << client.error();
    }
    const int status = clientrun::quitThroughTheQuitWindow(x, window, pid);
    client.expectCleanEndWithoutPatcher(status);
    for (const std::string& line : client.infoLines("launcher"))
        EXPECT_EQ(line.rfind("Found ", 0), std::string::npos) << line;
    EXPECT_EQ(clientrun::combinedLog(client).find("Unclean client exit!"), std::string::npos);
}

// The client's window shows and its launcher has listed the servers.
void waitForTheLauncher(const ClientProgram& client, const testsupport::x::Connection& x, pid_t pid)
{
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    const bool listed = clientrun::waitUntil(pid, [&] {
        for (const std::string& line : client.infoLines("launcher"))
            if (line.rfind("Found ", 0) == 0)
                return true;
        return false;
    });
    if (window == 0 || !listed) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no launcher came\n" << client.error();
    }
}

// A client ended from outside at the launcher (the session's SIGHUP, a
// SIGTERM from a shutdown or a kill): it leaves as Quit does, with code 0,
// and its settings are written, which a first start only does at its end.
TEST(ProgramMainWindow, AnEndSignalAtTheLauncherEndsWithZeroAndSavesTheSettings)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ClientProgram client;
        const pid_t pid = client.start(server.name());
        const testsupport::x::Connection x(server.name());
        ASSERT_TRUE(x.isOpen());
        ASSERT_NO_FATAL_FAILURE(waitForTheLauncher(client, x, pid));
        ASSERT_EQ(testsupport::readBytes(client.program / "Configuration/video.ini"), "");
        ::kill(pid, signal);
        const int status = ClientProgram::wait(pid, std::chrono::seconds(20));
        ASSERT_NE(status, -1) << "the client still ran 20 s after the signal\n" << client.error();
        client.expectCleanEndWithoutPatcher(status);
        EXPECT_NE(testsupport::readBytes(client.program / "Configuration/video.ini").find("resolutionWidth="),
                  std::string::npos);
        EXPECT_EQ(clientrun::combinedLog(client).find("Unclean client exit!"), std::string::npos);
    }
}

// A crash at the launcher whose dump name is a second name (a hard link) of
// a file of the user's: the dump is written as a new file in that name's
// place, named on standard error, and the user's file keeps its bytes. The
// dump's name holds the second of the crash, so every name of the next
// minute is such a link.
TEST(ProgramMainWindow, ACrashDumpIsANewFileWhereItsNameIsASecondNameOfAUsersFile)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    ClientProgram client;
    testsupport::TempFolder user("cvaclient_user");
    const std::string precious = user / "precious.txt";
    testsupport::writeBytes(precious, "precious");
    const std::string dumps = client.program / "Data";
    ASSERT_EQ(::mkdir(dumps.c_str(), 0755), 0);
    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    ASSERT_NO_FATAL_FAILURE(waitForTheLauncher(client, x, pid));

    std::vector<std::string> linked;
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now - 2; second <= now + 60; ++second) {
        std::tm utc {};
        ASSERT_NE(::gmtime_r(&second, &utc), nullptr);
        char stamp[32];
        ASSERT_GT(std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &utc), 0u);
        linked.push_back(dumps + "/UNKNOWN_0.5.35.1714_" + stamp + ".dmp");
        ASSERT_EQ(::link(precious.c_str(), linked.back().c_str()), 0) << linked.back();
    }
    ::kill(pid, SIGSEGV);
    const int status = ClientProgram::wait(pid, std::chrono::seconds(20));
    ASSERT_NE(status, -1) << "the client still ran 20 s after the signal\n" << client.error();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;

    const std::vector<std::string> err = splitLines(client.error());
    const auto written = std::find(err.begin(), err.end(), "A MiniDump file has been written!");
    ASSERT_TRUE(written != err.end() && written + 1 != err.end()) << client.error();
    const std::string dump = *(written + 1);
    ASSERT_NE(std::find(linked.begin(), linked.end(), dump), linked.end()) << dump;
    EXPECT_EQ(std::count(err.begin(), err.end(),
                         "Crash dump file \"" + dump + "\" has a second name (a hard link), writing a new file in its place!"),
              1)
        << client.error();
    EXPECT_EQ(testsupport::readBytes(precious), "precious");
    struct stat info {};
    ASSERT_EQ(::lstat(dump.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_nlink, 1u);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(testsupport::readBytes(dump).find("Signal: 11 SIGSEGV\n"), std::string::npos);
}

// The X server gone while the launcher waits for the player (a session
// that ended): the client ends with code 1 naming the display, having
// written its settings, and a new start in the same folders takes the
// single-instance lock again and reaches its window.
TEST(ProgramMainWindow, ADisplayLostAtTheLauncherEndsWithOneAndTheNextStartRuns)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    ClientProgram client;
    {
        testsupport::x::PrivateDisplay server;
        if (server.name().empty())
            GTEST_SKIP() << "no Xvfb to start";
        const pid_t pid = client.start(server.name());
        {
            const testsupport::x::Connection x(server.name());
            ASSERT_TRUE(x.isOpen());
            ASSERT_NO_FATAL_FAILURE(waitForTheLauncher(client, x, pid));
        }
        const std::string name = server.name();
        server.stop();
        const int status = ClientProgram::wait(pid, std::chrono::seconds(20));
        ASSERT_NE(status, -1) << "the client still ran 20 s after its display went\n" << client.error();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_TRUE(clientrun::hasLine(splitLines(client.error()),
                                       "CVAClient: ended after the X display \"" + name + "\" was lost."))
            << client.error();
        EXPECT_NE(testsupport::readBytes(client.program / "Configuration/video.ini").find("resolutionWidth="),
                  std::string::npos);
    }
    testsupport::x::PrivateDisplay next;
    ASSERT_FALSE(next.name().empty());
    const int status = runToTheLauncherAndQuit(client, next.name());
    client.expectCleanEndWithoutPatcher(status);
}

// The start-up route of the real client: it carries out the cleanup, checks
// its version against the web API and loads the changelogs, then the
// launcher lists the web API's servers.
TEST(ProgramMainWindow, TheStartUpRouteCleansUpAndChecksTheVersionBeforeTheLoop)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target == "/?GetServerChangelog")
            reply.body = "Server notes";
        else if (request.target.rfind("/?get=status", 0) == 0)
            reply.body = "Main\t127.0.0.1\t4005\t3\tOnline\n";
        else
            reply.body = "12";
        return reply;
    });
    ClientProgram client;
    testsupport::writeBytes(client.program / "Configuration/logging.ini",
                            "fileLogging=true\r\nlauncherLevel=Info\r\n");
    testsupport::writeBytes(client.program / "version", "12");
    testsupport::writeBytes(client.program / "Changelog.xml",
                            "<?xml version=\"1.0\"?>\n<patches>\n  <patch version=\"1.2\">\n"
                            "    <launcher><item>Faster list</item></launcher>\n"
                            "    <client version=\"0.5.35\"><change>Fixed chat</change></client>\n"
                            "  </patch>\n</patches>\n");
    testsupport::writeBytes(client.program / "old.log", "old");
    ::mkdir((client.program / "Data").c_str(), 0700);
    testsupport::writeBytes(client.program / "Data/Cleanup.ini", "[deleteOnce]\nold.log=\n");
    testsupport::writeBytes(client.program / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");

    const int status = runToTheLauncherAndQuit(client, server.name());
    client.expectCleanEndWithoutPatcher(status);

    const std::vector<std::string> lines = client.infoLines("launcher");
    const std::vector<std::string> route = {"Performing cleanup...", "Deleted 'old.log'! (once)", "Checking update...",
                                            "Latest version detected! (12)", "Loading changelog...",
                                            "Checking servers...", "Found 1 server(s)!"};
    ASSERT_GE(lines.size(), route.size()) << client.error();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(route.size())), route);
    EXPECT_FALSE(testsupport::exists(client.program / "old.log"));
    EXPECT_EQ(testsupport::readBytes(client.program / "Data/Cleanup.ini"),
              ";Do not change this file!\r\n\r\n[deleteOnce]\r\n");
}

// A crafted cleanup file whose key a trimming of blanks would turn into
// ".." asks the real client to delete the folder above its own. The client
// refuses it, and the folder beside the installation keeps its file.
TEST(ProgramMainWindow, TheCleanupNeverLeavesTheProgramFolder)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        reply.body = request.target.rfind("/?get=status", 0) == 0 ? "Main\t127.0.0.1\t4005\t3\tOnline\n" : "12";
        return reply;
    });
    testsupport::TempFolder root("cleanup_proof");
    ::mkdir((root / "sibling").c_str(), 0700);
    testsupport::writeBytes(root / "sibling/file", "keep");
    ClientProgram client(root.path());
    testsupport::writeBytes(client.program / "Configuration/logging.ini",
                            "fileLogging=true\r\nlauncherLevel=Info\r\n");
    testsupport::writeBytes(client.program / "version", "12");
    ::mkdir((client.program / "Data").c_str(), 0700);
    testsupport::writeBytes(client.program / "Data/Cleanup.ini", "[delete]\n.. /=\n");
    testsupport::writeBytes(client.program / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");

    const int status = runToTheLauncherAndQuit(client, server.name());
    client.expectCleanEndWithoutPatcher(status);

    EXPECT_EQ(testsupport::readBytes(root / "sibling/file"), "keep");
    EXPECT_EQ(testsupport::readBytes(client.program / "version"), "12");
    EXPECT_NE(clientrun::combinedLog(client).find("Refused cleanup path '.. /'!"), std::string::npos)
        << clientrun::combinedLog(client);
    EXPECT_EQ(testsupport::readBytes(client.program / "Data/Cleanup.ini"),
              ";Do not change this file!\r\n\r\n[delete]\r\n.. /=\r\n");
}

// A link in the place of the settings' backup folder: the real client skips
// every backup there and names the link once in the day's log, at its first
// save; nothing is written behind the link.
TEST(ProgramMainWindow, ALinkedBackupFolderIsNamedOnceInTheLog)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    testsupport::TempFolder elsewhere("backup_elsewhere");
    ClientProgram client;
    testsupport::writeBytes(client.program / "Configuration/logging.ini", "fileLogging=true\r\n");
    const std::string link = client.program / "Configuration/Backup";
    ASSERT_EQ(::symlink(elsewhere.path().c_str(), link.c_str()), 0);

    const int status = runToTheLauncherAndQuit(client, server.name());
    client.expectCleanEndWithoutPatcher(status);

    const std::string log = clientrun::combinedLog(client);
    const std::string named =
        "Warning> Configurator::save '" + link + "' is a link, not a folder: no backup is written or deleted there!";
    std::size_t count = 0;
    for (const std::string& line : splitLines(log))
        if (line.rfind("[settings] ", 0) == 0 && line.find(named) != std::string::npos)
            ++count;
    EXPECT_EQ(count, 1u) << log;
    EXPECT_TRUE(elsewhere.entries().empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

} // namespace
