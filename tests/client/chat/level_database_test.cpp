/*
 * Loads level rows from a temporary Data/LevelData.tsv and checks the loader's trace, the
 * resulting table and what "/level" and "/navigate" print from it. Declaring a LevelFolder does
 * the setup in one step: it writes the file, points the working directories at it, collects the
 * trace and loads the table. A table that has loaded is not read again, so these tests depend on
 * the fixture's reset before and after each one. The searches also depend on player_level, which a
 * test sets before it runs the command.
 */
#include "game_command_fixture.h"

#include "client/chat/level_table.h"
#include "client/folders/working_directories.h"
#include "support/temp_folder.h"

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace CVAClient;

namespace leveltest {

// The level fixture: a comment, a 4-field and a 6-field row, then three
// good rows (one PvP in Medusa, one in Sirrah, one lower-case sector).
const std::string levelFixture = "; levels\n"
                                 "1\t2\tfalse\t1\n"
                                 "7\t7\ttrue\t5\t9\tTalitha\n"
                                 "3\t4\t1\t3\t4\tMedusa\tIron Reef\n"
                                 "10\t12\tfalse\t6\t90\tSirrah\tDeep Vault\n"
                                 "5\t5\t0\t0\t0\tcythris\tQuiet Dock\n";

// A program folder holding Data/LevelData.tsv with the content; the table
// is loaded from it, the trace collected.
class LevelFolder {
public:
    // With write set to false the content is ignored and no file is made, which gives the
    // missing-file case. The folders and the trace collector must be in place before
    // loadLevelData, because the load happens right here in the constructor.
    explicit LevelFolder(const std::string& content, bool write = true)
    {
        ::mkdir((folder / "Data").c_str(), 0755);
        if (write)
            testsupport::writeBytes(folder / "Data/LevelData.tsv", content);
        setWorkingDirectories(folder.path(), folder.path());
        // The callback holds a pointer to this object, so the object must stay where it is while
        // the callback is installed.
        setLevelTableConsoleForTesting([this](const std::string& text) { trace.push_back(text); });
        loadLevelData();
    }
    // Removes the callback before trace is destroyed, since it would otherwise write into a dead
    // vector.
    ~LevelFolder() { setLevelTableConsoleForTesting({}); }

    testsupport::TempFolder folder{"corvessa_level"};
    std::vector<std::string> trace;
};

} // namespace leveltest

using LevelDatabase = chattest::GameCommandTest;
using leveltest::LevelFolder;

TEST_F(LevelDatabase, LoaderTracesEveryRowAndKeepsTheGoodOnes)
{
    LevelFolder level(leveltest::levelFixture);
    // The comment row leaves no trace. The two short rows are reported, both as #0, and are not
    // among the 3 records counted at the end. The PvP column accepts 1 and 0 as well as words, and
    // is traced as "true" or "false".
    EXPECT_EQ(level.trace, (std::vector<std::string>{
                               "Loading level data from tsv file...\n",
                               "Level data file loaded!\n",
                               "Record #0 has invalid field count of 4 fields! (expected 7)\n",
                               "Record #0 has invalid field count of 6 fields! (expected 7)\n",
                               "Location: 3\t4\ttrue\t3\t4\tMedusa\tIron Reef\n",
                               "Location: 10\t12\tfalse\t6\t90\tSirrah\tDeep Vault\n",
                               "Location: 5\t5\tfalse\t0\t0\tcythris\tQuiet Dock\n",
                               "Processed 3 records that contained 3 locations!\n",
                           }));
    ASSERT_EQ(levelLocations().size(), 3u);
    const LevelLocation& reef = levelLocations()[0];
    EXPECT_EQ(reef.sector, LevelSector::Medusa);
    EXPECT_EQ(reef.quadX, 3);
    EXPECT_EQ(reef.quadY, 4);
    EXPECT_TRUE(reef.pvp);
    // Sector names are case-sensitive: "cythris" is not recognised, yet the row is kept with an
    // unknown sector. Its level range of 0 to 0 means that it has no mobs.
    EXPECT_EQ(levelLocations()[2].sector, LevelSector::Unknown);
    EXPECT_FALSE(levelLocations()[2].hasMobs());
    // Loaded once: a second call reads nothing.
    level.trace.clear();
    loadLevelData();
    EXPECT_TRUE(level.trace.empty());
}

// LevelFolder is not used here because it would install a collector. The fixture has left the
// console empty, so the trace goes to standard output. The row ends in "\r\n", and the carriage
// return must not end up in the name.
TEST_F(LevelDatabase, TraceGoesToStandardOutputByDefault)
{
    testsupport::TempFolder folder{"corvessa_level"};
    ::mkdir((folder / "Data").c_str(), 0755);
    testsupport::writeBytes(folder / "Data/LevelData.tsv", "1\t2\tfalse\t1\t5\tCythris\tN\r\n");
    setWorkingDirectories(folder.path(), folder.path());
    ::testing::internal::CaptureStdout();
    loadLevelData();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Loading level data from tsv file...\nLevel data file loaded!\n"
                   "Location: 1\t2\tfalse\t1\t5\tCythris\tN\nProcessed 1 records that contained 1 locations!\n");
}

