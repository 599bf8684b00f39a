// The copy of an extracted version over the installation, in-process, and
// killed at every step of it.

#include "archive_support.h"
#include "patcher_fixture.h"

#include "patcher/console.h"
#include "patcher/frame.h"
#include "patcher/state.h"
#include "patcher/tree.h"
#include "patcher/update.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using patchertest::PatcherFixture;
using testsupport::exists;
using testsupport::readBytes;
using testsupport::TempFolder;
using testsupport::writeBytes;

namespace {

class PatcherCopy : public PatcherFixture {
protected:
    void SetUp() override
    {
        PatcherFixture::SetUp();
        patcher::createUpdateLogger();
        ASSERT_EQ(::mkdir(path("Update.tmp").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(source().c_str(), 0755), 0);
    }

    std::string source() const { return path("Update.tmp/1"); }

    // Copies the source over the program folder; gives the result and keeps
    // the output.
    bool copy()
    {
        patcher::state().copiedEntries = 0;
        testing::internal::CaptureStdout();
        const bool copied = patcher::copyVersionTree(source(), dir_, patcher::countFiles(source()));
        output_ = testing::internal::GetCapturedStdout();
        patcher::closeFindHandles();
        return copied;
    }

    std::string output_;
};

} // namespace

TEST_F(PatcherCopy, InstalledFilesAreReplacedWholeAndKeepTheArchivesBits)
{
    ASSERT_EQ(::mkdir(path("Update.tmp/1/Data").c_str(), 0755), 0);
    write("Update.tmp/1/Data/run.sh", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(path("Update.tmp/1/Data/run.sh").c_str(), 0755), 0);
    write("Update.tmp/1/readme.txt", "new");
    write("Update.tmp/1/CVAPatcher", "new patcher");

    // The installed readme is read-only; a second name keeps its old bytes,
    // so a write into it would show. A killed run left a temporary copy.
    write("readme.txt", "old");
    ASSERT_EQ(::chmod(path("readme.txt").c_str(), 0444), 0);
    ASSERT_EQ(::link(path("readme.txt").c_str(), path("old-readme").c_str()), 0);
    write("readme.txt.cvapatcher-tmp", "cut sh");
    write("CVAPatcher", "running patcher");

    ASSERT_TRUE(copy());
    EXPECT_EQ(read("readme.txt"), "new");
    EXPECT_EQ(read("old-readme"), "old");
    EXPECT_EQ(patchertest::modeOf(path("readme.txt")), 0644);
    EXPECT_EQ(read("Data/run.sh"), "#!/bin/sh\n");
    EXPECT_EQ(patchertest::modeOf(path("Data/run.sh")), 0755);
    EXPECT_EQ(read("CVAPatcher"), "running patcher");
    EXPECT_EQ(read("CVAPatcher.patch"), "new patcher");
    EXPECT_FALSE(exists(path("readme.txt.cvapatcher-tmp")));
    // The progress rewrites one line; the last entry stays on it.
    EXPECT_EQ(patchertest::visibleLines(output_),
              std::vector<std::string>{"    Copying: 4/4 (100%) \"./readme.txt\""});

    const std::string log = read("update.log");
    EXPECT_NE(log.find("Info> Creating directory \"./Data/\"..."), std::string::npos);
    EXPECT_NE(log.find("Info> Copying \"./Update.tmp/1/Data/run.sh\" to \"./Data/run.sh\"..."), std::string::npos);
    EXPECT_NE(log.find("Info> Copying \"./Update.tmp/1/CVAPatcher\" to \"./CVAPatcher\"..."), std::string::npos);
}

TEST_F(PatcherCopy, AKillAtAnyStepLeavesEachFileOldOrNewAndTheNextCopyFinishes)
{
    const std::map<std::string, std::string> oldFiles{{"a.txt", "old a"}, {"Data/b.txt", "old b"}, {"c.txt", "old c"}};
    const std::map<std::string, std::string> newFiles{
        {"a.txt", "new a"}, {"Data/b.txt", "new b"}, {"c.txt", "new c"}, {"Data/d.txt", "new d"}};
    ASSERT_EQ(::mkdir(path("Data").c_str(), 0755), 0);
    const auto extractVersion = [&] {
        ::mkdir(path("Update.tmp/1/Data").c_str(), 0755);
        for (const auto& [name, content] : newFiles)
            write("Update.tmp/1/" + name, content);
    };
    // Four files staged, then four renames: a kill before each of the eight
    // steps, and none.
    for (int killAt = 1; killAt <= 9; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        for (const auto& [name, content] : oldFiles)
            write(name, content);
        ::unlink(path("Data/d.txt").c_str());
        extractVersion();

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int steps = 0;
            patcher::state().installStep = [&steps, killAt] {
                if (++steps == killAt)
                    ::raise(SIGKILL);
            };
            ::close(STDOUT_FILENO);
            patcher::state().copiedEntries = 0;
            const bool copied = patcher::copyVersionTree(source(), dir_, patcher::countFiles(source()));
            ::_exit(copied ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status), killAt <= 8);

        for (const auto& [name, content] : newFiles) {
            if (!exists(path(name))) {
                EXPECT_EQ(oldFiles.count(name), 0u) << name;
                continue;
            }
            const std::string found = read(name);
            const auto old = oldFiles.find(name);
            EXPECT_TRUE(found == content || (old != oldFiles.end() && found == old->second)) << name << ": " << found;
        }
        // The next run extracts the version again and copies it whole.
        extractVersion();
        ASSERT_TRUE(copy());
        for (const auto& [name, content] : newFiles)
            EXPECT_EQ(read(name), content) << name;
        for (const auto& [name, content] : newFiles)
            EXPECT_FALSE(exists(path(name + ".cvapatcher-tmp"))) << name;
    }
}

