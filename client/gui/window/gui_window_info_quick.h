#pragma once
// The quick reference window ("infoQuick"): one picture, "graphic_quickref",
// that explains the game's basic controls. Ctrl+Shift+Home, the quick
// reference chat commands and the help window's action toggle it.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWindowInfoQuick : public GuiWindow {
public:
    explicit GuiWindowInfoQuick(const std::string& name);

    // The title naming its keys and commands, the picture "image" at (0, 1)
    // in the asset's size (16 x 16 without one), the window as wide as the
    // picture and 17 higher, centred. Once.
    void build() override;
};

} // namespace CVAClient
