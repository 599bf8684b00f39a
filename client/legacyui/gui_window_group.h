#pragma once
// The group panel of the older HUD ("group_gui"), the last cell of the gauge
// stack: one row per other member of the player's group (portrait, hull and
// crew bars, name, a hull percentage after a hit, the hotkey while Alt is
// held; a press targets the member) under one button whose caption follows
// the current target: "Add" invites it, "Remove" drops a member, "Disband"
// leaves the group.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <cstdint>
#include <string>

namespace CVClient {

class GuiWidgetButton;

// The hotkey label of group member index i: "F2" .. "F11" for 0 .. 9,
// "SF2" .. "SF11" for 10 .. 19.
std::string groupHotkeyLabel(int index);
// The button's caption for the requested target (0: unchanged); shown is
// the button's visibility, changed likewise.
void groupCaption(std::int32_t target, std::string& caption, bool& shown);

class GuiWindowGroup : public GuiWidget {
public:
    // At (0, 0), 50 x 40; makes its button, registered as "group_button".
    GuiWindowGroup();
    // Deletes the button.
    ~GuiWindowGroup() override;
    void draw(float elapsed, int parentX, int parentY) override;
    // A release over the button's box sends its command.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // "", "Add", "Disband" or "Remove".
    std::string caption;
    GuiWidgetButton* button = nullptr;
};

} // namespace CVClient
