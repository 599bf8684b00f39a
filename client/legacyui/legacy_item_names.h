#pragma once
// The short names the older game windows give item values: weapon classes,
// system attributes, slot locations and enchantments. A number outside a
// table reads "Unknown" (a weapon class of 0 reads "").

#include <cstdint>
#include <string>

namespace LegacyItemNames {

// 1 "Beam" .. 5 "Fighter"; 0 "".
std::string weaponClass(std::int32_t value);
// 0 "None" .. 19 "Regen Perc".
std::string attribute(std::int32_t value);
// 0 "None", 1 "Foreward" .. 13 "Bay".
std::string slotLocation(std::int32_t value);
// 0 "Nothing" .. 21 "System Cast Speed".
std::string enchantment(std::int32_t value);

} // namespace LegacyItemNames
