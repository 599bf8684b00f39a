#pragma once
// The help window, hidden and unbuilt when created. Its widgets and
// behaviour grow here; until then openPage only records the page asked for.

#include "client/gui/window/gui_window.h"

#include <string>
#include <vector>

namespace CVAClient {

class GuiWindowInfoHelp : public GuiWindow {
public:
    explicit GuiWindowInfoHelp(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowInfoHelp;
    }

    // Opens the page of that path ("Gameplay/Mining").
    void openPage(const std::string& path) { openedPages_.push_back(path); }
    const std::vector<std::string>& getOpenedPages() const { return openedPages_; }

private:
    std::vector<std::string> openedPages_;
};

} // namespace CVAClient
