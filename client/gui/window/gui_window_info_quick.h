#pragma once
// The quick information window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowInfoQuick : public GuiWindow {
public:
    explicit GuiWindowInfoQuick(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowInfoQuick;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
