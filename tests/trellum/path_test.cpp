/*
 * Runs the path class against real files, folders and links in a temporary folder that each
 * file-system test makes for itself. A test sets the scene with plain system calls and helpers,
 * acts through a path object, then checks the disk with the helpers again, so that a wrong answer
 * of the class cannot hide a wrong effect. The texts of a path are checked without touching the
 * disk. Failures are expected as false, an empty text or a zero size.
 */
#include "trellum/path.h"

#include "platform/wide.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::exists;
using testsupport::readBytes;
using testsupport::writeBytes;

// A failed ASSERT in a helper returns from the helper only: the test is marked as failed but its
// body goes on without the folder.
void makePathFolder(const std::string& path)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
}

} // namespace

TEST(TrellumPath, TextsOfThePath)
{
    struct Row {
        std::string given;
        std::string path;
        std::string name;
        std::string parent;
    };
    // The columns are the given text, then the expected path, name and parent. Backslashes become
    // slashes, and trailing separators and blanks go: "a\b/c/" gives "a/b/c" with the name "c" and
    // the parent "a/b". A path of separators alone shrinks to "/", which has neither name nor
    // parent. Doubled slashes stay in the path but are single in the parent, as the
    // "//srv//share/x" row shows.
    const Row rows[] = {
        {"/data/", "/data", "data", "/"},
        {"a\\b/c/", "a/b/c", "c", "a/b"},
        {"/home/u/x", "/home/u/x", "x", "/home/u"},
        {"", "", "", ""},
        {"/", "/", "", ""},
        {"\\\\", "/", "", ""},
        {"name \t", "name", "name", ""},
        {"//srv//share/x", "//srv//share/x", "x", "/srv/share"},
        {"rel/", "rel", "rel", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("'" + row.given + "'");
        const Trellum::Path path(row.given);
        EXPECT_EQ(path.getPath(), row.path);
        EXPECT_EQ(path.getName(), row.name);
        EXPECT_EQ(path.getParent(), row.parent);
        EXPECT_EQ(path.getPathW(), platform::widen(row.path));
        EXPECT_EQ(path.getNameW(), platform::widen(row.name));
        EXPECT_EQ(path.getParentW(), platform::widen(row.parent));
    }
    EXPECT_EQ(Trellum::Path().getType(), Trellum::Path::typeNone);
    // A wide path goes through unchanged apart from its trailing slash, so 0xE9 stays 0xE9 here,
    // unlike the narrow case that follows.
    EXPECT_EQ(Trellum::Path(L"/x\xE9/").getPathW(), L"/x\xE9");
    // A narrow byte is widened by sign extension.
    EXPECT_EQ(Trellum::Path("/x\xE9").getPathW(), L"/x\xFFE9");
}

TEST(TrellumPath, CopiesKeepTheIdAndNewObjectsTakeANewOne)
{
    const Trellum::Path first("/a");
    const Trellum::Path second("/b");
    EXPECT_NE(first.id(), second.id());
    const Trellum::Path copy(first);
    EXPECT_EQ(copy.id(), first.id());
    Trellum::Path assigned;
    // Assignment takes over the id together with the path, replacing the id the default-made
    // object had.
    assigned = second;
    EXPECT_EQ(assigned.id(), second.id());
    EXPECT_EQ(assigned.getPath(), "/b");
}

TEST(TrellumPath, TypesAndExistence)
{
    testsupport::TempFolder t;
    makePathFolder(t / "dir");
    writeBytes(t / "file", "abc");
    ASSERT_EQ(::symlink((t / "dir").c_str(), (t / "dir_link").c_str()), 0);
    // The target is never created, so this link dangles. The table below expects it to exist and
    // to have type 1, the same as a file, although there is nothing behind it.
    ASSERT_EQ(::symlink((t / "nowhere").c_str(), (t / "dangling").c_str()), 0);

    struct Row {
        std::string name;
        std::int32_t type;
        bool exists;
        bool link;
    };
    // Type 3 stands for a missing item, 0 for a folder and 1 for a file. A link to a folder
    // reports the folder's type and is told apart by isSymbolicLink alone.
    const Row rows[] = {
        {"missing", 3, false, false}, {"dir", 0, true, false},     {"file", 1, true, false},
        {"dir_link", 0, true, true},  {"dangling", 1, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Trellum::Path path(t / row.name);
        EXPECT_EQ(path.getType(), row.type);
        EXPECT_EQ(path.exists(), row.exists);
        EXPECT_EQ(path.isSymbolicLink(), row.link);
    }
}

TEST(TrellumPath, ContentNeedsAnExistingFile)
{
    testsupport::TempFolder t;
    makePathFolder(t / "dir");
    const Trellum::Path missing(t / "missing");
    // Neither write nor append creates a file: both need one that is already there, and the check
    // after them makes sure none appeared.
    EXPECT_FALSE(missing.write("x"));
    EXPECT_FALSE(missing.append(std::wstring(L"x")));
    EXPECT_FALSE(exists(t / "missing"));
    EXPECT_EQ(missing.read(), "");

    const Trellum::Path dir(t / "dir");
    EXPECT_EQ(dir.read(), "");
    EXPECT_EQ(dir.readW(), L"");
    EXPECT_FALSE(dir.write("x"));
    EXPECT_FALSE(dir.isReadable());

    writeBytes(t / "file", "old content");
    const Trellum::Path file(t / "file");
    EXPECT_TRUE(file.isReadable() && file.isWritable());
    // The length is given because the text holds a zero byte; built from the literal alone, the
    // string would end after "ab".
    EXPECT_TRUE(file.write(std::string("ab\0cd", 5)));
    EXPECT_EQ(readBytes(t / "file"), std::string("ab\0cd", 5));
    EXPECT_TRUE(file.append("\xE9"));
    // Wide text is stored as the low byte of each character, so 0xFFE8 is written as the single
    // byte 0xE8.
    EXPECT_TRUE(file.append(std::wstring(L"\xFFE8z")));
    // Five bytes from the write, one from the first append and two from the second make eight.
    EXPECT_EQ(file.read(), std::string("ab\0cd\xE9\xE8z", 8));
    // File content widens without sign extension: byte 0xE9 reads as 0x00E9, whereas the same byte
    // in a path widens to 0xFFE9.
    EXPECT_EQ(file.readW(), std::wstring(L"ab\0cd\x00E9\x00E8z", 8));
}

TEST(TrellumPath, WriteReplacesTheFileAndKeepsItsMode)
{
    testsupport::TempFolder t;
    writeBytes(t / "file", "old");
    ASSERT_EQ(::chmod((t / "file").c_str(), 0640), 0);
    // The hard link holds on to the old file itself. Had write changed the content in place,
    // "before" would read "new" as well.
    ASSERT_EQ(::link((t / "file").c_str(), (t / "before").c_str()), 0);
    ASSERT_EQ(::symlink((t / "file").c_str(), (t / "link").c_str()), 0);

    EXPECT_TRUE(Trellum::Path(t / "file").write("new"));
    EXPECT_EQ(readBytes(t / "file"), "new");
    // A new file took the old one's place; what held the old one keeps it.
    EXPECT_EQ(readBytes(t / "before"), "old");
    struct stat st {};
    ASSERT_EQ(::stat((t / "file").c_str(), &st), 0);
    // The replacement is a new file, so the mode 0640 has to be carried over to it; it does not
    // come by itself.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A link is no file to write: it stays, and the file it names is never
    // written through it.
    EXPECT_FALSE(Trellum::Path(t / "link").isWritable());
    EXPECT_FALSE(Trellum::Path(t / "link").write(std::wstring(L"wide")));
    EXPECT_FALSE(Trellum::Path(t / "link").append(std::string("more")));
    EXPECT_TRUE(Trellum::Path(t / "link").isSymbolicLink());
    EXPECT_EQ(readBytes(t / "file"), "new");
    // The exact listing also proves that no temporary file is left beside the target.
    EXPECT_EQ(t.entries(), (std::vector<std::string>{"before", "file", "link"}));
}

TEST(TrellumPath, WildcardPathsAnswerForTheirFirstMatch)
{
    testsupport::TempFolder t;
    // The folder has the earlier name of the two matches, so "*.txt" has to answer as a folder,
    // while "c*" can reach only the file.
    makePathFolder(t / "b.txt");
    writeBytes(t / "c.txt", "x");
    EXPECT_TRUE(Trellum::Path(t / "*.txt").isDirectory());
    EXPECT_EQ(Trellum::Path(t / "c*").getType(), Trellum::Path::typeFile);
    EXPECT_FALSE(Trellum::Path(t / "*.ini").exists());
}

TEST(TrellumPath, UnreadableFileGivesNothing)
{
    // The permission bits set below do not stop root, so the expectations would not hold there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    testsupport::TempFolder t;
    writeBytes(t / "secret", "x");
    ::chmod((t / "secret").c_str(), 0);
    const Trellum::Path secret(t / "secret");
    EXPECT_FALSE(secret.isReadable());
    EXPECT_FALSE(secret.isWritable());
    EXPECT_EQ(secret.read(), "");
    EXPECT_FALSE(secret.write("y"));
    // The source cannot be read, and the failed copy must not leave an empty target behind.
    EXPECT_FALSE(secret.copyTo(t / "copy"));
    EXPECT_FALSE(exists(t / "copy"));
}

TEST(TrellumPath, CreateEmptiesFilesAndCreateNewRefusesExistingItems)
{
    testsupport::TempFolder t;
    makePathFolder(t / "dir");
    writeBytes(t / "file", "content");
    // On an existing file, create succeeds by emptying it; on an existing folder it succeeds and
    // leaves the folder. createNew refuses both.
    EXPECT_TRUE(Trellum::Path(t / "file").create());
    EXPECT_EQ(readBytes(t / "file"), "");
    EXPECT_TRUE(Trellum::Path(t / "dir").create());
    EXPECT_TRUE(Trellum::Path(t / "dir").isDirectory());
    EXPECT_FALSE(Trellum::Path(t / "file").createNew());
    EXPECT_FALSE(Trellum::Path(t / "dir").createNew());
    EXPECT_TRUE(Trellum::Path(t / "new").createNew());
    EXPECT_TRUE(Trellum::Path(t / "new").isFile());
    EXPECT_FALSE(Trellum::Path("").create());
    // The parent folder is missing, and create does not make it.
    EXPECT_FALSE(Trellum::Path(t / "missing/new").create());
}

TEST(TrellumPath, SizesAndListings)
{
    testsupport::TempFolder t;
    makePathFolder(t / "dir");
    writeBytes(t / "dir/b", "12345");
    writeBytes(t / "dir/a", "");
    makePathFolder(t / "dir/c");
    // The size of a folder is its number of direct entries, here a, b and c, and not a sum of
    // bytes. A file gives its bytes, a missing item 0.
    EXPECT_EQ(Trellum::Path(t / "dir").getSize(), 3);
    EXPECT_EQ(Trellum::Path(t / "dir/b").getSize(), 5);
    EXPECT_EQ(Trellum::Path(t / "missing").getSize(), 0);

    EXPECT_TRUE(Trellum::Path(t / "dir/b").list().empty());
    EXPECT_TRUE(Trellum::Path(t / "missing").list().empty());
    // The trailing slash is dropped before the entries are joined on, so their paths hold a single
    // slash. They come sorted by name, though "b" was made before "a".
    const std::vector<Trellum::Path> entries = Trellum::Path(t / "dir/").list();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].getPath(), t / "dir/a");
    EXPECT_EQ(entries[1].getPath(), t / "dir/b");
    EXPECT_EQ(entries[2].getPath(), t / "dir/c");
    EXPECT_TRUE(entries[2].isDirectory());
}

