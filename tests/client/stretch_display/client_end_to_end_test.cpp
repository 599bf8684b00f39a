// The road from start to game, end to end: the built client on a demo data
// folder finds its server through a web API over verified TLS, shows the
// launcher, logs the stored character in on a player's click, and ends with
// code 0 when the player quits through the quit window. Only X events reach
// the client; everything else is read from what it writes.

#include "client_window_run.h"
#include "platform/x11_display.h"
#include "support/fake_game_server.h"
#include "support/fake_tls_server.h"
#include "support/graphics/x_control.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using clientrun::ClientProgram;

// The digits of the build's web API token, which the status request carries.
const char* const tokenDigits = "7302948561730294856173029485617302948561730";

// One expected line of the combined log: "[channel] <date time> Level> text".
struct LogLine {
    std::string channel;
    std::string level;
    std::string text;
};

bool matches(const std::string& line, const LogLine& expected)
{
    if (line.rfind("[" + expected.channel + "] ", 0) != 0)
        return false;
    const std::string marker = " " + expected.level + "> ";
    const std::size_t at = line.find(marker);
    return at != std::string::npos && line.substr(at + marker.size()) == expected.text;
}

// The expected lines in their order, other lines between them allowed; the
// first one not found, or "" when all were.
std::string firstMissingInOrder(const std::vector<std::string>& lines, const std::vector<LogLine>& expected)
{
    auto at = lines.begin();
    for (const LogLine& wanted : expected) {
        at = std::find_if(at, lines.end(), [&](const std::string& line) { return matches(line, wanted); });
        if (at == lines.end())
            return "[" + wanted.channel + "] " + wanted.level + "> " + wanted.text;
        ++at;
    }
    return "";
}

// The window's picture beside the test binary, for a look after a failure.
void saveScreenshot(const testsupport::x::Connection& x, unsigned long window, const std::string& name)
{
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = x.rgba(window, width, height);
    const std::string path = clientrun::besideTheBinary(name);
    if (pixels.empty() || path.empty())
        return;
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), pixels.data());
    image.saveToFile(path);
}

std::string everythingUnder(const std::string& folder)
{
    std::string bytes;
    for (const std::string& name : testsupport::entryNames(folder))
        bytes += testsupport::readBytes(folder + "/" + name);
    return bytes;
}

// The web API as the launcher asks it: the server status names one game
// server, "Testserver" at the given port, online; anything else is not here.
testsupport::FakeHttpServer::Handler statusNaming(const std::string& gamePort)
{
    return [gamePort](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target.rfind("/?get=status&token=", 0) == 0) {
            reply.body = "Testserver\t127.0.0.1\t" + gamePort + "\t1\tOnline\n";
        } else {
            reply.status = 404;
            reply.body = "not here";
        }
        return reply;
    };
}

// The demo data in the client's program folder, and the web API at the fake.
void prepareProgram(const ClientProgram& client, const testsupport::FakeTlsServer& api)
{
    const std::string demo =
        std::string("'" CVADEMODATA_PROGRAM "' '") + client.program.path() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(demo.c_str()), 0);
    testsupport::writeBytes(client.program / "Services.ini",
                            "[api]\r\nurl=" + api.url("/") + "\r\ncaFile=test-ca.pem\r\n");
    testsupport::writeBytes(client.program / "test-ca.pem", api.certificatePem());
}

