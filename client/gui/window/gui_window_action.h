#pragma once
// The base of the action-bar windows. The names of the keyboard modes and the
// display switches that the configuration copies from the "actionbars"
// settings stay header-only, so the configuration uses them without linking
// the windows. The rest of the window grows here.

#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <string>

namespace CVAClient {

class GuiWindowAction : public GuiWindow {
public:
    explicit GuiWindowAction(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowAction; }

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

    // Marks the action list, or the skills, of every action window for a
    // refresh at its next update.
    static void updateActions() { actionsChanged = true; }
    static void updateSkills() { skillsChanged = true; }
    static inline bool actionsChanged = false;
    static inline bool skillsChanged = false;
};

} // namespace CVAClient
