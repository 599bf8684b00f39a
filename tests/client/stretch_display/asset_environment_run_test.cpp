// The built client started as the asset test environment, as a developer
// runs it: it plays, shows and loads each kind of asset in turn, the
// developer presses a key in each window (or closes it), and the run ends
// with code 0 after the last key (standard input is empty, which counts as
// a key) without the game window ever opening. The volumes it plays at are
// its own: the player's settings stay as they were, also when the run is
// ended before its key.

#include "client_window_run.h"
#include "platform/x11_display.h"
#include "support/fake_http_server.h"
#include "support/graphics/x_control.h"
#include "support/silent_audio.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using clientrun::ClientProgram;

// Half a second of a tone, written in the file's format.
bool writeAssetRunTone(const std::string& path, double frequency)
{
    (void)testsupport::silentAudioDevice;
    std::vector<sf::Int16> samples(22050 / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(8000.0 * std::sin(2.0 * 3.14159265358979 * frequency * double(i) / 22050.0));
    sf::SoundBuffer buffer;
    return buffer.loadFromSamples(samples.data(), samples.size(), 1, 22050) && buffer.saveToFile(path);
}

// Presses a key in the window of that title (or asks the window to close)
// until it is gone; false when it never came or never went.
bool endWindow(const testsupport::x::Connection& x, pid_t pid, const std::string& title, bool byKey,
               bool& gameWindowSeen)
{
    unsigned long window = 0;
    const bool came = clientrun::waitUntil(pid, [&] {
        gameWindowSeen = gameWindowSeen || x.findWindow("Corvessa Beta 0.5", pid) != 0;
        return (window = x.findWindow(title, pid)) != 0;
    });
    if (!came)
        return false;
    return clientrun::waitUntil(pid, [&] {
        if (x.findWindow(title, pid) == 0)
            return true;
        if (byKey) {
            x.focus(window);
            x.tapKey(XK_space);
        } else {
            x.requestClose(window);
        }
        return false;
    });
}

TEST(AssetEnvironmentRun, PlaysShowsAndLoadsEachAssetThenEndsAfterOneKey)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.status = 404;
        return reply;
    });
    ClientProgram client;
    client.environment.push_back("ALSOFT_DRIVERS=null");
    testsupport::writeBytes(client.program / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");
    testsupport::writeBytes(client.program / "Configuration/client.ini", "testEnvironment=asset\r\n");
    for (const char* folder : {"Sound", "Music", "Graphics", "Graphics/UI", "Data"})
        std::filesystem::create_directories(client.program / folder);
    ASSERT_TRUE(writeAssetRunTone(client.program / "Sound/alert.wav", 660.0));
    ASSERT_TRUE(writeAssetRunTone(client.program / "Music/a.ogg", 440.0));
    sf::Image splash;
    splash.create(200, 100, sf::Color(200, 60, 40));
    ASSERT_TRUE(splash.saveToFile(client.program / "Graphics/UI/splash.png"));
    testsupport::writeBytes(client.program / "Data/LoreData.ini",
                            "[1]\r\nr=1\r\ntext=first\r\ntrigger=auto\r\nx=1\r\ny=1\r\nz=1\r\n"
                            "[2]\r\nr=2\r\ntext=second\r\ntrigger=activate\r\nx=2\r\ny=2\r\nz=2\r\n");

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    bool gameWindowSeen = false;
    // The last window is closed instead of keyed.
    const std::pair<const char*, bool> windows[] = {{"assetTestImageCollection()", true},
                                                    {"assetTestImageSingle()", true},
                                                    {"assetTestImageStrip()", true},
                                                    {"assetTestProviderDefaultGraphic()", false}};
    for (const auto& [title, byKey] : windows) {
        if (!endWindow(x, pid, title, byKey, gameWindowSeen)) {
            ClientProgram::wait(pid, std::chrono::seconds(0));
            FAIL() << "no window " << title << "\n" << client.output() << client.error();
        }
    }
    const int status = ClientProgram::wait(pid, std::chrono::seconds(clientrun::stepLimit));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.output() << client.error();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(gameWindowSeen);

    const std::vector<std::string> out = clientrun::splitLines(client.output());
    const std::vector<std::string> wanted = {"Testing started!",
                                             "Test: assetTestMusic()",
                                             "Playing random: #",
                                             "Test: assetTestAudioSound()",
                                             "Playing: 'alert'",
                                             "Test: assetTestFactory()",
                                             "Test: assetTestImageCollection()",
                                             "Test: assetTestImageSingle()",
                                             "Test: assetTestImageStrip()",
                                             "Test: assetTestProvider()",
                                             "Test: assetTestProviderDefaultGraphic()",
                                             "Test: assetTestProviderDefaultSound()",
                                             "Test: assetTestProviderDefaultMusic()",
                                             "Test: assetTestTextLore()",
                                             "Loaded 2 lores!",
                                             "Test: assetTestTextShader()",
                                             "Testing finished!"};
    // Each wanted line in turn, as the start of an output line; the asset
    // messages lie between them.
    std::size_t next = 0;
    for (const std::string& line : out) {
        if (next < wanted.size() && line.rfind(wanted[next], 0) == 0)
            ++next;
    }
    EXPECT_EQ(next, wanted.size()) << "missing from here: " << (next < wanted.size() ? wanted[next] : "") << "\n"
                                   << client.output();
    EXPECT_EQ(std::count(out.begin(), out.end(), "No display, window skipped."), 0);
}

