#pragma once
// The positions of the action buttons of the older interface: one x and one
// y table indexed by the button number, zero at start. The drawing of the
// buttons reads them; a definition file can set the first eight.

#include <array>
#include <cstdint>

inline constexpr std::size_t actionButtonCount = 8;
inline std::array<std::int32_t, actionButtonCount> action_button_x{};
inline std::array<std::int32_t, actionButtonCount> action_button_y{};
