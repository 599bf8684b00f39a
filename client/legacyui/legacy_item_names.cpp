/*
 * Turns the numbers stored in items into short display words by using each number as an index into
 * a fixed table. The four public functions differ only in the table they hand to lookUp, which
 * makes the one range check for all of them.
 */
#include "client/legacyui/legacy_item_names.h"

#include <iterator>

namespace LegacyItemNames {

namespace {

// N is deduced from the table, so a name added at its end widens the accepted range by itself:
// weaponClasses has six entries, so 5 gives "Fighter" and 6 gives "Unknown".
template <std::size_t N>
std::string lookUp(const char* const (&table)[N], std::int32_t value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[value] : "Unknown";
}

// An entry's position is its number, so a name inserted in the middle would rename every value
// after it.
constexpr const char* weaponClasses[] = {"", "Beam", "Bolt", "Disruption", "Missile", "Fighter"};
constexpr const char* attributes[] = {
    "None",      "Shields",   "Cloak",   "Ship Armor", "Sensors",     "Psionics",    "Power",
    "PowerRegen", "Thrust",   "Hull",    "Defense",    "Offense",     "HullRegen",   "CrewRegen",
    "Resilience", "PsiRegen", "Haste",   "Cast Speed", "Regen Speed", "Regen Perc",
};
constexpr const char* slotLocations[] = {
    "None",   "Foreward", "Aft",  "Port",   "Starboard", "Computer", "Sensors",
    "Shield", "Elec War", "Beam", "Bolt",   "Disser",    "Missile",  "Bay",
};
constexpr const char* enchantments[] = {
    "Nothing",           "Weapon Damage",     "Weapon Power",      "System Shields",
    "System Armor",      "System Sensors",    "System Psionics",   "System Power",
    "System Recharge",   "System Haste",      "System Hull",       "System Defense",
    "System Offense",    "System Hull Regen", "System Crew Regen", "System Resilience",
    "System Psi Regen",  "Offensive Weapon Effect", "Defensive Weapon Effect", "System Regeneration Speed",
    "System Regeneration Percentile", "System Cast Speed",
};

} // namespace

std::string weaponClass(std::int32_t value) { return lookUp(weaponClasses, value); }
std::string attribute(std::int32_t value) { return lookUp(attributes, value); }
std::string slotLocation(std::int32_t value) { return lookUp(slotLocations, value); }
std::string enchantment(std::int32_t value) { return lookUp(enchantments, value); }

} // namespace LegacyItemNames
