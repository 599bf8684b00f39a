/*
 * Tests how the client chooses between its program folder and a data folder, and how it then
 * prepares the data folder by creating links and the mod tree and by moving, copying or updating
 * files. The functions under test keep the chosen folders and a growing list of messages in
 * process-wide state. A test therefore first builds a file tree, then sets the folders, then runs
 * a preparation and compares the messages it added with what is on disk. The order of the messages
 * matters, because it shows the order of the steps.
 */
#include "client/folders/working_directories.h"

#include "client/folders/pending_actions.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

using testsupport::readBytes;

// Writes the file, creating the folders above it.
void writeBytes(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Sets access and modification time to the same whole second. The ASSERT leaves only this helper
// when it fails; the calling test goes on with the failure recorded.
void setWriteTime(const std::string& path, std::int64_t seconds)
{
    utimbuf times{};
    times.actime = static_cast<time_t>(seconds);
    times.modtime = static_cast<time_t>(seconds);
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test works in a temporary folder of its own: P the program folder, D
// the data folder (not created), X an XDG data home.
class WorkingDirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name holds a space and a byte that is not valid UTF-8 by itself, so paths
        // have to be passed on as plain bytes to pass these tests.
        program_ = root_ + "/program folder \xE9";
        data_ = root_ + "/home/u/.local/share/Corvessa";
        fs::create_directories(program_);
        // This flag is global and may still be set by an earlier test.
        restartElevatedPending = false;
    }

    // The lines the next preparation adds.
    std::vector<std::string> prepare()
    {
        // The message list is never cleared between tests, so the lines of earlier calls are cut
        // off by position: with 4 messages before and 7 after, the last 3 are returned.
        const std::size_t before = getEnvironmentMessages().size();
        prepareDataWorkingDirectory();
        const std::vector<std::string> all = getEnvironmentMessages();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    // Must be declared before root_, whose initializer reads the path of this folder; members are
    // initialized in the order of their declaration.
    testsupport::TempFolder folder_{"working_directories_test"};
    const std::string root_{folder_.path()};
    std::string program_;
    std::string data_;
};

using WorkingDirectoriesChoice = WorkingDirectoriesTest;
using WorkingDirectoriesPreparation = WorkingDirectoriesTest;
using WorkingDirectoriesFileRules = WorkingDirectoriesTest;
using WorkingDirectoriesFileTimes = WorkingDirectoriesTest;

} // namespace

TEST(WorkingDirectoriesSelection, DataFolderIsAPureFunctionOfProgramFolderAndEnvironment)
{
    struct Row {
        const char* program;
        bool writable;
        const char* xdg;
        const char* home;
        const char* passwdHome;
        const char* expected;
    };
    // A program folder at or below /opt or /usr is not used for data even when it is writable.
    // Whole path components count, so /usr2/cva and /optical/cva are ordinary folders and stay in
    // use. Elsewhere a writable program folder wins over XDG_DATA_HOME, and a read-only one gives
    // way to it. The slash at the end of "/tmp/x/" is not doubled in the result.
    const Row rows[] = {
        {"/opt/corvessa", true, "/tmp/x", "/home/u", "/home/p", "/tmp/x/Corvessa"},
        {"/usr/lib/corvessa", true, nullptr, "/home/u", "/home/p", "/home/u/.local/share/Corvessa"},
        {"/usr", true, nullptr, "/home/u", "", "/home/u/.local/share/Corvessa"},
        {"/home/u/corvessa", true, "/tmp/x", "/home/u", "", "/home/u/corvessa"},
        {"/home/u/corvessa", false, nullptr, "/home/u", "", "/home/u/.local/share/Corvessa"},
        {"/home/u/corvessa", false, "/tmp/x/", "/home/u", "", "/tmp/x/Corvessa"},
        {"/usr2/cva", true, "/tmp/x", "/home/u", "", "/usr2/cva"},
        {"/optical/cva", true, "/tmp/x", "/home/u", "", "/optical/cva"},
        // A relative XDG_DATA_HOME is ignored; an unset HOME falls back to the
        // password database.
        {"/opt/cva", true, "relative/x", nullptr, "/home/p", "/home/p/.local/share/Corvessa"},
        {"/opt/cva", true, nullptr, "", "/home/p", "/home/p/.local/share/Corvessa"},
        // Nowhere else to go: the program folder is kept.
        {"/opt/cva", false, nullptr, nullptr, "", "/opt/cva"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.program) + (row.writable ? " writable" : " read-only"));
        DataFolderEnvironment environment;
        environment.xdgDataHome = row.xdg;
        // The rows give a missing home both as null and as an empty string, and both lead on to
        // the password database entry.
        environment.home = row.home;
        environment.passwdHome = row.passwdHome;
        EXPECT_EQ(chooseDataWorkingDirectory(row.program, row.writable, environment), row.expected);
    }
}

