/*
 * Writes small tab-separated files into a temporary Data folder, loads them, and compares the
 * looked-up texts with expected ones. One fixture serves both groups of tests: the action, skill
 * and stat tables keyed by name, and the item descriptions keyed by number. Both keep their rows
 * in state shared by the whole process, so the fixture resets them before and after each test. A
 * test has to write its files first, then load, then look up. The item tests also cover references
 * between texts and the template files written when a folder has no descriptions.
 */
#include "client/world/description_tables.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "client/world/item_description.h"
#include "platform/debug_output.h"
#include "support/temp_folder.h"
#include "trellum/profiler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

// A program folder of its own with a "Data" folder in it; the description
// tables and item descriptions start empty, as in a new process.
class DescriptionFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working directories belong to the whole process, so the old ones are kept for
        // TearDown to put back.
        savedProgram_ = getProgramWorkingDirectory();
        savedData_ = getDataWorkingDirectory();
        setWorkingDirectories(folder_.path(), folder_.path());
        ::mkdir(data().c_str(), 0755);
        // A load after the first is ignored for these tables, so without this reset a test would
        // see the rows of the one before it.
        resetDescriptionTablesForTesting();
        ItemDescription::Reset();
    }
    void TearDown() override
    {
        resetDescriptionTablesForTesting();
        ItemDescription::Reset();
        setWorkingDirectories(savedProgram_, savedData_);
    }
    std::string data() const { return folder_ / "Data"; }
    // Writes the bytes as given, which lets each test choose its own line endings.
    void writeData(const std::string& name, const std::string& content) const
    {
        testsupport::writeBytes(data() + "/" + name, content);
    }

    testsupport::TempFolder folder_{"corvessa_descriptions"};
    std::string savedProgram_;
    std::string savedData_;
};

using DescriptionTables = DescriptionFilesTest;

