#pragma once
// The psionics information window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowInfoPsi : public GuiWindow {
public:
    explicit GuiWindowInfoPsi(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowInfoPsi;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
