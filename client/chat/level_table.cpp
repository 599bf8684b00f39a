/*
 * Keeps one process-wide vector of locations, fills it from a tab-separated file and answers the
 * chat's questions about it. loadLevelData passes the file's rows through parseLevelRows and
 * appends the result; until that has succeeded, searches find nothing and the statistics report an
 * empty database. The two searches return copies in vector order, which printLocations turns into
 * coloured chat lines. ChatCommandLevel::execute chooses between the statistics and a range
 * search. Trace text takes a separate path through console and never mixes with the chat output.
 */
#include "client/chat/level_table.h"

#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet.h"
#include "trellum/conversion.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace CVAClient {

namespace {

// parseLevelRows reads row[0] to row[6] on the strength of this count. Its error text spells out
// the 7, so the two change together.
constexpr std::size_t levelFieldCount = 7;
// Gaps are sought over these levels.
constexpr std::int32_t firstGapLevel = 1;
// Inclusive, so levels 1 to 90 are tested.
constexpr std::int32_t lastGapLevel = 90;

std::vector<LevelLocation> table;
// Stays false after a load that got no rows, so a later call reads the file again.
bool loaded = false;
std::function<void(const std::string&)> consoleOut;

void console(const std::string& text)
{
    // Calling an empty std::function throws, so the test has to come first.
    if (consoleOut) {
        consoleOut(text);
        return;
    }
    // fputs takes the text literally: a percent sign in a location's name is not read as a format.
    // It adds no line end, so callers bring their own.
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// convert<int>, with 0 for a number beyond 32 bits (the conversion throws).
std::int32_t levelNumber(const std::string& text)
{
    // Only the out-of-range case becomes 0; another exception would pass on to the caller.
    try {
        return Trellum::convert<int>(text);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

// The tag brings its own leading space because printLocations puts it straight after the colon.
// Medusa gives "10-15: [Medusa] Name", and Unknown gives "10-15: Name" without a double gap.
const char* sectorTag(LevelSector sector)
{
    switch (sector) {
    case LevelSector::Cythris:
        return " [Cythris]";
    case LevelSector::Medusa:
        return " [Medusa]";
    case LevelSector::Sirrah:
        return " [Sirrah]";
    case LevelSector::Talitha:
        return " [Talitha]";
    case LevelSector::Unknown:
        break;
    }
    return "";
}

// Differences of -3 and below have returned before the switch, so its default is reached only by 2
// and above, which share the red.
sf::Color levelColour(std::int32_t difference)
{
    if (difference <= -3)
        return sf::Color(50, 220, 50);
    switch (difference) {
    case -2:
        return sf::Color(170, 255, 170);
    case -1:
        return sf::Color(40, 40, 255);
    case 0:
        return sf::Color(255, 255, 255);
    case 1:
        return sf::Color(220, 220, 110);
    default:
        return sf::Color(200, 0, 40);
    }
}

// findLocations folds both the wanted text and the stored name with this, so the two sides stay
// comparable.
std::string foldedName(const std::string& text)
{
    return Trellum::trim(Trellum::toLower(text));
}

void printDashes()
{
    chatPrint("---", ChatColor::Lavender);
}

} // namespace

// The parameters and the members are in different orders: callers pass the minimum level before
// the maximum, while the initialisers follow the declaration order, maximum first. The integers
// are easy to swap without the compiler objecting.
LevelLocation::LevelLocation(LevelSector sectorValue, std::string nameValue, std::int32_t quadXValue,
                             std::int32_t quadYValue, bool pvpValue, std::int32_t minLevelValue,
                             std::int32_t maxLevelValue)
    : maxLevel(maxLevelValue), minLevel(minLevelValue), name(std::move(nameValue)), pvp(pvpValue), quadX(quadXValue),
      quadY(quadYValue), sector(sectorValue)
{
}

void setLevelTableConsoleForTesting(std::function<void(const std::string&)> consoleFunction)
{
    consoleOut = std::move(consoleFunction);
}

LevelSector sectorFromName(const std::string& name)
{
    if (name == "Cythris")
        return LevelSector::Cythris;
    if (name == "Medusa")
        return LevelSector::Medusa;
    if (name == "Sirrah")
        return LevelSector::Sirrah;
    if (name == "Talitha")
        return LevelSector::Talitha;
    return LevelSector::Unknown;
}

// Rows with a wrong field count are traced and skipped, and the rest are still read. The number in
// that trace is the count of rows kept so far: after two good rows, a bad one is reported as #2.
std::vector<LevelLocation> parseLevelRows(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<LevelLocation> locations;
    unsigned int accepted = 0;
    for (const std::vector<std::string>& row : rows) {
        if (row.size() != levelFieldCount) {
            console(Trellum::format("Record #%u has invalid field count of %u fields! (expected 7)\n", accepted,
                                    static_cast<unsigned int>(row.size())));
            continue;
        }
        const std::int32_t quadX = levelNumber(row[0]);
        const std::int32_t quadY = levelNumber(row[1]);
        const bool pvp = Trellum::convert<bool>(row[2]);
        const std::int32_t minLevel = levelNumber(row[3]);
        const std::int32_t maxLevel = levelNumber(row[4]);
        // The file has the sector and name last, the constructor has them first.
        locations.emplace_back(sectorFromName(row[5]), row[6], quadX, quadY, pvp, minLevel, maxLevel);
        // Traces the sector as the file spells it, so a name that was stored as Unknown can still
        // be recognised here.
        console(Trellum::format("Location: %d\t%d\t%s\t%d\t%d\t%s\t%s\n", quadX, quadY, pvp ? "true" : "false",
                                minLevel, maxLevel, row[5].c_str(), row[6].c_str()));
        ++accepted;
    }
    return locations;
}

void loadLevelData()
{
    if (loaded)
        return;
    const std::string path = getProgramWorkingDirectory() + "/Data/LevelData.tsv";
    console("Loading level data from tsv file...\n");
    const DelimitedRows rows = readTsvFile(path);
    // Leaves before the flag is set and before the table is touched.
    if (rows.empty()) {
        console("No level data!\n");
        return;
    }
    console("Level data file loaded!\n");
    std::vector<LevelLocation> locations = parseLevelRows(rows);
    const auto accepted = static_cast<int>(locations.size());
    // Moves the name strings instead of copying them. The insertion may reallocate, which
    // invalidates references to elements handed out earlier.
    table.insert(table.end(), std::make_move_iterator(locations.begin()), std::make_move_iterator(locations.end()));
    console(Trellum::format("Processed %d records that contained %d locations!\n", accepted,
                            static_cast<int>(table.size())));
    // Also set when the file had rows but none was kept; such a file is not read a second time.
    loaded = true;
}

const std::vector<LevelLocation>& levelLocations()
{
    return table;
}

void resetLevelTableForTesting()
{
    table.clear();
    loaded = false;
}

// Both ends count: a range of 10-20 holds 20 but not 21. A 0-0 place is found for level 0 only,
// and a row whose minimum exceeds its maximum is never found.
std::vector<LevelLocation> locationsForLevel(std::int32_t level)
{
    std::vector<LevelLocation> found;
    for (const LevelLocation& location : table)
        if (location.minLevel <= level && level <= location.maxLevel)
            found.push_back(location);
    return found;
}

std::vector<LevelLocation> findLocations(const std::string& text)
{
    const std::string wanted = foldedName(text);
    std::vector<LevelLocation> found;
    for (const LevelLocation& location : table)
        if (Trellum::contains(foldedName(location.name), wanted))
            found.push_back(location);
    return found;
}

// For example, a PvP place in quadrant 3,4 with levels 10 to 15 prints "10-15: [Medusa] Name [3,4]
// (896x1152) (PvP)", where 896 is 3 * 256 + 128.
void printLocations(const std::vector<LevelLocation>& locations)
{
    for (const LevelLocation& location : locations) {
        std::string line = Trellum::format("%d-%d:%s %s [%d,%d] (%dx%d)", location.minLevel, location.maxLevel,
                                           sectorTag(location.sector), location.name.c_str(), location.quadX,
                                           location.quadY, quadCenter(location.quadX), quadCenter(location.quadY));
        if (location.pvp)
            line += " (PvP)";
        // The middle level, in 64 bits: the sum of two levels near the 32-bit
        // limits (the file's numbers are not bounded) would overflow, which is
        // undefined and would pick a wrong colour.
        const auto middle =
            static_cast<std::int32_t>((static_cast<std::int64_t>(location.minLevel) + location.maxLevel) / 2);
        // The division drops the half, so levels 10 to 15 are coloured by 12.
        chatPrint(line, levelColour(level_difference(player_level, middle)));
    }
}

void printLevelStatistics()
{
    if (table.empty()) {
        chatPrint("Level database is empty!", ChatColor::Red);
        return;
    }
    std::string gaps;
    unsigned int gapCount = 0;
    // Runs the same search as the command, so a level listed as a gap is one for which the command
    // finds nothing.
    for (std::int32_t level = firstGapLevel; level <= lastGapLevel; ++level)
        if (locationsForLevel(level).empty()) {
            // Leaves a separator after the last level too; trimRight takes it off when the line is
            // printed.
            gaps += std::to_string(level) + ", ";
            ++gapCount;
        }
    int withMobs = 0;
    int withoutMobs = 0;
    int pvp = 0;
    // Indexed by the LevelSector value, 0 to 4. A new sector needs a larger array and a line of
    // its own below.
    int sectors[5] = {};
    for (const LevelLocation& location : table) {
        // The conditional yields the chosen counter itself, so the increment lands on that
        // variable.
        ++(location.hasMobs() ? withMobs : withoutMobs);
        if (location.pvp)
            ++pvp;
        ++sectors[static_cast<int>(location.sector)];
    }
    chatPrintWarning("Cythris sector locations: %d", sectors[static_cast<int>(LevelSector::Cythris)]);
    chatPrintWarning("Medusa sector locations: %d", sectors[static_cast<int>(LevelSector::Medusa)]);
    chatPrintWarning("Sirrah sector locations: %d", sectors[static_cast<int>(LevelSector::Sirrah)]);
    chatPrintWarning("Talitha sector locations: %d", sectors[static_cast<int>(LevelSector::Talitha)]);
    chatPrintWarning("Unknown sector locations: %d", sectors[static_cast<int>(LevelSector::Unknown)]);
    chatPrintWarning("PvP locations: %d", pvp);
    chatPrintWarning("Locations with mobs: %d", withMobs);
    chatPrintWarning("Locations without mobs: %d", withoutMobs);
    if (gapCount > 0)
        chatPrintWarning("Level gaps: %u (%s)", gapCount, Trellum::trimRight(gaps, ", ").c_str());
    else
        chatPrint("Level gaps: 0", ChatColor::Yellow);
    chatPrintWarning("Total size: %d", static_cast<int>(table.size()));
}

// Any word that starts with "stat" selects the statistics, "stats" and "statistics" included.
void ChatCommandLevel::execute()
{
    const std::string& word = input_->param1();
    if (Trellum::startsWith(word, "stat")) {
        chatPrint("Level database statistics...", ChatColor::Green);
        printDashes();
        printLevelStatistics();
        printDashes();
        return;
    }
    const std::int32_t own = player_level;
    std::int32_t wanted = own;
    // The check comes before the conversion, which throws for numbers beyond 32 bits. For a player
    // of level 12, "20" searches 20, while "-5" or "abc" falls back to 12.
    if (!word.empty() && Trellum::isInt32(word)) {
        const std::int32_t typed = Trellum::convert<int>(word);
        if (typed >= 0)
            wanted = typed;
    }
    // Typing one's own level gives the same message as typing nothing.
    if (wanted != own)
        chatPrintWarning("Your level is %d, searching for level %d...", own, wanted);
    else
        chatPrintWarning("Searching for level %d...", own);
    const std::vector<LevelLocation> found = locationsForLevel(wanted);
    printDashes();
    if (found.empty())
        chatPrintError("Level %d not found!", wanted);
    else
        printLocations(found);
    printDashes();
}

// The '%s' in each text is returned unfilled.
std::vector<std::string> ChatCommandLevel::help() const
{
    return {"'%s' lists all location(s) that are in range of your current level.",
            "'%s level' lists all location(s) that are in range of given 'level'.",
            "'%s stat' shows level database statistics."};
}

} // namespace CVAClient