TEST_F(WorkingDirectoriesChoice, SelectionTakesTheCurrentFolderAndItsWritability)
{
    ::setenv("XDG_DATA_HOME", (root_ + "/xdg").c_str(), 1);
    // The selection reads the current folder as the program folder, so this has to come before
    // selectWorkingDirectories.
    setCurrentWorkingDirectory(program_);
    selectWorkingDirectories();
    EXPECT_EQ(getProgramWorkingDirectory(), program_);
    EXPECT_EQ(getDataWorkingDirectory(), program_);
    EXPECT_EQ(getCurrentWorkingDirectory(), program_);
    EXPECT_TRUE(isDataWorkingDirectoryKnown());
    EXPECT_EQ(getFolderPath(folderLocalAppData), root_ + "/xdg");
    // A folder id other than the one for local application data gives an empty path.
    EXPECT_EQ(getFolderPath(0x26), "");

    // Root may write regardless of the permission bits, so the read-only half means something only
    // for an ordinary user.
    if (::geteuid() != 0) {
        // Read and execute still allow listing and entering the folder, but nothing can be created
        // in it. The second selection keeps it as the program folder and moves only the data
        // folder.
        fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec);
        selectWorkingDirectories();
        EXPECT_EQ(getProgramWorkingDirectory(), program_);
        EXPECT_EQ(getDataWorkingDirectory(), root_ + "/xdg/Corvessa");
    }
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(WorkingDirectoriesPreparation, FirstRunFailsOnTheModTreeAndSecondRunCompletesIt)
{
    writeBytes(program_ + "/Data/ChatFilters.ini", "[Spam]\r\n");
    setWorkingDirectories(program_, data_);

    const std::vector<std::string> first = prepare();
    // The next four lines index into the vector, so the test has to stop here if it is shorter.
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[0], "Created data working directory!");
    EXPECT_EQ(first[1], "Created symlink to data working directory!");
    EXPECT_EQ(first[2], "Created symlink to program working directory!");
    EXPECT_EQ(first[3], "Moved 'Data' to data working directory!");
    EXPECT_TRUE(contains(first, "Created 'Mods' on program working directory!"));
    EXPECT_TRUE(contains(first, "Moved 'Mods' to data working directory!"));
    // "Mods" went over whole, so no later folder of the tree has its parent
    // in the program folder any more.
    for (std::size_t i = 1; i < modFolders.size(); ++i) {
        // Starts at 1 because entry 0 is "Mods" itself, the one folder that could be created.
        SCOPED_TRACE(modFolders[i]);
        EXPECT_TRUE(contains(first, std::string("Failed to create '") + modFolders[i]
                                        + "' on program working directory!"));
    }
    EXPECT_EQ(first.back(), "Something went wrong while preparing for APPDATA support!");
    // The marker is written only by a preparation that did not fail, so its absence lets the next
    // run take up the work again.
    EXPECT_FALSE(fs::exists(data_ + "/APPDATA.prepared"));

    // exists would follow the link and answer for its target; is_symlink looks at the entry
    // itself.
    EXPECT_TRUE(fs::is_symlink(data_ + "/__ProgramDirectory"));
    EXPECT_EQ(fs::read_symlink(data_ + "/__ProgramDirectory"), program_);
    EXPECT_TRUE(fs::is_symlink(program_ + "/__DataDirectory"));
    EXPECT_EQ(fs::read_symlink(program_ + "/__DataDirectory"), data_);
    EXPECT_EQ(readBytes(data_ + "/Data/ChatFilters.ini"), "[Spam]\r\n");
    EXPECT_FALSE(fs::exists(program_ + "/Data"));
    // The data folder and the parents it needed are the user's alone.
    EXPECT_EQ(fs::status(data_).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(root_ + "/home").permissions() & fs::perms::all, fs::perms::owner_all);

    // "Mods" now exists in the data folder, so the one made in the program folder stays where it
    // is and its subfolders can be created. That is why the tree stands in both places afterwards.
    const std::vector<std::string> second = prepare();
    EXPECT_FALSE(contains(second, "Something went wrong while preparing for APPDATA support!"));
    EXPECT_TRUE(contains(second, "Created 'Mods/Font' on program working directory!"));
    EXPECT_TRUE(fs::exists(data_ + "/APPDATA.prepared"));
    for (const char* folder : modFolders) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(fs::is_directory(program_ + "/" + folder));
        EXPECT_TRUE(fs::is_directory(data_ + "/" + folder));
    }
    EXPECT_FALSE(needsElevation());
    EXPECT_FALSE(restartElevatedPending);
}

