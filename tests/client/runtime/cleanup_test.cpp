/*
 * Runs the start-up cleanup against real temporary folders and compares three things: the lines it
 * returns, the warnings it logs and what is left on disk. Each test sets the program and data
 * folders, lays out files and usually an INI text of delete and rename instructions, calls
 * runCleanup, and then reads the folders back. The working directories are process-wide, so a test
 * that needs other folders sets them again before its run. Returned lines stand for work done or a
 * failed update of the INI file, while refusals appear as warnings in the captured log.
 */
#include "client/folders/working_directories.h"
#include "client/runtime/cleanup.h"
#include "support/client_log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using testsupport::exists;
using testsupport::readBytes;
using testsupport::writeBytes;

// The permission bits of the file a path names without following a link.
unsigned modeOf(const std::string& path)
{
    struct stat info {};
    // A failed lstat gives 07777, which differs from the 0640 the caller expects, so a file that
    // has vanished fails the comparison instead of passing with a zero mode.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

// Program folder P and data folder D, with the log's Launcher channel
// captured.
class Cleanup : public ::testing::Test {
protected:
    // The folders are members and exist before this runs. Only the data folder gets a Data
    // subfolder, because writeIni writes into it; the program folder starts empty, so its
    // entries() can be compared with exact lists.
    void SetUp() override
    {
        setWorkingDirectories(program_.path(), data_.path());
        std::filesystem::create_directories(data_ / "Data");
    }

    // Parents are created first, so one call for "Logs/sub/3.log" makes both Logs and sub.
    static void file(const std::string& path, const std::string& content = "x")
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeBytes(path, content);
    }
    // The raw bytes are returned, which lets the tests compare the CRLF line ends and the order of
    // the sections too.
    std::string ini() const { return readBytes(data_ / "Data/Cleanup.ini"); }
    void writeIni(const std::string& text) const { writeBytes(data_ / "Data/Cleanup.ini", text); }

    // Collects the warnings captured since the log was last cleared, in order. A test that runs
    // the cleanup several times therefore has to clear the log or count from the earlier size.
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> texts;
        for (const auto& line : log_.lines())
            if (line.level == static_cast<int>(Trellum::Logger::Level::Warning))
                texts.push_back(line.text);
        return texts;
    }

    // Members are destroyed in reverse order, so the capture outlives both folders.
    testsupport::ClientLogCapture log_{&CVAClient::Log::launcherLogger};
    testsupport::TempFolder program_{"cleanup_program"};
    testsupport::TempFolder data_{"cleanup_data"};
};

