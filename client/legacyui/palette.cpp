/*
 * Range-checks palette numbers and parses the colour codes that select them.
 */
#include "client/legacyui/palette.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

sf::Color paletteColor(int index)
{
    if (index < 0 || index >= textPaletteSize)
        return colorWhite;
    return textPalette[index];
}

std::optional<ColorCode> colorCodeAt(std::string_view text, std::size_t position)
{
    if (position >= text.size() || text[position] != '#')
        return std::nullopt;
    std::size_t at = position + 1;
    int value = 0;
    int digits = 0;
    // A third digit is read only to be refused below: "#123#" stops with digits at 3, while "#04#"
    // gives index 4 and length 4.
    while (at < text.size() && isDigit(text[at]) && digits < 3) {
        value = value * 10 + (text[at] - '0');
        ++digits;
        ++at;
    }
    if (digits < 1 || digits > 2 || value >= textPaletteSize || at >= text.size() || text[at] != '#')
        return std::nullopt;
    return ColorCode{value, at + 1 - position};
}
