#pragma once
// The help window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowInfoHelp : public GuiWindow {
public:
    explicit GuiWindowInfoHelp(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowInfoHelp;
    }
};

} // namespace CVAClient
