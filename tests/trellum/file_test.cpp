/*
 * Exercises Trellum's file functions on real files: path clean-up, existence tests, reading,
 * writing, copying, renaming, deleting, data streams, links and time stamps. The fixture gives
 * each test a fresh folder, path() builds names inside it, and no state passes from one test to
 * the next. Contents are mostly set up and checked with writeBytes and readBytes, so that a
 * Trellum write is not judged by a Trellum read alone. Table-driven tests often run a row through
 * both the narrow and the wide form, which must agree.
 */
#include "trellum/file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

class TrellumFile : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder_ / name; }

    // Returns the permission bits alone; the mask drops the file type. stat follows links, so a
    // link would give its target's mode. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value, and the zeroed struct makes a failed call yield 0.
    static unsigned int modeOf(const std::string& file)
    {
        struct stat st{};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return st.st_mode & 0777;
    }

    // Comparing the whole folder also reveals files that nobody asked for, such as a temporary
    // left by a write.
    std::vector<std::string> entries() const { return folder_.entries(); }

    testsupport::TempFolder folder_{"trellum_file_test"};
    // Must be declared after folder_, because members are initialised in that order and this one
    // reads folder_.
    const std::string dir_{folder_.path()};
};

} // namespace

TEST_F(TrellumFile, NormalizePathRows)
{
    struct Row {
        std::string in;
        std::string out;
    };
    // Backslashes turn into slashes, then separators and blanks are cut from the end, but a lone
    // "/" is kept: "//\" becomes "///" and ends as "/". Doubled separators inside, "." and ".."
    // parts and leading blanks stay as they are.
    const Row rows[] = {
        {"C:/Games//data/ \t", "C:/Games//data"},
        {"C:\\", "C:"},
        {"a\\b\\", "a/b"},
        {"//\\", "/"},
        {"/", "/"},
        {" \t", ""},
        {"", ""},
        {"/usr/./lib/../x\n", "/usr/./lib/../x"},
        {"\\\\server\\share", "//server/share"},
        {" lead/", " lead"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        std::string narrow = row.in;
        Trellum::normalizePath(narrow);
        EXPECT_EQ(narrow, row.out);
        // Copying char by char is a correct widening here because the rows are plain ASCII.
        std::wstring wide(row.in.begin(), row.in.end());
        Trellum::normalizePath(wide);
        EXPECT_EQ(wide, std::wstring(row.out.begin(), row.out.end()));
        EXPECT_EQ(Trellum::normalizedPath(row.in), row.out);
        EXPECT_EQ(Trellum::normalizedPath(std::wstring(row.in.begin(), row.in.end())), wide);
    }
}

TEST_F(TrellumFile, ExistenceTestsTellFilesFromFolders)
{
    const std::string file = path("a.txt");
    writeBytes(file, "x");
    EXPECT_TRUE(Trellum::isFile(file));
    EXPECT_TRUE(Trellum::fileExists(file + "/ "));  // normalised first
    EXPECT_FALSE(Trellum::isDirectory(file));
    EXPECT_TRUE(Trellum::isDirectory(dir_ + "\\"));
    EXPECT_FALSE(Trellum::isFile(dir_));
    EXPECT_FALSE(Trellum::fileExists(dir_));
    // The empty path and a missing one must answer false everywhere, including the link test.
    for (const std::string& none : {std::string(), path("missing")}) {
        EXPECT_FALSE(Trellum::isFile(none));
        EXPECT_FALSE(Trellum::fileExists(none));
        EXPECT_FALSE(Trellum::isDirectory(none));
        EXPECT_FALSE(Trellum::isSymbolicLink(none));
    }
    EXPECT_FALSE(Trellum::isFile(std::wstring()));
    EXPECT_TRUE(Trellum::isFile(std::wstring(file.begin(), file.end())));
}

TEST_F(TrellumFile, WildcardsAnswerForTheFirstMatchInByteOrder)
{
    // "B.txt" sorts before "a.txt" byte-wise, "z.txt" before "\xE9.txt".
    writeBytes(path("B.txt"), "file");
    // A folder despite its name, so the kind must come from the entry and not from the extension.
    fs::create_directory(path("a.txt"));
    fs::create_directory(path("z.dat"));
    // Bytes have to be compared as unsigned: 0x7A ("z") comes before 0xE9, whereas signed chars
    // would put 0xE9 first and change the answer for "*.dat".
    writeBytes(path("\xE9.dat"), "file");
    writeBytes(path("[ab].log"), "file");

    struct Row {
        std::string pattern;
        bool isFile;
        bool isDirectory;
    };
    // Only the first match decides, even if a later one is of the other kind. The "[ab]*" row
    // tells the two readings apart: as a character set it would find the folder a.txt, as plain
    // text it finds the file [ab].log.
    const Row rows[] = {
        {"*.txt", true, false},   // B.txt
        {"?.txt", true, false},
        {"a*", false, true},      // a.txt is a folder
        {"*.dat", false, true},   // z.dat before \xE9.dat
        {"\xE9*", true, false},
        {"[ab]*", true, false},   // "[" is an ordinary character
        {"a[b]*", false, false},
        {"*.md", false, false},   // nothing matches
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(Trellum::isFile(path(row.pattern)), row.isFile);
        EXPECT_EQ(Trellum::fileExists(path(row.pattern)), row.isFile);
        EXPECT_EQ(Trellum::isDirectory(path(row.pattern)), row.isDirectory);
    }
}

TEST_F(TrellumFile, ContentIsWrittenWholeNulBytesIncluded)
{
    // Bytes after a NUL are data too: nothing may be dropped while the write
    // reports success.
    const std::string file = path("nul.bin");
    // The length is passed explicitly because building a string from the bare literal would stop
    // at the NUL.
    EXPECT_TRUE(Trellum::writeFile(file, std::string("ab\0cd", 5)));
    EXPECT_EQ(readBytes(file), std::string("ab\0cd", 5));
    EXPECT_TRUE(Trellum::appendFile(file, std::string("ef\0gh", 5)));
    EXPECT_EQ(readBytes(file), std::string("ab\0cdef\0gh", 10));
    EXPECT_EQ(Trellum::readFile(file), std::string("ab\0cdef\0gh", 10));
    EXPECT_TRUE(Trellum::writeFile(file, std::wstring(L"x\0y", 3)));
    EXPECT_EQ(readBytes(file), std::string("x\0y", 3));
    // Empty content is still a write: the file must remain and be cut to 0 bytes.
    EXPECT_TRUE(Trellum::writeFile(file, std::string()));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(TrellumFile, WideContentIsOneBytePerUnitAndReadsBackZeroExtended)
{
    const std::string file = path("wide.bin");
    // Both units have the low byte 0xE9, so two units give two equal bytes.
    EXPECT_TRUE(Trellum::writeFile(file, std::wstring(L"\x00E9\xFFE9")));
    EXPECT_EQ(readBytes(file), "\xE9\xE9");
    // Reading does not restore the sign-extended unit: 0xFFE9 was written and 0x00E9 comes back.
    EXPECT_EQ(Trellum::readFileW(file), std::wstring(L"\x00E9\x00E9"));

    // Above 0xFF the low byte is written; a unit 0 is written as a 0 byte.
    EXPECT_TRUE(Trellum::appendFile(file, std::wstring(L"\x20AC" L"a\0b", 4)));
    EXPECT_EQ(readBytes(file), std::string("\xE9\xE9\xAC" "a\0b", 6));
    EXPECT_EQ(Trellum::readFile(file), std::string("\xE9\xE9\xAC" "a\0b", 6));
}

TEST_F(TrellumFile, WidePathsNarrowByTheLowByteAndRefuseOtherUnits)
{
    struct Row {
        std::wstring wide;
        bool ok;
        std::string bytes;
    };
    // The rows sit at the edges: 0xFF80 and 0xFFFF are the widened bytes 0x80 and 0xFF and pass,
    // while 0x0100, 0xFF7F and 0x10000 are refused. The two casts need a wchar_t of more than 16
    // bits, otherwise they would give 0 and 0xFFFF. An empty path succeeds with empty bytes, so
    // only the return value tells success from refusal.
    const Row rows[] = {
        {L"/a/b", true, "/a/b"},
        {L"caf\x00E9", true, "caf\xE9"},
        {L"caf\xFFE9", true, "caf\xE9"},
        {L"\xFF80\xFFFF", true, "\x80\xFF"},
        {L"x\x0100", false, ""},
        {L"x\xFF7F", false, ""},
        {std::wstring(L"x") + static_cast<wchar_t>(0x10000), false, ""},
        {std::wstring(1, static_cast<wchar_t>(-1)), false, ""},
        {L"", true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.bytes));
        // The old text must be gone after every call, so a refused path cannot leave an earlier
        // name in the output.
        std::string bytes = "stale";
        EXPECT_EQ(Trellum::toSystemPath(row.wide, bytes), row.ok);
        EXPECT_EQ(bytes, row.bytes);
    }

    // Unit 0xFFE9 is the widened byte 0xE9 and names the same file.
    const std::string narrowName = path("caf\xE9");
    writeBytes(narrowName, "menu");
    std::wstring wideName(dir_.begin(), dir_.end());
    wideName += L"/caf\xFFE9";
    EXPECT_TRUE(Trellum::isFile(wideName));
    EXPECT_EQ(Trellum::readFile(wideName), "menu");
    EXPECT_EQ(Trellum::fileSize(wideName), 4);

    // 0x0169 would narrow to 0x69 ("i") and name another file: refused.
    writeBytes(path("i.txt"), "other");
    std::wstring foreign(dir_.begin(), dir_.end());
    foreign += L"/\x0169.txt";
    // Paths are stricter than content: a unit that content would cut to its low byte makes each of
    // these calls fail, with "" or 0 where there is no bool to return.
    EXPECT_FALSE(Trellum::isFile(foreign));
    EXPECT_EQ(Trellum::readFile(foreign), "");
    EXPECT_EQ(Trellum::fileSize(foreign), 0);
    EXPECT_FALSE(Trellum::writeFile(foreign, std::string("x")));
    EXPECT_FALSE(Trellum::deleteFile(foreign));
    EXPECT_EQ(readBytes(path("i.txt")), "other");
}

TEST_F(TrellumFile, OpenModesCreateAndEmptyAsDocumented)
{
    const std::string fresh = path("fresh.txt");
    // The write test has a side effect: it creates the missing file, empty.
    EXPECT_TRUE(Trellum::canWriteFile(fresh));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_EQ(fs::file_size(fresh), 0u);
    EXPECT_TRUE(Trellum::canReadFile(fresh));
    EXPECT_FALSE(Trellum::canReadFile(path("missing")));
    EXPECT_FALSE(fs::exists(path("missing")));
    // Opening a folder for reading succeeds on POSIX systems, so a successful open alone would not
    // be enough for this answer.
    EXPECT_FALSE(Trellum::canReadFile(dir_));
    EXPECT_FALSE(Trellum::canWriteFile(dir_));

    const std::string kept = path("kept.txt");
    writeBytes(kept, "content");
    // createNewFile refuses an existing file and keeps its content, while createFile below empties
    // it.
    EXPECT_FALSE(Trellum::createNewFile(kept));
    EXPECT_EQ(readBytes(kept), "content");
    EXPECT_TRUE(Trellum::createFile(kept));
    EXPECT_EQ(readBytes(kept), "");
    EXPECT_TRUE(Trellum::createNewFile(path("new.txt")));
    EXPECT_TRUE(fs::exists(path("new.txt")));
}

TEST_F(TrellumFile, ReadingMissingEmptyAndFolderGivesEmptyText)
{
    writeBytes(path("empty"), "");
    // Missing, empty and folder all read as "", so the text alone does not show whether reading
    // failed.
    EXPECT_EQ(Trellum::readFile(path("missing")), "");
    EXPECT_EQ(Trellum::readFile(path("empty")), "");
    EXPECT_EQ(Trellum::readFile(dir_), "");
    EXPECT_EQ(Trellum::readFileW(path("missing")), L"");
    // The NUL, the 0xFF and the line end must come back untranslated.
    writeBytes(path("bytes"), std::string("a\0\xFF\r\n", 5));
    EXPECT_EQ(Trellum::readFile(path("bytes")), std::string("a\0\xFF\r\n", 5));
}

TEST_F(TrellumFile, LargeFileIsReadWhole)
{
    // A sparse 100 MB file with markers at both ends.
    const std::string file = path("large.bin");
    constexpr off_t size = 100LL * 1024 * 1024;
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
        // Writing the last 4 bytes at size - 4 sets the length to exactly 104857600; the gap
        // before them reads as zeros.
        ASSERT_EQ(::pwrite(fd, "tail", 4, size - 4), 4);
        ::close(fd);
    }
    const std::string content = Trellum::readFile(file);
    // Has to stop the test on a short read, since content.size() - 4 would wrap around for fewer
    // than 4 bytes and substr would throw.
    ASSERT_EQ(content.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(content.substr(0, 4), "head");
    EXPECT_EQ(content.substr(content.size() - 4), "tail");
    EXPECT_EQ(Trellum::fileSize(file), size);
}

TEST_F(TrellumFile, CopyFile)
{
    const std::string source = path("source.bin");
    const std::string copy = path("copy.bin");
    // A copy that fails because of its source must not leave an empty target behind.
    EXPECT_FALSE(Trellum::copyFile(path("missing"), copy));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(Trellum::copyFile(dir_, copy));
    EXPECT_FALSE(fs::exists(copy));

    writeBytes(source, std::string("with\0nul", 8));
    EXPECT_TRUE(Trellum::copyFile(source, copy));
    EXPECT_EQ(readBytes(copy), std::string("with\0nul", 8));

    writeBytes(path("empty"), "");
    // The target still holds 8 bytes from the copy before, so an empty source must really cut it
    // to nothing.
    EXPECT_TRUE(Trellum::copyFile(path("empty"), copy));
    EXPECT_EQ(readBytes(copy), "");

    // Onto itself: the file stays whole.
    EXPECT_TRUE(Trellum::copyFile(source, source));
    EXPECT_EQ(readBytes(source), std::string("with\0nul", 8));
}

TEST_F(TrellumFile, ReplacingWritesKeepModeAndLeaveNoTemporary)
{
    const std::string secret = path("secret.ini");
    writeBytes(secret, "old");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    EXPECT_TRUE(Trellum::writeFile(secret, std::string("new")));
    EXPECT_EQ(readBytes(secret), "new");
    // The mode has to be carried over to the replacement, or an owner-only file could become
    // readable to others after a save.
    EXPECT_EQ(modeOf(secret), 0600u);

    const std::string shared = path("shared.ini");
    writeBytes(shared, "source");
    // Set with chmod because the umask does not apply to it. Under a umask of 022 a file created
    // with 0664 ends up as 0644, so a replacement must have its mode set after creation to pass
    // this.
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    EXPECT_TRUE(Trellum::writeFile(shared, std::string("group may write")));
    EXPECT_EQ(modeOf(shared), 0664u);

    // Only the content is copied: the target keeps its own 0600 and does not take the source's
    // 0664.
    EXPECT_TRUE(Trellum::copyFile(shared, secret));
    EXPECT_EQ(readBytes(secret), "group may write");
    EXPECT_EQ(modeOf(secret), 0600u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"secret.ini", "shared.ini"}));

    // A new file from the owner-only writer.
    EXPECT_TRUE(Trellum::replaceFileWithMode(path("token.ini"), std::string("t\0k", 3), 0600));
    EXPECT_EQ(readBytes(path("token.ini")), std::string("t\0k", 3));
    EXPECT_EQ(modeOf(path("token.ini")), 0600u);

    // A folder in the file's place stays, and is the reason given.
    ASSERT_EQ(::mkdir(path("folder.ini").c_str(), 0700), 0);
    // Preset to an unrelated value, so that the EISDIR expected below can only come from the call.
    errno = EAGAIN;
    EXPECT_FALSE(Trellum::replaceFileWithMode(path("folder.ini"), "x", 0600));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.ini")));
}