// One pass through all four kinds of instruction with files in either or both folders, then a
// second pass that must find nothing left to do.
TEST_F(Cleanup, InstructionsRunInBothPlacesAndOneTimeOnesLeaveTheFile)
{
    // The section [keep] is no instruction; it is there to show that foreign content survives the
    // rewriting of the file.
    writeIni("[delete]\nold.txt=\n[deleteOnce]\nLogs=\n[rename]\na.txt=b.txt\n[renameOnce]\nx.cfg=y.cfg\n[keep]\nnote=1\n");
    file(program_ / "Update", "old");
    file(program_ / "Update.patch", "new");
    file(program_ / "old.txt");
    file(program_ / "Logs/1.log");
    file(program_ / "a.txt");
    file(data_ / "old.txt");
    file(data_ / "Logs/2.log");
    // A file one level deeper makes sure that deleting Logs removes a whole tree and not just an
    // empty or flat folder.
    file(data_ / "Logs/sub/3.log");
    file(data_ / "x.cfg");

    // The order is part of the expectation: the waiting update first, then delete, deleteOnce,
    // rename and renameOnce. Within a key the program folder comes before the data folder, whose
    // lines carry "dwd". old.txt lies in both and gives two lines; a.txt lies only in the program
    // folder and x.cfg only in the data folder, so they give one each.
    EXPECT_EQ(CVAClient::runCleanup(),
              (std::vector<std::string>{"Renamed 'Update.patch' to 'Update'!", "Deleted 'old.txt'!",
                                        "Deleted 'old.txt'! (dwd)", "Deleted 'Logs'! (once)",
                                        "Deleted 'Logs'! (once, dwd)", "Renamed 'a.txt' to 'b.txt'!",
                                        "Renamed 'x.cfg' to 'y.cfg'! (once, dwd)"}));
    EXPECT_EQ(readBytes(program_ / "Update"), "new");
    EXPECT_FALSE(exists(program_ / "Update.patch"));
    // The exchange must leave no "Update.old" behind, since one that is present blocks the next
    // exchange, as the table in WaitingUpdateProgram shows.
    EXPECT_FALSE(exists(program_ / "Update.old"));
    EXPECT_EQ(program_.entries(), (std::vector<std::string>{"Update", "b.txt"}));
    EXPECT_EQ(data_.entries(), (std::vector<std::string>{"Data", "y.cfg"}));
    // The one-time keys are gone but their section heads stay. The repeating keys remain for the
    // next start, and the sections come out sorted by name, so [keep] moves from last place to
    // before [rename].
    const std::string expected = ";Do not change this file!\r\n\r\n[delete]\r\nold.txt=\r\n\r\n[deleteOnce]\r\n\r\n"
                                 "[keep]\r\nnote=1\r\n\r\n[rename]\r\na.txt=b.txt\r\n\r\n[renameOnce]\r\n";
    EXPECT_EQ(ini(), expected);

    // The repeating instructions still stand in the file, but old.txt and a.txt no longer exist,
    // so they give neither lines nor warnings, and the file keeps the same bytes.
    EXPECT_TRUE(CVAClient::runCleanup().empty());
    EXPECT_EQ(ini(), expected);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Cleanup, OneFolderForProgramAndDataGivesNoDataLinesAndAMissingFileIsCreated)
{
    // With the same folder in both roles, a key must be handled once and not again as a data
    // folder entry.
    setWorkingDirectories(program_.path(), program_.path());
    std::filesystem::create_directories(program_ / "Data");
    file(program_ / "gone.txt");
    // No instruction file exists yet. The run creates one holding only the header line, and
    // gone.txt is untouched because nothing names it.
    EXPECT_TRUE(CVAClient::runCleanup().empty());
    EXPECT_EQ(readBytes(program_ / "Data/Cleanup.ini"), ";Do not change this file!\r\n");

    writeBytes(program_ / "Data/Cleanup.ini", "[deleteOnce]\ngone.txt=\n[rename]\nnone=other\n");
    // One line without "dwd" shows that the shared folder was visited once. The rename of "none",
    // which does not exist, adds no line.
    EXPECT_EQ(CVAClient::runCleanup(), (std::vector<std::string>{"Deleted 'gone.txt'! (once)"}));
}

