#pragma once
// The advance in pixels of each glyph of the bitmap font, indexed by glyph
// frame (character - 31: space is frame 1); entry 0 is not used. The game
// variables' start-up fills it; until then every entry is 0. Data only, so
// the text drawing and the older widgets read it freely.

inline constexpr int glyphWidthCount = 260;
inline int glyphWidths[glyphWidthCount] = {};
