#pragma once
// What the configuration needs of the action-bar windows: the names of the
// keyboard modes and the display switches that the loader copies from the
// "actionbars" settings. Header-only and free of other project code, so the
// configuration can use it without linking the windows; the action-bar
// window class grows around these members.

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <string>

namespace CVAClient {

class GuiWindowAction {
public:
    // The name of a keyboard mode: 0 "None", 1 "Normal", 2 "Ctrl", 3 "Alt",
    // 4 "Shift", 5 "CtrlAlt", 6 "CtrlShift", 7 "AltShift", 8 "CtrlAltShift";
    // "None" for any other number.
    static std::string keyboardModeName(int mode)
    {
        static constexpr std::array<const char*, 9> names = {
            "None", "Normal", "Ctrl", "Alt", "Shift", "CtrlAlt", "CtrlShift", "AltShift", "CtrlAltShift"};
        if (mode < 0 || mode >= static_cast<int>(names.size()))
            return names[0];
        return names[static_cast<std::size_t>(mode)];
    }

    // Display switches shared by every action-bar window: key labels get a
    // background, are coloured, are shown at all; the colour of the labels.
    static inline bool actionKeyBackground = false;
    static inline bool actionKeyColors = false;
    static inline bool actionKeyDisplay = false;
    static inline sf::Color actionKeyColor = sf::Color(255, 255, 255, 255);
};

} // namespace CVAClient
