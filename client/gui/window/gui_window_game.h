#pragma once
// The base of the mini-game windows: a window with a game type. Its build
// makes nothing; each game builds its own widgets.

#include "client/gui/window/gui_window.h"

#include <cstdint>
#include <string>

namespace CVAClient {

class GuiWindowGame : public GuiWindow {
public:
    explicit GuiWindowGame(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowGame; }

    std::int32_t getGameType() const { return gameType; }
    // 0 "Unknown", 1 "Tetris", 2 "Count", any other value "Default".
    static std::string gameTypeName(const std::int32_t& type);

protected:
    std::int32_t gameType = 0;
};

} // namespace CVAClient