TEST(ClientEndToEnd, APlayerLogsInFromTheLauncherAndQuits)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";

    testsupport::FakeGameServer game;
    const std::string gamePort = std::to_string(game.port());
    testsupport::FakeTlsServer api(statusNaming(gamePort));

    ClientProgram client;
    ASSERT_NO_FATAL_FAILURE(prepareProgram(client, api));
    testsupport::writeBytes(client.program / "Configuration/logging.ini",
                            "fileLogging=true\r\nlogLevel=All\r\nlauncherLevel=Info\r\n"
                            "networkLevel=Debug\r\nmessageLevel=Debug\r\n");
    testsupport::writeBytes(client.program / "Configuration/client.ini",
                            "debug=true\r\nlastCharacter=alba\r\nlastAddress=127.0.0.1\r\nlastPort=" + gamePort
                                + "\r\n");
    testsupport::writeBytes(client.program / "Configuration/characters.ini",
                            "[character.Alba]\r\npassword=abcd1\r\n");
    ::chmod((client.program / "Configuration/characters.ini").c_str(), 0600);

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    const bool listed = clientrun::waitUntil(
        pid, [&] { return clientrun::hasLine(client.infoLines("launcher"), "Found 1 server(s)!"); });
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    if (!listed || window == 0) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no launcher with the server came\n" << client.error();
    }

    // The launcher shows a few frames after its log line, and a click on a
    // hidden window does nothing: the click on Login repeats until the
    // logon arrives.
    bool screenshotTaken = false;
    const bool loggedOn = clientrun::waitUntil(
        pid,
        [&] {
            if (game.waitForSegments(1, std::chrono::milliseconds(1000)))
                return true;
            if (!screenshotTaken) {
                saveScreenshot(x, window, "ClientEndToEnd-launcher.png");
                screenshotTaken = true;
            }
            x.click(window, 512, 503);
            return false;
        });
    if (!loggedOn) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no logon reached the game server\n" << client.error();
    }
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.front().type, 109);
    EXPECT_EQ(segments.front().data, "#Logon?Alba|abcd1|0|35|");

    const int status = clientrun::quitThroughTheQuitWindow(x, window, pid);
    client.expectCleanEndWithoutPatcher(status);

    const std::vector<std::string> lines = clientrun::splitLines(clientrun::combinedLog(client));
    const std::vector<LogLine> road = {
        {"client", "Info", "Starting Winsock..."},
        {"launcher", "Info", "Checking servers..."},
        {"launcher", "Info", "Found 1 server(s)!"},
        {"client", "Info", "Starting event loop..."},
        {"network", "Debug", "Setting port to '" + gamePort + "'."},
        {"network", "Debug", "Setting address to '127.0.0.1'."},
        {"network", "Debug", "Initializing in thread."},
        {"message", "Debug", "out_input() size=23 txt='#Logon?Alba|***|0|35|'"},
    };
    EXPECT_EQ(firstMissingInOrder(lines, road), "");
    const std::string log = clientrun::combinedLog(client);
    EXPECT_EQ(log.find("Invalid launcher state!"), std::string::npos);
    EXPECT_EQ(log.find("Unclean client exit!"), std::string::npos);

    // The login's choices, saved at exit, with the name as the launcher
    // writes it.
    const std::vector<std::string> settings =
        clientrun::splitLines(testsupport::readBytes(client.program / "Configuration/client.ini"));
    for (const std::string& line : {std::string("lastCharacter=Alba"), std::string("lastAddress=127.0.0.1"),
                                    "lastPort=" + gamePort})
        EXPECT_TRUE(clientrun::hasLine(settings, line)) << line;

    // The status request came over the verified connection; nothing else
    // was asked that this road needs.
    const std::vector<testsupport::ReceivedRequest> requests = api.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const testsupport::ReceivedRequest& request) {
        return request.target.rfind("/?get=status&token=", 0) == 0;
    }));

    // No secret in the logs or on the console.
    const std::string written = everythingUnder(client.program / "Log") + client.output() + client.error();
    EXPECT_EQ(written.find("abcd1"), std::string::npos);
    EXPECT_EQ(written.find(tokenDigits), std::string::npos);
}

