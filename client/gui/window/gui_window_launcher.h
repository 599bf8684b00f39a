#pragma once
// The launcher window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

#include <string>

namespace CVAClient {

class GuiWindowLauncher : public GuiWindow {
public:
    explicit GuiWindowLauncher(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowLauncher;
    }

    // The name of the character chosen in the window; "" while none is.
    static std::string characterName() { return chosenCharacter; }
    static inline std::string chosenCharacter;

    // Set by the window when the player is done with it; the connection loop
    // clears it after a disconnect.
    bool isFinished() const { return finished_; }
    void setFinished(const bool& finished) { finished_ = finished; }

protected:
    bool finished_ = false;
};

} // namespace CVAClient
