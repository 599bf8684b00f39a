#pragma once
// The pet menu window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowMenuPet : public GuiWindow {
public:
    explicit GuiWindowMenuPet(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowMenuPet;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }
};

} // namespace CVAClient
