#pragma once
// The information list window ("gui_info"): a titled list of rows the server
// sends.
//
// Stand-in until the window's list is built: the window itself, which keeps
// its title. Main thread only.

#include "client/legacyui/gui_window.h"

#include <string>

namespace CVClient {

class GuiWindowInfo : public GuiWindow {
public:
    // 350 x 282 at (350, 200), frame style 3, not draggable, no parent,
    // centred when opened.
    explicit GuiWindowInfo(GuiWindowManager* manager);

    std::string title;
};

} // namespace CVClient
