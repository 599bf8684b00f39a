#pragma once
// One action bar (five exist), hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window_action.h"

#include <array>
#include <cstdint>

namespace CVAClient {

class GuiWindowActionBar : public GuiWindowAction {
public:
    explicit GuiWindowActionBar(const std::string& name) : GuiWindowAction(name)
    {
        type_ = GuiType::WindowActionBar;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }

    // The action id of each of the ten slots (0 empty), as the server assigns them.
    std::array<std::int32_t, 10> slots{};
};

} // namespace CVAClient
