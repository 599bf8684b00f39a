#pragma once
// The item locker window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowItemLocker : public GuiWindow {
public:
    explicit GuiWindowItemLocker(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowItemLocker;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
