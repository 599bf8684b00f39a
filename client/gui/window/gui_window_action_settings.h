#pragma once
// The action-bar settings window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowActionSettings : public GuiWindow {
public:
    explicit GuiWindowActionSettings(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowActionSettings;
    }
};

} // namespace CVAClient
