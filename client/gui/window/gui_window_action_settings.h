#pragma once
// The action-bar settings window, hidden and unbuilt when created. Its widgets and
// behaviour grow here; so far it knows the bar it shows.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowActionSettings : public GuiWindow {
public:
    explicit GuiWindowActionSettings(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowActionSettings;
    }

    // Shows the window for that bar (0 .. 4) and makes it the current one.
    virtual void showBar(int bar)
    {
        currentBar = bar;
        show();
    }

    // The bar last shown.
    int currentBar = 0;
};

} // namespace CVAClient
