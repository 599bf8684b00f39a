#pragma once
// The glyph width table of the bitmap font: the width in pixels of each
// proportional glyph, indexed by frame number. Entry n is the width of
// character code n + 31 (entry 1 the space); entry 0 is not used. The
// game-state start-up fills it. Data only.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t glyphWidthTableSize = 260;
inline std::array<std::int32_t, glyphWidthTableSize> glyphWidths{};
