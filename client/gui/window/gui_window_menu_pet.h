#pragma once
// The pet menu window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

namespace CVAClient {

class GuiWindowMenuPet : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowMenuPet(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowMenuPet;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }

    void build() override { buildShell(); }
    // The slots: "btnGuard", "btnKill", "btnStay".
};

} // namespace CVAClient
