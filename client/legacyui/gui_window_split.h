#pragma once
// The window that splits an item pile ("split_pile"): a pile move held back
// while the player chooses how many pieces to move, with a slider, a number
// field, four step buttons and keys; OK sends one pile move with the amount,
// Cancel sends nothing.

#include "client/legacyui/gui_window.h"

#include <cstdint>

struct ItemStructure;

namespace CVClient {

class GuiWidgetInputText;
class GuiWidgetSlider;

class GuiWindowSplit : public GuiWindow {
public:
    // A draggable 220 x 115 window at (400, 200) in the frame's first style,
    // hidden, with its slider, field, buttons and title.
    GuiWindowSplit(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent);
    // The same on the "graphic_frame_big" sheet with the registry's window
    // manager (none without a registry), without a parent.
    GuiWindowSplit();

    // Nothing while hidden.
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
    // While visible: the amount held to the total, and the keys of the
    // split (digits, Backspace, keypad minus and plus, Space) on release;
    // then the window's own handling.
    void handleEvent(sf::Event event) override;

    // Opens the window for the move of quantity pieces from (t1, x1, y1) to
    // (t2, x2, y2), at half the pile, the field holding the keyboard.
    void show(std::int32_t t1, std::int32_t x1, std::int32_t y1, std::int32_t t2, std::int32_t x2, std::int32_t y2,
              std::int32_t quantity);
    // With confirm, sends the move of the amount (at most the total, nothing
    // below 1); then closes the window and ends the pending split.
    virtual void submit(int confirm);

    // The amount in the field (0 when empty); sets both field and slider.
    int amount() const;
    void setAmount(int n);

    GuiWidgetSlider* slider = nullptr;
    GuiWidgetInputText* amountInput = nullptr;
    // The global holding the item being split; null until the first show.
    ItemStructure** splitItemSource = nullptr;
    std::int32_t t1 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t t2 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::int32_t total = 0;
    // A digit replaced the amount since the field last lost the keyboard.
    bool typed = false;
};

// A step button of the split window: -2 one piece, 2 the whole pile, -1 and
// 1 one piece less or more (10 with Shift, 100 with Ctrl, 1000 with Alt, the
// last of that order winning), always within 1 .. total.
void split_step_clicked(int value);

} // namespace CVClient

// The split window registered as "split_pile", or null.
CVClient::GuiWindowSplit* splitPrompt();
// Whether the split window's amount prompt is open: its manager holds
// "split_pile" open.
bool isSplitPromptOpen();
