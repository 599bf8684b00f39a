#include "client/world/item_levels.h"

#include "client/world/starnet.h"
#include "client/world/starnet_items.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int attributeCount = 19; // attributes 1 .. 19
constexpr int locationCount = 19;  // slot locations 0 .. 18
constexpr int attributeShields = 1;
constexpr int attributeCloak = 2;
constexpr int attributeDefense = 10;
// Table entries below this count as no level at that slot. This keeps the zero entries from being
// used as divisors; the smallest nonzero entry is 0.08.
constexpr double noLevelBelow = 0.001;

// How much of an attribute one level takes at each location: rows are the
// attributes 1 .. 19, columns the locations 0 .. 18. Columns 10 .. 18 hold
// nothing but Defense's 1 at 15 .. 18.
using LevelRow = std::array<double, locationCount>;
// Built once, on the first call, from the ten written columns. Rows are indexed by attribute - 1,
// so Shields (1) is row 0.
const std::array<LevelRow, attributeCount>& levelTable()
{
    static const std::array<LevelRow, attributeCount> table = [] {
        const double firstColumns[attributeCount][10] = {
            {0, 3, 3, 3, 3, 2, 2, 30, 2, 1.5},                                  // Shields
            {0, 0, 0, 0, 0, 0, 0, 0, 1, 0},                                     // Cloak
            {0, 2, 2, 2, 2, 1, 1, 1, 1, 0.4},                                   // Ship armor
            {0, 3, 3, 3, 3, 4, 10, 4, 4, 1},                                    // Sensors
            {0, 4, 4, 4, 4, 10, 20, 10, 10, 1.5},                               // Psionics
            {0, 10, 10, 10, 10, 10, 10, 15, 30, 2.3},                           // Power
            {0, 0.4, 0.4, 0.4, 0.4, 0.6, 0.6, 0.6, 0.4, 0.3},                   // Power regeneration
            {0, 0, 0, 0, 0, 0, 0, 0, 0.8, 0.2},                                 // Thrust
            {0, 3, 3, 3, 3, 5, 5, 5, 5, 1.2},                                   // Hull
            {0, 3, 3, 3, 3, 3, 3, 3, 3, 0.8},                                   // Defense
            {1, 2, 2, 2, 2, 3, 3, 3, 3, 0.8},                                   // Offense
            {0, 0.4, 0.4, 0.4, 0.4, 0.6, 0.6, 0.6, 0.4, 0.3},                   // Hull regeneration
            {0, 0.4, 0.4, 0.4, 0.4, 0.6, 0.6, 0.6, 0.4, 0.3},                   // Crew regeneration
            {0, 1.6, 1.6, 1.6, 1.6, 1, 1, 1, 1, 0.7},                           // Resilience
            {0, 0.4, 0.4, 0.4, 0.4, 0.6, 0.6, 1, 1, 0.3},                       // Psi regeneration
            {0, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.08},                  // Haste
            {0, 0.175, 0.175, 0.175, 0.175, 0.175, 0.175, 0.175, 0.175, 0.08},  // Cast Speed
            {0, 0.15, 0.15, 0.15, 0.15, 0.15, 0.15, 0.15, 0.15, 0.08},          // Regen Speed
            {0, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.08},                  // Regen Perc
        };
        // Zero-filled, so a column that is not written below has no level.
        std::array<LevelRow, attributeCount> rows{};
        for (int a = 0; a < attributeCount; ++a)
            for (int l = 0; l < 10; ++l)
                rows[static_cast<std::size_t>(a)][static_cast<std::size_t>(l)] = firstColumns[a][l];
        for (std::size_t l = 15; l < locationCount; ++l)
            rows[attributeDefense - 1][l] = 1;
        return rows;
    }();
    return table;
}

// Truncates toward zero, held inside the int32 range.
std::int32_t truncatedLevel(double value)
{
    // Tested first: a NaN fails both range comparisons below, and casting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

constexpr int skillTableSize = 56;

const std::array<const char*, skillTableSize>& skillNames()
{
    static const std::array<const char*, skillTableSize> names = [] {
        std::array<const char*, skillTableSize> table{};
        const char* named[] = {"Offense",     "Defense",     "Repair",   "Navigation", "Medicine",  "Science",
                               "Mining",      "Planetology", "Hide",     "Weaponry",   "Munitions", "Trading",
                               "Dodge",       "Tactics",     "Beam",     "Bolt",       "Disruptor", "Missile",
                               "Fighter",     "Systems",     "Recharge", "Meditate",   "Telepathy", "Telekinesis",
                               "Pyrokinesis", "Precision",   "Xenology"};
        // The bound of 27 keeps the index inside named. Numbers 27 to 55 start as "Other", and
        // four of them are renamed below.
        for (int i = 0; i < skillTableSize; ++i)
            table[static_cast<std::size_t>(i)] = i < 27 ? named[i] : "Other";
        table[47] = "Strength";
        table[48] = "Intelligence";
        table[49] = "Dexterity";
        table[55] = "All weapon skills";
        return table;
    }();
    return names;
}

// The group of each of the first 27 skills; the rest are "Pri".
constexpr std::array<const char*, 27> namedSkillGroups = {
    "Com", "Com", "Tec", "Tec", "Xen", "Tec", "Xen", "Xen", "Com", "Tec", "Tec", "Xen", "Com", "Com",
    "Com", "Com", "Com", "Com", "Com", "Tec", "Tec", "Psi", "Psi", "Psi", "Psi", "Com", "Xen"};

} // namespace

