#include "platform/directory.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

TEST(PlatformDirectory, ErrnoValuesBecomeWindowsCodes)
{
    const std::pair<int, std::uint32_t> rows[] = {
        {0, 0},        {ENOENT, 3},         {ENOTDIR, 3}, {EEXIST, 183}, {EACCES, 5}, {EPERM, 5},
        {EROFS, 19},   {ENOSPC, 112},       {EDQUOT, 112}, {ENAMETOOLONG, 206}, {EINVAL, 87},
        {EIO, 31},     {ELOOP, 31},
    };
    for (const auto& [error, code] : rows) {
        SCOPED_TRACE(error);
        EXPECT_EQ(platform::windowsErrorOf(error), code);
    }
}

TEST(PlatformDirectory, ListingIsSortedByUnsignedBytes)
{
    const testsupport::TempFolder temp("platform_directory_test");
    const std::string folder = temp.path();
    for (const char* name : {"\xE9t\xE9", "Zed", "a", "_x", ".dot", "B"})
        testsupport::writeBytes(folder + "/" + name, "x");
    ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0755), 0);

    std::vector<platform::DirectoryItem> items;
    ASSERT_TRUE(platform::readDirectory(folder, items));
    std::vector<std::string> names;
    for (const platform::DirectoryItem& item : items)
        names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{".dot", "B", "Zed", "_x", "a", "sub", "\xE9t\xE9"}));
    EXPECT_TRUE(items[5].isDirectory);
    EXPECT_FALSE(items[0].isDirectory);
    std::vector<std::string> onlyNames;
    ASSERT_TRUE(platform::readDirectoryNames(folder, onlyNames));
    EXPECT_EQ(onlyNames, names);
    EXPECT_FALSE(platform::readDirectoryNames(folder + "/a", onlyNames));
    EXPECT_TRUE(onlyNames.empty());

    EXPECT_EQ(platform::makeDirectory(folder + "/sub"), 183u);
    EXPECT_EQ(platform::makeDirectory(folder + "/a/b"), 3u);
    EXPECT_EQ(platform::makeDirectory(std::string("x\0y", 3)), 87u);
    EXPECT_FALSE(platform::readDirectory(std::string("/\0tmp", 5), items));
    EXPECT_TRUE(items.empty());

    EXPECT_TRUE(platform::removeDirectoryTree(folder));
    EXPECT_NE(::access(folder.c_str(), F_OK), 0);
}