TEST_F(WorkingDirectoriesPreparation, OneFolderForBothMakesOnlyTheModTree)
{
    writeBytes(program_ + "/Data/ChatFilters.ini", "x");
    // With the same folder in both roles there is nothing to move or link and no marker to write.
    // Nothing takes "Mods" away either, so a single run completes the tree.
    setWorkingDirectories(program_, program_);
    const std::vector<std::string> lines = prepare();
    // One message for each folder and no other, which also makes the fixed positions below valid.
    ASSERT_EQ(lines.size(), modFolders.size());
    EXPECT_EQ(lines[0], "Created 'Mods' on program working directory!");
    // The messages follow the order of the folder table, so this position changes when a folder is
    // inserted before 'Mods/Sound'.
    EXPECT_EQ(lines[13], "Created 'Mods/Sound' on program working directory!");
    EXPECT_FALSE(fs::exists(program_ + "/APPDATA.prepared"));
    EXPECT_FALSE(fs::exists(program_ + "/__DataDirectory"));
    // The probe file is made and removed at once; a writable folder needs
    // nothing more.
    restartElevatedPending = true;
    // The flag was set to true just before, so finding it false shows that the call itself clears
    // it.
    EXPECT_FALSE(needsElevation());
    EXPECT_FALSE(restartElevatedPending);
    EXPECT_FALSE(fs::exists(program_ + "/CVAClient.lock"));
}

TEST_F(WorkingDirectoriesPreparation, ReadOnlyProgramFolderIsCopiedFromAndNeverChanged)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    writeBytes(program_ + "/Data/ChatFilters.ini", "[Spam]\r\n");
    writeBytes(program_ + "/Data/old.dmp", "dump");
    // The rights are taken away only after the files are written, as nothing could be created in
    // these folders afterwards.
    fs::permissions(program_ + "/Data", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec);
    ::setenv("XDG_DATA_HOME", (root_ + "/xdg").c_str(), 1);
    setCurrentWorkingDirectory(program_);
    selectWorkingDirectories();
    ::unsetenv("XDG_DATA_HOME");
    const std::string data = root_ + "/xdg/Corvessa";
    ASSERT_EQ(getDataWorkingDirectory(), data);

    restartElevatedPending = false;
    // The program folder can't be written and nothing is prepared yet: the call answers yes and
    // also raises the flag.
    EXPECT_TRUE(needsElevation());
    EXPECT_TRUE(restartElevatedPending);

    const std::vector<std::string> lines = prepare();
    // The first link would have to be made inside the read-only program folder, so it fails, while
    // the opposite link in the data folder succeeds. Files are copied instead of moved, the dump
    // before the listed file.
    const std::vector<std::string> expected = {
        "Created data working directory!",
        "Failed to create symlink to data working directory!",
        "Created symlink to program working directory!",
        "Created 'Data' in data working directory!",
        "Copied 'Data/old.dmp' from program to data working directory!",
        "Copied 'Data/ChatFilters.ini' from program to data working directory!",
    };
    // Guards the iterator arithmetic below, which would run past the end of a shorter vector.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), expected);
    EXPECT_TRUE(contains(lines, "Created 'Mods' in data working directory!"));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("on program working directory"), std::string::npos) << line;
    // The failed link is reported but does not count as a failed preparation; the marker is
    // written all the same.
    EXPECT_TRUE(fs::exists(data + "/APPDATA.prepared"));
    EXPECT_TRUE(fs::is_directory(data + "/Mods/Graphics/UI"));
    EXPECT_EQ(readBytes(program_ + "/Data/ChatFilters.ini"), "[Spam]\r\n");
    EXPECT_TRUE(fs::exists(program_ + "/Data/old.dmp"));

    // The program folder is as read-only as before, but after the preparation there is no more
    // need for higher rights, and the flag is lowered again.
    EXPECT_FALSE(needsElevation());
    EXPECT_FALSE(restartElevatedPending);
}