TEST_F(LevelDatabase, BadNumbersBecomeZeroAndNamesStayText)
{
    // The number fields are read leniently: "abc" gives 0, "12abc" gives 12 and " 7x" gives 7. As
    // a PvP value, 99999999999 counts as true and "null" as false. The third row has eight fields
    // because of its extra tab and is dropped, so two remain.
    LevelFolder level("abc\t-5\t99999999999\t12abc\t 7x\tSirrah\t%s%n\xff\n"
                      "1\t1\tnull\t1\t1\tTalitha\tX\n"
                      "1\t1\tnull\t1\t1\tTalitha\t\t\n");
    ASSERT_EQ(levelLocations().size(), 2u);
    const LevelLocation& odd = levelLocations()[0];
    EXPECT_EQ(odd.quadX, 0);
    EXPECT_EQ(odd.quadY, -5);
    EXPECT_TRUE(odd.pvp);
    EXPECT_EQ(odd.minLevel, 12);
    EXPECT_EQ(odd.maxLevel, 7);
    EXPECT_EQ(odd.name, "%s%n\xff");
    EXPECT_FALSE(levelLocations()[1].pvp);
    // The percent signs must come through as plain text and not act as a format. The coordinates
    // are the middle of a 256-wide quadrant: 0 * 256 + 128 = 128 and -5 * 256 + 128 = -1152.
    run("/navigate %s%n");
    EXPECT_EQ(recorder.printed(),
              std::vector<std::string>{"Green: Navigating to level location '%s%n\xff' [0,-5] (128,-1152)..."});
}

TEST_F(LevelDatabase, MissingFileLeavesTheTableEmpty)
{
    LevelFolder level("", false);
    EXPECT_EQ(level.trace, (std::vector<std::string>{"Loading level data from tsv file...\n", "No level data!\n"}));
    run("/level stats");
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{"Green: Level database statistics...", "Lavender: ---",
                                                            "Red: Level database is empty!", "Lavender: ---"}));
    // Not loaded: a later call tries again.
    level.trace.clear();
    loadLevelData();
    EXPECT_EQ(level.trace.size(), 2u);
}

// The kept rows cover levels 0, 3 to 4 and 6 to 90, so the gaps below the highest level are 1, 2
// and 5. The row with the unknown sector has its own line, so the sector counts add up to the
// total of 3.
TEST_F(LevelDatabase, StatisticsCountSectorsMobsAndGaps)
{
    LevelFolder level(leveltest::levelFixture);
    run("/level stats");
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{
                                      "Green: Level database statistics...",
                                      "Lavender: ---",
                                      "Yellow: Cythris sector locations: 0",
                                      "Yellow: Medusa sector locations: 1",
                                      "Yellow: Sirrah sector locations: 1",
                                      "Yellow: Talitha sector locations: 0",
                                      "Yellow: Unknown sector locations: 1",
                                      "Yellow: PvP locations: 1",
                                      "Yellow: Locations with mobs: 2",
                                      "Yellow: Locations without mobs: 1",
                                      "Yellow: Level gaps: 3 (1, 2, 5)",
                                      "Yellow: Total size: 3",
                                      "Lavender: ---",
                                  }));
}

// Any word starting with lower-case "stat" shows the statistics. "Stat" and the negative number
// are not taken as a level, so both fall back to a search for the player's own level, 4.
TEST_F(LevelDatabase, StatPrefixIsCaseSensitive)
{
    LevelFolder level(leveltest::levelFixture);
    player_level = 4;
    EXPECT_EQ(printedBy("/level Stat").at(0), "Yellow: Searching for level 4...");
    EXPECT_EQ(printedBy("/level statistics").at(0), "Green: Level database statistics...");
    EXPECT_EQ(printedBy("/level -5").at(0), "Yellow: Searching for level 4...");
}

TEST_F(LevelDatabase, SearchListsTheLocationsOfALevel)
{
    LevelFolder level(leveltest::levelFixture);
    // The heading mentions the player's level only when it differs from the one searched for, so
    // "/level 0" prints the short form. Iron Reef at [3,4] gives 3 * 256 + 128 = 896 and 4 * 256 +
    // 128 = 1152. Quiet Dock has no bracketed sector because its sector is unknown. Level 95 lies
    // above the highest range, which ends at 90.
    player_level = 0;
    run("/level 4");
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{
                                      "Yellow: Your level is 0, searching for level 4...",
                                      "Lavender: ---",
                                      "200,0,40,255: 3-4: [Medusa] Iron Reef [3,4] (896x1152) (PvP)",
                                      "Lavender: ---",
                                  }));
    EXPECT_EQ(printedBy("/level 0"),
              (std::vector<std::string>{"Yellow: Searching for level 0...", "Lavender: ---",
                                        "White: 0-0: Quiet Dock [5,5] (1408x1408)", "Lavender: ---"}));
    EXPECT_EQ(printedBy("/level 95"), (std::vector<std::string>{"Yellow: Your level is 0, searching for level 95...",
                                                                "Lavender: ---", "Red: Level 95 not found!",
                                                                "Lavender: ---"}));
}

TEST_F(LevelDatabase, LineColourFollowsTheLevelDifference)
{
    LevelFolder level("16\t30\tfalse\t1\t5\tCythris\tN\n");
    struct Case {
        std::int32_t player;
        std::string colour;
    };
    // The colour depends on the player's level, not on the level searched for: 3 lies inside the
    // range 1 to 5 and gives white, 40 is above it and gives green, 0 is below it and gives red.
    for (const Case& c : {Case{3, "White"}, Case{40, "50,220,50,255"}, Case{0, "200,0,40,255"}}) {
        player_level = c.player;
        run("/level 3");
        const auto printed = recorder.printed();
        ASSERT_EQ(printed.size(), 4u);
        EXPECT_EQ(printed[2], c.colour + ": 1-5: [Cythris] N [16,30] (4224x7808)") << c.player;
        // run doesn't empty the record as printedBy does, so without this the next pass would find
        // eight lines instead of four.
        recorder.clear();
    }
}
