// The help library: labels, the archive and folder trees, and the page
// readers with their error pages, on libraries written by the test.

#include "client/folders/working_directories.h"
#include "client/gui/window/help_library.h"
#include "client/runtime/log.h"
#include "support/client_log_capture.h"
#include "support/odd_files.h"
#include "support/temp_folder.h"
#include "support/zip/zip_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using CVAClient::HelpLibrary;
using testsupport::ZipEntry;

// The tests write small help libraries, as the ZIP bundle and as the plain folder, and read them
// back through HelpLibrary, first as a tree of entries and then as page text. The fixture makes a
// temporary folder the working directory, which is where the library paths and the paths in error
// messages start. A page reader returns its failure as the page text itself, while the bundle's
// tree reader returns an empty tree and fills an error string, so whole messages are compared.
// Later tests damage the bundle, misstate its sizes or put something else at its path.
ZipEntry helpPage(const std::string& name, const std::string& data)
{
    ZipEntry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

// Names are passed with their closing slash, which is how a ZIP archive marks a folder.
ZipEntry helpFolder(const std::string& name) { return testsupport::folderEntry(name); }

// The fixture library, in archive order.
std::vector<ZipEntry> helpFixtureEntries()
{
    // The numbers are out of order on purpose, with 2.C before 1.A and 10.B, so that archive order
    // and byte order give different lists. The names notes.md and Intro.TXT must not become pages,
    // since only a lower-case ".txt" counts. "3.Map.txt" occurs in two folders, so pages must be
    // told apart by their path and not by their label.
    return {
        helpPage("0.Welcome.txt", "Hello {nodeLabel}\n{debugMacros}"),
        helpFolder("2.+.Gameplay/"),
        helpFolder("2.+.Gameplay/1.-.Interface/"),
        helpPage("2.+.Gameplay/1.-.Interface/3.Map.txt", "The interface map."),
        helpFolder("2.+.Gameplay/1.-.Interface/1.Chat/"),
        helpPage("2.+.Gameplay/1.-.Interface/1.Chat/1.Overview.txt", "Chat overview."),
        helpPage("2.+.Gameplay/3.Map.txt", "The gameplay map."),
        helpPage("2.+.Gameplay/Mining.txt", "Mining."),
        helpFolder("4.+Tools/"),
        helpPage("2.C.txt", "C"),
        helpPage("1.A.txt", "A"),
        helpPage("10.B.txt", "B"),
        helpPage("notes.md", "not a page"),
        helpPage("Intro.TXT", "not a page either"),
        helpPage("Read me?.txt", "questions"),
        helpPage("empty.txt", ""),
        helpPage("p4096.txt", std::string(4096, 'x')),
        helpPage("p4097.txt", std::string(4097, 'y')),
        helpPage("9.Character.txt", "{characterName} of {teamAll}"),
    };
}

// Only the given level is listed, in its own order; children need a call of their own.
std::vector<std::string> helpLabels(const std::vector<HelpLibrary::Entry>& entries)
{
    std::vector<std::string> out;
    for (const HelpLibrary::Entry& entry : entries)
        out.push_back(entry.label);
    return out;
}

// The search covers one level and returns the first match, or null. The pointer leads into the
// given vector, so that vector must outlive it.
const HelpLibrary::Entry* helpFind(const std::vector<HelpLibrary::Entry>& entries, const std::string& label)
{
    for (const HelpLibrary::Entry& entry : entries)
        if (entry.label == label)
            return &entry;
    return nullptr;
}

class HelpLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old directory is saved before it is changed, and TearDown restores it while folder_
        // still exists, since members are destroyed only after TearDown.
        previous_ = getCurrentWorkingDirectory();
        setCurrentWorkingDirectory(folder_.path());
        // The bundle and the plain folder both lie in Data, so it must exist before a test writes
        // either.
        std::filesystem::create_directories(folder_ / "Data");
    }
    void TearDown() override { setCurrentWorkingDirectory(previous_); }

    void writeFolderLibrary(const std::vector<ZipEntry>& entries)
    {
        for (const ZipEntry& entry : entries) {
            const std::string path = HelpLibrary::directoryPath() + "/" + entry.name;
            if (entry.folder)
                std::filesystem::create_directories(path);
            else {
                // The parent is created for each page, so a page may come before its folder's
                // entry, or without one.
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                testsupport::writeBytes(path, entry.data);
            }
        }
    }

    testsupport::TempFolder folder_{"corvessa_help"};
    std::string previous_;
};

