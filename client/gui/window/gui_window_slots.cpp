/*
 * Runs a menu button's slot after the button and its menu have let go of focus and activity.
 */
#include "client/gui/window/gui_window_slots.h"

#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_dialog.h"

namespace CVAClient {

void GuiWindowSlots::runMenuSlot(GuiWidget* menu, GuiWidgetButton* button, GuiEvent& event,
                                 const char* slotName) const
{
    if (button != nullptr)
        button->setFocus(false);
    if (Current::modal == nullptr && Current::active == menu)
        Current::active = nullptr;
    // getSlot() hands out a copy, so the action may replace or empty its own slot while it runs.
    if (const Slot action = getSlot(slotName)) {
        action(button, event);
        return;
    }
    GuiWindowDialog::showButtonNotAssigned();
}

} // namespace CVAClient
