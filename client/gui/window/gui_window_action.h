#pragma once
// The base of the action-bar windows. The keyboard modes' names and the key
// labels' display switches live with the configuration, which sets them; the
// windows read them here. The rest of the window grows here.

#include "client/config/action_bar_keys.h"
#include "client/gui/window/gui_window.h"

#include <string>

namespace CVAClient {

class GuiWindowAction : public GuiWindow {
public:
    explicit GuiWindowAction(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowAction; }

    static std::string keyboardModeName(int mode) { return ActionBarKeys::keyboardModeName(mode); }

    // Display switches shared by every action-bar window.
    static inline bool& actionKeyBackground = ActionBarKeys::background;
    static inline bool& actionKeyColors = ActionBarKeys::colors;
    static inline bool& actionKeyDisplay = ActionBarKeys::display;
    static inline sf::Color& actionKeyColor = ActionBarKeys::color;

    // Marks the action list, or the skills, of every action window for a
    // refresh at its next update.
    static void updateActions() { actionsChanged = true; }
    static void updateSkills() { skillsChanged = true; }
    static inline bool actionsChanged = false;
    static inline bool skillsChanged = false;
};

} // namespace CVAClient
