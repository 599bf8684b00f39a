#pragma once
// One action bar (five exist), hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window_action.h"

namespace CVAClient {

class GuiWindowActionBar : public GuiWindowAction {
public:
    explicit GuiWindowActionBar(const std::string& name) : GuiWindowAction(name)
    {
        type_ = GuiType::WindowActionBar;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }
};

} // namespace CVAClient