// A player who stored 20,000 characters: the start-up reads them all and the
// launcher comes (its window and its server check are waited for, within the
// run's step limit), and at the end every character is saved again.
TEST(ClientEndToEnd, TwentyThousandStoredCharactersReachTheLauncher)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";

    testsupport::FakeTlsServer api(statusNaming("4000"));

    ClientProgram client;
    ASSERT_NO_FATAL_FAILURE(prepareProgram(client, api));
    testsupport::writeBytes(client.program / "Configuration/logging.ini",
                            "fileLogging=true\r\nlogLevel=All\r\nlauncherLevel=Info\r\n");
    // About 4.6 MB: a password and a few filled action slots each.
    constexpr int count = 20000;
    std::string characters;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        characters += "[character.Pilot" + n + "]\r\npassword=secret" + n + "\r\naction00=Heal\r\naction03=Scan\r\n"
                      "action07=Cloak\r\naction11=Warp drive\r\naction12=Repair\r\naction29=Jump\r\n\r\n";
    }
    testsupport::writeBytes(client.program / "Configuration/characters.ini", characters);
    ::chmod((client.program / "Configuration/characters.ini").c_str(), 0600);

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    const bool listed = window != 0 && clientrun::waitUntil(pid, [&] {
        return clientrun::hasLine(client.infoLines("launcher"), "Found 1 server(s)!");
    });
    if (!listed) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no launcher came\n" << client.error();
    }
    saveScreenshot(x, window, "ClientEndToEnd-many-characters.png");

    const int status = clientrun::quitThroughTheQuitWindow(x, window, pid);
    client.expectCleanEndWithoutPatcher(status);
    const std::string saved = testsupport::readBytes(client.program / "Configuration/characters.ini");
    std::size_t sections = 0;
    for (std::size_t at = saved.find("[character."); at != std::string::npos; at = saved.find("[character.", at + 1))
        ++sections;
    EXPECT_EQ(sections, static_cast<std::size_t>(count));
    EXPECT_NE(saved.find("password=secret19999\r\n"), std::string::npos);
}

} // namespace

namespace {

// The client on a full disk: its program folder, which is its data folder,
// is copied onto a small file system of its own (a tmpfs in a mount
// namespace of the client's alone), which is then filled to the last block.
// Made by the test itself as root, or in a user namespace of its own.
class FullDisk {
public:
    FullDisk()
    {
        if (::geteuid() != 0)
            namespaceArguments_ = {"--user", "--map-root-user"};
        const std::string probe = std::string("/usr/bin/unshare --mount ") + (::geteuid() != 0 ? "--user --map-root-user " : "")
                                  + "/bin/sh -c 'mount -t tmpfs -o size=1m tmpfs \"$0\"' /tmp >/dev/null 2>&1";
        available_ = std::system(probe.c_str()) == 0;
    }

    bool available() const { return available_; }

    // The client of the program folder started on the full disk mounted at
    // the mount point.
    void startThrough(ClientProgram& client, const std::string& mountPoint) const
    {
        const std::string script = client.xdg / "full-disk.sh";
        testsupport::writeBytes(script, "set -e\n"
                                        "mount -t tmpfs -o size=48m,mode=0755 tmpfs \"$2\"\n"
                                        "cp -a \"$1\"/. \"$2\"/\n"
                                        "dd if=/dev/zero of=\"$2/filler\" bs=4096 2>/dev/null || true\n"
                                        "exec \"$2/CVAClient\"\n");
        client.through = {"/usr/bin/unshare", "--mount"};
        client.through.insert(client.through.end(), namespaceArguments_.begin(), namespaceArguments_.end());
        client.through.insert(client.through.end(), {"/bin/sh", script, client.program.path(), mountPoint});
    }

private:
    std::vector<std::string> namespaceArguments_;
    bool available_ = false;
};

TEST(ClientEndToEnd, AFullDiskStillOffersTheStoredCharacterAndSaysSo)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    const FullDisk disk;
    if (!disk.available())
        GTEST_SKIP() << "no file system of the test's own can be mounted";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";

    testsupport::FakeGameServer game;
    const std::string gamePort = std::to_string(game.port());
    testsupport::FakeTlsServer api(statusNaming(gamePort));

