#pragma once
// The falling-blocks mini-game window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window_game.h"

namespace CVAClient {

class GuiWindowGameTetris : public GuiWindowGame {
public:
    explicit GuiWindowGameTetris(const std::string& name) : GuiWindowGame(name)
    {
        type_ = GuiType::WindowGameTetris;
    }
};

} // namespace CVAClient
