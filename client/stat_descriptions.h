#pragma once
// The descriptions of the character's stats ("Name", "Class", "Strength",
// ...), shown as the info page's tooltips.
//
// Stand-in: the descriptions will come from the stat description table;
// until it is read every stat has the empty description.

#include <string>

// The description of the stat of that name; "" for an unknown one.
std::string getStatDescription(const std::string& statName);