TEST_F(TrellumFile, ReplacingWriteReplacesASymbolicLinkAndNeverWritesThroughIt)
{
    const std::string real = path("real.ini");
    const std::string link = path("link.ini");
    writeBytes(real, "old");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    // The name link.ini changes from a link to a plain file, and the file it used to lead to keeps
    // its old bytes.
    EXPECT_TRUE(Trellum::writeFile(link, std::string("new")));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(link), "new");
    EXPECT_EQ(readBytes(real), "old");
    // Appending and emptying refuse a link and leave what it names.
    const std::string other = path("other.ini");
    // link.ini is a plain file by now, so the refusals need a new link.
    ASSERT_EQ(::symlink(real.c_str(), other.c_str()), 0);
    EXPECT_FALSE(Trellum::appendFile(other, std::string("more")));
    EXPECT_FALSE(Trellum::createFile(other));
    EXPECT_FALSE(Trellum::canWriteFile(other));
    EXPECT_TRUE(fs::is_symlink(other));
    EXPECT_EQ(readBytes(real), "old");
}

TEST_F(TrellumFile, FailedReplacingWriteKeepsTheOldFile)
{
    // The target is a folder: nothing is replaced and nothing is left.
    fs::create_directory(path("folder"));
    EXPECT_FALSE(Trellum::writeFile(path("folder"), std::string("x")));
    EXPECT_TRUE(fs::is_directory(path("folder")));
    // A missing parent folder is not created for the write.
    EXPECT_FALSE(Trellum::writeFile(path("missing/file"), std::string("x")));
    // Neither failed write may leave a temporary file next to the target.
    EXPECT_EQ(entries(), std::vector<std::string>{"folder"});

    // Skips only the rest; the checks above have already run for root as well.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into a read-only folder";
    const std::string locked = path("locked");
    fs::create_directory(locked);
    writeBytes(locked + "/settings.ini", "old bytes");
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    // The file itself is still writable, only its folder is not. Failure here means that the write
    // does not fall back to changing the file in place, where an interruption could leave it half
    // written.
    EXPECT_FALSE(Trellum::writeFile(locked + "/settings.ini", std::string("new")));
    // Copying a file onto itself is not short-cut to success: it needs a writable folder too.
    EXPECT_FALSE(Trellum::copyFile(locked + "/settings.ini", locked + "/settings.ini"));
    EXPECT_EQ(readBytes(locked + "/settings.ini"), "old bytes");
    ::chmod(locked.c_str(), 0755);
}