TEST(HelpLibrary, LabelsDropOrderNumberExpandMarkAndTxt)
{
    // From "2.+.Interface" the number "2." goes first and then the mark "+.", which leaves
    // "Interface". A mark also goes without a number before it, as in "+.Hidden.txt", or without a
    // dot after it, as in "4.+Tools". A name with a colon keeps its number: "12.a:b.txt" loses
    // only ".txt". A name that is nothing but ".txt" gives an empty label.
    const std::pair<const char*, const char*> rows[] = {
        {"3.Map.txt", "Map"},         {"2.+.Interface", "Interface"}, {"0.Welcome.txt", "Welcome"},
        {"Read me?.txt", "Read me?"}, {"4.+Tools", "Tools"},          {"1.-.Chat/", "Chat"},
        {"12.a:b.txt", "12.a:b"},     {"Intro.TXT", "Intro.TXT"},     {".txt", ""},
        {"12.+.Trading/", "Trading"}, {"+.Hidden.txt", "Hidden"},     {"Docs", "Docs"},
        {"a:b.txt", "a:b"},
    };
    for (const auto& [name, label] : rows)
        EXPECT_EQ(HelpLibrary::pageLabel(name), label) << name;
    EXPECT_EQ(HelpLibrary::expandMark("4.+.Tools"), HelpLibrary::Expand::Expanded);
    // Without the dot after it the plus does not set the expand state, although the label still
    // drops it.
    EXPECT_EQ(HelpLibrary::expandMark("4.+Tools"), HelpLibrary::Expand::Default);
    EXPECT_EQ(HelpLibrary::expandMark("1.-.Interface"), HelpLibrary::Expand::Collapsed);
}

TEST(HelpLibrary, ArchiveEntriesOfNoNameOrDotsAreSkipped)
{
    // An entry is skipped when its name is empty or a lone slash, or when its last folder is "."
    // or "..". Dots inside a name, as in "a..b/", do no harm, and "x/.." is kept because it has no
    // closing slash.
    const std::pair<const char*, bool> rows[] = {
        {"", true},       {"/", true},      {"x/../", true},  {"a/./", true},   {"../", true},
        {"Help/", false}, {"a.txt", false}, {"a..b/", false}, {"x/..", false},
    };
    for (const auto& [name, skipped] : rows)
        EXPECT_EQ(HelpLibrary::isSkippedEntry(name), skipped) << '"' << name << '"';
}

