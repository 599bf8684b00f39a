// The patcher's own files in the program folder ("version", "CVAPatcher.ini",
// "update.log", the permission test's file, the pending ".patch" files) when
// something other than a plain file stands in their place, through the built
// patcher against the fake update server: no run waits on a FIFO or a
// device, none reads a huge file, none writes through a link or into a second
// name of a file of the user's (a hard link), and none puts anything but a
// regular file in an installed file's place.

#include "install_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace patchertest;
using namespace testsupport;

namespace {

enum class Stand {
    LinkToZero,
    LinkToRandom,
    Fifo,
    Socket,
    Folder,
    Sparse,
    LinkToUserFile,
    LinkToFolder,
    HardLinkToUserFile,
    LinkToNull,
    Dangling
};

const char* standName(Stand stand)
{
    switch (stand) {
    case Stand::LinkToZero:
        return "a link to /dev/zero";
    case Stand::LinkToRandom:
        return "a link to /dev/urandom";
    case Stand::Fifo:
        return "a FIFO";
    case Stand::Socket:
        return "a socket";
    case Stand::Folder:
        return "a folder";
    case Stand::Sparse:
        return "a 1 GB sparse file";
    case Stand::LinkToUserFile:
        return "a link to a file of the user's";
    case Stand::LinkToFolder:
        return "a link to a folder";
    case Stand::HardLinkToUserFile:
        return "a second name of a file of the user's";
    case Stand::LinkToNull:
        return "a link to /dev/null";
    case Stand::Dangling:
        return "a link to nothing";
    }
    return "";
}

// The file type of what stands at path (lstat), or 0.
mode_t typeAt(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// A link at path to the device. Run as root, the link names a node of the
// same device made in the user's folder, not the one in /dev: a patcher that
// wrote through the link (as one once did) would put a file in /dev in the
// device's place for every program of the machine. Anyone else cannot
// replace anything in /dev, and the link names the device there.
void linkToDevice(const std::string& path, const std::string& device, unsigned minor, const std::string& userFile)
{
    std::string target = device;
    if (::geteuid() == 0) {
        target = userFile + "." + device.substr(device.find_last_of('/') + 1);
        ASSERT_EQ(::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, minor)), 0);
    }
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
}

// Puts the thing at path; userFile is the file of the user's a link names,
// outside the program folder.
void place(Stand stand, const std::string& path, const std::string& userFile)
{
    switch (stand) {
    case Stand::LinkToZero:
        linkToDevice(path, "/dev/zero", 5, userFile);
        break;
    case Stand::LinkToRandom:
        linkToDevice(path, "/dev/urandom", 9, userFile);
        break;
    case Stand::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Stand::Socket: {
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(sock, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(sock);
        break;
    }
    case Stand::Folder:
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        break;
    case Stand::Sparse: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
        break;
    }
    case Stand::LinkToUserFile:
        writeBytes(userFile, "precious");
        ASSERT_EQ(::symlink(userFile.c_str(), path.c_str()), 0);
        break;
    case Stand::LinkToFolder:
        ASSERT_EQ(::mkdir(userFile.c_str(), 0755), 0);
        ASSERT_EQ(::symlink(userFile.c_str(), path.c_str()), 0);
        break;
    case Stand::HardLinkToUserFile:
        writeBytes(userFile, "precious");
        ::unlink(path.c_str());
        ASSERT_EQ(::link(userFile.c_str(), path.c_str()), 0);
        break;
    case Stand::LinkToNull:
        linkToDevice(path, "/dev/null", 3, userFile);
        break;
    case Stand::Dangling:
        ASSERT_EQ(::symlink(userFile.c_str(), path.c_str()), 0);
        break;
    }
}

struct OwnFileRow {
    std::string file;
    Stand stand;
    int exitCode;
    // In this order on the console; "{}" stands for the file's path.
    std::vector<std::string> lines;
    // The whole standard error ("{}" as above), unless nullptr.
    const char* err;
    bool installs; // the update completes and the client runs
};

#define EXPECT_OWN_LINES(lines, expected)                                                                    \
    do {                                                                                                     \
        std::string missing_;                                                                                \
        EXPECT_TRUE(containsInOrder(lines, expected, &missing_)) << missing_;                                \
    } while (false)

