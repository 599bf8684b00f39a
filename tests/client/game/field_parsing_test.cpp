// The field layer, the definition files and the standard actions.

#include "client/world/db.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/action_buttons.h"
#include "client/world/parsefile.h"
#include "client/world/starnet_items.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world_objects.h"
#include "game_test_support.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include <sys/stat.h>

using gametest::LogRecorder;

using gametest::hasText;

namespace {

// --- get_field -------------------------------------------------------------------------------

struct FieldRow {
    // The label becomes the suffix of the generated test's name, so it must be unique within the
    // table and made of letters, digits or underscores only.
    const char* label;
    const char* text;
    // Fields are counted from 1; the table also asks for field 0, which does not exist.
    std::int32_t n;
    // No value means the text has no such field, while an empty string means the field is there
    // but holds nothing.
    std::optional<std::string> expected;
};

class FieldParsingGetField : public ::testing::TestWithParam<FieldRow> {};

TEST_P(FieldParsingGetField, GivesTheNthField)
{
    const FieldRow& row = GetParam();
    EXPECT_EQ(get_field(row.text, row.n, '\t'), row.expected);
}

// Each separator opens a new field even when nothing follows it: "a\tb\t" has two tabs and
// therefore three fields, the third empty. For the same reason an empty text still has a first
// field. Double quotes never come through as characters.
const FieldRow fieldRows[] = {
    {"First", "a\tb\tc", 1, "a"},
    {"Second", "a\tb\tc", 2, "b"},
    {"Last", "a\tb\tc", 3, "c"},
    {"PastTheEnd", "a\tb\tc", 4, std::nullopt},
    {"EmptyAfterTheLastSeparator", "a\tb\t", 3, ""},
    {"EmptyBetweenSeparators", "a\t\tc", 2, ""},
    {"Quoted", "\"quoted\"\tx", 1, "quoted "},
    {"InnerQuotesDropped", "a\"b\"c", 1, "abc"},
    {"NoneBeforeTheFirst", "a", 0, std::nullopt},
    {"EmptyText", "", 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, FieldParsingGetField, ::testing::ValuesIn(fieldRows),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FieldParsing, LongFieldsAreCutAtTheirBuffer)
{
    // The first field is longer than the buffer. Cutting it must not shift the count: field 2 is
    // still the text after the tab, not the remainder of the x's.
    const std::string text = std::string(700, 'x') + "\ty";
    EXPECT_EQ(get_field(text, 1, '\t')->size(), fieldBufferLength);
    EXPECT_EQ(get_field(text, 2, '\t'), "y");
}

TEST(FieldParsing, ReadFieldsKeepsBadBytesAndSaysSo)
{
    LogRecorder log;
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, so
    // the "a" would otherwise become part of the number.
    line_buffer = "#key\tv\x7f" "a\tlast";
    // Takes no arguments: it splits the global line_buffer into the global field_buffers, counted
    // from 0 here, unlike get_field.
    read_fields();
    EXPECT_EQ(field_buffers[0], "#key");
    EXPECT_EQ(field_buffers[1], "v\x7f" "a");
    EXPECT_EQ(field_buffers[2], "last");
    // A buffer past the last field of the line reads as empty.
    EXPECT_EQ(field_buffers[3], "");
    EXPECT_TRUE(hasText(log.texts("Client"), "WARNING: Bad char[127] in field."));
    // Changes the field in place. The letters on both sides of the byte 127 are raised and the
    // byte itself stays.
    upper_field(1);
    EXPECT_EQ(field_buffers[1], "V\x7f" "A");
}

// --- Definition files -----------------------------------------------------------------------

// The test's folder is the program folder.
class FieldParsingDefinitions : public gametest::GameFixture {
protected:
    // The button positions are global, so they are zeroed for each test; a zero afterwards means
    // that no line set that slot. The working directories must be saved before they are pointed at
    // the test's folder, or TearDown would have nothing to go back to.
    void SetUp() override
    {
        GameFixture::SetUp();
        action_button_x.fill(0);
        action_button_y.fill(0);
        savedProgram = getProgramWorkingDirectory();
        savedData = getDataWorkingDirectory();
        setWorkingDirectories(folder.path(), folder.path());
    }
    // The directories go back while the temporary folder still exists, since members are destroyed
    // only after TearDown.
    void TearDown() override
    {
        setWorkingDirectories(savedProgram, savedData);
        GameFixture::TearDown();
    }

    // Returns the full path, ready for read_definition_file. A name with a subfolder needs that
    // subfolder to have been made first.
    std::string write(const std::string& name, const std::string& content)
    {
        const std::string path = folder / name;
        testsupport::writeBytes(path, content);
        return path;
    }

    // Builds one tab-separated item line: keyword, id, type, the name "Laser", the numbers 1 to
    // 12, then the cost. As each number equals its position in the run, a value read back tells
    // which column it came from: image_num 1 is the first of them and num9 12 the last.
    static std::string itemLine(const char* keyword, int id, const char* type, const char* cost)
    {
        std::string line = std::string(keyword) + "\t" + std::to_string(id) + "\t" + type + "\tLaser";
        for (int n = 1; n <= 12; ++n)
            line += "\t" + std::to_string(n);
        return line + "\t" + cost + "\n";
    }

    testsupport::TempFolder folder{"corvessa_definitions"};
    std::string savedProgram;
    std::string savedData;
};

TEST_F(FieldParsingDefinitions, ItemsAndButtonPositionsAreDefined)
{
    // The lines differ on purpose: a lower-case keyword and type, a line ending in \r\n, a
    // position for slot 8, and a last item line whose keyword lacks the leading #.
    const std::string path = write("items.def", itemLine("#def_item", 12, "weap", "500")
                                                     + "#DEF_ACTION_LOC\t2\t100\t200\r\n"
                                                       "#DEF_ACTION_LOC\t8\t1\t1\n"
                                                     + itemLine("DEF_ITEM", 13, "WEAP", "5"));
    LogRecorder log;
    read_definition_file(path);

    EXPECT_TRUE(hasText(log.texts("Client"), " Loading " + path));
    ItemStructure* item = item_list;
    // Stops the test here, because the checks below follow the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id, 12);
    EXPECT_EQ(item->type, 1);
    EXPECT_EQ(item->name, "Laser");
    EXPECT_EQ(item->detail, 0);
    EXPECT_EQ(item->cost, 500);
    EXPECT_EQ(item->image_num, 1);
    EXPECT_EQ(item->num9, 12);
    // Item 12 is alone in the list, so the line without the # defined nothing.
    EXPECT_EQ(item->next, nullptr);
    EXPECT_TRUE(hasText(log.texts("Message"), "DEFINE_ITEM [12] [Laser]"));
    EXPECT_EQ(action_button_x[2], 100);
    EXPECT_EQ(action_button_y[2], 200);
    // Counts the slots still zero from SetUp, which catches a write to a slot that no line was
    // expected to change.
    EXPECT_EQ(std::count(action_button_x.begin(), action_button_x.end(), 0), 7);
}

TEST_F(FieldParsingDefinitions, ABadByteEndsTheFile)
{
    // The byte \xc8 opens the second line. What was read before it stays in force, so slot 1 is
    // set, while slot 3 keeps its zero.
    const std::string path = write("bad.def", "#DEF_ACTION_LOC\t1\t5\t5\n\xc8#DEF_ACTION_LOC\t3\t7\t7\n");
    LogRecorder log;
    read_definition_file(path);
    EXPECT_EQ(action_button_x[1], 5);
    EXPECT_EQ(action_button_x[3], 0);
    // The byte is reported as a signed char: 0xc8 is 200, and 200 - 256 = -56.
    EXPECT_TRUE(hasText(log.texts("Client"), "WARNING: Bad char[-56] in resource file[" + path + "]."));
}

TEST_F(FieldParsingDefinitions, ANegativeCostIsFatal)
{
    read_definition_file(write("cost.def", itemLine("#DEF_ITEM", 12, "WEAP", "-1")));
    // The fatal error is recorded in fatalCalls and the test runs on; the size is asserted first
    // because the next lines index the entry.
    ASSERT_EQ(fatalCalls.size(), 1u);
    EXPECT_EQ(fatalCalls[0].message, "Item costs less than zero (12)!");
    EXPECT_EQ(fatalCalls[0].source, "Client\\trunk\\db");
    EXPECT_TRUE(fatalCalls[0].retry);
}

TEST_F(FieldParsingDefinitions, AMissingFileIsCreatedEmptyAndRead)
{
    const std::string path = folder / "missing.def";
    LogRecorder log;
    read_definition_file(path);
    EXPECT_TRUE(testsupport::exists(path));
    EXPECT_EQ(testsupport::readBytes(path), "");
    // The whole list is compared, so the order counts too: the file is created first and then
    // loaded like any other.
    const std::vector<std::string> expected = {"* Warning * Creating [" + path + "]", " Loading " + path};
    EXPECT_EQ(log.texts("Client"), expected);
}

TEST_F(FieldParsingDefinitions, AFileThatCannotBeMadeIsReportedAndSkipped)
{
    // The parent folder does not exist, so the file can be neither opened nor created. The single
    // message expected below also shows that no loading was announced.
    const std::string path = folder / "no-such-folder/missing.def";
    LogRecorder log;
    read_definition_file(path);
    EXPECT_FALSE(testsupport::exists(path));
    const std::vector<std::string> expected = {"*** Error *** Opening [" + path + "]. File is probably locked."};
    EXPECT_EQ(log.texts("Client"), expected);
}

// A definition file is opened without waiting and checked on the opened
// descriptor: a FIFO, a device behind a link or a sparse gigabyte is named
// and skipped, left as it stood, and nothing is read from it.
TEST_F(FieldParsingDefinitions, WhatIsNoRegularFileWithinTheBoundIsSkipped)
{
    struct Row {
        const char* name;
        const char* reason;
    };
    const std::string fifo = folder / "fifo.def";
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never reaches an end of file, so a reader without the regular-file check would not
    // finish.
    ASSERT_EQ(::symlink("/dev/zero", (folder / "zero.def").c_str()), 0);
    const int sparse = ::open((folder / "sparse.def").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(sparse, 0);
    // Extends the empty file to 1073741824 bytes, 64 times the bound of 16777216, without writing
    // any data.
    ASSERT_EQ(::ftruncate(sparse, off_t{1} << 30), 0);
    ::close(sparse);
    for (const Row& row : {Row{"fifo.def", "is not a regular file"}, Row{"zero.def", "is not a regular file"},
                           Row{"sparse.def", "is larger than 16777216 bytes"}}) {
        SCOPED_TRACE(row.name);
        const std::string path = folder / row.name;
        // A new recorder for each row, so that the list compared below holds this row's message
        // alone.
        LogRecorder log;
        read_definition_file(path);
        const std::vector<std::string> expected = {"Skipped the file '" + path + "': it " + row.reason + "!"};
        EXPECT_EQ(log.texts("Client"), expected);
    }
    // symlink_status looks at the entry itself without following links, so this shows the FIFO was
    // not replaced by a regular file.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::read_symlink(folder / "zero.def"), "/dev/zero");
    EXPECT_EQ(item_list, nullptr);
}

TEST_F(FieldParsingDefinitions, IncludesAreBareNamesReadOnce)
{
    // The files are stored under upper-case names but included in lower case: the included name is
    // raised before it is looked up, which matters where file names are case-sensitive.
    write("INNER.DEF", "#DEF_ACTION_LOC\t4\t40\t41\n#DEF_RES_FILE\tself.def\n");
    // SELF.DEF includes itself, then INNER.DEF, which includes SELF.DEF again, and then a name
    // with a path in it. Without the read-once rule the first two would recurse without end.
    const std::string self = write("SELF.DEF", "#DEF_ACTION_LOC\t5\t50\t51\n#DEF_RES_FILE\tself.def\n"
                                               "#DEF_RES_FILE\tinner.def\n#DEF_RES_FILE\t../x\n"
                                               "#DEF_ACTION_LOC\t6\t60\t61\n");
    LogRecorder log;
    read_definition_file(self);
    EXPECT_EQ(action_button_x[5], 50);
    EXPECT_EQ(action_button_x[4], 40);
    // Slot 6 is set by the last line, after all the includes, so reading resumes in the outer file
    // even after a refused name.
    EXPECT_EQ(action_button_x[6], 60);
    const std::vector<std::string> client = log.texts("Client");
    EXPECT_EQ(std::count(client.begin(), client.end(), " Loading " + self), 1);
    EXPECT_TRUE(std::any_of(client.begin(), client.end(),
                            [](const std::string& text) { return text.find("[../X]") != std::string::npos; }));
}

TEST_F(FieldParsingDefinitions, AnIncludedNameIsTheProgramFoldersWhereverTheIncludingFileLies)
{
    write("INNER.DEF", "#DEF_ACTION_LOC\t4\t40\t41\n");
    ::mkdir((folder / "elsewhere").c_str(), 0755);
    // A second INNER.DEF beside the including file, with x 90 instead of 40, so the value of slot
    // 4 tells which of the two was read.
    write("elsewhere/INNER.DEF", "#DEF_ACTION_LOC\t4\t90\t91\n");
    const std::string outer = write("elsewhere/outer.def", "#DEF_RES_FILE\tinner.def\n");
    LogRecorder log;
    read_definition_file(outer);
    EXPECT_EQ(action_button_x[4], 40);
    EXPECT_EQ(action_button_y[4], 41);
    const std::vector<std::string> client = log.texts("Client");
    EXPECT_EQ(std::count(client.begin(), client.end(), " Loading " + (folder / "INNER.DEF")), 1);
}

TEST_F(FieldParsingDefinitions, LongLinesLoseTheirRest)
{
    // The line runs past 10000 characters, with a stray 7 at its far end that must not reach the y
    // value.
    const std::string path = write("long.def", "#DEF_ACTION_LOC\t1\t9\t9" + std::string(10000, ' ') + "7\n");
    LogRecorder log;
    read_definition_file(path);
    EXPECT_EQ(action_button_x[1], 9);
    EXPECT_EQ(action_button_y[1], 9);
}

TEST_F(FieldParsingDefinitions, LaunchLinesSetTheLogon)
{
    // The fields after the keyword are user name, password, logon number, address and port. The
    // host name is stored as a numeric address, so localhost becomes 127.0.0.1.
    read_definition_file(write("launch.def", "#DEF_LAUNCH\tPilot\tsecret\t3\tlocalhost\t7000\n"));
    EXPECT_EQ(logonUserName, "Pilot");
    EXPECT_EQ(logonPassword, "secret");
    EXPECT_EQ(logonServerAddress, "127.0.0.1");
    EXPECT_EQ(logonPort, 7000);
    EXPECT_EQ(logonNumber, 3);
    EXPECT_EQ(gametest::logLine(), "Define Launch User[Pilot]");
}

// --- Standard actions -----------------------------------------------------------------------

class FieldParsingStandardActions : public gametest::GameFixture {
protected:
    // The action list and the slot names are global, so both are emptied before each test and
    // again after it.
    void SetUp() override
    {
        GameFixture::SetUp();
        free_world_objects();
        actionSlotNames.fill("");
        logonUserName = "Nobody Configured";
    }
    void TearDown() override
    {
        free_world_objects();
        actionSlotNames.fill("");
        GameFixture::TearDown();
    }
};

TEST_F(FieldParsingStandardActions, InstallingTwiceKeepsSixteenRecords)
{
    // The slot name must be set before the actions are installed, as they take their hotkey from
    // it. The hotkey is the slot's index plus one: index 4 gives 5, and 0 means the action sits in
    // no slot.
    actionSlotNames[4] = "Map";
    LogRecorder log;
    init_standard_actions();
    // The second call must replace the first set: appending would give 32 names in the walk below.
    init_standard_actions();

    std::vector<std::string> names;
    for (const PlayerAction* action = playerActions; action != nullptr; action = action->next) {
        names.push_back(action->name);
        EXPECT_EQ(action->type, 3);
        EXPECT_EQ(action->cost, 0);
        EXPECT_EQ(action->hotkey, action->name == "Map" ? 5 : 0) << action->name;
    }
    const std::vector<std::string> expected = {"Ramscoop", "Mine",  "Hyperspace", "Heal", "Map",     "Status",
                                               "Recover",  "Attack", "Gather",    "Detailed Scan", "Trade",
                                               "Examine",  "Group", "Disband",    "Fabricate",     "Locker"};
    EXPECT_EQ(names, expected);
    // The head of the list carries the highest id, 16, the same as the number of records.
    EXPECT_EQ(playerActions->id, 16);
    EXPECT_EQ(playerActions->image_id, 38);
    const std::vector<std::string> client = log.texts("Client");
    EXPECT_EQ(std::count(client.begin(), client.end(), "Re-Initializing standard actions..."), 2);
}

} // namespace
