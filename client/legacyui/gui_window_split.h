#pragma once
// The window that splits an item pile ("split_pile"): the player types an
// amount and submits it; an amount of 0 cancels the split.
//
// Stand-in: a window that keeps the amounts it was submitted; the amount
// field, its buttons and the pile move come with the game windows.

#include "client/legacyui/gui_window.h"

#include <vector>

namespace CVClient {

class GuiWindowSplit : public GuiWindow {
public:
    // A draggable 200 x 100 window in the frame's first style.
    GuiWindowSplit(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent);
    // The same on the "graphic_frame_big" sheet with the registry's window
    // manager (none without a registry), without a parent.
    GuiWindowSplit();

    // Submits the amount; 0 cancels.
    virtual void submit(int amount);

    // What was submitted, in order.
    std::vector<int> submitted;
};

} // namespace CVClient

// The split window registered as "split_pile", or null.
CVClient::GuiWindowSplit* splitPrompt();
// Whether the split window's amount prompt is open: its manager holds
// "split_pile" open.
bool isSplitPromptOpen();
