#pragma once
// The launcher window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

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
};

} // namespace CVAClient