TEST_F(HelpLibraryTest, ArchiveTreeKeepsArchiveOrderAndOnlyTxtPages)
{
    ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(), helpFixtureEntries()));
    std::string error;
    const auto roots = HelpLibrary::readBundleTree(HelpLibrary::bundlePath(), error);
    // An empty error string is how the tree reader reports success.
    EXPECT_EQ(error, "");
    EXPECT_EQ(helpLabels(roots), (std::vector<std::string>{"Welcome", "Gameplay", "Tools", "C", "A", "B", "Read me?",
                                                           "empty", "p4096", "p4097", "Character"}));
    const HelpLibrary::Entry* gameplay = helpFind(roots, "Gameplay");
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(gameplay->expand, HelpLibrary::Expand::Expanded);
    EXPECT_EQ(helpLabels(gameplay->children), (std::vector<std::string>{"Interface", "Map", "Mining"}));
    const HelpLibrary::Entry* interface = helpFind(gameplay->children, "Interface");
    EXPECT_EQ(interface->expand, HelpLibrary::Expand::Collapsed);
    // Map carries number 3 and Chat number 1, yet Map comes first because its entry stands first
    // in the archive.
    EXPECT_EQ(helpLabels(interface->children), (std::vector<std::string>{"Map", "Chat"}));
    EXPECT_EQ(helpFind(roots, "Tools")->expand, HelpLibrary::Expand::Default);
    // The path is the bundle's path followed by the raw entry name, with numbers and marks kept.
    // readPage gets just the entry, so this path has to lead back to the page.
    EXPECT_EQ(interface->children[0].filePath,
              HelpLibrary::bundlePath() + "/2.+.Gameplay/1.-.Interface/3.Map.txt");
    // "The interface map." is 18 bytes long, the size of the unpacked text.
    EXPECT_EQ(interface->children[0].fileSize, 18);
    EXPECT_GT(interface->children[0].fileChanged, 0);
    EXPECT_EQ(HelpLibrary::readPage(interface->children[0]), "The interface map.");
    EXPECT_EQ(HelpLibrary::readPage(*helpFind(roots, "p4096")), std::string(4096, 'x'));
    EXPECT_EQ(HelpLibrary::readPage(*helpFind(roots, "p4097")), std::string(4097, 'y'));
}

TEST_F(HelpLibraryTest, FolderTreeIsTheSameTreeInByteOrder)
{
    writeFolderLibrary(helpFixtureEntries());
    ::symlink("/etc", (HelpLibrary::directoryPath() + "/5.Etc").c_str());
    // The link's target is a readable file inside the temporary folder, so a reader that followed
    // the link would return "secret" and the check below would fail.
    testsupport::writeBytes(folder_ / "secret.txt", "secret");
    ::symlink((folder_ / "secret.txt").c_str(), (HelpLibrary::directoryPath() + "/6.Secret.txt").c_str());
    const auto roots = HelpLibrary::readDirectoryTree(HelpLibrary::directoryPath());
    // Names are compared byte by byte with their numbers: "1.A" comes before "10.B" because the
    // dot sorts before the digit 0, and "10.B" before "2.+.Gameplay" because 1 sorts before 2.
    // Upper case sorts before lower case, so "Read me?" precedes "empty". Neither link appears.
    EXPECT_EQ(helpLabels(roots), (std::vector<std::string>{"Welcome", "A", "B", "Gameplay", "C", "Tools", "Character",
                                                           "Read me?", "empty", "p4096", "p4097"}));
    const HelpLibrary::Entry* gameplay = helpFind(roots, "Gameplay");
    EXPECT_EQ(helpLabels(gameplay->children), (std::vector<std::string>{"Interface", "Map", "Mining"}));
    EXPECT_EQ(HelpLibrary::readPage(gameplay->children[1]), "The gameplay map.");
    EXPECT_EQ(gameplay->children[1].filePath, HelpLibrary::directoryPath() + "/2.+.Gameplay/3.Map.txt");
    // A link placed in the library is never read through.
    EXPECT_EQ(HelpLibrary::readFromDirectory(HelpLibrary::directoryPath() + "/6.Secret.txt"),
              "Error\n====\nDirectory entry does not exist: \"/Data/HelpPlain/6.Secret.txt\"");
}