// Each row prepares a fresh program folder with a waiting "Update.patch" and states whether it
// takes the place of "Update". A leftover "Update.old" or a folder named "Update" keeps the
// exchange from happening; in those rows everything stays and no line is returned.
TEST_F(Cleanup, WaitingUpdateProgram)
{
    struct Row {
        const char* name;
        // A plain function pointer is enough because these lambdas capture nothing; the folder,
        // new for each row, comes in as the argument.
        void (*arrange)(const std::string& program);
        std::vector<std::string> lines;
        std::vector<std::string> entries; // of P afterwards
    };
    const Row rows[] = {
        {"leftover old program",
         [](const std::string& p) {
             writeBytes(p + "/Update", "old");
             writeBytes(p + "/Update.patch", "new");
             // With all three names taken, the result must still hold all three, so the older
             // program is not overwritten.
             writeBytes(p + "/Update.old", "older");
         },
         {},
         {"Update", "Update.old", "Update.patch"}},
        {"patch alone",
         [](const std::string& p) { writeBytes(p + "/Update.patch", "new"); },
         {"Renamed 'Update.patch' to 'Update'!"},
         {"Update"}},
        {"patch over a program",
         [](const std::string& p) {
             writeBytes(p + "/Update", "old");
             writeBytes(p + "/Update.patch", "new");
         },
         {"Renamed 'Update.patch' to 'Update'!"},
         {"Update"}},
        {"update is a folder",
         [](const std::string& p) {
             std::filesystem::create_directory(p + "/Update");
             writeBytes(p + "/Update.patch", "new");
         },
         {},
         {"Update", "Update.patch"}},
        {"update is a dangling link",
         [](const std::string& p) {
             // An ASSERT inside a lambda leaves only the lambda. A failed symlink is reported, but
             // the loop goes on to run the cleanup for that row.
             ASSERT_EQ(::symlink((p + "/gone").c_str(), (p + "/Update").c_str()), 0);
             writeBytes(p + "/Update.patch", "new");
         },
         {"Renamed 'Update.patch' to 'Update'!"},
         {"Update"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempFolder program("cleanup_update");
        // The data folder is shared by the rows and holds no instructions, so the returned lines
        // come from the update step alone.
        setWorkingDirectories(program.path(), data_.path());
        row.arrange(program.path());
        EXPECT_EQ(CVAClient::runCleanup(), row.lines);
        EXPECT_EQ(program.entries(), row.entries);
        // The name is a C string, so it is turned into a std::string to compare the text and not
        // the pointers.
        if (std::string(row.name) == "update is a folder") {
            EXPECT_TRUE(std::filesystem::is_directory(program / "Update"));
        } else if (row.entries == std::vector<std::string>{"Update"}) {
            // readBytes could read through a link, so the test first makes sure that "Update" is
            // the moved file itself and not the old link with a new target.
            EXPECT_FALSE(std::filesystem::is_symlink(program / "Update"));
            EXPECT_EQ(readBytes(program / "Update"), "new");
        }
        // The log is not cleared between rows, so this covers the current row and the ones before
        // it.
        EXPECT_TRUE(warnings().empty());
    }
}

// A waiting update program that is no regular file (a link to a file, to
// nothing, to /dev/null or to a folder, a FIFO, a socket, a folder) never
// takes the place of the installed one: it is named once and left as it is,
// the installed program stays, and a file a link names is unchanged.
TEST_F(Cleanup, AWaitingUpdateProgramThatIsNoRegularFileStays)
{
    // Stands for a folder of the user's that the links point into; its content is compared once
    // after all the runs.
    testsupport::TempFolder user("cleanup_user");
    const std::string precious = user / "precious";
    writeBytes(precious, "the player's");
    struct Row {
        const char* name;
        // std::function is needed here because some of the lambdas capture the user folder or the
        // file in it.
        std::function<void(const std::string& patch)> arrange;
        const char* reason;
    };
    const Row rows[] = {
        {"a link to a file",
         [&](const std::string& patch) { ASSERT_EQ(::symlink(precious.c_str(), patch.c_str()), 0); },
         "it is a symbolic link"},
        {"a dangling link",
         [&](const std::string& patch) { ASSERT_EQ(::symlink((user / "gone").c_str(), patch.c_str()), 0); },
         "it is a symbolic link"},
        {"a link to /dev/null",
         [](const std::string& patch) { ASSERT_EQ(::symlink("/dev/null", patch.c_str()), 0); },
         "it is a symbolic link"},
        {"a link to a folder",
         [&](const std::string& patch) { ASSERT_EQ(::symlink(user.path().c_str(), patch.c_str()), 0); },
         "it is a symbolic link"},
        {"a FIFO", [](const std::string& patch) { ASSERT_EQ(::mkfifo(patch.c_str(), 0644), 0); },
         "it is not a regular file"},
        {"a socket",
         [](const std::string& patch) {
             const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(sock, 0);
             sockaddr_un address {};
             address.sun_family = AF_UNIX;
             // sun_path is a small fixed array, and the strict comparison leaves room for the
             // closing NUL. The zeroed structure supplies that NUL, as copy() writes none.
             ASSERT_LT(patch.size(), sizeof(address.sun_path));
             patch.copy(address.sun_path, patch.size());
             // Binding creates the socket file at the path, and closing the descriptor does not
             // remove it, so the cleanup meets a socket that nobody serves.
             ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
             ::close(sock);
         },
         "it is not a regular file"},
        {"a folder", [](const std::string& patch) { std::filesystem::create_directory(patch); }, "it is a folder"},
    };
    // Seven kinds of file, each with and without an installed program, make 14 runs. The second
    // round shows that a refused file does not move in even when the place is free.
    for (const bool installed : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (installed ? " beside a program" : " alone"));
            // Clearing here lets the test demand exactly one warning per run.
            log_.clear();
            testsupport::TempFolder program("cleanup_update");
            setWorkingDirectories(program.path(), data_.path());
            if (installed)
                writeBytes(program / "Update", "installed");
            const std::string patch = program / "Update.patch";
            row.arrange(patch);
            // The type is taken without following links and compared after the run, so a link
            // replaced by a copy of its target would be noticed.
            const std::filesystem::file_type type = std::filesystem::symlink_status(patch).type();

            EXPECT_TRUE(CVAClient::runCleanup().empty());
            // The reason completes the text, for instance "Refused waiting update program
            // 'Update.patch', it is a folder!". A refusal is a warning only, and the list of
            // returned lines stays empty.
            EXPECT_EQ(warnings(), std::vector<std::string>{std::string("Refused waiting update program "
                                                                       "'Update.patch', ") +
                                                           row.reason + "!"});
            EXPECT_EQ(std::filesystem::symlink_status(patch).type(), type);
            if (installed) {
                EXPECT_EQ(program.entries(), (std::vector<std::string>{"Update", "Update.patch"}));
                // Read only as a regular file: a FIFO moved in its place
                // would hold the read.
                ASSERT_EQ(std::filesystem::symlink_status(program / "Update").type(),
                          std::filesystem::file_type::regular);
                EXPECT_EQ(readBytes(program / "Update"), "installed");
            } else {
                EXPECT_EQ(program.entries(), std::vector<std::string>{"Update.patch"});
            }
        }
    }
    EXPECT_EQ(readBytes(precious), "the player's");
    EXPECT_EQ(user.entries(), std::vector<std::string>{"precious"});
}