std::vector<OwnFileRow> ownFileRows()
{
    const std::vector<Stand> kinds = {Stand::LinkToZero, Stand::LinkToRandom, Stand::Fifo,
                                      Stand::Socket,     Stand::Folder,       Stand::Sparse};
    const std::vector<std::string> installed = {"Update successfully finished!", "Starting client...",
                                                "Cleaning up handles..."};
    std::vector<OwnFileRow> rows;
    for (const Stand stand : kinds) {
        // No version can be read from it; it is named before anything is
        // asked of the server. Of a huge file only the head is read, which
        // holds no version: a fresh installation replaces it.
        if (stand == Stand::Sparse)
            rows.push_back({"version", stand, 0, {"Local version: -3", installed[0], installed[1]}, nullptr, true});
        else
            rows.push_back({"version",
                            stand,
                            1,
                            {"Local version file cannot be written, quit! ({}: " +
                                 std::string(stand == Stand::Folder ? "Is a directory" : "is not a regular file") +
                                 ")",
                             "Cleaning up handles..."},
                            nullptr,
                            false});
        // The defaults hold, as for a missing file: the default host is no
        // update server.
        rows.push_back({"CVAPatcher.ini",
                        stand,
                        1,
                        {std::string("CVAPatcher.ini ") +
                             (stand == Stand::Sparse ? "is larger than 65536 bytes" : "is not a regular file") +
                             ", using the defaults!",
                         "Failed to read remote version number! (-2)", "Cleaning up handles..."},
                        nullptr,
                        false});
        // The update goes on without its log file. A huge one is a regular
        // file: the log is appended to across runs, whatever its size.
        rows.push_back({"update.log", stand, 0, installed,
                        stand == Stand::Sparse ? ""
                        : stand == Stand::LinkToZero || stand == Stand::LinkToRandom
                            ? "Log file \"{}\" is a symbolic link, logging without it!\n"
                            : "Log file \"{}\" is not a regular file, logging without it!\n",
                        true});
    }
    // Nothing is written through a link: the update's records do not reach
    // the user's file nor a folder the link names.
    for (const Stand stand : {Stand::LinkToUserFile, Stand::LinkToFolder})
        rows.push_back({"update.log", stand, 0, installed,
                        "Log file \"{}\" is a symbolic link, logging without it!\n", true});
    // Nor appended to a second name of a file of the user's.
    rows.push_back({"update.log", Stand::HardLinkToUserFile, 0, installed,
                    "Log file \"{}\" has a second name (a hard link), logging without it!\n", true});
    // The version is a new file in the link's place; the user's file stays.
    for (const Stand stand : {Stand::LinkToUserFile, Stand::HardLinkToUserFile})
        rows.push_back({"version", stand, 0, {"Local version: -3", installed[0], installed[1]}, nullptr, true});
    rows.push_back({"version",
                    Stand::LinkToFolder,
                    1,
                    {"Local version file cannot be written, quit! ({}: Is a directory)", "Cleaning up handles..."},
                    nullptr,
                    false});
    // The permission test replaces whatever stands at its file's name and
    // removes it; it never writes through a link.
    for (const Stand stand : {Stand::LinkToUserFile, Stand::LinkToZero, Stand::Fifo, Stand::Socket})
        rows.push_back({"patcher_test_file", stand, 0, installed, "", true});
    return rows;
}

} // namespace

