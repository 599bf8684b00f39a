/*
 * Checks Trellum's folder functions on a real file system: creating, listing, counting, deleting
 * and probing folders, through narrow and wide paths. Apart from the root listing, each test
 * builds its own small tree in a TempFolder, makes its calls, and then compares both the returned
 * value and what is left on disk. Listings arrive as raw record pointers, so they go straight into
 * a Listing that owns them before anything is asserted. Tests that rely on permission bits skip
 * themselves for root, whom those bits do not stop.
 */
#include "trellum/directory.h"

#include "platform/wide.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::exists;
using testsupport::readBytes;
using testsupport::writeBytes;

// Takes over the records of a listing so that every test frees them.
struct Listing {
    // Each pointer must come from new and have no other owner, because the unique_ptr built from
    // it will delete it.
    explicit Listing(std::vector<Trellum::FileEntry*> records)
    {
        for (Trellum::FileEntry* record : records)
            entries.emplace_back(record);
    }
    std::vector<std::unique_ptr<Trellum::FileEntry>> entries;
};

// Keeps the order of the listing, so comparing the result with a literal vector checks sorting as
// well as content. It reads the narrow name, which is empty in records of a wide listing.
std::vector<std::string> names(const Listing& listing)
{
    std::vector<std::string> result;
    for (const auto& entry : listing.entries)
        result.push_back(entry->name);
    return result;
}

// Makes one level only, so parents must be made first. A failed ASSERT returns from this helper
// but not from the test that called it.
void makeFolder(const std::string& path)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
}

// The target text is stored as given and need not exist, which lets tests make dangling links and
// loops.
void makeLink(const std::string& target, const std::string& link)
{
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

} // namespace

TEST(TrellumDirectory, CreateDirectoryWalksAndReportsWhatItCreated)
{
    testsupport::TempFolder t;
    makeFolder(t / "a");
    makeFolder(t / "a/b");
    writeBytes(t / "f", "x");

    // An empty mustExist or mustNotExist means that the row skips that check.
    struct Row {
        std::string path;
        bool recursive;
        bool result;
        std::string mustExist;
        std::string mustNotExist;
    };
    // The rows share one tree and run in order. The first creates a/b/c/d and the second asks for
    // it again, expecting false because nothing new was made; "single/" likewise fails only
    // because "single" was created just before it.
    const Row rows[] = {
        {t / "a/b/c/d", true, true, t / "a/b/c/d", ""},
        {t / "a/b/c/d", true, false, t / "a/b/c/d", ""},
        {t / "x/y", false, false, "", t / "x"},
        {t / "a", false, false, t / "a", ""},
        {t / "f/g", true, false, "", t / "f/g"},
        // Separators from data files and trailing blanks are normalised first.
        {t.path() + "\\n1\\n2/ \t", true, true, t / "n1/n2", ""},
        {t / "single", false, true, t / "single", ""},
        {t / "single/", false, false, t / "single", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path + (row.recursive ? " recursive" : ""));
        EXPECT_EQ(Trellum::createDirectory(row.path, row.recursive), row.result);
        if (!row.mustExist.empty()) {
            EXPECT_TRUE(Trellum::directoryExists(row.mustExist));
        }
        if (!row.mustNotExist.empty()) {
            EXPECT_FALSE(exists(row.mustNotExist));
        }
    }
    EXPECT_TRUE(Trellum::createDirectory(platform::widen(t / "w1/w2"), true));
    EXPECT_TRUE(Trellum::directoryExists(t / "w1/w2"));
}

TEST(TrellumDirectory, CreateDirectoryUnderReadOnlyParentFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    testsupport::TempFolder t;
    makeFolder(t / "ro");
    ::chmod((t / "ro").c_str(), 0555);
    // Mode 0555 lets the folder be read and entered but not changed. The recursive call has to
    // fail at x, the first missing level, so neither x nor y may appear.
    EXPECT_FALSE(Trellum::createDirectory(t / "ro/x", false));
    EXPECT_FALSE(Trellum::createDirectory(t / "ro/x/y", true));
    EXPECT_FALSE(exists(t / "ro/x"));
}

