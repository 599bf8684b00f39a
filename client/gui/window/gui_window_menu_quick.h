#pragma once
// The quick menu window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowMenuQuick : public GuiWindow {
public:
    explicit GuiWindowMenuQuick(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowMenuQuick;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }
};

} // namespace CVAClient
