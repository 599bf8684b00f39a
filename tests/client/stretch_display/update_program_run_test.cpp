// The built client started under a display with something in the place of
// the waiting update program "Update.patch", beside an installed "Update":
// a regular file takes the installed program's place; a link (to nothing, to
// a file of the user's) or a FIFO is named once in the log and left where it
// stands, and the installed program and the user's file stay as they were.

#include "client_window_run.h"
#include "platform/x11_display.h"
#include "support/graphics/x_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using clientrun::ClientProgram;

enum class WaitingUpdate { Regular, DanglingLink, UserLink, Fifo };

struct WaitingUpdateCase {
    const char* name;
    WaitingUpdate stand;
};

// Counts the times text stands in haystack.
std::size_t occurrencesOf(const std::string& haystack, const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + text.size()))
        ++count;
    return count;
}

class UpdateProgramRun : public ::testing::TestWithParam<WaitingUpdateCase> {};

TEST_P(UpdateProgramRun, OnlyARegularFileTakesTheInstalledProgramsPlace)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    const WaitingUpdateCase& row = GetParam();

    ClientProgram client;
    testsupport::TempFolder user("cvaclient_user");
    const std::string precious = user / "precious";
    testsupport::writeBytes(precious, "the player's");
    testsupport::writeBytes(client.program / "Configuration/logging.ini",
                            "fileLogging=true\r\nlauncherLevel=Info\r\n");
    const std::string update = client.program / "Update";
    const std::string patch = client.program / "Update.patch";
    testsupport::writeBytes(update, "#!/bin/sh\necho installed\n");
    ASSERT_EQ(::chmod(update.c_str(), 0755), 0);
    switch (row.stand) {
    case WaitingUpdate::Regular:
        testsupport::writeBytes(patch, "#!/bin/sh\necho new\n");
        ASSERT_EQ(::chmod(patch.c_str(), 0755), 0);
        break;
    case WaitingUpdate::DanglingLink:
        ASSERT_EQ(::symlink((user / "gone").c_str(), patch.c_str()), 0);
        break;
    case WaitingUpdate::UserLink:
        ASSERT_EQ(::symlink(precious.c_str(), patch.c_str()), 0);
        break;
    case WaitingUpdate::Fifo:
        ASSERT_EQ(::mkfifo(patch.c_str(), 0644), 0);
        break;
    }
    const std::filesystem::file_type standing = std::filesystem::symlink_status(patch).type();

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    if (window == 0) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no window came\n" << client.error();
    }
    // The launcher's server check comes after the cleanup of the start.
    EXPECT_TRUE(clientrun::waitUntil(pid, [&] {
        for (const std::string& line : client.infoLines("launcher"))
            if (line.rfind("Found ", 0) == 0)
                return true;
        return false;
    })) << "the launcher never listed its servers\n"
        << client.error();
    const int status = clientrun::quitThroughTheQuitWindow(x, window, pid);
    client.expectCleanEndWithoutPatcher(status);

    const std::string log = clientrun::combinedLog(client);
    const std::vector<std::string> launcher = client.infoLines("launcher");
    EXPECT_EQ(testsupport::readBytes(precious), "the player's");
    // Read only as a regular file: a FIFO moved in its place would hold the
    // read.
    ASSERT_EQ(std::filesystem::symlink_status(update).type(), std::filesystem::file_type::regular);
    EXPECT_FALSE(testsupport::exists(client.program / "Update.old"));
    if (row.stand == WaitingUpdate::Regular) {
        EXPECT_TRUE(clientrun::hasLine(launcher, "Renamed 'Update.patch' to 'Update'!")) << log;
        EXPECT_EQ(testsupport::readBytes(update), "#!/bin/sh\necho new\n");
        EXPECT_FALSE(testsupport::exists(patch));
        EXPECT_EQ(log.find("Refused waiting update program"), std::string::npos) << log;
        return;
    }
    const std::string reason = row.stand == WaitingUpdate::Fifo ? "it is not a regular file" : "it is a symbolic link";
    EXPECT_EQ(occurrencesOf(log, "Warning> Refused waiting update program 'Update.patch', " + reason + "!"), 1u)
        << log;
    EXPECT_FALSE(clientrun::hasLine(launcher, "Renamed 'Update.patch' to 'Update'!")) << log;
    EXPECT_EQ(testsupport::readBytes(update), "#!/bin/sh\necho installed\n");
    EXPECT_EQ(std::filesystem::symlink_status(patch).type(), standing);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpdateProgramRun,
                         ::testing::Values(WaitingUpdateCase{"Regular", WaitingUpdate::Regular},
                                           WaitingUpdateCase{"DanglingLink", WaitingUpdate::DanglingLink},
                                           WaitingUpdateCase{"UserLink", WaitingUpdate::UserLink},
                                           WaitingUpdateCase{"Fifo", WaitingUpdate::Fifo}),
                         [](const ::testing::TestParamInfo<WaitingUpdateCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
