/*
 * Turns a skill number into its display name, and a damage and delay pair into a weapon level. The
 * two functions are independent of each other. The names come from a table built on first use and
 * only read afterwards; the level is plain arithmetic, with checks that keep unusable values away
 * from the conversion to an integer.
 */
#include "client/item_levels.h"

#include <array>
#include <cmath>

namespace {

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
        // Slots without a name of their own read "Other", such as 27 or 50. The four fixed entries
        // below must follow this loop, which would otherwise overwrite them.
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

} // namespace

std::string skillName(std::int32_t n)
{
    if (n < 0 || n >= skillTableSize)
        return "???";
    return skillNames()[static_cast<std::size_t>(n)];
}

std::int32_t calc_ratio_level(float damage, float delay)
{
    if (delay == 0.0f)
        return 0;
    const float ratio = damage * 100.0f / delay;
    // Huge damage or a tiny delay can overflow to infinity, and converting infinity or NaN to an
    // integer is undefined.
    if (!std::isfinite(ratio))
        return 0;
    // Tested before the subtraction, so the level is not monotonic: ratio 31 gives 1, 40 gives 0,
    // and damage 30 over delay 50 is ratio 60 and gives 9.
    if (ratio <= 31.0f)
        return 1;
    const float level = ratio - 51.0f;
    if (level <= 0.0f)
        return 0;
    // Beyond the int range only with absurd inputs; held at the top.
    return level >= 2147483520.0f ? 2147483647 : static_cast<std::int32_t>(level);
}
