#pragma once
// The keyboard modes of the action bars and the display switches of their key
// labels. The configuration copies the switches from the "actionbars"
// settings and writes the modes' names into the bars' groups; the action-bar
// windows read both.

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <string>

namespace CVAClient::ActionBarKeys {

// The name of a keyboard mode: 0 "None", 1 "Normal", 2 "Ctrl", 3 "Alt",
// 4 "Shift", 5 "CtrlAlt", 6 "CtrlShift", 7 "AltShift", 8 "CtrlAltShift";
// "None" for any other number.
inline std::string keyboardModeName(int mode)
{
    static constexpr std::array<const char*, 9> names = {
        "None", "Normal", "Ctrl", "Alt", "Shift", "CtrlAlt", "CtrlShift", "AltShift", "CtrlAltShift"};
    if (mode < 0 || mode >= static_cast<int>(names.size()))
        return names[0];
    return names[static_cast<std::size_t>(mode)];
}

// Key labels get a background, are coloured, are shown at all; their colour.
// Off and Transparent until the configuration's load copies the settings.
inline bool background = false;
inline bool colors = false;
inline bool display = false;
inline sf::Color color = sf::Color::Transparent;

} // namespace CVAClient::ActionBarKeys
