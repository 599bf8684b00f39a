#pragma once
// One row of the HUD's action list: an action of the player, selectable with
// the left button.
//
// Stand-in: only what the scrolled list needs of it (its size and its click
// callback); drawing, selection and the description tooltip come with the
// action widgets.

#include "client/legacyui/gui_widget.h"

#include <string>

namespace CVClient {

// What a row calls with its action's name when clicked.
using ActionSelectCallback = void (*)(const std::string& actionName);

class GuiWidgetAction : public GuiWidget {
public:
    // At (0, 0), 250 x 12; the scrolled list places it.
    GuiWidgetAction(std::string actionName, GuiWidgetContainer* parent);

    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    void setOnSelect(ActionSelectCallback callback) { onSelect = callback; }

    ActionSelectCallback onSelect = nullptr;
    std::string actionName;
};

// The HUD's action-row callback, which the scrolled lists hand to their rows
// (GuiWidgetContainerScrollable::setRowCallback). Null until the HUD sets it.
inline ActionSelectCallback actionRowCallback = nullptr;

} // namespace CVClient
