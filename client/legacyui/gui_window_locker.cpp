/*
 * Shows one page of the storage locker and passes items and quantities on to its slot widgets. The
 * page number is read through a pointer, so whoever changes it need not tell the window: draw
 * compares it with the last page seen and remakes the title. The widgets are looked up by name at
 * each use, and the window's own arrays are filled even when the slot collection isn't found.
 */
#include "client/legacyui/gui_window_locker.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/stretch/bitmap_font.h"

namespace CVClient {

GuiWindowLocker::GuiWindowLocker(GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindowLocker(0, 0, 318, 230, &locker_page, manager, parent)
{
}

GuiWindowLocker::GuiWindowLocker(int atX, int atY, int width, int height, int* page, GuiWindowManager* manager,
                                 GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, atX, atY, width, height, 1, true, manager, parent), pageSource(page)
{
    type = T_WINDOW_LOCKER;
    center = true;
}

void GuiWindowLocker::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    if (pageSource != nullptr && *pageSource != lastPage) {
        lastPage = *pageSource;
        // Pages count from 0 but are shown from 1, so page 0 reads "page 1"; widening first keeps
        // the addition from overflowing.
        title = "Storage locker page " + std::to_string(static_cast<long long>(lastPage) + 1);
        if (auto* text = find_widget<GuiWidgetText>("locker_title")) {
            text->text = title;
            text->x = w / 2 - text_width(title) / 2;
        }
    }
    GuiWindow::draw(elapsed, parentX, parentY);
}

void GuiWindowLocker::setItem(int index, ItemStructure* item)
{
    if (index < 0 || index >= slotCount)
        return;
    items[static_cast<std::size_t>(index)] = item;
    // The collection numbers its slots from 1, so index 0 goes to slot 1 and index 39 to slot 40.
    if (auto* slots = find_widget<GuiWidgetItemSlotCollection>("locker_slot"))
        slots->setItem(index + 1, item);
}

void GuiWindowLocker::setQuantity(int index, int quantity)
{
    if (index < 0 || index >= slotCount)
        return;
    quantities[static_cast<std::size_t>(index)] = quantity;
    if (auto* slots = find_widget<GuiWidgetItemSlotCollection>("locker_slot"))
        slots->setQuantity(index + 1, quantity);
}

} // namespace CVClient