TEST_F(TrellumFile, RenameNeverReplaces)
{
    const std::string a = path("a");
    const std::string b = path("b");
    writeBytes(a, "first");
    writeBytes(b, "second");
    // A plain POSIX rename would silently replace b, so an existing target has to be refused and
    // both files kept.
    EXPECT_FALSE(Trellum::renameFile(a, b));
    EXPECT_EQ(readBytes(a), "first");
    EXPECT_EQ(readBytes(b), "second");
    EXPECT_TRUE(Trellum::renameFile(a + " ", path("c\\")));  // both normalised
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(readBytes(path("c")), "first");
}

TEST_F(TrellumFile, DeleteFileDeletesFilesOnly)
{
    fs::create_directory(path("empty-folder"));
    // Even an empty folder is refused, unlike with the C library's remove, which would delete it.
    EXPECT_FALSE(Trellum::deleteFile(path("empty-folder")));
    EXPECT_TRUE(fs::is_directory(path("empty-folder")));
    writeBytes(path("gone"), "x");
    EXPECT_TRUE(Trellum::deleteFile(path("gone")));
    EXPECT_FALSE(fs::exists(path("gone")));
    // Deleting a file that is already gone counts as failure.
    EXPECT_FALSE(Trellum::deleteFile(path("gone")));
}