TEST(PatcherOwnFiles, WhatIsNoRegularFileIsNamedNeverWaitedOnNorWrittenThrough)
{
    for (const OwnFileRow& row : ownFileRows()) {
        SCOPED_TRACE(row.file + " as " + standName(row.stand));
        Installation installation;
        installation.serveVersions("1", "1", "ZIP");
        installation.serveArchive(1, zipBytes({folderEntry("Data/"), clientStub()}));
        const std::string path = installation.path(row.file);
        TempFolder user;
        const std::string userFile = user / "precious.txt";
        if (row.file == "CVAPatcher.ini")
            ::unlink(path.c_str());
        place(row.stand, path, userFile);
        if (::testing::Test::HasFatalFailure())
            return;
        const mode_t type = typeAt(path);
        const auto filled = [&](std::string text) {
            if (const std::size_t at = text.find("{}"); at != std::string::npos)
                text.replace(at, 2, path);
            return text;
        };

        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, row.exitCode);
        std::vector<std::string> expected;
        for (const std::string& line : row.lines)
            expected.push_back(filled(line));
        EXPECT_OWN_LINES(run.lines, expected);
        if (row.err != nullptr) {
            EXPECT_EQ(run.err, filled(row.err));
        }

        if (row.installs) {
            EXPECT_TRUE(installation.clientStarted());
            EXPECT_EQ(modeOf(installation.path("CVAClient")), 0755);
        } else {
            EXPECT_EQ(installation.clientMarker(), "");
        }
        if (row.file == "version" && row.installs) {
            // Put in place as a new regular file.
            EXPECT_EQ(typeAt(path), static_cast<mode_t>(S_IFREG));
            EXPECT_EQ(readBytes(path), "1");
        } else if (row.file == "patcher_test_file") {
            EXPECT_EQ(typeAt(path), 0u);
        } else {
            // Left as it stood.
            EXPECT_EQ(typeAt(path), type);
        }
        if (row.stand == Stand::LinkToUserFile || row.stand == Stand::HardLinkToUserFile) {
            EXPECT_EQ(readBytes(userFile), "precious");
        }
        if (row.stand == Stand::LinkToFolder) {
            EXPECT_EQ(user.entries(), std::vector<std::string>{"precious.txt"});
            EXPECT_EQ(entryNames(userFile), std::vector<std::string>{});
        }
        if (row.file == "update.log" && row.stand == Stand::Sparse) {
            // The run's records follow the gigabyte.
            struct stat info {};
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            ASSERT_GT(info.st_size, off_t{1} << 30);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            std::string tail(static_cast<std::size_t>(info.st_size - (off_t{1} << 30)), '\0');
            EXPECT_EQ(::pread(fd, tail.data(), tail.size(), off_t{1} << 30), static_cast<ssize_t>(tail.size()));
            ::close(fd);
            EXPECT_NE(tail.find("Info> Log start!\r\n"), std::string::npos) << tail;
            EXPECT_NE(tail.find("Info> Update successfully finished!\r\n"), std::string::npos) << tail;
        }
        if (row.file == "version" && !row.installs) {
            EXPECT_TRUE(installation.server().targets().empty());
        }
        if (row.file == "CVAPatcher.ini") {
            EXPECT_TRUE(installation.server().targets().empty());
            EXPECT_NE(readBytes(installation.path("update.log")).find("Warning> " + row.lines[0]), std::string::npos);
        }
    }
}