TEST(TrellumPath, MoveKeepsTheOldPathAndNeverReplaces)
{
    testsupport::TempFolder t;
    writeBytes(t / "a", "A");
    writeBytes(t / "b", "B");
    const Trellum::Path a(t / "a");
    // The target exists, so the move is refused and both files keep their content.
    EXPECT_FALSE(a.moveTo(t / "b"));
    EXPECT_EQ(readBytes(t / "b"), "B");
    EXPECT_TRUE(a.moveTo(t / "c"));
    // A move does not update the object: it still names the old place, where nothing is left. That
    // is why the last move fails.
    EXPECT_EQ(a.getPath(), t / "a");
    EXPECT_FALSE(a.exists());
    EXPECT_EQ(readBytes(t / "c"), "A");
    EXPECT_FALSE(a.moveTo(t / "d"));
}

TEST(TrellumPath, CopyNeedsAReadableFileAndNoFolderAsTarget)
{
    testsupport::TempFolder t;
    makePathFolder(t / "dir");
    writeBytes(t / "src", "data");
    writeBytes(t / "old", "old");
    const Trellum::Path src(t / "src");
    EXPECT_FALSE(src.copyTo(t / "dir"));
    // A folder as target is an error. The file is not copied into it under its own name.
    EXPECT_TRUE(Trellum::Path(t / "dir").isEmpty());
    EXPECT_FALSE(Trellum::Path(t / "missing").copyTo(t / "x"));
    EXPECT_FALSE(exists(t / "x"));
    EXPECT_FALSE(Trellum::Path(t / "dir").copyTo(t / "x"));
    EXPECT_TRUE(src.copyTo(t / "old"));
    EXPECT_EQ(readBytes(t / "old"), "data");
    EXPECT_TRUE(src.copyTo(std::wstring(platform::widen(t / "new"))));
    EXPECT_EQ(readBytes(t / "new"), "data");
    // Copying a file onto itself must succeed without losing data; opening the target for writing
    // first would empty the source.
    EXPECT_TRUE(src.copyTo(t / "src"));
    EXPECT_EQ(readBytes(t / "src"), "data");
}

