/*
 * Runs the "/navigate", "/bookmark" and "$goto" chat lines and checks what they print, send and
 * leave in the navigation globals. Place names come from a small level table that is written to a
 * temporary folder and loaded before the line runs. A sector number n becomes the map coordinate n
 * * 256 + 128, the middle of the sector, so [5,7] is 1408x1920. Bookmarks hold map coordinates
 * instead and are used as stored. "$goto" is answered by the client for a wizard and passed to the
 * server for other players.
 */
#include "game_command_fixture.h"

#include "client/chat/chat_navigation.h"
#include "client/chat/level_table.h"
#include "client/config/dynamic_groups.h"
#include "client/folders/working_directories.h"
#include "support/temp_folder.h"

#include <sys/stat.h>

using namespace CVAClient;

namespace navtest {

// Loads a level table from a program folder of its own, quietly.
class NavLevelTable {
public:
    // The order matters: loadLevelData reads from the working folder, so the file must be written
    // and the folder set first, and the console is replaced before the loading trace can reach it.
    explicit NavLevelTable(const std::string& content)
    {
        ::mkdir((folder / "Data").c_str(), 0755);
        testsupport::writeBytes(folder / "Data/LevelData.tsv", content);
        setWorkingDirectories(folder.path(), folder.path());
        setLevelTableConsoleForTesting([](const std::string&) {});
        loadLevelData();
    }
    testsupport::TempFolder folder{"corvessa_nav"};
};

// The first two columns are the sector, the fourth and fifth the level range, then come the clan
// and the name. Vault Annex shares sector 10,12 with Deep Vault on purpose: "/navigate vault"
// finds Deep Vault alone, while "deep" finds two places and lists them.
const char* const navFixture = "3\t4\t1\t3\t4\tMedusa\tIron Reef\n"
                               "10\t12\tfalse\t6\t90\tSirrah\tDeep Vault\n"
                               "5\t5\t0\t0\t0\tcythris\tQuiet Dock\n"
                               "6\t6\t0\t1\t2\tSirrah\tDeep Field\n"
                               "10\t12\t0\t1\t2\tSirrah\tVault Annex\n";

// Give -1 to both coordinates or to neither: the test derives the expected navigation_mode from x
// alone.
struct NavRow {
    std::string line;
    std::vector<std::string> printed;
    std::int32_t x; // the navigation point after; -1 unchanged
    std::int32_t y;
};

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// NavRow.
void PrintTo(const NavRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.line);
}

class NavigationCommands : public chattest::GameCommandTest, public ::testing::WithParamInterface<NavRow> {};

// Small pairs are sectors and large ones map coordinates, so "5 7" and "1408 1920" reach the same
// point, while the mixed pair "5 1920" is refused. 2147483648 is one more than a signed 32-bit
// number holds, so that line is searched as a place name. Names match in any position and any
// case, but need at least three characters.
const NavRow navRows[] = {
    {"/navigate 5 7", {"Green: Navigating to [5,7] (1408x1920)..."}, 1408, 1920},
    {"/nav 1408 1920", {"Green: Navigating to [5,7] (1408x1920)..."}, 1408, 1920},
    {"/navigate 0 31", {"Green: Navigating to [0,31] (128x8064)..."}, 128, 8064},
    {"/navigate 5 1920", {"Red: Navigation coordinates out of range!"}, -1, -1},
    {"/navigate 8161 40", {"Red: Navigation coordinates out of range!"}, -1, -1},
    {"/navigate -3 10", {"Red: Navigation coordinates out of range!"}, -1, -1},
    {"/navigate 99999 5", {"Red: Navigation coordinates out of range!"}, -1, -1},
    {"/navigate 2147483648 1", {"Red: No location containing '2147483648 1' could be found!"}, -1, -1},
    {"/navigate ab", {"Red: Location 'ab' is too short, it has to be at least 3 characters long!"}, -1, -1},
    {"/navigate", {"Red: Location '' is too short, it has to be at least 3 characters long!"}, -1, -1},
    {"/navigate iron", {"Green: Navigating to level location 'Iron Reef' [3,4] (896,1152)..."}, 896, 1152},
    {"/navigate vault",
     {"Green: Navigating to level location 'Deep Vault' [10,12] (2688,3200)..."}, 2688, 3200},
    {"/navigate deep",
     {"Yellow: Found multiple level locations containing 'deep'...",
      "200,0,40,255: 6-90: [Sirrah] Deep Vault [10,12] (2688x3200)",
      "50,220,50,255: 1-2: [Sirrah] Deep Field [6,6] (1664x1664)"},
     -1, -1},
    {"/navigate zzz", {"Red: No location containing 'zzz' could be found!"}, -1, -1},
    {"/navigate \xff\xff\xff", {"Red: No location containing '\xff\xff\xff' could be found!"}, -1, -1},
};

} // namespace navtest

using navtest::NavigationCommands;