TEST_F(WorkingDirectoriesPreparation, FailedCopyLeavesNeitherTargetNorTemporaryFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    writeBytes(program_ + "/Data/ChatFilters.ini", "[Spam]\r\n");
    // The file can't be read, so it can't be copied, and its folder can't be written, so it can't
    // be moved out either. Both ways have to be closed for the failure to occur.
    fs::permissions(program_ + "/Data/ChatFilters.ini", fs::perms::none);
    fs::permissions(program_ + "/Data", fs::perms::owner_read | fs::perms::owner_exec);
    // With "Data" already in the data folder, the folder is not moved as a whole and its files are
    // handled one by one.
    fs::create_directories(data_ + "/Data");
    setWorkingDirectories(program_, data_);

    const std::vector<std::string> lines = prepare();
    EXPECT_TRUE(contains(lines, "Failed to copy and/or move 'Data/ChatFilters.ini' to data working directory!"));
    EXPECT_EQ(lines.back(), "Something went wrong while preparing for APPDATA support!");
    // An empty folder rules out a half-written target as well as a leftover under a temporary
    // name.
    EXPECT_TRUE(fs::is_empty(data_ + "/Data"));
}

TEST_F(WorkingDirectoriesPreparation, DataFilesFollowTheirListOrderAndFoldersTheirTable)
{
    writeBytes(program_ + "/Client.txt", "c");
    writeBytes(program_ + "/Log/a.log", "l");
    // Written in the opposite order to the one expected below, so the order of creation can't be
    // what decides.
    writeBytes(program_ + "/Data/xy2rng64.txt", "1");
    writeBytes(program_ + "/Data/ar2x64.txt", "2");
    writeBytes(program_ + "/Screenshots/s.png", "s");
    // Keeps "Data" from being moved as a whole, which would give one message instead of one for
    // each file.
    fs::create_directories(data_ + "/Data");
    setWorkingDirectories(program_, data_);
    const std::vector<std::string> lines = prepare();
    // Gives the position of a message, or lines.size() when it is absent. An absent message on the
    // left of a comparison therefore fails it, since no position is greater.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("Moved 'Log' to data working directory!"), at("Moved 'Client.txt' to data working directory!"));
    EXPECT_LT(at("Moved 'Client.txt' to data working directory!"),
              at("Moved 'Data/ar2x64.txt' to data working directory!"));
    EXPECT_LT(at("Moved 'Data/ar2x64.txt' to data working directory!"),
              at("Moved 'Data/xy2rng64.txt' to data working directory!"));
    EXPECT_LT(at("Moved 'Data/xy2rng64.txt' to data working directory!"), at("Created 'Mods' on program working directory!"));
    EXPECT_LT(at("Created 'Mods' on program working directory!"),
              at("Moved 'Screenshots' to data working directory!"));
    EXPECT_EQ(readBytes(data_ + "/Log/a.log"), "l");
}

