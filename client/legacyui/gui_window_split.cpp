/*
 * Holds back a pile move until the player has chosen an amount. show stores both ends of the move
 * and the pile size, the slider, field, step buttons and keys then adjust one amount, and submit
 * sends the move or drops it and clears split_pending either way. The button callbacks find the
 * window through splitPrompt, so they do nothing when none is registered.
 */
#include "client/legacyui/gui_window_split.h"

#include "client/asset/graphic_slots.h"
#include "client/net/clientmsgs.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_items.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>

namespace CVClient {

namespace {

constexpr int tooltipWidth = 500;

void ok_clicked(int)
{
    if (GuiWindowSplit* split = splitPrompt())
        split->submit(1);
}

void cancel_clicked(int)
{
    if (GuiWindowSplit* split = splitPrompt())
        split->submit(0);
}

GuiWidgetButton* iconButton(int x, int frame, int value, const char* tooltip)
{
    // All step buttons share one callback and differ by value: -2 and 2 jump to the ends, -1 and 1
    // move by a step.
    auto* button = new GuiWidgetButton(GuiWidgetButton::Icon{}, graphic_frame_small, x, 50, frame,
                                       split_step_clicked, value);
    button->setTooltipText(tooltip);
    button->tooltipMaxWidth = tooltipWidth;
    return button;
}

GuiWidgetButton* textButton(int x, int y, const char* caption, ButtonCallback callback, const char* tooltip)
{
    auto* button = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, x, y, caption, callback, 0);
    button->setTooltipText(tooltip);
    button->tooltipMaxWidth = tooltipWidth;
    return button;
}

// The digit of a digit key of the top row or the keypad; -1 for others.
int digitOf(sf::Keyboard::Key key)
{
    // Relies on SFML numbering the digit keys consecutively, so the distance from the zero key is
    // the digit.
    if (key >= sf::Keyboard::Num0 && key <= sf::Keyboard::Num9)
        return key - sf::Keyboard::Num0;
    if (key >= sf::Keyboard::Numpad0 && key <= sf::Keyboard::Numpad9)
        return key - sf::Keyboard::Numpad0;
    return -1;
}

} // namespace

GuiWindowSplit::GuiWindowSplit(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(sheet, 400, 200, 220, 115, 1, true, manager, parent)
{
    type = T_WINDOW_SPLIT;
    slider = new GuiWidgetSlider(0, 0, 10, 12, 158, 0, 0, 0, nullptr);
    amountInput = new GuiWidgetInputText(this, graphic_frame_small, 80, 50, 50, true, nullptr);
    amountInput->visible = false;
    // The field has to exist before the slider can be linked to it.
    slider->setLinkedInput(amountInput);
    addChild(slider);
    addChild(amountInput);
    addChild(textButton(94, 68, "OK", ok_clicked, "Confirms the split.\nHotkey: [Enter]"));
    addChild(textButton(84, 88, "Cancel", cancel_clicked, "Cancels the split.\nHotkey: [ESC]"));
    addChild(iconButton(40, 51, -2, "Split to one (Extract).\nHotkey: [Backspace]"));
    addChild(iconButton(60, 12, -1,
                        "Decrease by 1: [Click]\nDecrease by 10: [Shift]+[Click]\nDecrease by 100:[Ctrl]+[Click]\n"
                        "Hotkey: [-]"));
    addChild(iconButton(140, 5, 1,
                        "Increase by 1: [Click]\nIncrease by 10: [Shift]+[Click]\nIncrease by 100: [Ctrl]+[Click]\n"
                        "Hotkey: [+]"));
    addChild(iconButton(160, 54, 2, "Split all (Move).\nHotkey: [Space]"));
    addChild(new GuiWidgetText(95, 8, "Split", sf::Color::White, false, nullptr));
}

GuiWindowSplit::GuiWindowSplit()
    : GuiWindowSplit(graphic_frame_big, widgetRegistry ? widgetRegistry->windowManager : nullptr, nullptr)
{
}

void GuiWindowSplit::draw(float elapsed, int parentX, int parentY)
{
    if (visible)
        GuiWindow::draw(elapsed, parentX, parentY);
}

void GuiWindowSplit::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (visible)
        GuiWindow::update(elapsed, mouse, parentX, parentY);
}

int GuiWindowSplit::amount() const { return amountInput->getInt(); }

