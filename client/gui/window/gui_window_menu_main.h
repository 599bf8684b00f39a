#pragma once
// The main menu window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowMenuMain : public GuiWindow {
public:
    explicit GuiWindowMenuMain(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowMenuMain;
    }
};

} // namespace CVAClient