TEST_F(TrellumFile, FileSize)
{
    writeBytes(path("five"), "12345");
    EXPECT_EQ(Trellum::fileSize(path("five")), 5);
    // 0 stands for missing and for a folder as well as for an empty file.
    EXPECT_EQ(Trellum::fileSize(path("missing")), 0);
    EXPECT_EQ(Trellum::fileSize(dir_), 0);
    // Not normalised: the trailing blank is part of the name.
    EXPECT_EQ(Trellum::fileSize(path("five ")), 0);
}

TEST_F(TrellumFile, DataStreamsLeaveTheMainContentAlone)
{
    const std::string file = path("main.txt");
    writeBytes(file, "main");
    EXPECT_TRUE(Trellum::writeDataStream(file, "meta", std::string("x")));
    EXPECT_EQ(Trellum::readDataStream(file, "meta"), "x");
    EXPECT_EQ(Trellum::readFile(file), "main");
    // The stream's bytes are not part of the reported size: "main" is still 4.
    EXPECT_EQ(Trellum::fileSize(file), 4);
    EXPECT_TRUE(Trellum::appendDataStream(file, "meta", std::wstring(L"y")));
    // The wide "y" was appended as one byte, so the stream reads back as two units in either form.
    EXPECT_EQ(Trellum::readDataStreamW(std::wstring(file.begin(), file.end()), L"meta"), L"xy");
    EXPECT_TRUE(Trellum::deleteDataStream(file, "meta"));
    // A deleted stream reads as empty text and not as an error.
    EXPECT_EQ(Trellum::readDataStream(file, "meta"), "");
    EXPECT_EQ(Trellum::readFile(file), "main");
}

