/*
 * Checks how the local version file is read, cached, described and written. Reading gives either
 * the version or a negative code, and a cached value is returned unless the caller asks for a
 * refresh, so the tests pass true wherever the file itself matters. Writing updates both file and
 * cache, and failures show up as message boxes, which the fixture records in boxes_.
 */
#include "patcher/update_api.h"
#include "patcher_fixture.h"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using patchertest::PatcherFixture;

namespace {

class PatcherVersionFile : public PatcherFixture {};

} // namespace

// The codes are -1 for no file, -2 for an empty or unreadable one, -3 for anything but an optional
// minus and digits, and -4 for a number too large or too small. A file holding -1 is valid and
// reads the same as a missing file.
TEST_F(PatcherVersionFile, ContentsReadAsVersionsOrCodes)
{
    struct Row {
        const char* name;
        bool exists;
        std::string content;
        std::int32_t expected;
        const char* description;
    };
    // A null description skips that check, mostly where an earlier row has covered the same code.
    const Row rows[] = {
        {"no file", false, "", -1,
         "Local version file not found, this will download the whole client! (-1)"},
        {"empty", true, "", -2, "Failed to read local version file! (-2)"},
        {"line end", true, "5\n", -3, "Local version file contains invalid data! (-3)"},
        {"CR LF", true, "5\r\n", -3, nullptr},
        {"leading blank", true, " 5", -3, nullptr},
        {"plus sign", true, "+5", -3, nullptr},
        {"UTF-8 BOM", true, "\xEF\xBB\xBF" "5", -3, nullptr},
        {"minus alone", true, "-", -3, nullptr},
        {"eleven nines", true, "99999999999", -4, "Failed to parse number in version file! (-4)"},
        {"one past the range", true, "2147483648", -4, nullptr},
        {"one below the range", true, "-2147483649", -4, nullptr},
        {"5 MB of digits", true, std::string(5 * 1024 * 1024, '7'), -4, nullptr},
        {"minus one", true, "-1", -1, nullptr},
        {"zero", true, "0", 0, "First local version, thx for upgrading! (0)"},
        {"largest", true, "2147483647", 2147483647, "Local client is on regular version! (2147483647)"},
        {"leading zeros", true, "007", 7, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ::unlink(path("version").c_str());
        if (row.exists)
            write("version", row.content);
        // Without the refresh, the value cached by an earlier row would come back.
        const std::int32_t version = patcher::readLocalVersion(true);
        EXPECT_EQ(version, row.expected);
        if (row.description != nullptr) {
            EXPECT_EQ(patcher::describeLocalVersion(version), row.description);
        }
        // Reading never rewrites the file.
        if (row.exists) {
            EXPECT_EQ(read("version"), row.content);
        } else {
            EXPECT_EQ(::access(path("version").c_str(), F_OK), -1);
        }
    }
    EXPECT_EQ(patcher::describeLocalVersion(-5), "Unknown version number meaning! (-5)");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(PatcherVersionFile, UnreadableFileReadsAsMinusTwo)
{
    // Root ignores the mode bits, so the file would read as 5.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    write("version", "5");
    ASSERT_EQ(::chmod(path("version").c_str(), 0), 0);
    EXPECT_EQ(patcher::readLocalVersion(true), -2);
}

// The first call has nothing cached and reads the file. The 4 written behind the patcher's back
// stays unseen until a call asks for a refresh.
TEST_F(PatcherVersionFile, CacheIsUsedUntilARefresh)
{
    write("version", "3");
    EXPECT_EQ(patcher::readLocalVersion(false), 3);
    write("version", "4");
    EXPECT_EQ(patcher::readLocalVersion(false), 3);
    EXPECT_EQ(patcher::readLocalVersion(true), 4);
}

TEST_F(PatcherVersionFile, WritingLeavesTheBareNumberAndNoTemporaryFile)
{
    write("version", "12");
    EXPECT_EQ(patcher::readLocalVersion(false), 12);
    patcher::writeLocalVersion(7);
    // The new number is shorter than the old 12, so a write over the old bytes without cutting the
    // file would leave 72.
    EXPECT_EQ(read("version"), "7");
    EXPECT_EQ(testsupport::entryNames(dir_), std::vector<std::string>{"version"});
    // The cache held 12 before the write, so 7 without a refresh shows that writing updates it.
    EXPECT_EQ(patcher::readLocalVersion(false), 7);

    patcher::writeLocalVersion(-1);
    EXPECT_EQ(read("version"), "-1");
    EXPECT_EQ(patcher::readLocalVersion(true), -1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(PatcherVersionFile, FailedWriteFailsTheRunNamingTheFileAndStillSetsTheCache)
{
    // The folder does not exist, so the write fails with the system's "No such file or directory",
    // which the box must quote after the full path.
    patcher::state().programDirectory = dir_ + "/missing";
    EXPECT_FALSE(patcher::writeLocalVersion(9));
    const std::string text =
        "Failed to update local version file! (" + dir_ + "/missing/version: No such file or directory)";
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Error");
    EXPECT_EQ(boxes_[0].text, text);
    EXPECT_EQ(patcher::state().exitCode, patcher::failedExitCode);
    // No file exists to read from, so the 9 can only come from the cache.
    EXPECT_EQ(patcher::readLocalVersion(false), 9);
}

TEST_F(PatcherVersionFile, WhyTheFileCannotBeWrittenIsTheSystemsReason)
{
    // A missing file counts as writable as long as it can be created in its folder.
    EXPECT_EQ(patcher::localVersionUnwritable(), std::nullopt);
    write("version", "4");
    EXPECT_EQ(patcher::localVersionUnwritable(), std::nullopt);
    ::unlink(path("version").c_str());
    ASSERT_EQ(::mkdir((dir_ + "/elsewhere").c_str(), 0755), 0);
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a folder" : "a folder");
        if (link)
            ASSERT_EQ(::symlink((dir_ + "/elsewhere").c_str(), path("version").c_str()), 0);
        else
            ASSERT_EQ(::mkdir(path("version").c_str(), 0755), 0);
        // A link is judged by what it points to, so both passes give the same reason.
        EXPECT_EQ(patcher::localVersionUnwritable(), std::string("Is a directory"));
        EXPECT_FALSE(patcher::writeLocalVersion(5));
        EXPECT_FALSE(patcher::checkLocalVersionWritable());
        // unlink removes the link and rmdir the folder; the name must be free again for the next
        // pass.
        link ? ::unlink(path("version").c_str()) : ::rmdir(path("version").c_str());
    }
    // Each of the two passes shows two boxes, one from the write and one from the check; asking
    // for the reason shows none. Index 1 is therefore the check of the first pass.
    ASSERT_EQ(boxes_.size(), 4u);
    EXPECT_EQ(boxes_[1].text, "Local version file cannot be written, quit! (" + path("version") + ": Is a directory)");
    if (::geteuid() != 0) {
        write("version", "4");
        ASSERT_EQ(::chmod(path("version").c_str(), 0444), 0);
        EXPECT_EQ(patcher::localVersionUnwritable(), std::string("Permission denied"));
        ASSERT_EQ(::chmod(path("version").c_str(), 0644), 0);
        ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
        // The file itself is writable again here, so the refusal comes from the read-only folder.
        EXPECT_EQ(patcher::localVersionUnwritable(), std::string("Permission denied"));
        ::chmod(dir_.c_str(), 0755);
    }
}

TEST_F(PatcherVersionFile, OnlyTheHeadOfALongFileIsRead)
{
    // Digits at the head, then a hole: 4 GB that a whole read would hold in
    // memory.
    write("version", std::string(64 * 1024, '7'));
    // Growing the file by truncate adds a hole that reads as zero bytes and takes hardly any disk
    // space. The LL suffix keeps the product from overflowing int.
    ASSERT_EQ(::truncate(path("version").c_str(), 4LL * 1024 * 1024 * 1024), 0);
    EXPECT_EQ(patcher::readLocalVersion(true), -4);

    write("version", "abc" + std::string(1000, '1'));
    // A wrong character at the head gives -3 although the file is also too long, so bad content
    // outranks excess length.
    EXPECT_EQ(patcher::readLocalVersion(true), -3);
    // 65 bytes: one past what a version can take, even with leading zeros.
    write("version", std::string(64, '0') + "5");
    // The number is only 5, but 65 bytes exceed the limit and give -4. With one zero less, the 64
    // bytes below are accepted and read as 5.
    EXPECT_EQ(patcher::readLocalVersion(true), -4);
    write("version", std::string(63, '0') + "5");
    EXPECT_EQ(patcher::readLocalVersion(true), 5);
}
