#pragma once
// The quick menu window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

namespace CVAClient {

class GuiWindowMenuQuick : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowMenuQuick(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowMenuQuick;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }

    void build() override { buildShell(); }
    // One slot per button ("btnDeveloperFPS" ... "btnSystemQuit"), and two
    // without a button: "onProfiler" and "onAbout".
};

} // namespace CVAClient
