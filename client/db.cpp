#include "client/db.h"

#include "client/legacyui/glyph_widths.h"

#include <string_view>

namespace {

struct GlyphWidthGroup {
    std::string_view characters;
    int width;
};

// Every printable character is 7 wide except these.
constexpr GlyphWidthGroup glyphWidthGroups[] = {
    {" ", 5},          {"#", 9},          {"%", 10}, {"&", 9},   {",", 4}, {"-", 10}, {".", 4},
    {"4", 8},          {"@", 11},         {"ABHKNRSUVX", 8},     {"CDGMOQTWYZ", 9},   {"EFJLP", 7},
    {"I", 5},          {"^_", 9},         {"fj", 5}, {"i", 4},   {"l", 3}, {"mw", 9}, {"rtz", 6},
    {"~", 10},
};

} // namespace

void init_game_variables()
{
    // Frame N is character N + 31; frame 0 (character 31) has no glyph.
    glyphWidths[0] = 0;
    for (int frame = 1; frame < glyphWidthCount; ++frame)
        glyphWidths[frame] = 7;
    for (const GlyphWidthGroup& group : glyphWidthGroups)
        for (char c : group.characters)
            glyphWidths[static_cast<unsigned char>(c) - 31] = group.width;
}