// Instructions that name the folder itself, something above it or something behind a link must
// change nothing, give a warning and stay in the file. The last part shows the limit of the rule:
// a link named directly may be deleted.
TEST_F(Cleanup, PathsOutsideTheFoldersOrThroughLinksAreRefusedAndStay)
{
    testsupport::TempFolder outside("cleanup_outside");
    file(outside / "precious", "keep");
    ASSERT_EQ(::symlink(outside.path().c_str(), (program_ / "link").c_str()), 0);
    file(program_ / "a.txt", "a");
    // The list covers the folder itself, its parent, an absolute path, climbing directly or after
    // a step down into Data, and a walk through the link. The last key repeats that walk with a
    // backslash, which must be refused like the slash.
    const std::vector<std::string> hostile = {"",
                                              ".",
                                              "..",
                                              outside.path(),
                                              "../" + std::filesystem::path(outside.path()).filename().string(),
                                              "Data/../../" + std::filesystem::path(outside.path()).filename().string(),
                                              "link/precious",
                                              "link\\precious"};
    std::string text = "[deleteOnce]\n";
    for (const std::string& key : hostile)
        text += key + "=\n";
    // Here the source is an ordinary file and only the target leads out, so the target has to be
    // checked as well.
    text += "[renameOnce]\na.txt=../a.txt\n";
    writeIni(text);

    EXPECT_TRUE(CVAClient::runCleanup().empty());
    EXPECT_EQ(readBytes(outside / "precious"), "keep");
    EXPECT_EQ(readBytes(program_ / "a.txt"), "a");
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "Data"));
    const std::string written = ini();
    // The key is searched as a whole line. Without the leading line break, ".=" would also be
    // found inside "..=" and the check for "." could pass by accident.
    for (const std::string& key : hostile)
        EXPECT_NE(written.find("\r\n" + key + "=\r\n"), std::string::npos) << key;
    EXPECT_NE(written.find("a.txt=../a.txt"), std::string::npos);
    const std::vector<std::string> refused = warnings();
    // Only the presence of each warning is asked for; how often and in which order they appear is
    // left open.
    for (const std::string& key : hostile)
        EXPECT_NE(std::find(refused.begin(), refused.end(), "Refused cleanup path '" + key + "'!"), refused.end())
            << key;
    EXPECT_NE(std::find(refused.begin(), refused.end(), "Refused cleanup path '../a.txt'!"), refused.end());

    // The link itself may go; what it names stays.
    writeIni("[deleteOnce]\nlink=\n");
    EXPECT_EQ(CVAClient::runCleanup(), (std::vector<std::string>{"Deleted 'link'! (once)"}));
    EXPECT_FALSE(exists(program_ / "link"));
    EXPECT_EQ(readBytes(outside / "precious"), "keep");
}

