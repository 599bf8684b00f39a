#pragma once
// The skill name table and the weapon level of a damage-to-delay ratio.

#include <cstdint>
#include <string>

// The name of skill n (0 .. 55); "???" outside.
std::string skillName(std::int32_t n);

// The weapon level of damage over delay, in single precision: ratio =
// damage x 100 / delay; 1 for a ratio of 31 or below, else the larger of 0
// and ratio - 51, truncated. A delay of 0 gives 0.
std::int32_t calc_ratio_level(float damage, float delay);
