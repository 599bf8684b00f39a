/*
 * Checks directory listing, creation, removal, renaming and replacement against real temporary
 * folders, along with the table that turns errno values into Windows codes. Listing and creation
 * are tried on one small tree that is removed at the end. The operations beneath a base take a
 * path as a list of single names, and those tests set links leading out of the base, then read the
 * outside files again to show they were not reached.
 */
#include "platform/directory.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Uses lstat, so a link reports its own mode and not its target's. Failure gives 07777, which does
// not match the mode expected below.
unsigned directoryTestModeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

} // namespace

TEST(PlatformDirectory, ErrnoValuesBecomeWindowsCodes)
{
    // Several errno values share a code: ENOENT and ENOTDIR both give 3, so the code alone does
    // not tell a missing folder from a file standing in the path.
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
    // Byte 0xE9 is 233 unsigned and must sort last; compared as a signed char it would be -23 and
    // come first.
    for (const char* name : {"\xE9t\xE9", "Zed", "a", "_x", ".dot", "B"})
        testsupport::writeBytes(folder + "/" + name, "x");
    ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0755), 0);

    std::vector<platform::DirectoryItem> items;
    ASSERT_TRUE(platform::readDirectory(folder, items));
    std::vector<std::string> names;
    for (const platform::DirectoryItem& item : items)
        names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{".dot", "B", "Zed", "_x", "a", "sub", "\xE9t\xE9"}));
    // Index 5 is "sub" in the sorted order above, the one folder among the entries.
    EXPECT_TRUE(items[5].isDirectory);
    EXPECT_FALSE(items[0].isDirectory);
    std::vector<std::string> onlyNames;
    ASSERT_TRUE(platform::readDirectoryNames(folder, onlyNames));
    EXPECT_EQ(onlyNames, names);
    // "a" is a regular file. The failed call must also empty the list, which still holds the names
    // of the listing before.
    EXPECT_FALSE(platform::readDirectoryNames(folder + "/a", onlyNames));
    EXPECT_TRUE(onlyNames.empty());
    // An open folder lists the same each time, and stays open.
    const int open = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(open, 0);
    // The second pass would come back empty if the first left the descriptor's read position at
    // the end of the folder.
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(platform::readDirectoryNamesAt(open, onlyNames));
        EXPECT_EQ(onlyNames, names);
    }
    // A result of 0 shows the descriptor was still open, so the listing calls had not closed it.
    EXPECT_EQ(::close(open), 0);
    EXPECT_FALSE(platform::readDirectoryNamesAt(-1, onlyNames));
    EXPECT_TRUE(onlyNames.empty());

    EXPECT_EQ(platform::makeDirectory(folder + "/sub"), 183u);
    // "a" is a file, so the path fails with ENOTDIR, which becomes 3.
    EXPECT_EQ(platform::makeDirectory(folder + "/a/b"), 3u);
    // A C path would stop at the null and create "x"; the name is refused as invalid instead. In
    // the same way, the listing below would otherwise show "/".
    EXPECT_EQ(platform::makeDirectory(std::string("x\0y", 3)), 87u);
    EXPECT_FALSE(platform::readDirectory(std::string("/\0tmp", 5), items));
    EXPECT_TRUE(items.empty());

    EXPECT_TRUE(platform::removeDirectoryTree(folder));
    EXPECT_NE(::access(folder.c_str(), F_OK), 0);
}

