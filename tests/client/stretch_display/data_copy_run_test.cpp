// The built client started from a program folder it may only copy from (one
// under /opt), whose data files are swapped with FIFOs again and again while
// the client prepares its data folder: every copy is made from the file that
// was checked, so a FIFO put in its place afterwards never holds the start.
// The window comes up, and each file is either copied whole or named as no
// regular file.

#include "client_window_run.h"
#include "file_swapper.h"
#include "platform/x11_display.h"
#include "support/graphics/x_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using clientrun::ClientProgram;

const std::vector<std::string> swappedFiles = {"Data/ar2x64.txt", "Data/ChatFilters.ini", "Data/Commands.txt",
                                               "Data/FloorRandom.ini", "Data/ItemDesc.0.tsv", "Data/Report.txt",
                                               "Data/xy2ang64.txt", "Data/xy2rng64.txt"};

std::string contentOf(const std::string& file) { return "content of " + file + "\r\n"; }

TEST(DataCopyRun, FilesSwappedForFifosAfterTheirCheckNeverHoldTheStart)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    // A folder under /opt is one the client only copies from.
    if (::access("/opt", W_OK) != 0)
        GTEST_SKIP() << "no folder can be made under /opt";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";

    testsupport::TempFolder system("cvaclient_opt", "/opt");
    ClientProgram client(system.path());
    ASSERT_EQ(::mkdir((client.program / "Data").c_str(), 0755), 0);
    // The settings the data folder's log is written by.
    const std::string data = client.xdg / "data/Corvessa";
    std::filesystem::create_directories(data + "/Configuration");
    testsupport::writeBytes(data + "/Configuration/logging.ini", "fileLogging=true\r\n");
    for (const std::string& file : swappedFiles)
        testsupport::writeBytes(client.program / file, contentOf(file));

    // Each file trades places with its FIFO, over and over, until the
    // window is up.
    clientrun::FileSwapper swapper(client.program.path(), swappedFiles);
    ASSERT_TRUE(swapper.prepare());
    swapper.start();
    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    const unsigned long window = x.isOpen() ? clientrun::waitForGameWindow(x, pid) : 0;
    ASSERT_GT(swapper.stop(), 0) << "the files cannot trade places here";
    if (window == 0) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no window came\n" << client.error();
    }
    const int status = clientrun::quitThroughTheQuitWindow(x, window, pid);
    client.expectCleanEndWithoutPatcher(status);

    // The data folder: each file copied whole, or named as no regular file
    // and not copied.
    std::string log;
    for (const std::string& name : testsupport::entryNames(data + "/Log"))
        if (name.find(".combine.log") != std::string::npos)
            log += testsupport::readBytes(data + "/Log/" + name);
    for (const std::string& file : swappedFiles) {
        SCOPED_TRACE(file);
        const std::string copy = data + "/" + file;
        const bool copied = log.find("Copied '" + file + "' from program to data working directory!") != std::string::npos;
        const bool skipped = log.find("Skipped the file '" + (client.program / file) + "': it is not a regular file!")
                             != std::string::npos;
        // A file copied whole may still be met as a FIFO by a later reader
        // of the program folder while the swapping goes on: both lines may
        // stand, but never neither.
        EXPECT_TRUE(copied || skipped) << log << "\n" << client.error() << client.output();
        if (copied) {
            EXPECT_EQ(std::filesystem::symlink_status(copy).type(), std::filesystem::file_type::regular);
            EXPECT_EQ(testsupport::readBytes(copy), contentOf(file));
        }
        // The program folder is only copied from.
        EXPECT_NE(std::filesystem::symlink_status(client.program / file).type(), std::filesystem::file_type::not_found);
    }
}

} // namespace
