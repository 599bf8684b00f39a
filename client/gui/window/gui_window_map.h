#pragma once
// The galaxy map window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowMap : public GuiWindow {
public:
    explicit GuiWindowMap(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowMap;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }
};

} // namespace CVAClient
