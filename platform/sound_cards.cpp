/*
 * Turns the kernel's sound card listing into a list of card names. The file's text is loaded
 * whole, cut into lines, and each line is either recognised as a card's first line or skipped. The
 * work in between is done on views into that text; accepted names are copied into strings, so the
 * result does not depend on the text's lifetime.
 */
#include "platform/sound_cards.h"

#include "platform/system_files.h"

namespace platform {

namespace {

std::string_view trimmed(std::string_view s)
{
    const char* blanks = " \t\r\n\f\v";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::string_view();
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// A card's first line: blanks, the card number, blanks, "[id]:", then the
// driver and " - " and the name.
bool cardName(std::string_view line, std::string_view& name)
{
    std::size_t pos = line.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return false;
    const std::size_t digitsEnd = line.find_first_not_of("0123456789", pos);
    if (digitsEnd == pos || digitsEnd == std::string_view::npos || line[digitsEnd] != ' ')
        return false;
    pos = line.find_first_not_of(' ', digitsEnd);
    if (pos == std::string_view::npos || line[pos] != '[')
        return false;
    const std::size_t close = line.find("]:", pos);
    if (close == std::string_view::npos)
        return false;
    // The search starts at the closing bracket, so a " - " inside the card's id is not taken for
    // the separator.
    const std::size_t dash = line.find(" - ", close);
    if (dash == std::string_view::npos)
        return false;
    // The 3 steps over " - " itself. For "HDA-Intel - HDA Intel PCH" this leaves "HDA Intel PCH";
    // the hyphen in HDA-Intel has no blanks round it and does not match.
    name = trimmed(line.substr(dash + 3));
    return !name.empty();
}

} // namespace

std::vector<std::string> parseSoundCards(std::string_view text)
{
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::string_view line = text.substr(0, lf);
        // A last line without a line feed takes the whole rest with it, which ends the loop.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        std::string_view name;
        if (cardName(line, name))
            names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> readSoundCards()
{
    std::string text;
    if (!readSystemFile(systemPath("/proc/asound/cards"), text))
        return {};
    return parseSoundCards(text);
}

} // namespace platform