    ClientProgram client;
    ASSERT_NO_FATAL_FAILURE(prepareProgram(client, api));
    testsupport::writeBytes(client.program / "Configuration/client.ini",
                            "lastCharacter=alba\r\nlastAddress=127.0.0.1\r\nlastPort=" + gamePort + "\r\n");
    const std::string characters = "[character.Alba]\r\npassword=abcd1\r\n";
    testsupport::writeBytes(client.program / "Configuration/characters.ini", characters);
    ::chmod((client.program / "Configuration/characters.ini").c_str(), 0600);
    const std::string mountPoint = client.xdg / "disk";
    ::mkdir(mountPoint.c_str(), 0700);
    disk.startThrough(client, mountPoint);

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    if (window == 0) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no window came\n" << client.output() << client.error();
    }

    // Over the title screen, before the launcher: an Error in red that names
    // the full disk. Its OK leads to the launcher.
    const auto redInTheDialog = [&] {
        int width = 0, height = 0;
        const std::vector<std::uint8_t> pixels = x.rgba(window, width, height);
        int red = 0;
        for (int row = 350; row < 420 && row < height; ++row)
            for (int column = 180; column < 850 && column < width; ++column) {
                const std::uint8_t* p = pixels.data() + 4 * (static_cast<std::size_t>(row) * width + column);
                red += p[0] > 150 && p[1] < 90 && p[2] < 90 ? 1 : 0;
            }
        return red;
    };
    const bool told = clientrun::waitUntil(pid, [&] { return redInTheDialog() > 400; });
    saveScreenshot(x, window, "ClientEndToEnd-full-disk.png");
    if (!told) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "nothing on the screen told of the full disk\n" << client.output() << client.error();
    }
    const bool closed = clientrun::waitUntil(pid, [&] {
        if (redInTheDialog() < 50)
            return true;
        x.click(window, 512, 401);
        return false;
    });
    ASSERT_TRUE(closed) << "the Error's OK did not close it";
    saveScreenshot(x, window, "ClientEndToEnd-full-disk-launcher.png");

    // The stored character was read: Login sends its logon.
    const bool loggedOn = clientrun::waitUntil(pid, [&] {
        if (game.waitForSegments(1, std::chrono::milliseconds(1000)))
            return true;
        x.click(window, 512, 503);
        return false;
    });
    if (!loggedOn) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no logon reached the game server\n" << client.error();
    }
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.front().data, "#Logon?Alba|abcd1|0|35|");

    // Nothing of the player's was emptied, and no temporary file of a save
    // stayed behind on the full disk; the failed permission tests left
    // their empty test files, which the clean-up of a later start takes.
    const std::string onDisk = "/proc/" + std::to_string(pid) + "/root" + mountPoint;
    EXPECT_EQ(testsupport::readBytes(onDisk + "/Configuration/characters.ini"), characters);
    for (const std::string& name : testsupport::entryNames(onDisk + "/Configuration"))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << onDisk << "/Configuration/" << name;
    std::size_t testFiles = 0;
    for (const std::string& name : testsupport::entryNames(onDisk)) {
        if (name.find(".tmp") == std::string::npos)
            continue;
        ++testFiles;
        EXPECT_TRUE(name.size() == 12 && name.compare(8, 4, ".tmp") == 0) << onDisk << "/" << name;
        EXPECT_EQ(testsupport::readBytes(onDisk + "/" + name), "") << onDisk << "/" << name;
    }
    EXPECT_GE(testFiles, 1u);

    // At its exit the settings cannot be saved on the full disk: standard
    // error names the file (or the folder that refused the test file) and
    // the reason, and the end is no success.
    const int status = clientrun::quitThroughTheQuitWindow(x, window, pid);
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << client.error();
    EXPECT_EQ(WEXITSTATUS(status), 3) << client.error();
    const std::vector<std::string> out = clientrun::splitLines(client.output());
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], "CVAClient v0.5.35.1714 has started!");
    EXPECT_EQ(out[1], "Patcher not found!");
    const std::vector<std::string> errors = clientrun::splitLines(client.error());
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
        return line.rfind("CVAClient: the settings could not be saved at exit: '" + mountPoint + "/Configuration", 0) == 0 &&
               line.find("' (" + std::string(std::strerror(ENOSPC)) + ")") != std::string::npos;
    })) << client.error();
}

} // namespace
