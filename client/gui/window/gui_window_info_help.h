#pragma once
// The help window, hidden and unbuilt when created. Its widgets and
// behaviour grow here; until then openPage only records the page asked for.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

#include <string>
#include <vector>

namespace CVAClient {

class GuiWindowInfoHelp : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowInfoHelp(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowInfoHelp;
    }

    void build() override { buildShell(); }
    // The slot: "_nodesQuickReference".

    // Whether the page tree holds no page yet; it stays empty until the
    // pages are read here.
    bool hasNoPages() const { return true; }
    // Asks for the pages to be read at the window's next frame.
    void requestRefresh() { refreshRequested_ = true; }
    bool isRefreshRequested() const { return refreshRequested_; }

    // Opens the page of that path ("Gameplay/Mining").
    void openPage(const std::string& path) { openedPages_.push_back(path); }
    const std::vector<std::string>& getOpenedPages() const { return openedPages_; }

private:
    std::vector<std::string> openedPages_;
    bool refreshRequested_ = false;
};

} // namespace CVAClient