TEST(TrellumDirectory, ListsEveryEntryInByteOrderInBothForms)
{
    testsupport::TempFolder t;
    makeFolder(t / "data");
    writeBytes(t / "data/b.txt", "b");
    makeFolder(t / "data/a");
    writeBytes(t / "data/.hidden", "h");

    const Listing narrow(Trellum::listDirectory(t / "data/"));
    // Byte order puts "." (0x2E) before the letters, and a folder gets no precedence over files.
    ASSERT_EQ(names(narrow), (std::vector<std::string>{".hidden", "a", "b.txt"}));
    // Expected flags in listing order: .hidden is a file, a is a folder, b.txt is a file.
    const std::int32_t isFile[] = {1, 0, 1};
    for (std::size_t i = 0; i < narrow.entries.size(); ++i) {
        const Trellum::FileEntry& e = *narrow.entries[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.isFile, isFile[i]);
        EXPECT_EQ(e.nameA, e.name);
        // The listing was asked for with a trailing slash, yet the records carry the folder
        // without it.
        EXPECT_EQ(e.directory, t / "data");
        EXPECT_EQ(e.directoryA, t / "data");
        EXPECT_EQ(e.pathA, t / "data/" + e.name);
        EXPECT_EQ(e.path, e.pathA);
        // A narrow listing leaves the wide fields empty, so code reading a record must know which
        // form produced it.
        EXPECT_TRUE(e.nameW.empty());
        EXPECT_TRUE(e.directoryW.empty());
        EXPECT_TRUE(e.pathW.empty());
        EXPECT_TRUE(e.item.getPathW().empty());
    }

    // Same folder in wide form, this time with a trailing backslash. The tree has not changed and
    // both forms sort alike, so index i means the same entry in both listings.
    const Listing wide(Trellum::listDirectory(platform::widen(t / "data\\")));
    // Must stop the test on a mismatch, since the loop uses the same index on the narrow listing.
    ASSERT_EQ(wide.entries.size(), 3u);
    for (std::size_t i = 0; i < wide.entries.size(); ++i) {
        const Trellum::FileEntry& e = *wide.entries[i];
        SCOPED_TRACE(narrow.entries[i]->name);
        EXPECT_EQ(e.isFile, isFile[i]);
        EXPECT_EQ(e.nameW, platform::widen(narrow.entries[i]->name));
        EXPECT_EQ(e.directoryW, platform::widen(t / "data"));
        EXPECT_EQ(e.pathW, platform::widen(narrow.entries[i]->pathA));
        EXPECT_EQ(e.item.getPathW(), e.pathW);
        EXPECT_TRUE(e.name.empty() && e.nameA.empty() && e.directory.empty() && e.directoryA.empty() &&
                    e.path.empty() && e.pathA.empty());
    }
}

TEST(TrellumDirectory, ListingOfNothingListableIsEmpty)
{
    testsupport::TempFolder t;
    makeFolder(t / "empty");
    writeBytes(t / "file", "x");
    // The last path is the empty string. All four cases give the same empty result, so a caller
    // cannot tell a missing folder from an empty one by listing or counting.
    for (const std::string& path : {t / "missing", t / "file", t / "empty", std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Listing(Trellum::listDirectory(path)).entries.empty());
        EXPECT_EQ(Trellum::countDirectoryEntries(path), 0u);
    }
}

TEST(TrellumDirectory, RootListingJoinsWithoutDoubling)
{
    const Listing root(Trellum::listDirectory("/"));
    ASSERT_FALSE(root.entries.empty());
    for (const auto& e : root.entries) {
        // The root already ends in a separator, so a name such as "bin" must give "/bin" and not
        // "//bin".
        EXPECT_EQ(e->pathA, "/" + e->name);
        EXPECT_NE(e->name, ".");
        EXPECT_NE(e->name, "..");
    }
    const Listing wide(Trellum::listDirectory(std::wstring(L"/")));
    ASSERT_FALSE(wide.entries.empty());
    EXPECT_EQ(wide.entries[0]->pathW, L"/" + wide.entries[0]->nameW);
}

TEST(TrellumDirectory, LinksAreListedByWhatTheyName)
{
    testsupport::TempFolder t;
    makeFolder(t / "d");
    makeFolder(t / "d/real");
    makeLink(t / "d/real", t / "d/to_dir");
    makeLink(t / "d/nowhere", t / "d/dangling");
    // This link names itself, so resolving it can never reach an entry.
    makeLink(t / "d/loop", t / "d/loop");
    const Listing listing(Trellum::listDirectory(t / "d"));
    ASSERT_EQ(names(listing), (std::vector<std::string>{"dangling", "loop", "real", "to_dir"}));
    // Links that cannot be resolved count as files, while to_dir takes the kind of the folder it
    // leads to.
    EXPECT_EQ(listing.entries[0]->isFile, 1);
    EXPECT_EQ(listing.entries[1]->isFile, 1);
    EXPECT_EQ(listing.entries[2]->isFile, 0);
    EXPECT_EQ(listing.entries[3]->isFile, 0);
}

