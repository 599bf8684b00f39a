#pragma once
// The item information window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowInfoItem : public GuiWindow {
public:
    explicit GuiWindowInfoItem(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowInfoItem;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }
};

} // namespace CVAClient
