#pragma once
// The frame-rate window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowFPS : public GuiWindow {
public:
    explicit GuiWindowFPS(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowFPS;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
