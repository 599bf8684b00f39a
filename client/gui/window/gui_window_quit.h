#pragma once
// The quit window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowQuit : public GuiWindow {
public:
    explicit GuiWindowQuit(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowQuit;
    }
};

} // namespace CVAClient