TEST_F(HelpLibraryTest, ReadersNameTheirFailureRelativeToTheWorkingDirectory)
{
    ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(), helpFixtureEntries()));
    writeFolderLibrary(helpFixtureEntries());
    const std::string bundle = HelpLibrary::bundlePath();
    const std::string folder = HelpLibrary::directoryPath();
    // The reads run while this table is built, so they all see the intact library and not the
    // archive damaged below. Messages drop the working directory from the path but keep the
    // leading slash. A default entry has no path and gives the same page as an empty entry name.
    const std::pair<std::string, std::string> rows[] = {
        {HelpLibrary::readFromBundle(bundle, "empty.txt"),
         "Error\n====\nBundle entry is empty: \"empty.txt\"\nBundle: \"/Data/HelpPlain.zip\""},
        {HelpLibrary::readFromBundle(bundle, "missing.txt"),
         "Error\n====\nFailed to find bundle entry: \"missing.txt\"\nBundle: \"/Data/HelpPlain.zip\""},
        {HelpLibrary::readFromBundle(bundle, ""), "Error\n====\nNo file specified!"},
        {HelpLibrary::readFromBundle(folder_ / "Data/none.zip", "a.txt"),
         "Error\n====\nBundle does not exist: \"/Data/none.zip\""},
        {HelpLibrary::readFromDirectory(folder + "/empty.txt"),
         "Error\n====\nDirectory entry is empty: \"/Data/HelpPlain/empty.txt\""},
        {HelpLibrary::readFromDirectory(folder + "/gone.txt"),
         "Error\n====\nDirectory entry does not exist: \"/Data/HelpPlain/gone.txt\""},
        {HelpLibrary::readPage(HelpLibrary::Entry{}), "Error\n====\nNo file specified!"},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(text, expected);

    // A damaged archive: its central directory cut off.
    const std::string whole = testsupport::readBytes(bundle);
    // A ZIP archive ends with a record of at least 22 bytes that tells where the central directory
    // lies. Cutting 30 bytes removes it, so the bundle cannot be opened even though the page data
    // is still there.
    testsupport::writeBytes(bundle, whole.substr(0, whole.size() - 30));
    std::string error;
    EXPECT_TRUE(HelpLibrary::readBundleTree(bundle, error).empty());
    EXPECT_EQ(error, "Error\n====\nFailed to open bundle: \"/Data/HelpPlain.zip\"");
    EXPECT_EQ(HelpLibrary::readFromBundle(bundle, "1.A.txt"),
              "Error\n====\nFailed to open bundle: \"/Data/HelpPlain.zip\"");
}

// A FIFO, a link to an endless device or a sparse file larger than any
// library at the bundle's name is no bundle: its page says it cannot be
// opened, and nothing waits for a writer or reads on without end.
TEST_F(HelpLibraryTest, ABundleThatIsNoRegularFileWithinTheBoundIsNotOpened)
{
    using testsupport::Stand;
    const std::string bundle = HelpLibrary::bundlePath();
    for (const Stand stand : {Stand::Fifo, Stand::ZeroLink, Stand::Sparse}) {
        SCOPED_TRACE(static_cast<int>(stand));
        // A fatal failure inside the helper would only leave the helper, so this wrapper is needed
        // to stop the test as well. The size is one byte over the bound, the smallest that must be
        // refused.
        ASSERT_NO_FATAL_FAILURE(
            testsupport::putInPlace(bundle, stand, static_cast<off_t>(HelpLibrary::maximumBundleSize) + 1));
        std::string error;
        EXPECT_TRUE(HelpLibrary::readBundleTree(bundle, error).empty());
        EXPECT_EQ(error, "Error\n====\nFailed to open bundle: \"/Data/HelpPlain.zip\"");
        const std::string page = HelpLibrary::readFromBundle(bundle, "1.A.txt");
        // Either message will do for a single page; what counts is that the call returns with an
        // error page.
        EXPECT_TRUE(page == "Error\n====\nFailed to open bundle: \"/Data/HelpPlain.zip\"" ||
                    page == "Error\n====\nBundle does not exist: \"/Data/HelpPlain.zip\"")
            << page;
    }
}