TEST(TrellumPath, RemoveDeletesFilesAndWholeFoldersButNoLinkTarget)
{
    testsupport::TempFolder t;
    makePathFolder(t / "O");
    writeBytes(t / "O/keep", "k");
    makePathFolder(t / "tree");
    makePathFolder(t / "tree/sub");
    writeBytes(t / "tree/sub/f", "x");
    // A link inside the tree leads to a folder outside it. Deleting the tree has to remove the
    // link without descending through it, or "O/keep" would be lost.
    ASSERT_EQ(::symlink((t / "O").c_str(), (t / "tree/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink((t / "O").c_str(), (t / "top_link").c_str()), 0);
    writeBytes(t / "file", "x");

    EXPECT_TRUE(Trellum::Path(t / "tree").remove());
    EXPECT_FALSE(exists(t / "tree"));
    // Removing a link to a folder takes away just the link.
    EXPECT_TRUE(Trellum::Path(t / "top_link").remove());
    EXPECT_FALSE(exists(t / "top_link"));
    EXPECT_EQ(readBytes(t / "O/keep"), "k");
    EXPECT_TRUE(Trellum::Path(t / "file").remove());
    EXPECT_FALSE(exists(t / "file"));
    EXPECT_FALSE(Trellum::Path(t / "file").remove());
}

TEST(TrellumPath, Emptiness)
{
    testsupport::TempFolder t;
    makePathFolder(t / "empty");
    makePathFolder(t / "full");
    writeBytes(t / "full/x", "");
    writeBytes(t / "file", "");
    EXPECT_TRUE(Trellum::Path(t / "missing").isEmpty());
    EXPECT_TRUE(Trellum::Path("").isEmpty());
    // A file is not empty in this sense even with zero bytes, while a missing item and an empty
    // path are.
    EXPECT_FALSE(Trellum::Path(t / "file").isEmpty());
    EXPECT_TRUE(Trellum::Path(t / "empty").isEmpty());
    EXPECT_FALSE(Trellum::Path(t / "full").isEmpty());
}

TEST(TrellumPath, SymbolicLinkOnlyToAnExistingItemAndOnlyOntoNothing)
{
    testsupport::TempFolder t;
    makePathFolder(t / "dir");
    writeBytes(t / "file", "x");
    const Trellum::Path dir(t / "dir");
    EXPECT_TRUE(dir.createSymbolicLink(t / "link"));
    EXPECT_TRUE(Trellum::Path(t / "link").isSymbolicLink());
    // The type is that of the link's target, so the link counts as a folder and as a link at once.
    EXPECT_TRUE(Trellum::Path(t / "link").isDirectory());
    // The place is taken, so no link is made and the file there keeps its content.
    EXPECT_FALSE(dir.createSymbolicLink(t / "file"));
    EXPECT_EQ(readBytes(t / "file"), "x");
    EXPECT_FALSE(Trellum::Path(t / "missing").createSymbolicLink(t / "link2"));
    EXPECT_FALSE(exists(t / "link2"));
}
