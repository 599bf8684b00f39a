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

enum class BadKind { ZeroLink, RandomLink, Fifo, Socket, Folder, SparseGigabyte, SparseTwoGigabytes, FolderLink };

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
    case BadKind::SparseGigabyte:
    case BadKind::SparseTwoGigabytes: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        made = fd >= 0 && ::ftruncate(fd, off_t(1) << (kind == BadKind::SparseGigabyte ? 30 : 31)) == 0;
        if (fd >= 0)
            ::close(fd);
        break;
    }
    case BadKind::FolderLink:
        // A link to a folder of the user's, made beside it.
        made = ::mkdir((path + ".user").c_str(), 0700) == 0 && ::symlink((path + ".user").c_str(), path.c_str()) == 0;
        break;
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

// Starts the client on the display, waits until its launcher has listed
// the servers, checks that it stayed below a gigabyte on the way there,
// and quits it through the quit window.
void runToTheLauncherAndQuit(ClientProgram& client, const testsupport::x::PrivateDisplay& server)
{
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

    runToTheLauncherAndQuit(client, server);
    if (::testing::Test::HasFatalFailure())
        return;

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

// The registry store ($XDG_CONFIG_HOME/Corvessa/registry/HKEY_CURRENT_USER.reg),
// which every start reads and writes, with a FIFO, a link to /dev/zero or a
// sparse two gigabytes in its file's place, or its folder a FIFO or a link
// to a folder of the user's. The window comes up with an empty store, far
// below a gigabyte, the log names the refused file once, and the refused
// thing stands as it was: the start's keys are never saved over it.
struct StoreCase {
    const char* name;
    BadKind kind;
    bool folder; // in the store folder's place, else in its file's
    const char* reason;
};

class RegistryStoreRun : public ::testing::TestWithParam<StoreCase> {};

TEST_P(RegistryStoreRun, TheWindowComesUpWithAnEmptyStoreAndTheRefusedFileStays)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    const StoreCase& row = GetParam();
    ASSERT_EQ(std::filesystem::symlink_status("/dev/zero").type(), std::filesystem::file_type::character);

    ClientProgram client;
    const std::string store = client.xdg / "config/Corvessa/registry";
    const std::string file = store + "/HKEY_CURRENT_USER.reg";
    const std::string refused = row.folder ? store : file;
    std::filesystem::create_directories(row.folder ? client.xdg / "config/Corvessa" : store);
    ASSERT_TRUE(putInPlace(refused, row.kind));
    const auto typeBefore = std::filesystem::symlink_status(refused).type();

    runToTheLauncherAndQuit(client, server);
    if (::testing::Test::HasFatalFailure())
        return;

    // Named once, with the reason.
    std::size_t named = 0;
    for (const std::string& line : clientrun::splitLines(clientrun::combinedLog(client)))
        if (line.find("\"" + refused + "\"") != std::string::npos && line.find(row.reason) != std::string::npos)
            ++named;
    EXPECT_EQ(named, 1u) << clientrun::combinedLog(client);

    // What stood there stands as it was, and nothing was saved over it nor
    // into a folder a link names.
    EXPECT_EQ(std::filesystem::symlink_status(refused).type(), typeBefore);
    switch (row.kind) {
    case BadKind::ZeroLink:
        EXPECT_EQ(std::filesystem::read_symlink(refused).string(), "/dev/zero");
        break;
    case BadKind::SparseTwoGigabytes: {
        struct stat info {};
        ASSERT_EQ(::stat(refused.c_str(), &info), 0);
        EXPECT_EQ(info.st_size, off_t(1) << 31);
        EXPECT_LT(info.st_blocks, 1024) << "the file was written";
        break;
    }
    case BadKind::FolderLink:
        EXPECT_EQ(testsupport::entryNames(refused + ".user"), std::vector<std::string>{});
        break;
    default:
        break;
    }
    EXPECT_EQ(std::filesystem::symlink_status("/dev/zero").type(), std::filesystem::file_type::character);
    if (!row.folder) {
        for (const std::string& name : testsupport::entryNames(store))
            EXPECT_TRUE(name == "HKEY_CURRENT_USER.reg" || name == "registry.lock") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RegistryStoreRun,
    ::testing::Values(StoreCase{"FileFifo", BadKind::Fifo, false, "is not a regular file"},
                      StoreCase{"FileLinkToDevZero", BadKind::ZeroLink, false, "is a symbolic link"},
                      StoreCase{"FileSparseTwoGigabytes", BadKind::SparseTwoGigabytes, false, "is larger than"},
                      StoreCase{"FolderFifo", BadKind::Fifo, true, "is not a folder"},
                      StoreCase{"FolderLinkToUserFolder", BadKind::FolderLink, true, "is a symbolic link"}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

} // namespace