TEST_F(TrellumFile, SymbolicLinksToFoldersAndMissingTargets)
{
    fs::create_directory(path("target-folder"));
    // The link comes first and its target second, the reverse of ::symlink.
    EXPECT_TRUE(Trellum::createSymbolicLink(path("to-folder"), path("target-folder")));
    EXPECT_TRUE(Trellum::isSymbolicLink(path("to-folder")));
    // The directory test follows the link, so the same path is both a link and a directory.
    EXPECT_TRUE(Trellum::isDirectory(path("to-folder")));

    EXPECT_TRUE(Trellum::createSymbolicLink(path("dangling"), std::wstring(L"nowhere")));
    EXPECT_TRUE(Trellum::isSymbolicLink(path("dangling")));
    // The entry itself is answered for: a link that names nothing is an
    // existing entry, and no directory.
    EXPECT_TRUE(Trellum::isFile(path("dangling")));
    EXPECT_TRUE(Trellum::fileExists(path("dangling")));
    EXPECT_FALSE(Trellum::isDirectory(path("dangling")));
    // The link occupies the name. Following it would create "nowhere", which the next check rules
    // out.
    EXPECT_FALSE(Trellum::createNewFile(path("dangling")));
    EXPECT_FALSE(fs::exists(path("nowhere")));
    // The relative target is stored as given and not expanded to a full path.
    EXPECT_EQ(fs::read_symlink(path("dangling")).string(), "nowhere");

    EXPECT_FALSE(Trellum::isSymbolicLink(path("target-folder")));
    // An existing link is not replaced, even by one with the same target.
    EXPECT_FALSE(Trellum::createSymbolicLink(path("to-folder"), path("target-folder")));
}

