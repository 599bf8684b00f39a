#pragma once
// The older interface's colour data: the 33 text colours that the colour
// codes of game texts ("#4#...") select, and the glyph width table of the
// bitmap font. Data only, free of any widget code, so that the world drawing
// and the game core read it without the widgets.

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>

// The text palette, indices 0..32, all opaque; 0 and 32 are both white.
inline constexpr std::size_t textPaletteSize = 33;
extern const std::array<sf::Color, textPaletteSize> textPalette;

// Width in pixels of each proportional glyph of the bitmap font, indexed by
// frame number: entry n is the width of character code n + 31 (entry 1 the
// space). The game-state start-up fills it; entry 0 is not used.
inline constexpr std::size_t glyphWidthTableSize = 260;
extern std::array<std::int32_t, glyphWidthTableSize> glyphWidths;
