/*
 * Builds ZIP archives in temporary folders, unpacks them in-process and compares the result, the
 * screen text and the files on disk with what each archive should give. Most tests go through
 * extract, which resets the patcher's state, replaces its clock, records the pieces written and
 * captures the output. It leaves the state as the run ended it, so a test can read archiveRefused
 * or the handles afterwards. The last test calls unzipArchive directly, because it needs an update
 * log and a limit on file sizes around the call.
 */
#include "archive_support.h"
#include "patcher_fixture.h"
#include "support/file_size_limit.h"

#include "patcher/console.h"
#include "patcher/extract.h"
#include "patcher/frame.h"
#include "patcher/state.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

using testsupport::TempFolder;
using patchertest::ZipEntry;

namespace {

// What one run gave, with the output still raw: backspaces and colour are left for visibleLines or
// progressTexts to work through.
struct Outcome {
    bool result = false;
    std::string output;
    // The byte counts of the pieces written, in order.
    std::vector<std::size_t> pieces;
};

// The clock moves on by clockStep nanoseconds each time it is read (it
// stands still by default, so only the first and the last progress lines
// are due).
Outcome extract(const std::string& archive, const std::string& target, std::int64_t clockStep = 0)
{
    // Flags left by an earlier run, such as archiveRefused, must not reach this one.
    patcher::resetState();
    patcher::setColorOutput(false);
    auto now = std::make_shared<std::int64_t>(0);
    // The lambda shares ownership of the counter, which moves on before it is read: with a step of
    // 60000000 the first reading is 60000000, the second 120000000.
    patcher::state().clock = [now, clockStep] { return *now += clockStep; };
    Outcome outcome;
    patcher::state().pieceWritten = [&outcome](std::size_t piece) { outcome.pieces.push_back(piece); };
    testing::internal::CaptureStdout();
    outcome.result = patcher::unzipArchive(archive, target);
    outcome.output = testing::internal::GetCapturedStdout();
    // The hook refers to the local outcome, so it must not outlive this call.
    patcher::state().pieceWritten = nullptr;
    patcher::state().clock = nullptr;
    return outcome;
}

// The texts of the progress lines, as printed before their backspaces.
std::vector<std::string> progressTexts(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> texts;
    std::size_t at = 0;
    while ((at = output.find(prefix, at)) != std::string::npos) {
        const std::size_t end = output.find_first_of("\b\n", at);
        std::string text = output.substr(at, end - at);
        text.erase(text.find_last_not_of(' ') + 1);
        texts.push_back(text);
        // Goes on behind the line just read. Without a backspace or line feed end is npos: the
        // text then runs to the end of the output, and the next search ends the loop.
        at = end;
    }
    return texts;
}

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    // i * 131 alone repeats every 256 bytes; i / 251 breaks that up, so byte 0 is 0 but byte 256
    // is 1. Pieces lost or swapped thus change the content.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// The mode carries the file type in its high bits, 0100644 being a regular file; std::nullopt
// makes an entry without a mode. The methods are the numbers of the ZIP format, 8 for deflate and
// 0 for stored.
ZipEntry file(const std::string& name, const std::string& data, std::optional<unsigned> mode = 0100644,
              int method = 8)
{
    ZipEntry entry;
    entry.name = name;
    entry.data = data;
    entry.mode = mode;
    entry.method = method;
    return entry;
}

// A stored entry whose headers declare another uncompressed size than its
// data has (with the CRC of the data).
ZipEntry misdeclared(const std::string& name, const std::string& data, std::uint64_t declared)
{
    // Stored data lies in the archive as it is, so the declared size is the one thing that
    // disagrees.
    ZipEntry entry = file(name, data, 0100644, 0);
    entry.declaredSize = declared;
    return entry;
}

} // namespace

