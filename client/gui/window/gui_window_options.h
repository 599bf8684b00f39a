#pragma once
// The options window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowOptions : public GuiWindow {
public:
    explicit GuiWindowOptions(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowOptions;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
