// The generator's runs: a second run writes nothing, existing files and
// links are never replaced, a missing file is made again and listed, and a
// folder it cannot write is reported with its path and touched nowhere else.

#include "demo_data_fixture.h"
#include "support/odd_files.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::readBytes;
using testsupport::TempFolder;
using testsupport::writeBytes;

// Every entry below the folder (links not followed) with its bytes, or
// "->target" for a link and "/" for a folder.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    // Keyed by relative path, so comparing two snapshots shows entries that were added, removed or
    // changed in content. Permissions and times are not recorded.
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        // Links must be asked about first, since is_directory follows them: a link to a folder
        // would otherwise be noted as "/", and its target would be lost.
        if (entry.is_symlink())
            entries[name] = "->" + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "/";
        else
            entries[name] = readBytes(entry.path().string());
    }
    return entries;
}

// The listing is not part of the plan, so it is missing from this count and from the written and
// kept counts compared with it.
std::size_t plannedCount() { return DemoData::planFiles().size(); }

TEST(DemoDataRuns, SecondRunWritesNothing)
{
    TempFolder root("corvessa_demo_runs");
    const std::string folder = root / "demo";
    const DemoData::Outcome first = DemoData::generate(folder);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.written.size(), plannedCount());
    EXPECT_EQ(first.kept, 0u);
    // Taken after the first run, with the listing included, so the comparison below also shows
    // that a run with nothing to write adds nothing to the listing.
    const auto before = snapshot(folder);

    const DemoData::Outcome second = DemoData::generate(folder);
    ASSERT_TRUE(second.ok()) << second.error;
    EXPECT_TRUE(second.written.empty());
    EXPECT_EQ(second.kept, plannedCount());
    EXPECT_EQ(snapshot(folder), before);
}

TEST(DemoDataRuns, ExistingFilesAndLinksAreNeverReplaced)
{
    TempFolder root("corvessa_demo_runs");
    const std::string folder = root / "demo";
    const std::string outside = root / "outside.ini";
    std::filesystem::create_directories(folder + "/Graphics/UI");
    std::filesystem::create_directories(folder + "/Data");
    std::filesystem::create_directories(folder + "/Shader");
    struct Row {
        const char* path;
        const char* content; // null: a dangling link to `outside`
    };
    // The rows cover a picture, a shader, a data file, a link and the listing, each put in place
    // before the generator runs.
    const Row rows[] = {
        {"Graphics/UI/splash.png", "my own splash"},
        {"Shader/blur.frag", "my own blur"},
        {"Data/LoreData.ini", "[1]\r\ntitle=mine\r\n"},
        {"Data/ChatFilters.ini", nullptr},
        {DemoData::listingFile, "my notes\n"},
    };
    for (const Row& row : rows) {
        if (row.content != nullptr)
            writeBytes(folder + "/" + row.path, row.content);
        else
            std::filesystem::create_symlink(outside, folder + "/" + row.path);
    }

    const DemoData::Outcome outcome = DemoData::generate(folder);
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    // Five rows but four kept: the listing is not a planned file. The dangling link counts as kept
    // although its target does not exist.
    EXPECT_EQ(outcome.kept, 4u);
    EXPECT_EQ(outcome.written.size(), plannedCount() - 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        if (row.content == nullptr) {
            EXPECT_TRUE(std::filesystem::is_symlink(folder + "/" + row.path));
            EXPECT_FALSE(testsupport::exists(outside)) << "the link is not followed";
        } else if (std::string(row.path) == DemoData::listingFile) {
            const std::string listing = readBytes(folder + "/" + row.path);
            // The user's notes must still be at the very start, with the newly written names
            // somewhere after them.
            EXPECT_EQ(listing.rfind("my notes\n", 0), 0u) << "added to, never replaced";
            EXPECT_NE(listing.find("Graphics/UI/icon.png\n"), std::string::npos);
        } else {
            EXPECT_EQ(readBytes(folder + "/" + row.path), row.content);
        }
    }
}

TEST(DemoDataRuns, AMissingFileIsMadeAgainAndListed)
{
    TempFolder root("corvessa_demo_runs");
    const std::string folder = root / "demo";
    ASSERT_TRUE(DemoData::generate(folder).ok());
    const std::string listingBefore = readBytes(folder + "/" + DemoData::listingFile);
    const std::string icon = folder + "/Graphics/UI/icon.png";
    const std::string iconBytes = readBytes(icon);
    std::filesystem::remove(icon);

    const DemoData::Outcome again = DemoData::generate(folder);
    ASSERT_TRUE(again.ok()) << again.error;
    // Only the removed file may be written. Anything more would mean that files already present
    // were made again.
    EXPECT_EQ(again.written, std::vector<std::string>{"Graphics/UI/icon.png"});
    EXPECT_EQ(readBytes(icon), iconBytes) << "the same picture";
    // The old listing must remain byte for byte, followed by a blank line, the heading for later
    // runs and the one new path.
    EXPECT_EQ(readBytes(folder + "/" + DemoData::listingFile),
              listingBefore + "\nWritten by a later run:\nGraphics/UI/icon.png\n");
}

