// The built client started on the demo installation with its data and
// settings files replaced by what a user, an update or a mod may leave in
// their place: links to endless devices, a FIFO, a socket, a folder, a
// sparse gigabyte. The window comes up, the launcher lists its servers, the
// client stays far below a gigabyte, and the log names every file it did
// not read.

#include "client_window_run.h"
#include "platform/x11_display.h"
#include "support/graphics/x_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using clientrun::ClientProgram;

enum class BadKind { ZeroLink, RandomLink, Fifo, Socket, Folder, SparseGigabyte };

struct BadFileCase {
    const char* name;
    BadKind kind;
    // What the log says of each such file.
    const char* reason;
};

// The files of the program (and data) folder that a start reads, in the
// demo installation's layout; each is replaced at once in a run.
const std::vector<std::string>& badFilePaths()
{
    static const std::vector<std::string> paths = {
        "Data/ChatFilters.ini",   "Data/SkillDesc.tsv",     "Data/ActionDesc.tsv",      "Data/StatDesc.tsv",
        "Data/LevelData.tsv",     "Data/ItemDesc.0.tsv",    "Data/LoreData.ini",        "Data/Cleanup.ini",
        "Data/GuiColorThemes.ini", "Services.ini",          "Configuration/characters.ini",
        "Configuration/bookmarks.ini", "Changelog.xml",     "Mods/Shader/blur.frag",    "version"};
    return paths;
}

// Puts the bad thing at the path in place of whatever is there.
::testing::AssertionResult putInPlace(const std::string& path, BadKind kind)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    bool made = false;
    switch (kind) {
    case BadKind::ZeroLink:
        made = ::symlink("/dev/zero", path.c_str()) == 0;
        break;
    case BadKind::RandomLink:
        made = ::symlink("/dev/urandom", path.c_str()) == 0;
        break;
    case BadKind::Fifo:
        made = ::mkfifo(path.c_str(), 0600) == 0;
        break;
    case BadKind::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd >= 0 && path.size() < sizeof address.sun_path) {
            path.copy(address.sun_path, path.size());
            made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        break;
    }
    case BadKind::Folder:
        made = ::mkdir(path.c_str(), 0700) == 0;
        break;
    case BadKind::SparseGigabyte: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        made = fd >= 0 && ::ftruncate(fd, off_t(1) << 30) == 0;
        if (fd >= 0)
            ::close(fd);
        break;
    }
    }
    if (!made)
        return ::testing::AssertionFailure() << "cannot make " << path;
    return ::testing::AssertionSuccess();
}

// The process's peak resident size in KiB ("VmHWM"), -1 when unknown.
long peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

class BadDataFileRun : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadDataFileRun, TheWindowComesUpBelowAGigabyteAndTheLogNamesEachFile)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    const BadFileCase& bad = GetParam();
    for (const char* device : {"/dev/zero", "/dev/urandom"})
        ASSERT_EQ(std::filesystem::symlink_status(device).type(), std::filesystem::file_type::character)
            << device << " is no device on this machine";

    ClientProgram client;
    const std::string demo = std::string("'" CVADEMODATA_PROGRAM "' '") + client.program.path() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(demo.c_str()), 0);
    testsupport::writeBytes(client.program / "Configuration/logging.ini",
                            "fileLogging=true\r\nlogLevel=All\r\nassetFile=true\r\n");
    for (const std::string& file : badFilePaths())
        ASSERT_TRUE(putInPlace(client.program / file, bad.kind));
    // A thing named as the permission test names its file, left five
    // minutes ago: the clean-up before the test looks at it.
    const std::string leftover = client.program / "qwertyui.tmp";
    ASSERT_TRUE(putInPlace(leftover, bad.kind));
    const timespec old[2] = {{std::time(nullptr) - 300, 0}, {std::time(nullptr) - 300, 0}};
    ::utimensat(AT_FDCWD, leftover.c_str(), old, AT_SYMLINK_NOFOLLOW);

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    const bool listed = window != 0 && clientrun::waitUntil(pid, [&] {
        for (const std::string& line : client.infoLines("launcher"))
            if (line.rfind("Found ", 0) == 0)
                return true;
        return false;
    });
    const long peak = peakResidentKiB(pid);
    if (!listed) {
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no launcher came\n" << client.error() << clientrun::combinedLog(client);
    }
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024L * 1024) << "peak resident KiB";

    const int status = clientrun::quitThroughTheQuitWindow(x, window, pid);
    client.expectCleanEndWithoutPatcher(status);

    // One line names each file and why it was not read.
    const std::vector<std::string> lines = clientrun::splitLines(clientrun::combinedLog(client));
    const bool link = bad.kind == BadKind::ZeroLink || bad.kind == BadKind::RandomLink;
    for (const std::string& file : badFilePaths()) {
        // The clean-up file has always refused a link in its place, by its
        // name in the data folder.
        const bool cleanupLink = link && file == "Data/Cleanup.ini";
        const std::string named = cleanupLink ? "'" + file + "'" : "'" + (client.program / file) + "'";
        const std::string reason = cleanupLink ? "it is a symbolic link" : bad.reason;
        // A folder is no file to the searches for files (the item
        // descriptions' listing, the assets' search): passed over as a
        // missing file is, it is never opened.
        const bool searched = file == "Data/ItemDesc.0.tsv" || file == "Data/LoreData.ini"
                              || file == "Mods/Shader/blur.frag";
        const std::size_t expected = bad.kind == BadKind::Folder && searched ? 0 : 1;
        std::size_t count = 0;
        for (const std::string& line : lines)
            if (line.find(named) != std::string::npos && line.find(reason) != std::string::npos)
                ++count;
        EXPECT_EQ(count, expected) << file;
    }
    EXPECT_EQ(clientrun::combinedLog(client).find("Unclean client exit!"), std::string::npos);
    // What stood in the files' places is as it was.
    for (const std::string& file : badFilePaths())
        EXPECT_TRUE(std::filesystem::symlink_status(client.program / file).type()
                    != std::filesystem::file_type::not_found)
            << file;
    EXPECT_TRUE(std::filesystem::symlink_status(leftover).type() != std::filesystem::file_type::not_found);
    // Nothing was written through a link to a device.
    for (const char* device : {"/dev/zero", "/dev/urandom"})
        EXPECT_EQ(std::filesystem::symlink_status(device).type(), std::filesystem::file_type::character) << device;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadDataFileRun,
    ::testing::Values(BadFileCase{"LinkToDevZero", BadKind::ZeroLink, "is not a regular file"},
                      BadFileCase{"LinkToDevUrandom", BadKind::RandomLink, "is not a regular file"},
                      BadFileCase{"Fifo", BadKind::Fifo, "is not a regular file"},
                      BadFileCase{"Socket", BadKind::Socket, "is not a regular file"},
                      BadFileCase{"Folder", BadKind::Folder, "is not a regular file"},
                      BadFileCase{"SparseGigabyte", BadKind::SparseGigabyte, "is larger than"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

} // namespace
