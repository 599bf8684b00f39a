#pragma once
// The About window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowAbout : public GuiWindow {
public:
    explicit GuiWindowAbout(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowAbout;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