// The update log is opened once, at the start, and every record goes through
// that descriptor: a FIFO put at its name while a download is held does not
// hold the next record in its open, the patcher ends by itself, and the
// records go on into the file it opened.
TEST(PatcherOwnFiles, AFifoPutInTheUpdateLogsPlaceDuringADownloadHoldsNothing)
{
    Installation installation;
    installation.serveVersions("1", "1", "ZIP");
    const std::string archive = zipBytes({folderEntry("Data/"), clientStub()});
    installation.serveArchive(1, archive);
    TransferHold hold;
    testsupport::ScriptedReply held;
    held.body = archive;
    held.holdAt = archive.size() / 2;
    held.hold = hold.holder();
    installation.server().script("archive:download:1", held);

    PatcherProcess* process = installation.start();
    ASSERT_TRUE(hold.waitUntilHeld(std::chrono::seconds(30))) << process->out();
    const std::string path = installation.path("update.log");
    const std::string moved = installation.path("update.log.moved");
    ASSERT_EQ(::rename(path.c_str(), moved.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    hold.release();

    EXPECT_EQ(process->wait(), 0) << process->out();
    EXPECT_EQ(process->err(), "");
    EXPECT_TRUE(installation.clientStarted());
    EXPECT_EQ(typeAt(path), static_cast<mode_t>(S_IFIFO));
    const std::string log = readBytes(moved);
    EXPECT_NE(log.find("Info> Log start!\r\n"), std::string::npos) << log;
    const std::string ending = "Info> Cleaning up handles...\r\n\r\n";
    ASSERT_GE(log.size(), ending.size()) << log;
    EXPECT_EQ(log.substr(log.size() - ending.size()), ending);
}

// A pending patcher or client (".patch") that is no regular file: a link to a
// file of the user's, to /dev/null, to a folder or to nothing, a FIFO or a
// socket. Each is named once in the run, and left where it stands; the
// installed patcher stays a program, the update reaches the server's version
// and the client starts, and the user's file is unchanged.
TEST(PatcherOwnFiles, APendingFileThatIsNoRegularFileIsNamedAndLeftWhereItStands)
{
    const std::string patcher = readBytes(CVAPATCHER_PATH);
    for (const Stand stand : {Stand::LinkToUserFile, Stand::LinkToNull, Stand::Fifo, Stand::Socket, Stand::Dangling,
                              Stand::LinkToFolder}) {
        SCOPED_TRACE(standName(stand));
        Installation installation;
        installation.serveVersions("2", "1", "ZIP");
        installation.serveArchive(1, zipBytes({folderEntry("Data/"), clientStub()}));
        ZipEntry readme;
        readme.name = "readme.txt";
        readme.data = "two";
        installation.serveArchive(2, zipBytes({readme}));
        // A patch script, should one run, does not wait.
        TempFolder tools;
        writeBytes(tools / "sleep", "#!/bin/sh\nexit 0\n");
        ASSERT_EQ(::chmod((tools / "sleep").c_str(), 0755), 0);
        installation.putFirstInPath(tools.path());
        TempFolder user;
        const std::vector<std::string> pending = {installation.path("CVAClient.patch"),
                                                  installation.path("CVAPatcher.patch")};
        std::vector<std::string> userFiles;
        std::vector<mode_t> types;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            userFiles.push_back(user / ("precious" + std::to_string(i) + ".txt"));
            place(stand, pending[i], userFiles[i]);
            if (::testing::Test::HasFatalFailure())
                return;
            types.push_back(typeAt(pending[i]));
        }
        const std::string reason = stand == Stand::Fifo || stand == Stand::Socket ? "is not a regular file"
                                                                                  : "is a symbolic link";

        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::string log = readBytes(installation.path("update.log"));
        for (const std::string& path : pending) {
            const std::string named = "Pending file \"" + path + "\" " + reason + ", left as it is!";
            EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), named), 1) << named << "\n" << run.out;
            const std::string record = "Warning> " + named + "\r\n";
            const std::size_t first = log.find(record);
            EXPECT_NE(first, std::string::npos) << log;
            EXPECT_EQ(log.find(record, first + 1), std::string::npos) << log;
        }
        EXPECT_OWN_LINES(run.lines, (std::vector<std::string>{"Checking patches...", "Local version: -1",
                                                             "    Updating local version to 2...",
                                                             "Update successfully finished!", "Starting client..."}));
        EXPECT_TRUE(installation.clientStarted());
        EXPECT_EQ(readBytes(installation.path("version")), "2");
        EXPECT_EQ(readBytes(installation.path("readme.txt")), "two");
        // Read only as a regular file: a FIFO moved in its place would hold
        // the read.
        EXPECT_EQ(typeAt(installation.path("CVAPatcher")), static_cast<mode_t>(S_IFREG));
        if (typeAt(installation.path("CVAPatcher")) == S_IFREG) {
            EXPECT_TRUE(readBytes(installation.path("CVAPatcher")) == patcher);
        }
        EXPECT_EQ(modeOf(installation.path("CVAClient")), 0755);
        EXPECT_FALSE(exists(installation.path("__patches.sh")));
        for (std::size_t i = 0; i < pending.size(); ++i) {
            EXPECT_EQ(typeAt(pending[i]), types[i]) << pending[i];
            if (stand == Stand::LinkToUserFile) {
                EXPECT_EQ(readBytes(userFiles[i]), "precious");
            }
        }
        if (stand == Stand::LinkToFolder) {
            EXPECT_EQ(entryNames(userFiles[0]), std::vector<std::string>{});
        }
    }
}
