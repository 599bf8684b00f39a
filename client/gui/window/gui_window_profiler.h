#pragma once
// The profiler window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowProfiler : public GuiWindow {
public:
    explicit GuiWindowProfiler(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowProfiler;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