TEST_F(PatcherCopy, LinksInTheInstallationNeverLeadOutOfIt)
{
    TempFolder outside;
    writeBytes(outside / "keep.txt", "keep me");

    // A file standing as a link is replaced by the file, the link's target
    // stays; a link to a folder inside the program folder is used.
    ASSERT_EQ(::mkdir(path("Store").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("Store", path("Media").c_str()), 0);
    ASSERT_EQ(::symlink((outside / "keep.txt").c_str(), path("notes.txt").c_str()), 0);
    ASSERT_EQ(::mkdir(path("Update.tmp/1/Media").c_str(), 0755), 0);
    write("Update.tmp/1/Media/m.txt", "media");
    write("Update.tmp/1/notes.txt", "notes");
    ASSERT_TRUE(copy());
    EXPECT_EQ(read("Store/m.txt"), "media");
    EXPECT_EQ(read("notes.txt"), "notes");
    EXPECT_EQ(patchertest::modeOf(path("notes.txt")), 0644);
    EXPECT_EQ(readBytes(outside / "keep.txt"), "keep me");

    // A link to a folder outside is never written through.
    ASSERT_EQ(::symlink(outside.path().c_str(), path("Data").c_str()), 0);
    ASSERT_EQ(::mkdir(path("Update.tmp/1/Data").c_str(), 0755), 0);
    write("Update.tmp/1/Data/a.txt", "evil");
    EXPECT_FALSE(copy());
    EXPECT_EQ(patchertest::visibleLines(output_), std::vector<std::string>{"Failed to create directory \"./Data/\"!"});
    EXPECT_NE(read("update.log").find("Error> Failed to create directory \"./Data/\"!"), std::string::npos);
    EXPECT_EQ(testsupport::entryNames(outside.path()), std::vector<std::string>{"keep.txt"});
}

namespace {

// Across file systems a staged file is copied from the descriptor the reader
// checked: a regular file within what an archive may write is copied whole
// with its bits, and a larger one (sparse, as a file put in the way may be)
// is refused before a byte is written.
TEST(PatcherStage, AFileOfAnotherFileSystemIsCopiedOnlyWithinTheArchivesBound)
{
    TempFolder shared("corvessa_stage", "/dev/shm");
    TempFolder folder("corvessa_stage");
    struct stat one {};
    struct stat other {};
    if (::stat(shared.path().c_str(), &one) != 0 || ::stat(folder.path().c_str(), &other) != 0 ||
        one.st_dev == other.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    writeBytes(shared / "small", "staged bytes");
    ASSERT_TRUE(patcher::stageFile(shared / "small", folder / "small", 0640));
    const std::string staged = folder / (std::string("small") + patcher::installTemporaryEnding);
    EXPECT_EQ(readBytes(staged), "staged bytes");
    struct stat st {};
    ASSERT_EQ(::stat(staged.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    writeBytes(shared / "huge", "");
    ASSERT_EQ(::truncate((shared / "huge").c_str(), static_cast<off_t>(patcher::extractCeiling) + 1), 0);
    EXPECT_FALSE(patcher::stageFile(shared / "huge", folder / "huge", 0644));
    EXPECT_FALSE(exists(folder / (std::string("huge") + patcher::installTemporaryEnding)));
    EXPECT_TRUE(exists(shared / "huge"));
}

} // namespace
