#pragma once
// The performance window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowPerformance : public GuiWindow {
public:
    explicit GuiWindowPerformance(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowPerformance;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