// Removal and renaming below a base folder: only plain names, never through
// a link, never the base or anything above or beside it.
TEST(PlatformDirectory, RemovalAndRenamingBeneathABaseStayInsideIt)
{
    testsupport::TempFolder root("beneath");
    const std::string base = root / "base";
    ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root / "beside").c_str(), 0700), 0);
    testsupport::writeBytes(root / "beside/file", "keep");
    ASSERT_EQ(::mkdir((base + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base + "/sub/deeper").c_str(), 0700), 0);
    testsupport::writeBytes(base + "/sub/deeper/f", "f");
    testsupport::writeBytes(base + "/.. ", "a file named dot dot blank");
    ASSERT_EQ(::symlink((root / "beside").c_str(), (base + "/out").c_str()), 0);

    // An empty list would mean the base itself, and {"sub", ".."} leads back to it. {"out",
    // "file"} exists behind the link, while {"out", "new"} does not, so as a rename target it
    // would put something into "beside".
    const std::vector<std::vector<std::string>> refused = {
        {}, {".."}, {"."}, {""}, {"sub", ".."}, {"out", "file"}, {"out", "new"}, {"a/b"}, {std::string("x\0y", 3)}};
    for (const auto& pieces : refused) {
        EXPECT_FALSE(platform::removeBeneath(base, pieces));
        EXPECT_FALSE(platform::renameBeneath(base, pieces, {"moved"}));
        // "sub" is a valid source, so the refusal must come from the target. It also has to remain
        // in place for the next rows.
        EXPECT_FALSE(platform::renameBeneath(base, {"sub"}, pieces));
    }
    EXPECT_FALSE(platform::removeBeneath(base, {"missing"}));
    EXPECT_EQ(testsupport::readBytes(root / "beside/file"), "keep");
    EXPECT_TRUE(testsupport::exists(base + "/sub/deeper/f"));

    // A name that only looks like ".." is a name like any other.
    EXPECT_TRUE(platform::removeBeneath(base, {".. "}));
    EXPECT_TRUE(testsupport::exists(base));
    // A link goes itself, its target stays.
    EXPECT_TRUE(platform::removeBeneath(base, {"out"}));
    EXPECT_EQ(testsupport::readBytes(root / "beside/file"), "keep");
    // Renames never replace; a folder goes with everything in it.
    testsupport::writeBytes(base + "/taken", "t");
    // The target is an existing file, so the rename must fail and leave "sub" where the next
    // rename expects it.
    EXPECT_FALSE(platform::renameBeneath(base, {"sub"}, {"taken"}));
    EXPECT_TRUE(platform::renameBeneath(base, {"sub", "deeper"}, {"deep"}));
    EXPECT_EQ(testsupport::readBytes(base + "/deep/f"), "f");
    EXPECT_TRUE(platform::removeBeneath(base, {"deep"}));
    // "sub" stays although its only entry was moved out; the rename does not tidy up the emptied
    // parent.
    EXPECT_EQ(testsupport::entryNames(base), (std::vector<std::string>{"sub", "taken"}));
    EXPECT_EQ(testsupport::readBytes(root / "beside/file"), "keep");
}

// The replacing write beneath a base: a link at the name is refused and
// what it names is never written; a file is replaced whole and keeps its
// permission bits; no temporary file stays.
TEST(PlatformDirectory, ReplacingBeneathABaseRefusesALinkAndKeepsTheMode)
{
    const testsupport::TempFolder base("replace_beneath");
    const testsupport::TempFolder outside("replace_outside");
    ASSERT_EQ(::mkdir((base / "Data").c_str(), 0755), 0);
    testsupport::writeBytes(outside / "target", "target bytes");
    ASSERT_EQ(::symlink((outside / "target").c_str(), (base / "Data/Cleanup.ini").c_str()), 0);
    // Cleared first, so that an ELOOP left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_FALSE(platform::replaceBeneath(base.path(), {"Data", "Cleanup.ini"}, "new"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(testsupport::readBytes(outside / "target"), "target bytes");
    // Only the link is listed, so the refused write left no temporary file beside it.
    EXPECT_EQ(testsupport::entryNames(base / "Data"), std::vector<std::string>{"Cleanup.ini"});

    // The link must go first, or the plain write that follows could go through it into the outside
    // file.
    ASSERT_EQ(::unlink((base / "Data/Cleanup.ini").c_str()), 0);
    testsupport::writeBytes(base / "Data/Cleanup.ini", "old");
    // 0604 is set with chmod, which the umask does not alter. It is an unlikely mode for a newly
    // created file, so finding it after the replacement shows that the old file's bits were
    // carried over.
    ASSERT_EQ(::chmod((base / "Data/Cleanup.ini").c_str(), 0604), 0);
    EXPECT_TRUE(platform::replaceBeneath(base.path(), {"Data", "Cleanup.ini"}, "new"));
    EXPECT_EQ(testsupport::readBytes(base / "Data/Cleanup.ini"), "new");
    EXPECT_EQ(directoryTestModeOf(base / "Data/Cleanup.ini"), 0604u);
    EXPECT_EQ(testsupport::entryNames(base / "Data"), std::vector<std::string>{"Cleanup.ini"});
}
