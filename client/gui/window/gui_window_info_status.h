#pragma once
// The status information window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowInfoStatus : public GuiWindow {
public:
    explicit GuiWindowInfoStatus(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowInfoStatus;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