// A data folder that an earlier run prepared: the mod tree in both places.
class WorkingDirectoriesFilesOnPreparedData : public WorkingDirectoriesTest {
protected:
    void SetUp() override
    {
        // The base class fills in program_ and data_, which the paths below are built from.
        WorkingDirectoriesTest::SetUp();
        for (const char* folder : modFolders) {
            fs::create_directories(program_ + "/" + folder);
            fs::create_directories(data_ + "/" + folder);
        }
        fs::create_directories(program_ + "/Data");
        fs::create_directories(data_ + "/Data");
        fs::create_directory_symlink(data_, program_ + "/__DataDirectory");
        fs::create_directory_symlink(program_, data_ + "/__ProgramDirectory");
        writeBytes(data_ + "/APPDATA.prepared", "");
        // With the tree, the links and the marker in place, a preparation has nothing to report by
        // itself, so the tests can compare the whole list of messages with what their own files
        // cause.
        setWorkingDirectories(program_, data_);
    }
};

TEST_F(WorkingDirectoriesFilesOnPreparedData, NewerProgramCopyReplacesTheDataCopy)
{
    writeBytes(program_ + "/Data/ChatFilters.ini", "new");
    writeBytes(data_ + "/Data/ChatFilters.ini", "old");
    // One second of difference is enough for the program folder's copy to count as newer.
    setWriteTime(program_ + "/Data/ChatFilters.ini", 1700000001);
    setWriteTime(data_ + "/Data/ChatFilters.ini", 1700000000);
    const std::vector<std::string> lines = prepare();
    EXPECT_TRUE(contains(lines, "Updated 'Data/ChatFilters.ini' through moving file to data working directory!"));
    EXPECT_EQ(readBytes(data_ + "/Data/ChatFilters.ini"), "new");
}

TEST_F(WorkingDirectoriesFilesOnPreparedData, EqualTimesChangeNothing)
{
    writeBytes(program_ + "/Data/ChatFilters.ini", "new");
    writeBytes(data_ + "/Data/ChatFilters.ini", "old");
    setWriteTime(program_ + "/Data/ChatFilters.ini", 1700000000);
    setWriteTime(data_ + "/Data/ChatFilters.ini", 1700000000);
    // Only a strictly newer program copy replaces the other one. The contents differ here, but
    // they are not what decides.
    EXPECT_TRUE(prepare().empty());
    EXPECT_EQ(readBytes(data_ + "/Data/ChatFilters.ini"), "old");
}

TEST_F(WorkingDirectoriesFilesOnPreparedData, UndeletableDataCopyIsReportedAndTheMarkerStillWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    // The marker lies in data_ itself, which stays writable; only its "Data" subfolder is closed
    // below. So the marker can be written again although the update fails.
    fs::remove(data_ + "/APPDATA.prepared");
    writeBytes(program_ + "/Data/ChatFilters.ini", "new");
    writeBytes(data_ + "/Data/ChatFilters.ini", "old");
    setWriteTime(program_ + "/Data/ChatFilters.ini", 1700000001);
    setWriteTime(data_ + "/Data/ChatFilters.ini", 1700000000);
    // Deleting a file needs write permission on its folder, not on the file, so this is what makes
    // the old copy undeletable.
    fs::permissions(data_ + "/Data", fs::perms::owner_read | fs::perms::owner_exec);
    const std::vector<std::string> lines = prepare();
    // Comparing the whole list shows that no general failure message follows: an update that can't
    // be done does not fail the preparation.
    EXPECT_EQ(lines, std::vector<std::string>{"Unable to update 'Data/ChatFilters.ini', the old file can't be deleted!"});
    EXPECT_TRUE(fs::exists(data_ + "/APPDATA.prepared"));
    EXPECT_EQ(readBytes(data_ + "/Data/ChatFilters.ini"), "old");
}

// A link that stands where the marker goes is an entry there, named or not:
// the preparation counts it as the marker and never creates what it points
// to (a dangling link planted there made the client create a file of that
// name wherever the link pointed).
TEST_F(WorkingDirectoriesFilesOnPreparedData, AMarkerThatIsADanglingLinkIsNeverWrittenThrough)
{
    // The regular marker made by SetUp has to go first, as a link can't be created over an
    // existing entry.
    fs::remove(data_ + "/APPDATA.prepared");
    fs::create_directories(root_ + "/elsewhere");
    fs::create_symlink(root_ + "/elsewhere/made", data_ + "/APPDATA.prepared");
    EXPECT_TRUE(prepare().empty());
    EXPECT_FALSE(needsElevation());
    EXPECT_FALSE(fs::exists(root_ + "/elsewhere/made"));
    // The entry is still the link itself, neither replaced by a file nor removed.
    EXPECT_TRUE(fs::is_symlink(data_ + "/APPDATA.prepared"));
}

