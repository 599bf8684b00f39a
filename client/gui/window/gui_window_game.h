#pragma once
// The base of the mini-game windows, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowGame : public GuiWindow {
public:
    explicit GuiWindowGame(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowGame;
    }
};

} // namespace CVAClient
