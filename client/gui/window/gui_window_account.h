#pragma once
// The account window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowAccount : public GuiWindow {
public:
    explicit GuiWindowAccount(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowAccount;
    }
};

} // namespace CVAClient
