#pragma once
// The Watcher window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowWatcher : public GuiWindow {
public:
    explicit GuiWindowWatcher(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowWatcher;
    }
};

} // namespace CVAClient