// An entry the reader fails to inflate names itself by its index in the
// archive; one whose data inflates but fails its checksum does the same.
TEST_F(HelpLibraryTest, AnEntryTheReaderFailsOnNamesItsIndex)
{
    const std::string text(5000, 'x');
    ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(),
                                      {helpPage("1.A.txt", "fine"), helpPage("2.B.txt", text),
                                       helpPage("3.C.txt", "plain words, stored as they are")}));
    std::string bytes = testsupport::readBytes(HelpLibrary::bundlePath());
    // The local header of an entry; its data follows the name and extra field.
    const auto dataOf = [&bytes](int entry) {
        // The search steps from one local header signature to the next until the wanted entry,
        // counted from 0, is reached. The extra step of at in the loop header keeps find from
        // returning the same header again.
        std::size_t at = 0;
        for (int seen = 0;; ++seen, ++at) {
            at = bytes.find(std::string("PK\x03\x04", 4), at);
            if (at == std::string::npos || seen == entry)
                break;
        }
        // Lengths in a ZIP header are two bytes, low byte first. Each goes through unsigned char
        // because a plain char from 0x80 up may be negative and would spoil the sum.
        const auto word = [&bytes](std::size_t offset) {
            return static_cast<std::size_t>(static_cast<unsigned char>(bytes[offset]))
                   | static_cast<std::size_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
        };
        // A local header has 30 fixed bytes, with the name length at offset 26 and the extra
        // field's length at 28. For "1.A.txt" at offset 0 and no extra field the data starts at 30
        // + 7 = 37.
        return at + 30 + word(at + 26) + word(at + 28);
    };
    // A deflate block of the reserved type: the inflater refuses it.
    bytes[dataOf(1)] = static_cast<char>(0xFF);
    testsupport::writeBytes(HelpLibrary::bundlePath(), bytes);
    const std::string bundle = HelpLibrary::bundlePath();
    // The index counts from 0, so the second entry is reported as 1.
    EXPECT_EQ(HelpLibrary::readFromBundle(bundle, "2.B.txt"),
              "Error\n====\nFailed to get bundle entry: 1\nBundle: \"/Data/HelpPlain.zip\"");
    // One broken entry must not make its neighbours unreadable.
    EXPECT_EQ(HelpLibrary::readFromBundle(bundle, "1.A.txt"), "fine");

    // The third entry deflated: one byte of its data changed keeps a valid
    // stream only by chance, so the checksum case is built stored.
    ZipEntry stored = helpPage("3.C.txt", "plain words, stored as they are");
    // Method 0 stores the bytes as they are, so changing one leaves the length right and only the
    // checksum wrong.
    stored.method = 0;
    ASSERT_TRUE(testsupport::writeZip(bundle, {helpPage("1.A.txt", "fine"), helpPage("2.B.txt", text), stored}));
    bytes = testsupport::readBytes(bundle);
    // The lambda holds bytes by reference, so it now searches the newly read archive. The first
    // letter of "plain" becomes a capital.
    bytes[dataOf(2)] = 'P';
    testsupport::writeBytes(bundle, bytes);
    EXPECT_EQ(HelpLibrary::readFromBundle(bundle, "3.C.txt"),
              "Error\n====\nFailed to get bundle entry: 2\nBundle: \"/Data/HelpPlain.zip\"");
}

TEST_F(HelpLibraryTest, ADeclaredSizeThatLiesIsNotTrusted)
{
    // Both entries are stored, and their sizes are wrong in opposite directions: "short data" has
    // 10 bytes but declares 100000, and the other text has 34 bytes but declares 4. Each must end
    // in an error page, not in padded or cut text.
    ZipEntry longer = helpPage("long.txt", "short data");
    longer.method = 0;
    longer.declaredSize = 100000;
    ZipEntry shorter = helpPage("short.txt", "a rather longer text than declared");
    shorter.method = 0;
    shorter.declaredSize = 4;
    ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(), {longer, shorter, helpPage("A/B.txt", "deep")}));
    for (const char* name : {"long.txt", "short.txt"})
        EXPECT_TRUE(HelpLibrary::isErrorPage(HelpLibrary::readFromBundle(HelpLibrary::bundlePath(), name))) << name;
    // A page without its folder's own entry lands at the top level.
    std::string error;
    const auto roots = HelpLibrary::readBundleTree(HelpLibrary::bundlePath(), error);
    // The entries with wrong sizes are still listed; the mismatch shows only when the page is
    // read.
    EXPECT_EQ(helpLabels(roots), (std::vector<std::string>{"long", "short", "B"}));
}