// Keys that a trimming of blanks or a walk through a link would turn into a
// path above the program folder. The program and data folders lie beside a
// sibling folder that holds a file; each key, in each section, is refused
// with the warning and the folders and the sibling's file stay.
TEST(CleanupHostileKeys, KeysThatCouldLeaveTheFolderAreRefusedAndTouchNothingOutside)
{
    // The fixture is not used because the keys depend on a known layout: install, data and sibling
    // side by side under one root.
    testsupport::ClientLogCapture log{&CVAClient::Log::launcherLogger};
    testsupport::TempFolder root("cleanup_root");
    const std::string program = root / "install";
    const std::string data = root / "data";
    const std::string sibling = root / "sibling";
    // The folders x and a exist so that keys such as "a/.. /b" and "x/ .." start from a real
    // folder and are not stopped merely by a missing first part.
    for (const std::string& folder : {program + "/Data", data + "/Data", sibling, program + "/x", program + "/a"})
        std::filesystem::create_directories(folder);
    writeBytes(sibling + "/file", "keep");
    writeBytes(program + "/x/inside", "x");
    ASSERT_EQ(::symlink("/", (program + "/root").c_str()), 0);
    ASSERT_EQ(::symlink("/", (data + "/root").c_str()), 0);
    setWorkingDirectories(program, data);

    // The sibling's path begins with a slash, so the key reads "root/.../sibling/file". Through
    // the link to "/" it would reach the sibling's file without containing any "..".
    const std::string viaRoot = "root" + sibling + "/file";
    const std::vector<std::string> keys = {".. /", "..\t/", " ../x", "a/.. /b", "./", "x/ ..", "x/..\x01", viaRoot,
                                           ". /", "..\\install"};
    // Ten keys in four sections make 40 runs, each with its own instruction file and a cleared
    // log.
    for (const std::string& key : keys) {
        for (const char* section : {"delete", "deleteOnce", "rename", "renameOnce"}) {
            SCOPED_TRACE(std::string(section) + " '" + key + "'");
            log.clear();
            // Only the two rename sections begin with 'r'. There the key is written as the target
            // of the existing folder x, as in "x=../x"; in the delete sections it is the name to
            // delete, as in "./=".
            const bool rename = section[0] == 'r';
            writeBytes(data + "/Data/Cleanup.ini", std::string("[") + section + "]\n" +
                                                       (rename ? "x=" + key : key + "=") + "\n");
            EXPECT_TRUE(CVAClient::runCleanup().empty());
            EXPECT_EQ(readBytes(sibling + "/file"), "keep");
            EXPECT_EQ(readBytes(program + "/x/inside"), "x");
            EXPECT_TRUE(std::filesystem::is_directory(data + "/Data"));
            std::size_t refusals = 0;
            for (const auto& line : log.lines())
                if (line.level == static_cast<int>(Trellum::Logger::Level::Warning) &&
                    line.text.rfind("Refused cleanup path '", 0) == 0)
                    ++refusals;
            // At least one refusal is required and not an exact number, since the same instruction
            // applies to two folders.
            EXPECT_GE(refusals, 1u);
            // The file keeps the key (its reader drops leading blanks).
            EXPECT_NE(readBytes(data + "/Data/Cleanup.ini").find(key.substr(key.find_first_not_of(' '))),
                      std::string::npos);
        }
    }
}