// A folder the generator cannot write in: it says which path failed, and
// nothing outside the demo folder changes.
struct FailureRow {
    const char* name;
    // Puts the obstacle in place before the run. It is given both the temporary root and the demo
    // folder, which does not exist yet, so each row creates what it needs.
    std::function<void(const std::string& root, const std::string& folder)> prepare;
    const char* failedPath; // relative to the demo folder; "" for the folder itself
    // Set for the rows that rely on permission bits, which do not hold root back.
    bool needsNonRoot;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// FailureRow. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }

class DemoDataFailures : public ::testing::TestWithParam<FailureRow> {};

TEST_P(DemoDataFailures, ReportsThePathAndTouchesNothingOutside)
{
    const FailureRow& row = GetParam();
    if (row.needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    TempFolder root("corvessa_demo_fail");
    const std::string folder = root / "demo";
    std::filesystem::create_directories(root / "elsewhere");
    row.prepare(root.path(), folder);
    // Taken after the preparation, so the obstacle itself has to survive the run unchanged too.
    const auto before = snapshot(root.path());

    const DemoData::Outcome outcome = DemoData::generate(folder);
    EXPECT_FALSE(outcome.ok());
    const std::string failed = std::string(row.failedPath).empty() ? folder : folder + "/" + row.failedPath;
    // The quotes keep a longer path from passing for a shorter one: an error naming
    // 'demo/Graphics/UI' does not contain the quoted 'demo/Graphics'.
    EXPECT_NE(outcome.error.find("'" + failed + "'"), std::string::npos) << outcome.error;

    auto after = snapshot(root.path());
    // Only the demo folder may have grown; the rest stays as it was.
    for (auto it = after.begin(); it != after.end();) {
        // Drops only what is new below the demo folder. Entries that were there before stay in the
        // comparison, and a file written through a link would show up under "elsewhere/" and fail
        // it.
        if (it->first.rfind("demo/", 0) == 0 && before.count(it->first) == 0)
            it = after.erase(it);
        else
            ++it;
    }
    EXPECT_EQ(after, before);
    EXPECT_TRUE(std::filesystem::is_empty(root / "elsewhere"));
}

const FailureRow failureRows[] = {
    {"GraphicsIsAFile",
     [](const std::string&, const std::string& folder) {
         std::filesystem::create_directories(folder);
         writeBytes(folder + "/Graphics", "not a folder");
     },
     "Graphics", false},
    {"SubFolderIsALinkOutside",
     [](const std::string& root, const std::string& folder) {
         // The parent folder is real and only its child is a link, so the run has to check each
         // level of a path and not just the first.
         std::filesystem::create_directories(folder + "/Graphics");
         std::filesystem::create_directory_symlink(root + "/elsewhere", folder + "/Graphics/UI");
     },
     "Graphics/UI", false},
    {"ListingIsALinkOutside",
     [](const std::string& root, const std::string& folder) {
         std::filesystem::create_directories(folder);
         // The target does not exist. Opening the link for writing would create it in the other
         // folder, which the test would then find no longer empty.
         std::filesystem::create_symlink(root + "/elsewhere/notes", folder + "/" + DemoData::listingFile);
     },
     DemoData::listingFile, false},
    {"ListingIsAFolder",
     [](const std::string&, const std::string& folder) {
         std::filesystem::create_directories(folder + "/" + DemoData::listingFile);
     },
     DemoData::listingFile, false},
    {"FolderIsAFile", [](const std::string&, const std::string& folder) { writeBytes(folder, "a file"); }, "",
     false},
    {"ReadOnlyFolder",
     [](const std::string&, const std::string& folder) {
         // Mode 0555 lets the folder be read and entered but nothing be created in it, so the
         // first folder needed below it, Graphics, is the path that fails.
         std::filesystem::create_directories(folder);
         ::chmod(folder.c_str(), 0555);
     },
     "Graphics", true},
    {"ReadOnlySubFolder",
     [](const std::string&, const std::string& folder) {
         // Here the folders already exist, so the failure moves on to a file: the first one to be
         // written there.
         std::filesystem::create_directories(folder + "/Graphics/UI");
         ::chmod((folder + "/Graphics/UI").c_str(), 0555);
     },
     "Graphics/UI/text_strip.png", true},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Rows, DemoDataFailures, ::testing::ValuesIn(failureRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DemoDataRuns, MissingSystemFontIsReportedByName)
{
    TempFolder root("corvessa_demo_runs");
    DemoData::Sources sources;
    // This folder is never created, so no font can be read and the run has to stop with an error
    // that names the full path.
    sources.fontFolder = root / "no-fonts";
    const DemoData::Outcome outcome = DemoData::generate(root / "demo", sources);
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error.find(root / "no-fonts/DejaVuSansMono.ttf"), std::string::npos) << outcome.error;
}

// A FIFO or a link to an endless device in a system font's place is named as
// a font that cannot be read, and a FIFO at the listing's name as no file:
// nothing waits for a writer or reads on without end.
TEST(DemoDataRuns, AFontOrListingThatIsNoRegularFileIsNamedAndNotWaitedOn)
{
    using testsupport::Stand;
    for (const Stand stand : {Stand::Fifo, Stand::ZeroLink}) {
        SCOPED_TRACE(static_cast<int>(stand));
        TempFolder root("corvessa_demo_runs");
        DemoData::Sources sources;
        sources.fontFolder = root / "fonts";
        const std::string font = sources.fontFolder + "/DejaVuSansMono.ttf";
        // A fatal failure inside the helper ends only the helper. The wrapper ends this test as
        // well, so the generator does not run without the obstacle.
        ASSERT_NO_FATAL_FAILURE(testsupport::putInPlace(font, stand));
        const DemoData::Outcome outcome = DemoData::generate(root / "demo", sources);
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error.find("'" + font + "'"), std::string::npos) << outcome.error;
    }
    TempFolder root("corvessa_demo_runs");
    const std::string folder = root / "demo";
    ASSERT_TRUE(DemoData::generate(folder).ok());
    // A run that writes nothing leaves the listing alone, so one file is removed to make the run
    // try to add to it.
    std::filesystem::remove(folder + "/Graphics/UI/icon.png");
    ASSERT_NO_FATAL_FAILURE(testsupport::putInPlace(folder + "/" + DemoData::listingFile, Stand::Fifo));
    const DemoData::Outcome again = DemoData::generate(folder);
    // The picture is made even though the listing then fails, so a run can report an error and
    // written files together.
    EXPECT_EQ(again.written, std::vector<std::string>{"Graphics/UI/icon.png"});
    EXPECT_EQ(again.error, "cannot add to '" + folder + "/" + DemoData::listingFile + "': it is not a file");

    // A listing that is a second name of a file of the user's is not added
    // to: that file keeps its bytes.
    const std::string listing = folder + "/" + DemoData::listingFile;
    const std::string users = root / "notes.txt";
    writeBytes(users, "the user's notes\n");
    std::filesystem::remove(listing);
    // A hard link gives the same file a second name, so anything added under the listing's name
    // would land in the user's notes. The FIFO had to be removed first because link does not
    // replace an existing name.
    ASSERT_EQ(::link(users.c_str(), listing.c_str()), 0);
    // The run before made the icon again, so it has to be removed once more for the listing to be
    // needed.
    std::filesystem::remove(folder + "/Graphics/UI/icon.png");
    const DemoData::Outcome linked = DemoData::generate(folder);
    EXPECT_EQ(linked.error, "cannot add to '" + listing + "': it has a second name (a hard link)");
    EXPECT_EQ(readBytes(users), "the user's notes\n");
}

// --- The program ---------------------------------------------------------------------------------

struct ProgramRun {
    // The program's own exit code, or -1 when it did not end by itself, for instance after a
    // signal.
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the program through the shell and returns its exit code with both outputs. The arguments
// are pasted in as they are, so the caller quotes any paths in them.
ProgramRun runProgram(const TempFolder& root, const std::string& arguments)
{
    const std::string out = root / "stdout";
    const std::string err = root / "stderr";
    const int status =
        std::system(("'" CVADEMODATA_PROGRAM "' " + arguments + " >'" + out + "' 2>'" + err + "'").c_str());
    // Both files are read before they are removed, so each result holds only the output of its own
    // run.
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out), readBytes(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

TEST(DemoDataProgram, ExitCodesAndMessages)
{
    TempFolder root("corvessa_demo_program");
    const std::string folder = root / "demo";
    std::filesystem::create_directories(root / "blocked");
    // A file where a folder is needed makes the run fail for any user, root included.
    writeBytes(root / "blocked/Graphics", "a file");
    struct Row {
        std::string arguments;
        int exitCode;
        std::string outPart;
        std::string errPart;
    };
    // The order matters: the third row fills the folder, and only then can the fourth find nothing
    // to write. The exit codes are 2 for wrong usage, 1 for a failed run and 0 for success. In the
    // last row the slash binds before the plus signs, so the path is joined first and then quoted.
    const Row rows[] = {
        {"", 2, "", "usage: CVADemoData <folder>"},
        {"'" + folder + "' extra", 2, "", "usage: CVADemoData <folder>"},
        {"'" + folder + "'", 0, "wrote " + std::to_string(plannedCount()) + " file(s)", ""},
        {"'" + folder + "'", 0, "nothing written", ""},
        {"'" + root / "blocked" + "'", 1, "", "'" + root / "blocked/Graphics" + "'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        const ProgramRun run = runProgram(root, row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        EXPECT_NE(run.out.find(row.outPart), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(row.errPart), std::string::npos) << run.err;
        // An empty string is found in any text, so the search above says nothing for a row without
        // an error part. This makes sure that a successful run leaves the error output empty.
        if (row.errPart.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
}

} // namespace