// The settings files the player has, with their bytes.
std::map<std::string, std::string> settingsFiles(const ClientProgram& client)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : testsupport::entryNames(client.program / "Configuration"))
        files[name] = testsupport::readBytes(client.program / ("Configuration/" + name));
    return files;
}

// The run sets both volumes to 50 for itself. After its last key it ends
// with code 0 and saves nothing; ended from outside while it waits for a key
// (SIGTERM, or Ctrl+C at its console), it ends there, with code 0 as well,
// and saves nothing either. No display: the window tests are skipped.
TEST(AssetEnvironmentRun, LeavesThePlayersSettingsAsTheyWere)
{
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.status = 404;
        return reply;
    });
    struct Row {
        const char* name;
        int signal; // 0: the console's keys are all there
    };
    const Row rows[] = {{"after its last key", 0}, {"SIGTERM before its key", SIGTERM}, {"Ctrl+C before its key", SIGINT}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClientProgram client;
        client.environment.push_back("ALSOFT_DRIVERS=null");
        testsupport::writeBytes(client.program / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");
        testsupport::writeBytes(client.program / "Configuration/client.ini", "testEnvironment=asset\r\n");
        testsupport::writeBytes(client.program / "Configuration/audio.ini", "musicVolume=80\r\nsoundVolume=10\r\n");
        const std::map<std::string, std::string> before = settingsFiles(client);

        // A console that stays open and gives no key until it is closed.
        int console = -1;
        if (row.signal != 0) {
            const std::string keys = client.xdg / "console";
            ASSERT_EQ(::mkfifo(keys.c_str(), 0600), 0);
            console = ::open(keys.c_str(), O_RDWR);
            ASSERT_GE(console, 0);
            client.through = {"/bin/sh", "-c", "exec \"$0\" < '" + keys + "'"};
        }
        const pid_t pid = client.start();
        if (row.signal != 0) {
            const bool waiting = clientrun::waitUntil(
                pid, [&] { return client.output().find("Test: assetTestMusic()\n") != std::string::npos; });
            EXPECT_TRUE(waiting) << client.output() << client.error();
            ::kill(pid, row.signal);
        }
        const int status = ClientProgram::wait(pid);
        if (console >= 0)
            ::close(console);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.output() << client.error();
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // The start's own loading adds the groups the player had no file
        // for, empty, and a backup; the player's files stay byte for byte.
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(testsupport::readBytes(client.program / ("Configuration/" + name)), bytes) << name;
        const std::string out = client.output();
        if (row.signal != 0) {
            // Ended at the key the first test waited for.
            EXPECT_EQ(out.find("Test: assetTestAudioSound()"), std::string::npos) << out;
            EXPECT_EQ(out.find("Testing finished!"), std::string::npos) << out;
        } else {
            EXPECT_NE(out.find("\nTesting finished!\n"), std::string::npos) << out;
        }
    }
}

} // namespace
