// The built client started as the interface test environment, as a developer
// runs it on the demo data: its own window opens, the close request brings
// the quit window, Q quits, and the run prints its progress and writes the
// test configuration once, with every key it read.

#include "client_window_run.h"
#include "platform/x11_display.h"
#include "support/graphics/generated_images.h"
#include "support/graphics/x_control.h"

#include <SFML/Graphics/Image.hpp>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using clientrun::ClientProgram;

const std::string guiTestTitle = "CVAClientcustom branch: guiTestRunner()";

// The demo data, and the two pictures only the test environment loads.
void prepareGuiTestProgram(ClientProgram& client)
{
    const std::string demo = std::string("'" CVADEMODATA_PROGRAM "' '") + client.program.path() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(demo.c_str()), 0);
    std::filesystem::create_directories(client.program / "Graphics/Test");
    sf::Image button;
    button.create(50, 125);
    for (unsigned band = 0; band < 5; ++band)
        for (unsigned y = band * 25; y < band * 25 + 25; ++y)
            for (unsigned x = 0; x < 50; ++x)
                button.setPixel(x, y, testsupport::frameColour(static_cast<int>(band) + 1));
    ASSERT_TRUE(button.saveToFile(client.program / "Graphics/Test/button_50x25.png"));
    ASSERT_TRUE(testsupport::makeNumberedStrip(16, 9).saveToFile(client.program / "Graphics/Test/frame_16x16_strip.png"));
    testsupport::writeBytes(client.program / "Configuration/client.ini", "testEnvironment=gui\r\n");
}

// Runs the client until its test window has opened and been quit through
// the quit window; the exit status.
int runUntilQuit(ClientProgram& client, const testsupport::x::PrivateDisplay& server, bool& titled)
{
    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    unsigned long window = 0;
    clientrun::waitUntil(pid, [&] { return (window = x.findWindow(guiTestTitle, pid)) != 0; });
    titled = window != 0;
    if (window == 0) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        return -1;
    }
    return clientrun::quitThroughTheQuitWindow(x, window, pid);
}

TEST(GuiTestProgram, OpensItsWindowQuitsThroughTheQuitWindowAndWritesItsConfigurationOnce)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    ClientProgram client;
    ASSERT_NO_FATAL_FAILURE(prepareGuiTestProgram(client));

    bool titled = false;
    const int status = runUntilQuit(client, server, titled);
    ASSERT_TRUE(titled) << client.output() << client.error();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.output() << client.error();
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string output = client.output();
    EXPECT_EQ(output.find("GUI test environment"), std::string::npos);
    // The runner's lines in order, the others (start-up, log and profiling
    // lines) between them.
    std::vector<std::string> out;
    for (const std::string& line : clientrun::splitLines(output))
        if (line.empty() || line == "Testing started!" || line == "Testing finished!"
            || line.rfind("Widgets total: ", 0) == 0)
            out.push_back(line);
    const auto started = std::find(out.begin(), out.end(), "Testing started!");
    ASSERT_NE(started, out.end()) << output;
    ASSERT_GE(out.end() - started, 6) << output;
    ASSERT_NE(started, out.begin());
    EXPECT_EQ(*(started - 1), "");
    EXPECT_EQ(*(started + 1), "");
    ASSERT_EQ(started[2].rfind("Widgets total: ", 0), 0u) << output;
    EXPECT_GT(std::stoi(started[2].substr(15)), 0);
    EXPECT_EQ(started[3], "Widgets total: 0");
    EXPECT_EQ(started[4], "");
    EXPECT_EQ(started[5], "Testing finished!");

    const std::string configuration = client.program / "Configuration/testEnvironment.gui.ini";
    const std::string written = testsupport::readBytes(configuration);
    EXPECT_EQ(written.rfind("profiler=1\r\nwatcher=1\r\nwidgets=1\r\nwindows=1\r\n\r\n", 0), 0u) << written;
    const std::string windowsHeader = "\r\n[testWindows]\r\n";
    const std::size_t windows = written.find(windowsHeader);
    ASSERT_NE(windows, std::string::npos) << written;
    const std::string firstWindowKeys = "guiTestWindow=1\r\nguiTestWindowAbout=1\r\n";
    EXPECT_EQ(written.substr(windows + windowsHeader.size(), firstWindowKeys.size()), firstWindowKeys);
    EXPECT_EQ(std::count(written.begin() + static_cast<std::ptrdiff_t>(windows), written.end(), '='), 25);
    // The 22 keys of the widget pages lie between, each once, as 1.
    const std::size_t widgets = written.find("\r\n[testWidgets]\r\n");
    ASSERT_NE(widgets, std::string::npos) << written;
    EXPECT_LT(widgets, windows);
    const std::string section = written.substr(widgets, windows - widgets);
    EXPECT_EQ(std::count(section.begin(), section.end(), '='), 22) << section;
    EXPECT_EQ(section.find("=0"), std::string::npos) << section;
    EXPECT_NE(section.find("\r\nguiTestWidgetButton=1\r\n"), std::string::npos) << section;
    EXPECT_NE(section.find("\r\nguiTestWidgetTreeBox=1\r\n"), std::string::npos) << section;
    const std::string lastKey = "guiTestWindowWatcher=1\r\n";
    EXPECT_EQ(written.compare(written.size() - lastKey.size(), lastKey.size(), lastKey), 0) << written;

    // A second run, with the file cut down to one key, leaves it as it is.
    testsupport::writeBytes(configuration, "widgets=1\r\n");
    const int second = runUntilQuit(client, server, titled);
    ASSERT_TRUE(titled) << client.output() << client.error();
    ASSERT_TRUE(WIFEXITED(second)) << "status " << second << "\n" << client.output() << client.error();
    EXPECT_EQ(WEXITSTATUS(second), 0);
    EXPECT_EQ(testsupport::readBytes(configuration), "widgets=1\r\n");
}

} // namespace
