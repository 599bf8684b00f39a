#include "platform/atomic_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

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