TEST_F(TrellumFile, GetFullPathRows)
{
    // Read at run time, because relative rows resolve against wherever the tests are started.
    const std::string cwd = fs::current_path().string();
    struct Row {
        std::string in;
        std::string out;
    };
    // A path is rewritten only if it starts with a dot or contains "..". In "/a/./b/../c//" the
    // "." is dropped, ".." cancels b and the end is trimmed, giving "/a/c"; at the root a further
    // ".." has no effect.
    const Row rows[] = {
        {"./x", cwd + "/x"},
        {"/a/../b", "/b"},
        {"abc", "abc"},
        {"", ""},
        {"a/b/", "a/b/"},  // no leading dot, no "..": unchanged
        {".", cwd},
        {".\\y\\", cwd + "/y"},
        {"/../..", "/"},
        {"/a/./b/../c//", "/a/c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(Trellum::getFullPath(row.in), row.out);
        EXPECT_EQ(Trellum::getFullPath(std::wstring(row.in.begin(), row.in.end())),
                  std::wstring(row.out.begin(), row.out.end()));
    }
}

TEST_F(TrellumFile, TouchCreatesAndStampsFilesAndFolders)
{
    const std::string file = path("stamp");
    EXPECT_TRUE(Trellum::touch(file));
    EXPECT_TRUE(fs::exists(file));

    // Put both times a day back, then touch: both move forward.
    const timespec old[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    for (const std::string& item : {file, dir_}) {
        SCOPED_TRACE(item);
        ASSERT_EQ(::utimensat(AT_FDCWD, item.c_str(), old, 0), 0);
        EXPECT_TRUE(Trellum::touch(item));
        struct stat st{};
        ASSERT_EQ(::stat(item.c_str(), &st), 0);
        EXPECT_GT(st.st_mtime, old[1].tv_sec);
        EXPECT_GT(st.st_atime, old[0].tv_sec);
    }
    // Only the file itself may be created, never the folder it should stand in.
    EXPECT_FALSE(Trellum::touch(path("missing-folder/file")));
}