// A link where the file (or its folder) stands is refused: nothing it names
// is read for instructions or written, and the link stays.
TEST_F(Cleanup, ALinkedCleanupFileIsRefusedAndItsTargetStays)
{
    // The first key would delete victim.txt if the file were read, and the last line is no INI
    // syntax, so a rewritten file would not have the same bytes. Together they reveal both reading
    // and writing.
    const std::string target = "[deleteOnce]\nvictim.txt=\nnot a line of an INI file\n";
    struct Row {
        const char* name;
        void (*arrange)(const std::string& data, const std::string& outside);
    };
    const Row rows[] = {
        {"the file is a link",
         [](const std::string& data, const std::string& outside) {
             ASSERT_EQ(::symlink((outside + "/Cleanup.ini").c_str(), (data + "/Data/Cleanup.ini").c_str()), 0);
         }},
        {"its folder is a link",
         [](const std::string& data, const std::string& outside) {
             // The Data folder has to go first, because symlink fails when the path already
             // exists.
             std::filesystem::remove_all(data + "/Data");
             ASSERT_EQ(::symlink(outside.c_str(), (data + "/Data").c_str()), 0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempFolder data("cleanup_linked");
        testsupport::TempFolder outside("cleanup_outside");
        std::filesystem::create_directories(data / "Data");
        // The mode is set explicitly afterwards, which makes it independent of the umask and lets
        // the check below notice a target that was replaced or given other permissions.
        writeBytes(outside / "Cleanup.ini", target);
        ::chmod((outside / "Cleanup.ini").c_str(), 0640);
        setWorkingDirectories(program_.path(), data.path());
        file(program_ / "victim.txt", "keep");
        row.arrange(data.path(), outside.path());
        // The log is shared by both rows, so the size before the run is kept to show that exactly
        // one warning was added.
        const std::size_t warningsBefore = warnings().size();

        // Refusing the link shows up in the returned lines as a failed update, and the instruction
        // for victim.txt is not carried out.
        EXPECT_EQ(CVAClient::runCleanup(), (std::vector<std::string>{"Failed to update 'Cleanup.ini'!"}));
        EXPECT_EQ(readBytes(outside / "Cleanup.ini"), target);
        EXPECT_EQ(modeOf(outside / "Cleanup.ini"), 0640u);
        EXPECT_EQ(outside.entries(), std::vector<std::string>{"Cleanup.ini"});
        EXPECT_EQ(readBytes(program_ / "victim.txt"), "keep");
        // In the first row the file is the link. In the second the path runs through a linked
        // folder to a regular file, so only the check of Data is true.
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::path(data / "Data/Cleanup.ini")) ||
                    std::filesystem::is_symlink(std::filesystem::path(data / "Data")));
        const std::vector<std::string> refused = warnings();
        ASSERT_EQ(refused.size(), warningsBefore + 1);
        EXPECT_EQ(refused.back(), "Refused cleanup file 'Data/Cleanup.ini', it is a symbolic link!");
    }
}

TEST_F(Cleanup, FailedInstructionsAreSilentAndOneTimeKeysStay)
{
    file(data_ / "from.txt", "from");
    file(data_ / "to.txt", "to");
    // The rename finds its target taken and the delete finds nothing, so both fail in the ordinary
    // way.
    writeIni("[renameOnce]\nfrom.txt=to.txt\n[deleteOnce]\nmissing=\n");
    EXPECT_TRUE(CVAClient::runCleanup().empty());
    EXPECT_EQ(readBytes(data_ / "from.txt"), "from");
    EXPECT_EQ(readBytes(data_ / "to.txt"), "to");
    // Both keys remain to be tried at the next start. The sections are sorted on writing, so
    // [deleteOnce] now stands before [renameOnce].
    EXPECT_EQ(ini(), ";Do not change this file!\r\n\r\n[deleteOnce]\r\nmissing=\r\n\r\n[renameOnce]\r\nfrom.txt=to.txt\r\n");
}

TEST_F(Cleanup, AKeyBeyondAsciiIsFoundAndRemovedOnce)
{
    // The byte 0xE9 alone is not valid UTF-8. The name must pass from the INI file to the file
    // system and into the returned line as unchanged bytes.
    file(program_ / "caf\xE9");
    writeIni("[deleteOnce]\ncaf\xE9=\n");
    EXPECT_EQ(CVAClient::runCleanup(), (std::vector<std::string>{"Deleted 'caf\xE9'! (once)"}));
    EXPECT_FALSE(exists(program_ / "caf\xE9"));
    EXPECT_EQ(ini(), ";Do not change this file!\r\n\r\n[deleteOnce]\r\n");
}

TEST_F(Cleanup, AFileThatCannotBeWrittenIsReportedLast)
{
    std::filesystem::remove_all(data_ / "Data");
    // A folder in the file's place makes reading and writing it impossible, whatever rights the
    // test runs with.
    std::filesystem::create_directories(data_ / "Data/Cleanup.ini");
    file(program_ / "Update.patch", "new");
    // The waiting update does not depend on the instruction file and is still moved in; the failed
    // writing is reported after it.
    EXPECT_EQ(CVAClient::runCleanup(),
              (std::vector<std::string>{"Renamed 'Update.patch' to 'Update'!", "Failed to update 'Cleanup.ini'!"}));
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "Data/Cleanup.ini"));
}

} // namespace
