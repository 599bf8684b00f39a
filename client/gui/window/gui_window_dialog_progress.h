#pragma once
// A progress dialog, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowDialogProgress : public GuiWindow {
public:
    explicit GuiWindowDialogProgress(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowDialogProgress;
    }
};

} // namespace CVAClient
