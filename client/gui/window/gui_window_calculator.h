#pragma once
// The calculator window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowCalculator : public GuiWindow {
public:
    explicit GuiWindowCalculator(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowCalculator;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
