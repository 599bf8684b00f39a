#pragma once
// The main menu window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

#include <string>

namespace CVAClient {

class GuiWindowMenuMain : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowMenuMain(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowMenuMain;
    }

    void build() override { buildShell(); }

    // The slots: "btnDiscord", "btnEditorItem", "btnOptions", "btnAbout",
    // "btnHelp" and "onQuickReference" (no button of its own). Continue and
    // Quit are the window's own.
    void setOnOptions(Slot slot) { setSlot("btnOptions", std::move(slot)); }

    void setHeader(const std::string& text) { header_ = text; }
    std::string getHeader() const { return header_; }
    void setFooter(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getFooter() const { return footer_; }

private:
    std::string header_;
    std::string footer_;
};

} // namespace CVAClient