std::string skillGroup(std::int32_t n)
{
    if (n < 0 || n >= skillTableSize)
        return "";
    if (n < static_cast<std::int32_t>(namedSkillGroups.size()))
        return namedSkillGroups[static_cast<std::size_t>(n)];
    return "Pri";
}

std::string skillName(std::int32_t n)
{
    if (n < 0 || n >= skillTableSize)
        return "???";
    return skillNames()[static_cast<std::size_t>(n)];
}

// Damage 45 over delay 30 is a ratio of 150 and so level 99. Ratios from just above 31 to just
// below 52 give 0, so 40 gives 0 while 30 gives 1.
std::int32_t calc_ratio_level(float damage, float delay)
{
    if (delay == 0.0f)
        return 0;
    const float ratio = damage * 100.0f / delay;
    // Large damage or a tiny delay can overflow to infinity, which has no integer value to convert
    // to.
    if (!std::isfinite(ratio))
        return 0;
    if (ratio <= 31.0f)
        return 1;
    const float level = ratio - 51.0f;
    if (level <= 0.0f)
        return 0;
    // Beyond the int range only with absurd inputs; held at the top.
    return level >= 2147483520.0f ? 2147483647 : static_cast<std::int32_t>(level);
}

std::int32_t calc_ratio_level(std::int32_t damage, std::int32_t delay)
{
    if (delay == 0)
        return 0;
    // The casts select the float overload; without them this would call itself.
    return calc_ratio_level(static_cast<float>(damage), static_cast<float>(delay));
}

// The amount is divided by the table entry and multiplied by 6: Hull 30 at location 1 is 30 / 3 *
// 6 = 60. Shields lose 3 before the multiplication, so 30 at location 1 is (10 - 3) * 6 = 42.
std::int32_t calc_item_level(std::int32_t location, std::int32_t attribute, std::int32_t amount)
{
    if (attribute < 1 || attribute > attributeCount || amount <= 0)
        return 1;
    // A location without a column has no level there, like an empty entry.
    if (location < 0 || location >= locationCount)
        return 1;
    const double c = levelTable()[static_cast<std::size_t>(attribute - 1)][static_cast<std::size_t>(location)];
    if (c < noLevelBelow)
        return 1;
    double e = static_cast<double>(amount) / c;
    if (attribute == attributeShields)
        e = std::max(0.0, e - 3.0);
    e *= 6.0;
    // Small results collapse to 1: Shields 12 at location 1 is (4 - 3) * 6 = 6 and becomes 1.
    if (e < 10.0)
        e = 1.0;
    e = std::max(1.0, e);
    // Cloak runs the other way, a smaller amount being the higher level. At location 8, an amount
    // of 80 gives e = 480 and 3.75 * 40 / 1 = 150, while 40 gives e = 240 and 7.5 * 40 / 0.5 =
    // 600.
    if (attribute == attributeCloak)
        return truncatedLevel(1800.0 / e * 40.0 / (static_cast<double>(amount) / 80.0));
    return truncatedLevel(e);
}

std::int32_t item_level(const ItemStructure* item)
{
    if (item == nullptr)
        return -1;
    // The slot location is in a different field by type: num3 for a stat item, num9 for types 20
    // and 38.
    switch (item->type) {
    case 31: {
        const std::int32_t level = calc_item_level(item->num3, item->num1, item->num2);
        return level > 0 ? level : 0;
    }
    case 20:
    case 38: {
        const std::int32_t pairs[4][2] = {
            {item->num1, item->num2}, {item->num3, item->num4}, {item->num5, item->num6}, {item->num7, item->num8}};
        // An unused pair rates 1 in calc_item_level, so a record without attributes ends at 1, not
        // 0.
        std::int32_t level = 0;
        for (const auto& pair : pairs)
            level = std::max(level, calc_item_level(item->num9, pair[0], pair[1]));
        return level;
    }
    default:
        return -1;
    }
}

std::int32_t levelScaledValue(std::int32_t attribute, std::int32_t value, const ItemStructure* item)
{
    constexpr std::int32_t fullLevel = 180;
    constexpr std::int32_t cloakCeiling = 325;
    const std::int64_t player = 10LL * skills[52] + skills[46];
    const std::int32_t level = item_level(item);
    // A level of 0 or -1 leaves here, which also keeps the divisions below from dividing by zero.
    if (level <= 0 || player >= fullLevel || player >= level)
        return value;
    std::int64_t scaled = 0;
    // For player level 50 and item level 100, a Cloak of 40 is multiplied by 2 - 0.5 and becomes
    // 60.
    if (attribute == attributeCloak) {
        const float factor = 2.0f - static_cast<float>(player) / static_cast<float>(level);
        scaled = std::min<std::int64_t>(static_cast<std::int64_t>(std::trunc(static_cast<float>(value) * factor)),
                                        cloakCeiling);
    } else {
        // The percentage is truncated before it is applied: player 50 against item level 150 is
        // 33, so a value of 300 becomes 99, not 100. Reordering the divisions would change
        // results.
        scaled = static_cast<std::int64_t>(value) * (player * 100 / level) / 100;
    }
    return scaled < 1 ? 1 : static_cast<std::int32_t>(scaled);
}