TEST(TrellumDirectory, RecursiveDeleteNeverFollowsLinks)
{
    testsupport::TempFolder t;
    // O lies outside the tree to be deleted. Links at two depths point into it, so following
    // either one would destroy keep.txt.
    makeFolder(t / "O");
    writeBytes(t / "O/keep.txt", "keep");
    makeFolder(t / "t");
    makeFolder(t / "t/n1");
    makeFolder(t / "t/n1/n2");
    writeBytes(t / "t/n1/n2/deep.txt", "deep");
    writeBytes(t / "t/top.txt", "top");
    makeLink(t / "O", t / "t/out");
    makeLink(t / "O", t / "t/n1/out_too");
    makeLink(t / "O/keep.txt", t / "t/file_link");
    makeLink(t / "t/nowhere", t / "t/dangling");
    makeLink(t / "t/loop", t / "t/loop");

    // Without the recursive flag a folder with content is refused, and its entries must still be
    // there afterwards.
    EXPECT_FALSE(Trellum::deleteDirectory(t / "t", false));
    EXPECT_TRUE(exists(t / "t/top.txt"));
    EXPECT_TRUE(exists(t / "t/out"));

    EXPECT_TRUE(Trellum::deleteDirectory(t / "t", true));
    EXPECT_FALSE(exists(t / "t"));
    EXPECT_EQ(readBytes(t / "O/keep.txt"), "keep");
}

TEST(TrellumDirectory, DeletingALinkToAFolderRemovesTheLinkOnly)
{
    testsupport::TempFolder t;
    makeFolder(t / "O");
    writeBytes(t / "O/keep.txt", "keep");
    makeLink(t / "O", t / "plain");
    makeLink(t / "O", t / "recursive");
    writeBytes(t / "f", "x");
    makeLink(t / "f", t / "file_link");

    EXPECT_TRUE(Trellum::deleteDirectory(t / "plain", false));
    // The trailing slash matters: the system resolves "recursive/" to the folder behind the link,
    // so the slash has to go before the link itself can be removed.
    EXPECT_TRUE(Trellum::deleteDirectory(platform::widen(t / "recursive/"), true));
    EXPECT_FALSE(exists(t / "plain"));
    EXPECT_FALSE(exists(t / "recursive"));
    EXPECT_EQ(readBytes(t / "O/keep.txt"), "keep");
    // Neither a file nor a link to one is a folder to delete.
    EXPECT_FALSE(Trellum::deleteDirectory(t / "f", true));
    EXPECT_FALSE(Trellum::deleteDirectory(t / "file_link", true));
    EXPECT_TRUE(exists(t / "f") && exists(t / "file_link"));
}

TEST(TrellumDirectory, RecursiveDeleteKeepsOnlyWhatItCannotRemove)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads folders of mode 000";
    testsupport::TempFolder t;
    makeFolder(t / "t");
    makeFolder(t / "t/a");
    makeFolder(t / "t/a/locked");
    writeBytes(t / "t/a/locked/inside.txt", "x");
    writeBytes(t / "t/a/sibling.txt", "x");
    makeFolder(t / "t/b");
    writeBytes(t / "t/b/other.txt", "x");
    ::chmod((t / "t/a/locked").c_str(), 0);

    // An unreadable folder lists as empty although it holds inside.txt, so an empty listing is no
    // proof that there is nothing in it.
    EXPECT_TRUE(Listing(Trellum::listDirectory(t / "t/a/locked")).entries.empty());
    // One failure does not stop the walk. The locked folder stays, and with it its parents t/a and
    // t, but sibling.txt and the whole of t/b are still removed, and the result is false.
    EXPECT_FALSE(Trellum::deleteDirectory(t / "t", true));
    EXPECT_TRUE(exists(t / "t/a/locked"));
    EXPECT_FALSE(exists(t / "t/a/sibling.txt"));
    EXPECT_FALSE(exists(t / "t/b"));
}

