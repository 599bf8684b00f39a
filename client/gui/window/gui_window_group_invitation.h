#pragma once
// The group invitation: who invites the player into a group, with Accept
// and Decline. The chat fills it with the inviter's name and shows it from
// the server's invitation line, and hides it on the server's answer; the
// buttons run the actions the loader installed in the slots "btnAccept" and
// "btnDecline" (or warn "Button not assigned!") and leave it open. Showing
// it never makes it active, and the player keeps flying while it is.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetLabel;

class GuiWindowGroupInvitation : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowGroupInvitation(const std::string& name);
    ~GuiWindowGroupInvitation() override;

    // Once: the two lines and the two 100 x 16 buttons under them, centred,
    // for a placeholder inviter; no title buttons, no shortcuts.
    void build() override;

    // Class-wide, on the interface's window: the title and first line name
    // the inviter, the window fits the line (10 pixels wider) and is centred
    // again. It does not show the window; nothing before the build. The
    // name is shown as it is, never read as a format.
    static void invite(const std::string& name);

    // The handlers: the focus leaves the button, then the slot runs, or the
    // warning shows. The window stays.
    void doAccept(GuiWidgetButton* button, GuiEvent& event) { run(button, event, "btnAccept"); }
    void doDecline(GuiWidgetButton* button, GuiEvent& event) { run(button, event, "btnDecline"); }
    // The invitation window a widget belongs to; null otherwise.
    static GuiWindowGroupInvitation* fromWidget(GuiWidget* widget);

    // Class-wide, on Gui::GroupInvitation; nothing without it. The getters
    // copy.
    static void setOnAccept(Slot slot) { setOnWindow("btnAccept", std::move(slot)); }
    static void setOnDecline(Slot slot) { setOnWindow("btnDecline", std::move(slot)); }
    static Slot getOnAccept() { return getOnWindow("btnAccept"); }
    static Slot getOnDecline() { return getOnWindow("btnDecline"); }

    // Null until the build.
    GuiWidgetButton* getAcceptButton() const { return btnAccept_; }
    GuiWidgetButton* getDeclineButton() const { return btnDecline_; }
    GuiWidgetLabel* getText1() const { return lblText1_; }
    GuiWidgetLabel* getText2() const { return lblText2_; }

private:
    static void setOnWindow(const char* slotName, Slot slot);
    static Slot getOnWindow(const char* slotName);
    void run(GuiWidgetButton* button, GuiEvent& event, const char* slotName);
    // The second line centred under the first, the buttons under it either
    // side of the middle.
    void placeBelowText();

    GuiWidgetButton* btnAccept_ = nullptr;
    GuiWidgetButton* btnDecline_ = nullptr;
    GuiWidgetLabel* lblText1_ = nullptr;
    GuiWidgetLabel* lblText2_ = nullptr;
};

} // namespace CVAClient