TEST_F(WorkingDirectoriesFilesOnPreparedData, OnlyExactDumpSuffixesAreMoved)
{
    writeBytes(program_ + "/Data/crash.dmp", "1");
    writeBytes(program_ + "/Data/crash.DMP", "2");
    writeBytes(program_ + "/Data/notes.dmp.txt", "3");
    // A folder whose name ends in the suffix must be passed over too. Of the four entries only
    // crash.dmp qualifies: the suffix is matched with its case, at the very end of the name, and
    // for files only.
    fs::create_directories(program_ + "/Data/folder.dmp");
    const std::vector<std::string> lines = prepare();
    EXPECT_EQ(lines, std::vector<std::string>{"Moved 'Data/crash.dmp' to data working directory!"});
    EXPECT_EQ(readBytes(data_ + "/Data/crash.dmp"), "1");
    EXPECT_TRUE(fs::exists(program_ + "/Data/crash.DMP"));
}

TEST_F(WorkingDirectoriesFilesOnPreparedData, PrimitivesIgnoreEmptyMissingAndFolderSources)
{
    // A folder under the name of a data file, and below it a link to nothing under the name of
    // another: neither is a file that could be moved.
    fs::create_directories(program_ + "/Data/ItemDesc.0.tsv");
    ::symlink((program_ + "/nowhere").c_str(), (program_ + "/Client.txt").c_str());
    const std::size_t before = getEnvironmentMessages().size();
    moveFileToDataWorkingDirectory("");
    moveFileToDataWorkingDirectory("Data/missing.txt");
    moveFileToDataWorkingDirectory("Data/ItemDesc.0.tsv");
    moveFileToDataWorkingDirectory("Client.txt");
    moveDirectoryToDataWorkingDirectory(true, "");
    moveDirectoryToDataWorkingDirectory(false, "GUI");
    moveDirectoryFiles("", "");
    // The calls above are silent as well as without effect, so a missing source is an ordinary
    // case and not an error.
    EXPECT_EQ(getEnvironmentMessages().size(), before);
    EXPECT_FALSE(fs::exists(data_ + "/GUI"));
}

TEST_F(WorkingDirectoriesFileTimes, TimesOfMissingFilesAreZeroAndWildcardsTakeTheFirstMatch)
{
    EXPECT_EQ(getFileTimes(root_ + "/missing"), (std::array<std::int64_t, 3>{0, 0, 0}));
    writeBytes(root_ + "/b.txt", "b");
    writeBytes(root_ + "/a.txt", "a");
    // The two files get different times, so the result of a wildcard tells which of them was
    // matched: "?.txt" fits both and gives 100, the time of a.txt, although b.txt was created
    // first.
    setWriteTime(root_ + "/a.txt", 100);
    setWriteTime(root_ + "/b.txt", 200);
    // The write time is the last of the three values.
    EXPECT_EQ(getFileTimes(root_ + "/a.txt")[2], 100);
    EXPECT_EQ(getFileLastWriteTime(root_ + "/a.txt"), 100);
    // Equal to the write time only because setWriteTime sets both.
    EXPECT_EQ(getFileLastAccessTime(root_ + "/a.txt"), 100);
    EXPECT_EQ(getFileLastWriteTime(root_ + "/?.txt"), 100);
    EXPECT_EQ(getFileLastWriteTime(root_ + "/b*"), 200);
    // A pattern without a match gives zero, just like a missing file.
    EXPECT_EQ(getFileLastWriteTime(root_ + "/c*"), 0);
    // The creation time can't be set through utime, so only its lower bound is checked.
    EXPECT_GE(getFileCreationTime(root_ + "/a.txt"), 0);
}