TEST(TrellumDirectory, NamesWithHighBytesSurviveBothForms)
{
    testsupport::TempFolder t;
    makeFolder(t / "h");
    // These two high bytes are not valid UTF-8, so the name survives only if bytes are carried
    // across one by one.
    const std::string name = "caf\xE9\xFF";
    writeBytes(t / "h" + "/" + name, "x");
    makeFolder(t / "h/d\xE9");

    const Listing wide(Trellum::listDirectory(platform::widen(t / "h")));
    // "caf" sorts before "d", so entry 0 is the file and entry 1 the folder.
    ASSERT_EQ(wide.entries.size(), 2u);
    EXPECT_EQ(wide.entries[0]->nameW, platform::widen(name));
    // Widening extends the sign of a high byte to 16 bits: 0xFF becomes 0xFFFF, not 0x00FF.
    EXPECT_EQ(wide.entries[0]->nameW.back(), L'\xFFFF');
    // Narrowing must undo the widening exactly, or the path would no longer name the file.
    EXPECT_EQ(platform::narrow(wide.entries[0]->pathW), t / "h/" + name);
    EXPECT_TRUE(wide.entries[0]->item.remove());
    EXPECT_FALSE(exists(t / "h/" + name));
    EXPECT_TRUE(Trellum::deleteDirectory(wide.entries[1]->pathW, false));

    // A unit that is no byte names no file here, not even the one its low
    // byte would name.
    makeFolder(t / "\xAC");
    // The low byte of 0x20AC is 0xAC, the name of the folder just made. Cutting the unit down to a
    // byte would find that folder here and delete it in the next call.
    EXPECT_FALSE(Trellum::directoryExists(platform::widen(t.path()) + L"/\x20AC"));
    EXPECT_FALSE(Trellum::deleteDirectory(platform::widen(t.path()) + L"/\x20AC", true));
    EXPECT_TRUE(exists(t / "\xAC"));
}

TEST(TrellumDirectory, EmptinessAndCounts)
{
    testsupport::TempFolder t;
    makeFolder(t / "outer");
    makeFolder(t / "outer/inner");
    writeBytes(t / "file", "x");
    // A file and a missing path are both "not empty", so false does not promise that there are
    // entries.
    EXPECT_FALSE(Trellum::isDirectoryEmpty(t / "file"));
    EXPECT_FALSE(Trellum::isDirectoryEmpty(t / "outer"));
    EXPECT_TRUE(Trellum::isDirectoryEmpty(t / "outer/inner/"));
    EXPECT_FALSE(Trellum::isDirectoryEmpty(t / "missing"));
    EXPECT_EQ(Trellum::countDirectoryEntries(t / "missing"), 0u);
    // Only direct entries count: outer and file make 2, and outer/inner is left out.
    EXPECT_EQ(Trellum::countDirectoryEntries(t.path()), 2u);
    EXPECT_EQ(Trellum::countDirectoryEntries(platform::widen(t.path())), 2u);
    // The existence test answers for a wildcard's first match.
    EXPECT_TRUE(Trellum::directoryExists(t / "out*"));
    // The pattern does match "file", but the match is no folder.
    EXPECT_FALSE(Trellum::directoryExists(t / "fil?"));
}

TEST(TrellumDirectory, AccessibilityTestLeavesTheFolderAsItWas)
{
    testsupport::TempFolder t;
    writeBytes(t / "existing", "x");
    EXPECT_TRUE(Trellum::testAccessibility(t.path(), "", ""));
    EXPECT_TRUE(Trellum::testAccessibility(platform::widen(t.path())));
    EXPECT_TRUE(Trellum::testAccessibility(t.path() + "/", "my_folder", "my_file"));
    EXPECT_TRUE(Trellum::testAccessibility(t.path() + "\\ \t"));
    // After four successful probes only the original file remains, so the probe cleans up whatever
    // it creates, under default and given names alike.
    EXPECT_EQ(names(Listing(Trellum::listDirectory(t.path()))), std::vector<std::string>{"existing"});

    EXPECT_FALSE(Trellum::testAccessibility(t / "missing", "", ""));
    EXPECT_FALSE(exists(t / "missing"));

    // A folder left from an earlier run makes the test fail.
    makeFolder(t / "accessibility_test_folder");
    // The leftover folder occupies the default name. The failed probe must not leave its file
    // behind either.
    EXPECT_FALSE(Trellum::testAccessibility(t.path()));
    EXPECT_FALSE(exists(t / "accessibility_test_file"));
}

TEST(TrellumDirectory, AccessibilityTestOfReadOnlyFolderFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    testsupport::TempFolder t;
    makeFolder(t / "ro");
    ::chmod((t / "ro").c_str(), 0555);
    EXPECT_FALSE(Trellum::testAccessibility(t / "ro"));
    ::chmod((t / "ro").c_str(), 0755);
    // The failed probe must have left nothing in the folder.
    EXPECT_TRUE(Trellum::isDirectoryEmpty(t / "ro"));
}