void GuiWindowSplit::setAmount(int n)
{
    amountInput->setInt(n);
    // Field and slider each hold their own copy of the amount, so a change must go through here to
    // keep them equal.
    slider->value = n;
}

void GuiWindowSplit::handleEvent(sf::Event event)
{
    if (!visible)
        return;
    // Once the field has lost the keyboard, the next digit starts a new number again.
    if (GuiWidgetInputText::keyboardHolder() != amountInput)
        typed = false;
    // Typing can exceed the pile, so the amount is cut back at the start of the next event,
    // whatever its type.
    if (!amountInput->text.empty() && amount() > total)
        setAmount(total);
    if (event.type == sf::Event::KeyReleased) {
        const sf::Keyboard::Key key = event.key.code;
        if (const int digit = digitOf(key); digit >= 0) {
            // The first digit replaces the suggested amount: with 25 suggested, releasing 7 gives
            // 7. Later digits are not handled here, and the field must hold the keyboard or typed
            // would be cleared at the next event.
            if (!typed) {
                typed = true;
                amountInput->takeKeyboard();
                setAmount(digit);
            }
        } else if (key == sf::Keyboard::Backspace) {
            // Before any typing this picks a single piece; after typing it empties the amount to
            // 0.
            setAmount(typed ? 0 : 1);
        } else if (key == sf::Keyboard::Subtract) {
            setAmount(std::max(amount() - 1, 1));
        } else if (key == sf::Keyboard::Add) {
            setAmount(std::min(amount() + 1, total));
        } else if (key == sf::Keyboard::Space) {
            setAmount(total);
        }
    }
    GuiWindow::handleEvent(event);
}

void GuiWindowSplit::show(std::int32_t fromT, std::int32_t fromX, std::int32_t fromY, std::int32_t toT,
                          std::int32_t toX, std::int32_t toY, std::int32_t quantity)
{
    open();
    slider->visible = true;
    amountInput->visible = true;
    t1 = fromT;
    x1 = fromX;
    y1 = fromY;
    t2 = toT;
    x2 = toX;
    y2 = toY;
    total = quantity;
    splitItemSource = &split_item;
    amountInput->setMinValue(0);
    amountInput->setMaxValue(quantity);
    // Integer division rounds down: 7 pieces suggest 3, and a single piece suggests 0, which OK
    // would close without sending.
    amountInput->setInt(quantity / 2);
    amountInput->takeKeyboard();
    slider->setRange(quantity, 0);
    slider->value = quantity / 2;
}

void GuiWindowSplit::submit(int confirm)
{
    // The field is held to the total only at the next event, and Return may
    // come first: the move never takes more than the pile.
    const int chosen = std::min(amount(), total);
    typed = false;
    // Cancel and an amount of 0 skip the message but still run the clean-up below, so the pending
    // split never outlives the prompt.
    if (confirm != 0 && chosen > 0)
        out_move_pile(t1, x1, y1, t2, x2, y2, chosen);
    amountInput->releaseKeyboard();
    close();
    split_pending = false;
}

void split_step_clicked(int value)
{
    GuiWindowSplit* split = splitPrompt();
    if (split == nullptr)
        return;
    int next = split->amount();
    if (value == -2) {
        next = 1;
    } else if (value == 2) {
        next = split->total;
    } else {
        const CVAClient::KeyboardModifiers keys = CVAClient::GuiKeyboard::modifiers();
        // The sign of value carries the direction through the scaling: -1 with Ctrl becomes -100.
        int step = value;
        if (keys.shift)
            step = 10 * value;
        if (keys.control)
            step = 100 * value;
        if (keys.alt)
            step = 1000 * value;
        // Summed in 64 bits, then held to the pile and last to 1. From 30 of 50 pieces, a step of
        // 100 gives 130 and so 50, a step of -100 gives -70 and so 1.
        const long long sum = static_cast<long long>(next) + step;
        next = static_cast<int>(std::max<long long>(std::min<long long>(sum, split->total), 1));
    }
    split->setAmount(next);
}

} // namespace CVClient

CVClient::GuiWindowSplit* splitPrompt() { return find_widget<CVClient::GuiWindowSplit>("split_pile"); }

bool isSplitPromptOpen()
{
    const CVClient::GuiWindowSplit* split = splitPrompt();
    // Asks the manager by window id instead of reading visible; a missing window or manager counts
    // as closed.
    return split != nullptr && split->manager != nullptr && split->manager->isOpen(split->windowId);
}