// A replaced bundle whose entries have names of up to 65,535 bytes, the
// most a ZIP name holds: a file or folder name longer than any system makes
// is left out of the tree with a warning, with what lies in such a folder;
// the other pages stay, and the label rule takes such a name unmatched.
TEST_F(HelpLibraryTest, AnEntryNameLongerThanAFileNameIsLeftOut)
{
    // 65531 letters and the four bytes of ".txt" make 65535.
    const std::string longest = std::string(65531, 'x') + ".txt";
    // The prefix "2." and longestName - 1 letters make one byte more than the limit.
    const std::string folderName = "2." + std::string(HelpLibrary::longestName - 1, 'f');
    // Two bytes of prefix, longestName - 6 letters and four bytes of ".txt" make exactly
    // longestName, so this page must stay.
    const std::string longestFitting = "3." + std::string(HelpLibrary::longestName - 6, 'y') + ".txt";
    ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(),
                                      {helpPage("1.A.txt", "A"), helpPage(longest, "long"),
                                       helpFolder(folderName + "/"), helpPage(folderName + "/1.In.txt", "in"),
                                       helpPage("H/" + std::string(65529, 'x') + ".txt", "deep"), helpPage(longestFitting, "fits"),
                                       helpPage("4.C.txt", "C")}));
    // The capture must be in place before the tree is read, as the warnings are logged during that
    // call.
    testsupport::ClientLogCapture log(&CVAClient::Log::guiLogger);
    std::string error;
    const auto roots = HelpLibrary::readBundleTree(HelpLibrary::bundlePath(), error);
    // Leaving entries out is no failure of the bundle, so the error stays empty.
    EXPECT_EQ(error, "");
    EXPECT_EQ(helpLabels(roots), (std::vector<std::string>{"A", std::string(HelpLibrary::longestName - 6, 'y'), "C"}));
    std::vector<std::string> warnings;
    for (const testsupport::CapturedLine& line : log.lines())
        if (line.level == static_cast<int>(Trellum::Logger::Level::Warning))
            warnings.push_back(line.text);
    // One warning each for the long page, the long folder, the page inside that folder and the
    // long page under "H/".
    ASSERT_EQ(warnings.size(), 4u) << ::testing::PrintToString(warnings);
    // The warning quotes only the first 64 bytes of the name and gives the full length beside it,
    // which keeps the log line short.
    EXPECT_EQ(warnings[0], "Help bundle \"/Data/HelpPlain.zip\": entry \"" + std::string(64, 'x') +
                               "...\" (65535 bytes) has a name longer than 1024 bytes, left out.");
    EXPECT_EQ(HelpLibrary::pageLabel(longest), std::string(65531, 'x'));
    // A name this long keeps its number and mark, where a short "12.+.Trading/" loses them; the
    // line above shows that ".txt" is dropped at any of these lengths.
    EXPECT_EQ(HelpLibrary::pageLabel("12.+." + std::string(30000, 'z')), "12.+." + std::string(30000, 'z'));
}

TEST_F(HelpLibraryTest, AFolderNamedLikeAnArchiveIsReadAsAFolder)
{
    // The page's path then contains "x.zip/1.Page.txt", the same shape as a page inside a bundle.
    // readPage must still take it from the folder.
    std::filesystem::create_directories(HelpLibrary::directoryPath() + "/x.zip");
    testsupport::writeBytes(HelpLibrary::directoryPath() + "/x.zip/1.Page.txt", "inside a folder");
    const auto roots = HelpLibrary::readDirectoryTree(HelpLibrary::directoryPath());
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(roots[0].children.size(), 1u);
    EXPECT_EQ(HelpLibrary::readPage(roots[0].children[0]), "inside a folder");
}

} // namespace