// One pass over the file format: which lines make a row, how the text is unescaped, and what a
// failed lookup returns.
TEST_F(DescriptionTables, LookUpRowsOfTheThreeFiles)
{
    // A row needs exactly two non-empty fields. "Three" has three and is dropped, while the
    // doubled tab after "k" only leaves an empty field that is skipped, giving "v". Keys are not
    // trimmed, so "Key " keeps its space, and of two rows with the same key the first stays.
    writeData("ActionDesc.tsv", "; a comment\r\n"
                                "Scan Ship\tLooks a ship over.\r\n"
                                "Lines\tline one\\nline two\r\n"
                                "Twice\tfirst\r\n"
                                "Twice\tsecond\r\n"
                                "Key \twith a space\r\n"
                                "Three\tfields\there\r\n"
                                "k\t\tv\r\n"
                                ";Hidden\tcommented out\r\n");
    // The files mix line endings: a bare newline, both characters, and in the stat file a lone
    // carriage return. Each of them ends a row. "Shields" has no text and so gives no row.
    writeData("SkillDesc.tsv", "Mining\tDigs ore.\nShields\r\n");
    writeData("StatDesc.tsv", "Strength\tCarries more.\rClass\tWhat you are.\r");
    loadDescriptionTables();

    struct Row {
        // Points to one of the three lookup functions, so a single table can cover all the files.
        std::string (*get)(const std::string&);
        const char* key;
        const char* text;
    };
    // A miss returns the key between question marks. Lookups respect case, as "scan ship" shows,
    // and the tables are separate: "Mining" is a skill and is unknown among the stats.
    const Row rows[] = {
        {getActionDescription, "Scan Ship", "Looks a ship over."},
        {getActionDescription, "Shields", "?Shields?"},
        {getActionDescription, "Lines", "line one\nline two"},
        {getActionDescription, "Twice", "first"},
        {getActionDescription, "Key", "?Key?"},
        {getActionDescription, "Key ", "with a space"},
        {getActionDescription, "Three", "?Three?"},
        {getActionDescription, "k", "v"},
        {getActionDescription, ";Hidden", "?;Hidden?"},
        {getActionDescription, "scan ship", "?scan ship?"},
        {getSkillDescription, "Mining", "Digs ore."},
        {getSkillDescription, "Shields", "?Shields?"},
        {getSkillDescription, "Scan Ship", "?Scan Ship?"},
        {getStatDescription, "Strength", "Carries more."},
        {getStatDescription, "Class", "What you are."},
        {getStatDescription, "Mining", "?Mining?"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.get(row.key), row.text) << row.key;
}

TEST_F(DescriptionTables, LoadedOncePerProcess)
{
    writeData("StatDesc.tsv", "Strength\tbefore\n");
    loadDescriptionTables();
    // The second load must not read this changed file: the old text stays and the added key is
    // still unknown.
    writeData("StatDesc.tsv", "Strength\tafter\nClass\tadded\n");
    loadDescriptionTables();
    EXPECT_EQ(getStatDescription("Strength"), "before");
    EXPECT_EQ(getStatDescription("Class"), "?Class?");
}

TEST_F(DescriptionTables, MissingFilesGiveTheKeyInQuestionMarks)
{
    loadDescriptionTables();
    EXPECT_EQ(getActionDescription("x"), "?x?");
    EXPECT_EQ(getSkillDescription("x"), "?x?");
    EXPECT_EQ(getStatDescription("x"), "?x?");
    // With an empty key nothing stands between the two question marks.
    EXPECT_EQ(getStatDescription(""), "??");
}

using ItemDescriptionTable = DescriptionFilesTest;

// Covers how ids are read, how references are followed and how escapes are expanded, with two
// files to show which one wins.
TEST_F(ItemDescriptionTable, TextsByIdWithReferencesAndEscapes)
{
    // An id is the number a line starts with: "+7" is 7 and "15abc" is 15, while "abc" and a
    // number too large for the id give no row. The first row for an id wins, so 12 is "text", with
    // its outer blanks trimmed.
    writeData("ItemDesc.1.tsv", "0\tThe default.\r\n"
                                "12\t  text  \r\n"
                                "+7\tseven\r\n"
                                "15abc\tfifteen\r\n"
                                "3\tthree\r\n"
                                "20\t!0!\r\n"
                                "21\t! 3 !\r\n"
                                "22\ta\\nb\\0c\\rd\\te\r\n"
                                "23\t!22!\r\n"
                                "5\tfrom the first file\r\n"
                                "abc\tno id\r\n"
                                "99999999999\ttoo big\r\n"
                                "-5\tnegative\r\n"
                                "30\t!30!\r\n"
                                "31\t!32!\r\n"
                                "32\t!31!\r\n"
                                "33\t!abc!\r\n"
                                "34\t!99999999999!\r\n"
                                "35\t!\r\n"
                                "36\t!77!\r\n"
                                "37\tends in a backslash\\\r\n"
                                "12\tsecond twelve\r\n");
    // Read after the first file, so its rows for 5 and 12 come too late and only 40 is new.
    writeData("ItemDesc.2.tsv", "5\tfrom the second file\n12\tthird twelve\n40\tonly here\n");
    ItemDescription::Load();

    struct Row {
        std::int32_t id;
        // Whether a text of the form "!id!" is replaced by the text of that id.
        bool resolve;
        // Whether escapes such as "\n" are turned into the characters they stand for; "\0" becomes
        // a space.
        bool expand;
        const char* text;
    };
    // A reference that leads nowhere gives the built-in text and not that of item 0. This holds
    // for 30, which names itself, for the loop between 31 and 32, for a target that is no id or is
    // not in the files, and for the lone "!" of 35. A backslash at the very end stays as it is.
    const Row rows[] = {
        {12, true, true, "text"},
        {7, true, true, "seven"},
        {15, true, true, "fifteen"},
        {20, true, true, "The default."},
        {21, true, true, "three"},
        {22, true, true, "a\nb c\rd\te"},
        {22, false, false, "a\\nb\\0c\\rd\\te"},
        {20, false, false, "!0!"},
        {20, false, true, "!0!"},
        {23, true, false, "a\nb c\rd\te"}, // a resolved text comes back expanded
        {5, true, true, "from the first file"},
        {40, true, true, "only here"},
        {-5, true, true, "negative"},
        {30, true, true, "No description available."},
        {31, true, true, "No description available."},
        {33, true, true, "No description available."},
        {34, true, true, "No description available."},
        {35, true, true, "No description available."},
        {36, true, true, "No description available."},
        {37, true, true, "ends in a backslash\\"},
        {1234, true, true, "No description available."},
        {1234, false, false, "No description available."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ItemDescription::Get(row.id, row.resolve, row.expand), row.text)
            << row.id << " resolve " << row.resolve << " expand " << row.expand;
    EXPECT_TRUE(ItemDescription::Has(12));
    EXPECT_FALSE(ItemDescription::Has(1234));
}

// With the profiler on, each id a reference chain passes through has its
// own block, and the blocks end innermost first: the text's own id last.
TEST_F(ItemDescriptionTable, AFollowedChainEndsItsBlocksFromTheLastIdBack)
{
    namespace logging = CVAClient::Settings::logging;
    // Id 1 leads to 2 and 2 to 3, so a single lookup passes through three ids.
    writeData("ItemDesc.1.tsv", "1\t!2!\n2\t!3!\n3\tthe text\n");
    ItemDescription::Load();
    std::vector<std::string> blocks;
    logging::logDoProfiler.set(true);
    logging::logToDebugger.set(true);
    logging::logLevel.set("Debug");
    // The settings take effect in the log only when it is configured, so this follows the three
    // changes.
    CVAClient::Log::configure();
    // Keeps only the profiler's lines and cuts each down to the block's name, without the part up
    // to "]> " and without the line end.
    platform::setDebugCaptureHook([&blocks](const std::string& text) {
        const std::string marker = "]> ";
        if (text.rfind("CVA.Profiler[", 0) != 0 || text.find(marker) == std::string::npos)
            return;
        std::string name = text.substr(text.find(marker) + marker.size());
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        blocks.push_back(name);
    });
    const std::string text = ItemDescription::Get(1, true, true);
    // The hook holds a reference to the local vector, so it is removed before the test ends, and
    // before the clean-up below can print anything.
    platform::setDebugCaptureHook({});
    CVAClient::Log::resetForTesting();
    logging::logDoProfiler.set(false);
    logging::logToDebugger.set(false);
    logging::logLevel.set("Warning");
    Trellum::setDebugOutputPrefix(std::string());
    EXPECT_EQ(text, "the text");
    EXPECT_EQ(blocks, (std::vector<std::string>{"ItemDescription Get #3", "ItemDescription Get #2",
                                                "ItemDescription Get #1"}));
}

// Names are matched with their case and their ending, and a folder of a fitting name is passed
// over. The files are read in name order, so "a" supplies the text for id 1 although "b" was
// written first.
TEST_F(ItemDescriptionTable, OnlyDescriptionFilesAreListed)
{
    writeData("ItemDesc.b.tsv", "1\tb\n");
    writeData("ItemDesc.a.tsv", "1\ta\n");
    writeData("itemdesc.c.tsv", "2\tlower case\n");
    writeData("ItemDesc.d.txt", "3\tother ending\n");
    ::mkdir((data() + "/ItemDesc.x.tsv").c_str(), 0755);
    ItemDescription::Load();
    const std::vector<std::string> expected = {data() + "/ItemDesc.a.tsv", data() + "/ItemDesc.b.tsv"};
    EXPECT_EQ(ItemDescription::ListFiles(), expected);
    EXPECT_EQ(ItemDescription::Get(1, true, true), "a");
    EXPECT_FALSE(ItemDescription::Has(2));
    EXPECT_FALSE(ItemDescription::Has(3));
    EXPECT_FALSE(testsupport::exists(data() + "/ItemDesc.0.tsv")) << "no templates beside description files";
}

// With no description file present, Load writes ten templates for ids 0 to 9999, a thousand to a
// file.
TEST_F(ItemDescriptionTable, TemplatesForAnEmptyFolder)
{
    ItemDescription::Load();
    std::vector<std::string> expectedNames;
    for (int n = 0; n < 10; ++n)
        expectedNames.push_back("ItemDesc." + std::to_string(n) + ".tsv");
    EXPECT_EQ(testsupport::entryNames(data()), expectedNames);

    const std::string header =
        "; <- This is a comment line, a line must begin with ; to recognize it as a comment.\r\n"
        "; Empty lines will be ignored. Make sure a data line always begins with a number.\r\n"
        "; This here is a \"tsv\" (tab separated values) file for item descriptions.\r\n"
        "; It will define text descriptions for items you can watch using the item info window.\r\n"
        "; The used format and value ordering is very simple: \"Item ID\" [TAB] \"Description text\" [NEWLINE]\r\n"
        "; The file must use windows line endings (\\r\\n).\r\n"
        "; Use \"!#!\" to reference to description text from another item. # = Item ID.\r\n"
        "; The item with ID 0 is used for default description text.\r\n"
        "\r\n";
    const std::string third = testsupport::readBytes(data() + "/ItemDesc.3.tsv");
    ASSERT_EQ(third.substr(0, header.size()), header);
    const std::string lines = third.substr(header.size());
    // File 3 covers 3000 to 3999. A line is 4 digits, a tab, "!0!" and two line-end characters, 10
    // in all, so a thousand lines make 10000 bytes.
    EXPECT_EQ(lines.substr(0, 10), "3000\t!0!\r\n");
    EXPECT_EQ(lines.substr(lines.size() - 10), "3999\t!0!\r\n");
    EXPECT_EQ(lines.size(), 1000u * 10u);

    const std::string first = testsupport::readBytes(data() + "/ItemDesc.0.tsv");
    // Item 0 carries the text itself, because a reference to 0 would point back at itself; every
    // other line can refer to it.
    const std::string firstLines = "0\tNo description available.\r\n1\t!0!\r\n";
    EXPECT_EQ(first.substr(header.size(), firstLines.size()), firstLines);

    // This run has no texts; the next one reads the ten files.
    for (std::int32_t id : {0, 1, 1234, 9999})
        EXPECT_EQ(ItemDescription::Get(id, true, true), "No description available.");
    EXPECT_FALSE(ItemDescription::Has(0));

    // Stands in for a new process: the reset drops the empty result of the first load, so the
    // second one reads the templates.
    ItemDescription::Reset();
    ItemDescription::Load();
    EXPECT_TRUE(ItemDescription::Has(1234));
    EXPECT_TRUE(ItemDescription::Has(9999));
    EXPECT_FALSE(ItemDescription::Has(10000));
    // The raw text shows that the row came from a template; the resolved one would look the same
    // if the id were missing.
    EXPECT_EQ(ItemDescription::Get(1234, false, false), "!0!");
    EXPECT_EQ(ItemDescription::Get(1234, true, true), "No description available.");
}

TEST_F(ItemDescriptionTable, TemplatesNeverReplaceAFile)
{
    // A listing that found nothing must not overwrite a file of a template's
    // name: here one the listing skips, a folder in the way.
    ::mkdir((data() + "/ItemDesc.4.tsv").c_str(), 0755);
    // The other templates are still written; only the name already taken is left alone.
    ItemDescription::Load();
    EXPECT_TRUE(testsupport::exists(data() + "/ItemDesc.3.tsv"));
    struct stat info {};
    ASSERT_EQ(::stat((data() + "/ItemDesc.4.tsv").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// The missing folder must not be created for the templates, and a lookup still answers with the
// built-in text.
TEST_F(ItemDescriptionTable, NoDataFolderWritesNothingAndReadsNothing)
{
    ::rmdir(data().c_str());
    ItemDescription::Load();
    EXPECT_FALSE(testsupport::exists(data()));
    EXPECT_EQ(ItemDescription::Get(0, true, true), "No description available.");
}

// Follows 49999 references in one lookup. A lookup that used a stack frame for each id could run
// out of stack on such a chain.
TEST_F(ItemDescriptionTable, LongReferenceChainEnds)
{
    std::string content;
    for (int id = 1; id < 50000; ++id)
        content += std::to_string(id) + "\t!" + std::to_string(id + 1) + "!\n";
    // The last text ends in an escaped newline, so the result also shows that expansion is applied
    // to the text at the end of the chain.
    content += "50000\tthe end\\n\n";
    writeData("ItemDesc.chain.tsv", content);
    ItemDescription::Load();
    EXPECT_EQ(ItemDescription::Get(1, true, true), "the end\n");
}

} // namespace
