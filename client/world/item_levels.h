#pragma once
// The skill name table and the levels players compare equipment by: the
// level of one attribute amount at a slot location, of a whole system, stat
// or Bio-Ex item, and of a weapon from its damage and delay.

#include <cstdint>
#include <string>

struct ItemStructure;

// The name of skill n (0 .. 55); "???" outside.
std::string skillName(std::int32_t n);
// The group of skill n: "Com", "Tec", "Xen", "Psi" or "Pri"; "" outside 0 .. 55.
std::string skillGroup(std::int32_t n);

// The level of an amount of attribute 1 .. 19 at slot location 0 .. 18.
// Outside those ranges, for an amount not above 0, and where the attribute
// has no level at that location, the level is 1.
std::int32_t calc_item_level(std::int32_t location, std::int32_t attribute, std::int32_t amount);

// The level of a system (type 20) or Bio-Ex item (type 38): the largest of 0
// and its four attribute pairs at its location; of a stat item (type 31) the
// level of its one pair, 0 when that is not above 0. -1 for any other type
// and for no record.
std::int32_t item_level(const ItemStructure* item);

// The weapon level of damage over delay, in single precision: ratio =
// damage x 100 / delay; 1 for a ratio of 31 or below, else the larger of 0
// and ratio - 51, truncated. A delay of 0 gives 0.
std::int32_t calc_ratio_level(float damage, float delay);
// The same level of whole damage and delay values.
std::int32_t calc_ratio_level(std::int32_t damage, std::int32_t delay);

// An item attribute's value as the player can use it: while the player's
// level L (10 x skills[52] + skills[46]) is below 180 and below the item's
// level I, Cloak (2) grows to trunc(value x (2 - L / I)) in single
// precision, at most 325, and every other attribute shrinks to
// value x (L x 100 / I) / 100 in whole numbers; a result below 1 is 1.
// Otherwise, and for an item without a level, the value is unchanged.
std::int32_t levelScaledValue(std::int32_t attribute, std::int32_t value, const ItemStructure* item);