// Runs each row in a fresh folder: prepare writes the archive, extract unpacks it, and check,
// after the common comparisons, looks at what is special to the row.
TEST(PatcherExtract, ArchivesComeOutAsTheyShould)
{
    const std::string big = pattern(40000);
    struct Row {
        const char* name;
        // Writes the archive at the path, prepares the target.
        std::function<void(const std::string& archive, const std::string& target)> prepare;
        bool result;
        std::vector<std::string> visible;
        // Null when a row has no more to check than the result, the lines and the closed handles.
        std::function<void(const std::string& target, const Outcome& outcome)> check;
    };
    const Row rows[] = {
        {"a 40000-byte file is byte-exact",
         [&](const std::string& archive, const std::string&) {
             // The folder entry comes first because a file entry does not create its own folders;
             // a row below shows the failure.
             ASSERT_TRUE(patchertest::writeZip(archive, {patchertest::folderEntry("Data/"), file("Data/b.bin", big)}));
         },
         true,
         {"    Decompression complete!"},
         [&](const std::string& target, const Outcome& outcome) {
             EXPECT_EQ(testsupport::readBytes(target + "/Data/b.bin"), big);
             // 40000 bytes go out in pieces of at most 16384: two of them make 32768, and 7232
             // remain.
             EXPECT_EQ(outcome.pieces, (std::vector<std::size_t>{16384, 16384, 7232}));
         }},
        {"the first and the last progress lines show, the last 2/3",
         [](const std::string& archive, const std::string&) {
             ASSERT_TRUE(patchertest::writeZip(
                 archive, {patchertest::folderEntry("Data/"), file("Data/a.txt", "alpha"), file("readme.txt", "one")}));
         },
         true,
         {"    Decompression complete!"},
         [](const std::string& target, const Outcome& outcome) {
             const std::string& output = outcome.output;
             const auto texts = progressTexts(output, "    Decompressing: ");
             ASSERT_EQ(texts.size(), 2u);
             // The first number is the place of the entry, counted from 0, so the last of 3 shows
             // as 2/3 and 66%. The bytes include the entry's own: 5 for "alpha" and 3 for "one"
             // make 8.
             EXPECT_EQ(texts.front(), "    Decompressing: 0/3 [0.00 Byte of 8.00 Byte] (0%)");
             EXPECT_EQ(texts.back(), "    Decompressing: 2/3 [8.00 Byte of 8.00 Byte] (66%)");
             EXPECT_LT(output.rfind("    Decompressing: "), output.find("    Decompression complete!"));
             EXPECT_EQ(testsupport::readBytes(target + "/Data/a.txt"), "alpha");
             EXPECT_EQ(testsupport::readBytes(target + "/readme.txt"), "one");
         }},
        {"a zero-size entry empties an existing file",
         [](const std::string& archive, const std::string& target) {
             testsupport::writeBytes(target + "/e.txt", "old content");
             ASSERT_TRUE(patchertest::writeZip(archive, {file("e.txt", "")}));
         },
         true,
         {"    Decompression complete!"},
         [](const std::string& target, const Outcome&) {
             EXPECT_TRUE(testsupport::exists(target + "/e.txt"));
             EXPECT_EQ(testsupport::readBytes(target + "/e.txt"), "");
         }},
        {"a file without its folder entry",
         [](const std::string& archive, const std::string&) {
             ASSERT_TRUE(patchertest::writeZip(archive, {file("a/b.txt", "x")}));
         },
         false,
         {"Failed to open new file handle for: a/b.txt"},
         [](const std::string& target, const Outcome&) { EXPECT_FALSE(testsupport::exists(target + "/a")); }},
        {"folder entries a/../ and ../ are skipped",
         [](const std::string& archive, const std::string&) {
             // Skipped, not refused: c.txt behind them still comes out. The folder ../x/ in a
             // later test ends the run instead.
             ASSERT_TRUE(patchertest::writeZip(archive, {patchertest::folderEntry("a/../"),
                                                         patchertest::folderEntry("../"), file("c.txt", "c")}));
         },
         true,
         {"    Decompression complete!"},
         [](const std::string& target, const Outcome&) {
             EXPECT_EQ(patchertest::listTree(target), std::vector<std::string>{"c.txt"});
         }},
        {"an archive without entries",
         [](const std::string& archive, const std::string&) { ASSERT_TRUE(patchertest::writeZip(archive, {})); },
         true,
         {"    Decompression complete!"},
         [](const std::string& target, const Outcome&) { EXPECT_TRUE(patchertest::listTree(target).empty()); }},
        {"a file that is no zip",
         [](const std::string& archive, const std::string&) {
             testsupport::writeBytes(archive, "<html><body>Not found</body></html>\n");
         },
         false,
         {"Failed to open zip file!"},
         nullptr},
        {"a FIFO in the archive's place is never waited on",
         [](const std::string& archive, const std::string&) { ASSERT_EQ(::mkfifo(archive.c_str(), 0600), 0); },
         false,
         {"Failed to open zip file!"},
         nullptr},
        {"a truncated central directory",
         [](const std::string& archive, const std::string&) {
             ASSERT_TRUE(patchertest::writeZip(archive, {file("a.txt", "alpha"), file("b.txt", "beta")}));
             const std::string bytes = testsupport::readBytes(archive);
             // The end record of a ZIP without a comment is 22 bytes, so cutting 30 takes it whole
             // and 8 bytes before it, and the directory can no longer be located.
             testsupport::writeBytes(archive, bytes.substr(0, bytes.size() - 30));
         },
         false,
         {"Failed to open zip file!"},
         nullptr},
        {"a stored entry with a flipped data byte",
         [](const std::string& archive, const std::string&) {
             const std::string data = "0123456789abcdefghij-stored-payload";
             // Stored, so that the payload can be found in the raw bytes of the archive; deflated
             // data would look different.
             ASSERT_TRUE(patchertest::writeZip(archive, {file("data.bin", data, 0100644, 0)}));
             std::string bytes = testsupport::readBytes(archive);
             const std::size_t at = bytes.find(data);
             ASSERT_NE(at, std::string::npos);
             // Turns the 5 into a 4. The size stays right, so just the checksum can tell.
             bytes[at + 5] ^= 0x01;
             testsupport::writeBytes(archive, bytes);
         },
         false,
         {"Failed to unzip file: data.bin"},
         nullptr},
        {"a declared size larger than the data",
         [](const std::string& archive, const std::string&) {
             // There are 12 bytes of data and 20 declared: the early end must not pass for
             // success.
             ASSERT_TRUE(patchertest::writeZip(archive, {misdeclared("long.bin", "twelve bytes", 20)}));
         },
         false,
         {"Failed to unzip file: long.bin"},
         nullptr},
        {"a declared size smaller than the data",
         [](const std::string& archive, const std::string&) {
             // The other way round, 5 declared for 12 bytes: a file cut at the declared size must
             // not pass either.
             ASSERT_TRUE(patchertest::writeZip(archive, {misdeclared("short.bin", "twelve bytes", 5)}));
         },
         false,
         {"Failed to unzip file: short.bin"},
         nullptr},
        {"a FIFO at an entry's name is never waited on",
         [](const std::string& archive, const std::string& target) {
             // Opening a FIFO for writing normally waits for a reader, and none comes here, so a
             // plain open would hang the test. The FIFO must still stand afterwards, neither
             // replaced nor removed.
             ASSERT_EQ(::mkfifo((target + "/f.txt").c_str(), 0600), 0);
             ASSERT_TRUE(patchertest::writeZip(archive, {file("f.txt", "fifo")}));
         },
         false,
         {"Failed to open new file handle for: f.txt"},
         [](const std::string& target, const Outcome&) {
             struct stat st {};
             ASSERT_EQ(::lstat((target + "/f.txt").c_str(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"duplicate entries: the later one wins",
         [](const std::string& archive, const std::string&) {
             // The second text is the shorter one, 3 bytes after 16, so old bytes left behind it
             // would show.
             ASSERT_TRUE(patchertest::writeZip(archive, {file("d.txt", "first and longer"), file("d.txt", "two")}));
         },
         true,
         {"    Decompression complete!"},
         [](const std::string& target, const Outcome&) {
             EXPECT_EQ(testsupport::readBytes(target + "/d.txt"), "two");
         }},
        {"permission bits",
         [](const std::string& archive, const std::string&) {
             ASSERT_TRUE(patchertest::writeZip(archive, {file("run", "#!/bin/sh\n", 0100755),
                                                         file("setuid", "x", 0104777), file("plain", "y", std::nullopt),
                                                         file("empty", "", 0100700)}));
         },
         true,
         {"    Decompression complete!"},
         [](const std::string& target, const Outcome&) {
             EXPECT_EQ(patchertest::modeOf(target + "/run"), 0755);
             // 04777 loses setuid and the write bits of group and others.
             EXPECT_EQ(patchertest::modeOf(target + "/setuid"), 0755);
             EXPECT_EQ(patchertest::modeOf(target + "/plain"), 0644);
             // An empty entry gets its bits too, though no data is written for it.
             EXPECT_EQ(patchertest::modeOf(target + "/empty"), 0700);
         }},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string archive = folder / "1.zip";
        const std::string target = folder / "1";
        ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
        row.prepare(archive, target);
        // An ASSERT inside prepare leaves just that function, so its failure is looked up here;
        // otherwise the run would go on with an archive that may be missing.
        if (testing::Test::HasFatalFailure())
            return;
        const Outcome outcome = extract(archive, target);
        EXPECT_EQ(outcome.result, row.result);
        EXPECT_EQ(patchertest::visibleLines(outcome.output), row.visible);
        // Holds for the failing rows too: archive and output file are closed on each way out.
        EXPECT_EQ(patcher::state().openArchive, nullptr);
        EXPECT_EQ(patcher::state().openOutputFile, -1);
        if (row.check)
            row.check(target, outcome);
    }
}

TEST(PatcherExtract, ProgressLinesComeAtMostEvery100Milliseconds)
{
    TempFolder folder;
    const std::string archive = folder / "5.zip";
    const std::string target = folder / "out";
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back(file("f" + std::to_string(i) + ".txt", "x"));
    ASSERT_TRUE(patchertest::writeZip(archive, entries));
    // 60 ms pass between entries: every second one is due, and the last.
    const Outcome outcome = extract(archive, target, 60000000);
    ASSERT_TRUE(outcome.result);
    // Entry 1 comes 60 ms after the line of entry 0 and is left out; entry 2 comes 120 ms after it
    // and is shown. Entry 5 is just 60 ms behind entry 4 but is the last one, so it shows
    // regardless.
    EXPECT_EQ(progressTexts(outcome.output, "    Decompressing: "),
              (std::vector<std::string>{"    Decompressing: 0/6 [1.00 Byte of 6.00 Byte] (0%)",
                                        "    Decompressing: 2/6 [3.00 Byte of 6.00 Byte] (33%)",
                                        "    Decompressing: 4/6 [5.00 Byte of 6.00 Byte] (66%)",
                                        "    Decompressing: 5/6 [6.00 Byte of 6.00 Byte] (83%)"}));
}

TEST(PatcherExtract, UnsafeNamesAreRefusedAndNothingLeavesTheTarget)
{
    struct Row {
        const char* name;
        std::vector<ZipEntry> entries;
    };
    // The type bits 0120000 mark a symbolic link, whose data is the path it leads to.
    ZipEntry link = file("link", "../../outside", 0120777);
    // Backslashes count as separators here, although Linux allows them inside a name, and an empty
    // file is refused like a full one.
    const Row rows[] = {
        {"../evil.txt", {file("../evil.txt", "evil")}},
        {"a/../../evil.txt", {file("a/../../evil.txt", "evil")}},
        {"/abs.txt", {file("/abs.txt", "evil")}},
        {"..\\evil.txt", {file("..\\evil.txt", "evil")}},
        {"a\\..\\..\\evil.txt", {file("a\\..\\..\\evil.txt", "evil")}},
        {"an empty ../evil.txt", {file("../evil.txt", "")}},
        {"a folder ../x/", {patchertest::folderEntry("../x/")}},
        {"a symbolic link", {link}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string target = folder / "t";
        ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
        ASSERT_TRUE(patchertest::writeZip(folder / "t.zip", row.entries));
        // Taken of the parent folder with t.zip already in it, so a file that landed beside the
        // target would show as a difference.
        const std::vector<std::string> before = patchertest::listTree(folder.path());

        const Outcome outcome = extract(folder / "t.zip", target);
        EXPECT_FALSE(outcome.result);
        // Items count from 0, and each archive here holds a single one.
        EXPECT_EQ(patchertest::visibleLines(outcome.output),
                  std::vector<std::string>{"Unsafe path refused for item #0!"});
        EXPECT_EQ(patchertest::listTree(folder.path()), before);
    }
}

TEST(PatcherExtract, AParentLeadingOutOfTheTargetIsRefused)
{
    TempFolder folder;
    const std::string target = folder / "t";
    const std::string outside = folder / "outside";
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
    // A link already standing in the target is never followed.
    ASSERT_EQ(::symlink(outside.c_str(), (target + "/a").c_str()), 0);
    // These names hold no ".."; it is the link standing at a that leads out. A file right below
    // the link and a folder below it are both tried.
    for (const auto& entries : {std::vector<ZipEntry>{file("a/x.txt", "evil")},
                                std::vector<ZipEntry>{patchertest::folderEntry("a/b/")}}) {
        ASSERT_TRUE(patchertest::writeZip(folder / "t.zip", entries));
        const Outcome outcome = extract(folder / "t.zip", target);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(patchertest::visibleLines(outcome.output),
                  std::vector<std::string>{"Unsafe path refused for item #0!"});
        EXPECT_TRUE(patchertest::listTree(outside).empty());
    }
}

TEST(PatcherExtract, ATargetThatIsNoFolder)
{
    TempFolder folder;
    ASSERT_TRUE(patchertest::writeZip(folder / "t.zip", {file("a.txt", "a")}));
    // unzipArchive does not make the target folder; the caller has to.
    const Outcome missing = extract(folder / "t.zip", folder / "missing");
    EXPECT_FALSE(missing.result);
    EXPECT_EQ(patchertest::visibleLines(missing.output),
              std::vector<std::string>{"Failed to set unzip target directory!"});
    EXPECT_FALSE(extract("", folder.path()).result);
    EXPECT_FALSE(extract(folder / "t.zip", "").result);
}

namespace {

// Every entry of a nested archive: "<piece>/", "<piece>/<piece>/", ...
// depth folders deep (stored, which writes an archive of thousands of
// entries much faster).
std::vector<ZipEntry> nestedFolders(int depth, const std::string& piece)
{
    std::vector<ZipEntry> entries;
    std::string name;
    for (int i = 0; i < depth; ++i) {
        // Depth 3 with "d" gives d/, d/d/ and d/d/d/: each parent stands before its child, as the
        // extraction needs it.
        name += piece + "/";
        entries.push_back(patchertest::folderEntry(name));
        entries.back().method = 0;
    }
    return entries;
}

} // namespace

// Archives whose own declared sizes are out of bounds are refused before a
// byte is written, and the refusal says the archive is bad.
TEST(PatcherExtract, ArchivesBeyondTheirBoundsAreRefusedBeforeAnythingIsWritten)
{
    using testsupport::ZeroEntry;
    struct Row {
        const char* name;
        // A function, so that each large archive is built when its turn comes.
        std::function<std::string()> archive;
        std::string line; // the start of the one line shown
    };
    // The third value of a ZeroEntry, when set, is the compressed size to declare: 8 MiB in the
    // last row, more than the archive holds.
    const Row rows[] = {
        {"one GiB of zeros from one MB",
         [] { return testsupport::zeroEntriesZip({ZeroEntry{"zeros.bin", 1024, std::nullopt}}); },
         "Archive refused, item #0 declares 1.00 GByte from "},
        {"more than 4 GiB in all, each item within its ratio",
         [] {
             // The second value is in MiB: 65 * 64 = 4160, just above the 4096 of the total limit,
             // while a single part is far below it.
             std::vector<ZeroEntry> entries;
             for (int i = 0; i < 65; ++i)
                 entries.push_back(ZeroEntry{"part" + std::to_string(i) + ".bin", 64, std::nullopt});
             return testsupport::zeroEntriesZip(entries);
         },
         "Archive refused, its items declare more than 4.00 GByte!"},
        {"compressed sizes the file does not hold",
         [] { return testsupport::zeroEntriesZip({ZeroEntry{"zeros.bin", 1024, std::uint64_t{8} << 20}}); },
         "Archive refused, its items declare more bytes than it holds!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string target = folder / "t";
        ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
        testsupport::writeBytes(folder / "t.zip", row.archive());
        const Outcome outcome = extract(folder / "t.zip", target);
        EXPECT_FALSE(outcome.result);
        // Still readable here because extract resets the state at its start and not at its end.
        EXPECT_TRUE(patcher::state().archiveRefused);
        const std::vector<std::string> lines = patchertest::visibleLines(outcome.output);
        ASSERT_EQ(lines.size(), 1u);
        // Just the start is compared, since the first row's line goes on with a size that depends
        // on the compression.
        EXPECT_EQ(lines[0].substr(0, row.line.size()), row.line);
        EXPECT_TRUE(outcome.pieces.empty());
        EXPECT_TRUE(patchertest::listTree(target).empty());
        EXPECT_EQ(patcher::state().openArchive, nullptr);
    }

    // Zeros within every bound come out whole, and the flag stays clear.
    TempFolder folder;
    const std::string target = folder / "t";
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    testsupport::writeBytes(folder / "t.zip", testsupport::zeroEntriesZip({ZeroEntry{"zeros.bin", 3, std::nullopt}}));
    const Outcome outcome = extract(folder / "t.zip", target);
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(patcher::state().archiveRefused);
    EXPECT_EQ(testsupport::readBytes(target + "/zeros.bin"), std::string(3u << 20, '\0'));
}

// A deep tree is made folder by folder; one deeper than the system's path
// limit is refused at the first path that does not fit. (The patcher's run
// tries 3,000 levels; each folder made costs a disk write, so these trees
// stay smaller.)
TEST(PatcherExtract, NestedFoldersAreMadeOnceAndATooDeepTreeIsRefused)
{
    TempFolder folder;
    const std::string target = folder / "t";
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);

    std::vector<ZipEntry> entries = nestedFolders(300, "d");
    std::string deepest;
    for (int i = 0; i < 300; ++i)
        deepest += "d/";
    entries.push_back(file(deepest + "leaf.txt", "leaf"));
    // Returns to the first folder after the deepest file, so a file's folder need not be the one
    // used last.
    entries.push_back(file("d/top.txt", "top"));
    ASSERT_TRUE(patchertest::writeZip(folder / "deep.zip", entries));
    const Outcome deep = extract(folder / "deep.zip", target);
    EXPECT_TRUE(deep.result);
    EXPECT_EQ(testsupport::readBytes(target + "/" + deepest + "leaf.txt"), "leaf");
    EXPECT_EQ(testsupport::readBytes(target + "/d/top.txt"), "top");

    // Folders of 99 bytes, 200 levels: the entry whose path no longer fits
    // is the bad one.
    const std::string piece(99, 'n');
    const std::string tooDeep = folder / "t2";
    ASSERT_EQ(::mkdir(tooDeep.c_str(), 0755), 0);
    // With its slash each level adds 100 bytes, so 200 levels make 20000, far beyond PATH_MAX,
    // though each single name is short enough for a file system.
    ASSERT_TRUE(patchertest::writeZip(folder / "nested.zip", nestedFolders(200, piece)));
    const Outcome nested = extract(folder / "nested.zip", tooDeep);
    EXPECT_FALSE(nested.result);
    EXPECT_TRUE(patcher::state().archiveRefused);
    // Entry i names the folder 100 i + 99 bytes deep; the target, a slash
    // and that must stay below PATH_MAX.
    const std::size_t longest = PATH_MAX - 2 - tooDeep.size();
    // With a target path of 20 bytes and a PATH_MAX of 4096, longest is 4074 and first is 3975 /
    // 100 + 1 = 40: entry 39 is 3999 bytes deep and fits, entry 40 would need 4099. The 2 taken
    // off above covers the slash and the closing zero byte.
    const std::size_t first = (longest - 99) / 100 + 1;
    EXPECT_EQ(patchertest::visibleLines(nested.output),
              std::vector<std::string>{"Archive refused, the path of item #" + std::to_string(first) +
                                       " is too long!"});
    // Every folder before it was made, and nothing below the last.
    std::string made = piece;
    // Builds the path of entry first - 1, the deepest folder that still fits.
    for (std::size_t i = 1; i < first; ++i)
        made += "/" + piece;
    struct stat info {};
    EXPECT_EQ(::lstat((tooDeep + "/" + made).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_TRUE(testsupport::entryNames(tooDeep + "/" + made).empty());
    EXPECT_EQ(testsupport::entryNames(folder.path()),
              (std::vector<std::string>{"deep.zip", "nested.zip", "t", "t2"}));
}

namespace {

// Built on the fixture because its test reads update.log, which the plain tests above do without.
class PatcherExtractDisk : public patchertest::PatcherFixture {};

} // namespace

// A disk that fills during the extraction (here: the process's file size
// limit, which ends writes the same way): a piece written in part, or not
// at all, each with its own red line; the line stays out of the update log,
// where the update loop writes its own summary of the version.
TEST_F(PatcherExtractDisk, AFullDiskIsNamedOnTheConsole)
{
    struct Row {
        long limit;
        std::string line;
    };
    // The pieces are 16384 bytes: the third one starts at 32768.
    const Row rows[] = {
        {40000, "Buffer not fully written (16384<>7232) to file: big.bin"},
        {32768, "Failed to write unzipped buffer to file: big.bin"},
    };
    // Written before the limit applies. The 100000 bytes need 7 pieces, so the limit strikes
    // midway: with 40000 the third piece gets 40000 - 32768 = 7232 of its 16384 bytes in, with
    // 32768 none.
    ASSERT_TRUE(patchertest::writeZip(path("t.zip"), {file("big.bin", std::string(100000, 'b'))}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        ::mkdir(path("out").c_str(), 0755);
        ::unlink(path("update.log").c_str());
        // Made anew in each round, after the old log is gone, so a line cannot come from the row
        // before.
        patcher::createUpdateLogger();
        bool extracted = true;
        std::string output;
        {
            // The limit touches the whole process, so its object lives just in this block; the log
            // is closed and read after it.
            const testsupport::FileSizeLimit full(row.limit);
            ASSERT_TRUE(full.active());
            testing::internal::CaptureStdout();
            extracted = patcher::unzipArchive(path("t.zip"), path("out"));
            output = testing::internal::GetCapturedStdout();
        }
        // The logger is released before update.log is read below.
        patcher::deleteUpdateLogger();

        EXPECT_FALSE(extracted);
        EXPECT_NE(output.find(row.line), std::string::npos) << output;
        EXPECT_EQ(read("update.log").find(row.line), std::string::npos) << read("update.log");
    }
}