TEST_P(NavigationCommands, LineSetsThePoint)
{
    const navtest::NavRow& row = GetParam();
    navtest::NavLevelTable table(navtest::navFixture);
    player_level = 20;
    ships[playerSlot].x = 1000;
    ships[playerSlot].y = 1000;
    // 7 and 8 are marks that no row produces, so a refused line can be told from one that wrote a
    // point.
    navigation_x = 7;
    navigation_y = 8;
    run(row.line);
    EXPECT_EQ(recorder.printed(), row.printed);
    EXPECT_EQ(navigation_x, row.x < 0 ? 7 : row.x);
    EXPECT_EQ(navigation_y, row.y < 0 ? 8 : row.y);
    // navigation_mode turns to 1 when a point is set; a refusal or a list of several matches
    // leaves it at 0.
    EXPECT_EQ(navigation_mode, row.x < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(NavigationCommands, NavigationCommands, ::testing::ValuesIn(navtest::navRows));

using NavigationBookmarks = chattest::GameCommandTest;

TEST_F(NavigationBookmarks, SetUpdateListAndNavigate)
{
    EXPECT_EQ(printedBy("/bookmark set 100 200 Home"),
              std::vector<std::string>{"Green: A new bookmark called 'Home' with coordinates 100x200 has been created!"});
    // The same name overwrites the bookmark. The reply echoes "0250" as typed, while the list
    // below shows the stored number, 250.
    EXPECT_EQ(printedBy("/bookmark set 150 0250 Home"),
              std::vector<std::string>{"Green: The bookmark called ''Home' has been updated to coordinates 150x0250!"});
    EXPECT_EQ(printedBy("/bookmark list"),
              (std::vector<std::string>{"Yellow: You currently have 1 bookmark!", "Green: Home = 150x250"}));
    // The sector is the coordinate divided by 256 and rounded down, so 150 and 250 both give 0.
    // The point itself stays at 150,250 and does not move to the middle of the sector.
    EXPECT_EQ(printedBy("/bm Home"),
              std::vector<std::string>{"Green: Navigating to bookmark location 'Home' [0,0] (150,250)..."});
    EXPECT_EQ(navigation_x, 150);
    EXPECT_EQ(navigation_y, 250);
    EXPECT_EQ(printedBy("/navigate Home"),
              std::vector<std::string>{"Green: Navigating to bookmark location 'Home' [0,0] (150,250)..."});
    EXPECT_EQ(printedBy("/bookmark get Home"),
              std::vector<std::string>{"Green: The bookmark called 'Home' has the following coordinates: 150x250"});
    // Action words are case-sensitive here: "Get" is no action, so it is looked up as a bookmark
    // name.
    EXPECT_EQ(printedBy("/bookmark Get home"),
              std::vector<std::string>{
                  "Red: Failed to navigate to the bookmark location called 'Get', because it does not exist!"});
    printedBy("/bookmark set 300 400 Base");
    // Base is listed before Home although it was stored later, so the list does not follow the
    // order of creation.
    EXPECT_EQ(printedBy("/bookmark list"),
              (std::vector<std::string>{"Yellow: You currently have 2 bookmarks!", "Green: Base = 300x400",
                                        "Green: Home = 150x250"}));
    EXPECT_EQ(printedBy("/bookmark del Base"),
              std::vector<std::string>{"Green: The bookmark called 'Base' has been deleted!"});
    EXPECT_EQ(printedBy("/bookmark del Base"),
              std::vector<std::string>{"Red: Failed to delete the bookmark called 'Base', because it does not exist!"});
}

TEST_F(NavigationBookmarks, BadInputIsRefusedAndNothingStored)
{
    struct Case {
        std::string line;
        std::string printed;
    };
    // Both axes accept 20 to 8150, so 8151 fails and the rows with 20 fail for another reason. A
    // name is everything after the coordinates, which is why a space in it is refused, as is a
    // letter outside ASCII. The list row must stay last: its reply shows that none of the lines
    // above stored a bookmark.
    const Case cases[] = {
        {"/bookmark set 100 200 two words", "Red: Invalid bookmark name, you can only use letters and numbers!"},
        {"/bookmark set 20 20 a.b", "Red: Invalid bookmark name, you can only use letters and numbers!"},
        {"/bookmark set 10 200 A", "Red: Out of range error for X axis (20..8150)!"},
        {"/bookmark set -1 20 A", "Red: Out of range error for X axis (20..8150)!"},
        {"/bookmark set 8151 20 A", "Red: Out of range error for X axis (20..8150)!"},
        {"/bookmark set x 20 A", "Red: Invalid input for X axis!"},
        {"/bookmark set 20 8151 A", "Red: Out of range error for Y axis (20..8150)!"},
        {"/bookmark set 20 y A", "Red: Invalid input for Y axis!"},
        {"/bookmark set 20 20 " + std::string(5000, 'n') + " x",
         "Red: Invalid bookmark name, you can only use letters and numbers!"},
        {"/bookmark set 20 20 n\xe4me", "Red: Invalid bookmark name, you can only use letters and numbers!"},
        {"/bookmark del", "Red: Invalid bookmark name, you can only use letters and numbers!"},
        {"/bookmark get", "Red: Invalid bookmark name, you can only use letters and numbers!"},
        {"/bookmark list", "Red: You don't have any bookmarks yet!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printedBy(c.line), std::vector<std::string>{c.printed}) << c.line.substr(0, 40);
    EXPECT_TRUE(Configurator::bookmarks().empty());
}

TEST_F(NavigationBookmarks, BookmarkBelowTheNavigationRangeLeavesThePoint)
{
    // 20 is the lowest coordinate a bookmark takes. The reply is the usual one, so the globals
    // have to be checked to see that point and mode stay at 0.
    printedBy("/bookmark set 20 20 Edge");
    EXPECT_EQ(printedBy("/bm Edge"),
              std::vector<std::string>{"Green: Navigating to bookmark location 'Edge' [0,0] (20,20)..."});
    EXPECT_EQ(navigation_x, 0);
    EXPECT_EQ(navigation_mode, 0);
}

TEST_F(NavigationBookmarks, MovingNeedsSpaceButGetDoesNot)
{
    // The bookmark is made before the ship leaves space, because "set" is refused there too. "get"
    // reads a stored value and works anywhere.
    printedBy("/bookmark set 100 200 Home");
    ships[playerSlot].z = 2;
    ships[playerSlot].x = 500;
    for (const char* line : {"/navigate 5 7", "/bookmark loc Home", "/bm Home", "/bookmark set 30 30 B"})
        EXPECT_EQ(printedBy(line), std::vector<std::string>{"Red: You must be in space to use this command!"})
            << line;
    EXPECT_EQ(navigation_mode, 0);
    EXPECT_EQ(printedBy("/bookmark get Home"),
              std::vector<std::string>{"Green: The bookmark called 'Home' has the following coordinates: 100x200"});
    // Back in space, "loc" stores the ship's own position, so the x of 500 set above and this y of
    // 600 give 500x600.
    ships[playerSlot].z = 0;
    ships[playerSlot].y = 600;
    EXPECT_EQ(printedBy("/bookmark loc Home"),
              std::vector<std::string>{"Green: The bookmark called ''Home' has been updated to coordinates 500x600!"});
}

TEST_F(NavigationBookmarks, BareBookmarkPrintsItsHelp)
{
    const auto printed = printedBy("/bookmark");
    // Stops the test unless there are twelve lines, since printed[11] is read below.
    ASSERT_EQ(printed.size(), 12u);
    EXPECT_EQ(printed[0], "LightBlue: Help for command '/bookmark'... ");
    EXPECT_EQ(printed[1], "LightBlue: '/bookmark [action]' performs an 'action' for bookmark program.");
    EXPECT_EQ(printed[11], "LightBlue: Aliases: bookmark, bm");
}

using WizardTeleport = chattest::GameCommandTest;

TEST_F(WizardTeleport, GotoTurnsPlacesIntoCoordinates)
{
    navtest::NavLevelTable table("16\t30\t0\t1\t5\tCythris\tAcademy Gate\n3\t4\t1\t3\t4\tMedusa\tIron Reef\n");
    makeWizard();
    struct Case {
        std::string line;
        std::vector<std::string> sent;
    };
    // The lower-case words academy, clan and spawn have fixed targets and win over the table;
    // "Academy" misses them and finds Academy Gate at 16 * 256 + 128 = 4224 and 30 * 256 + 128 =
    // 7808. Text that is no number counts as 0, so "map x y z" gives 128 128 0, and extra numbers
    // are dropped. A bare "$goto" takes the first row. "reef" sends nothing, because here a name
    // must match from its start, unlike in "/navigate".
    const Case cases[] = {
        {"$goto academy", {"$goto 4228 7902 1"}},
        {"$goto clan", {"$goto 1404 6524 1"}},
        {"$goto spawn", {"$goto 4221 4221 1"}},
        {"$goto Academy", {"$goto 4224 7808 0"}},
        {"$goto iron", {"$goto 896 1152 0"}},
        {"$goto map 3 4", {"$goto 896 1152 0"}},
        {"$goto map x y z", {"$goto 128 128 0"}},
        {"$goto map 1 2 3", {"$goto 384 640 3"}},
        {"$goto 100 abc 2", {"$goto 100 0 2"}},
        {"$goto 1 2 3 4 5", {"$goto 1 2 3"}},
        {"$goto", {"$goto 4224 7808 0"}},
        {"$goto reef", {}},
    };
    for (const Case& c : cases) {
        recorder.clear();
        run(c.line);
        EXPECT_EQ(recorder.sent(), c.sent) << c.line;
        // The line that finds no place is silent as well: nothing is sent and nothing is printed.
        EXPECT_TRUE(recorder.printed().empty()) << c.line;
    }
}

TEST_F(WizardTeleport, EmptyTableSendsNothingAndPlayersGoToTheServer)
{
    makeWizard();
    // With no table loaded there is no first row to go to, so nothing is sent.
    run("$goto");
    EXPECT_TRUE(recorder.sent().empty());
    // A zero in place of the wizard flag makes this an ordinary player, whose line reaches the
    // server unchanged.
    ChatWorld::setForTesting(1, false, 0);
    run("$goto academy");
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"$goto academy"});
}
