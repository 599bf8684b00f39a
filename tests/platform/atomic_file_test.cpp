#include "platform/atomic_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PlatformAtomicFile : public ::testing::Test {
protected:
    testsupport::TempFolder folder_{"atomic_file_test"};
    const std::string dir_{folder_.path()};
};

} // namespace

TEST_F(PlatformAtomicFile, ReplacesContentAndLeavesNoTemporary)
{
    const std::string path = dir_ + "/settings.ini";
    ASSERT_TRUE(platform::writeFileAtomic(path, "old"));
    ASSERT_TRUE(platform::writeFileAtomic(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(testsupport::readBytes(path), std::string("new\0bytes", 9));
    EXPECT_EQ(folder_.entries().size(), 1u);
}

TEST_F(PlatformAtomicFile, OwnerOnlyModeIsExact)
{
    const std::string path = dir_ + "/secret.ini";
    ASSERT_TRUE(platform::writeFileAtomic(path, "password=x", 0600));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PlatformAtomicFile, FailureKeepsTheOldFile)
{
    // The target is a folder: the rename fails and nothing is left behind.
    const std::string target = dir_ + "/taken";
    fs::create_directory(target);
    fs::create_directory(target + "/inner");
    EXPECT_FALSE(platform::writeFileAtomic(target, "content"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(folder_.entries().size(), 1u);

    EXPECT_FALSE(platform::writeFileAtomic(dir_ + "/missing/file", "content"));
}

// A replacement in an opened folder stays in that folder: renamed, with a
// link to a folder of the user's put at its old name, it still takes the
// new file, and the user's folder stays empty. Only a bare name is taken.
TEST_F(PlatformAtomicFile, AReplacementInAnOpenedFolderStaysInIt)
{
    const std::string store = dir_ + "/store";
    const std::string moved = dir_ + "/moved";
    const std::string user = dir_ + "/user";
    fs::create_directory(store);
    fs::create_directory(user);
    testsupport::writeBytes(store + "/file", "old");
    const int folder = ::open(store.c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::rename(store.c_str(), moved.c_str()), 0);
    ASSERT_EQ(::symlink(user.c_str(), store.c_str()), 0);
    EXPECT_TRUE(platform::writeFileAtomicAt(folder, "file", "new", 0600));
    EXPECT_EQ(testsupport::readBytes(moved + "/file"), "new");
    EXPECT_EQ(testsupport::entryNames(moved), std::vector<std::string>{"file"});
    EXPECT_EQ(testsupport::entryNames(user), std::vector<std::string>{});
    for (const char* name : {"", ".", "..", "a/b", "../file"}) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_FALSE(platform::writeFileAtomicAt(folder, name, "x"));
        EXPECT_EQ(errno, EINVAL);
    }
    ::close(folder);
    EXPECT_EQ(testsupport::entryNames(moved), std::vector<std::string>{"file"});
}

TEST_F(PlatformAtomicFile, SharedModeFollowsTheUmask)
{
    const mode_t old = ::umask(027);
    const std::string path = dir_ + "/shared.ini";
    const bool ok = platform::writeFileAtomic(path, "x", 0664);
    ::umask(old);
    ASSERT_TRUE(ok);
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The clean-up of a program's own leftovers asks about a name only once the
// entry is known to be an old plain file: the question may read the file,
// and a FIFO of a matching name, asked about first, hung every start.
TEST_F(PlatformAtomicFile, StaleFilesAreAskedAboutOnlyWhenTheyArePlainAndOld)
{
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    for (const char* name : {"fifo.tmp", "folder.tmp", "link.tmp", "plain.tmp"}) {
        const std::string path = dir_ + "/" + name;
        const std::string kind = name;
        if (kind == "fifo.tmp")
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (kind == "folder.tmp")
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        else if (kind == "link.tmp")
            ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
        else
            testsupport::writeBytes(path, "test");
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    }
    testsupport::writeBytes(dir_ + "/fresh.tmp", "test");
    std::vector<std::string> asked;
    const std::vector<std::string> removed = platform::removeStaleFiles(
        dir_,
        [&asked](const std::string& name) {
            asked.push_back(name);
            return true;
        },
        60);
    EXPECT_EQ(asked, std::vector<std::string>{"plain.tmp"});
    EXPECT_EQ(removed, std::vector<std::string>{"plain.tmp"});
    EXPECT_EQ(folder_.entries().size(), 4u);
}

// A library that writes only by name writes into a private folder of its
// own: whatever stood at the target (a link to a user's file, a FIFO, a
// dangling link) is replaced without being written through or waited on, and
// a failed write leaves the target and nothing else.
TEST_F(PlatformAtomicFile, AWriterByNameWritesIntoAPrivateFolderThenReplaces)
{
    testsupport::TempFolder user("atomic_file_user");
    const std::string precious = user / "precious";
    testsupport::writeBytes(precious, "precious");
    const auto writeShot = [](const std::string& made) {
        struct stat folder {};
        const std::string parent = made.substr(0, made.find_last_of('/'));
        EXPECT_EQ(::lstat(parent.c_str(), &folder), 0);
        EXPECT_TRUE(S_ISDIR(folder.st_mode));
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        EXPECT_EQ(made.substr(made.find_last_of('/') + 1), "shot.png");
        testsupport::writeBytes(made, "picture");
        return true;
    };
    enum class Put { Nothing, UserLink, Dangling, Fifo };
    for (const Put put : {Put::Nothing, Put::UserLink, Put::Dangling, Put::Fifo}) {
        SCOPED_TRACE(static_cast<int>(put));
        const std::string path = dir_ + "/shot.png";
        std::error_code ignored;
        fs::remove(path, ignored);
        if (put == Put::UserLink) {
            ASSERT_EQ(::symlink(precious.c_str(), path.c_str()), 0);
        }
        if (put == Put::Dangling) {
            ASSERT_EQ(::symlink((user / "nowhere").c_str(), path.c_str()), 0);
        }
        if (put == Put::Fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        ASSERT_TRUE(platform::writeFileThroughPrivateFolder(path, writeShot));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(testsupport::readBytes(path), "picture");
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"shot.png"});
    }
    EXPECT_EQ(testsupport::readBytes(precious), "precious");
    EXPECT_EQ(user.entries(), std::vector<std::string>{"precious"});

    // A failed write, or one that makes no file, changes nothing.
    EXPECT_FALSE(platform::writeFileThroughPrivateFolder(dir_ + "/shot.png", [](const std::string& made) {
        testsupport::writeBytes(made, "half");
        return false;
    }));
    EXPECT_FALSE(platform::writeFileThroughPrivateFolder(dir_ + "/shot.png", [](const std::string&) { return true; }));
    EXPECT_EQ(testsupport::readBytes(dir_ + "/shot.png"), "picture");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"shot.png"});
    EXPECT_FALSE(platform::writeFileThroughPrivateFolder(dir_ + "/missing/shot.png", writeShot));
}
