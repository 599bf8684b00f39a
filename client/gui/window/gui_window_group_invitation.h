#pragma once
// The group invitation window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

namespace CVAClient {

class GuiWindowGroupInvitation : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowGroupInvitation(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowGroupInvitation;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }

    void build() override { buildShell(); }
    // The slots: "btnAccept", "btnDecline".

    // Stand-in: the inviter's name will show in the window's question text
    // once its widgets are built; until then the window keeps the name.
    void setInviter(const std::string& name) { inviter_ = name; }
    const std::string& getInviter() const { return inviter_; }

private:
    std::string inviter_;
};

} // namespace CVAClient
