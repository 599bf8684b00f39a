#pragma once
// The sound cards of this machine, as the kernel lists them in
// /proc/asound/cards (below platform::systemRoot()), read fresh on every
// call. Each card has a first line such as
//     " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"
// and a second, indented line of details; the card's name is the text after
// " - " on its first line.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names of the cards, in file order. Lines that are no card's first line
// (details, "--- no soundcards ---", a first line without " - " or with an
// empty name) are skipped.
std::vector<std::string> parseSoundCards(std::string_view text);

// parseSoundCards of proc/asound/cards; empty when it cannot be read.
std::vector<std::string> readSoundCards();

} // namespace platform
