#pragma once
// The group loot window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowGroupLoot : public GuiWindow {
public:
    explicit GuiWindowGroupLoot(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowGroupLoot;
    }

    void build() override { buildShell(); }
};

} // namespace CVAClient
