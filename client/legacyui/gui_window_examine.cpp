/*
 * Shows one ship for inspection: its weapons and systems in four slot rows, a portrait with a rank
 * badge, two centred text lines, a drawing of the ship and a close button. The setters fill the
 * window piece by piece; setShip ties the rows and the drawing to an entry of the ship table, from
 * which draw() reads the rank anew each time. A press on a slot runs through examine_slot_pressed
 * to examine_item_pressed, where the modifier keys decide what happens, while the close button
 * goes through the window manager by window id.
 */
#include "client/legacyui/gui_window_examine.h"

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_items.h"
#include "client/chat/chat_input_line.h"
#include "client/gui/gui_keyboard.h"
#include "client/world/item_requests.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/world/world.h"
#include "client/stretch/bitmap_font.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace CVClient {

namespace {

GuiWidgetItemSlotCollection* slotRow(int x, int y, int columns, int kind, int spacing)
{
    return new GuiWidgetItemSlotCollection(graphic_slot, graphic_object, x, y, columns, 1, kind, spacing, 0);
}

// Centred in the window by the glyph widths, in integer halves.
void centre(GuiWidgetText* text)
{
    text->x = GuiWindowExamine::width / 2 - text_width(text->text) / 2;
}

} // namespace

GuiWindowExamine::GuiWindowExamine(GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 0, 0, width, height, 1, true, nullptr, parent)
{
    type = T_WINDOW_EXAMINE;
    weapons = slotRow(25, 165, 4, SLOTS_WEAP, 8);
    systemRow1 = slotRow(35, 205, 3, SLOTS_SYS_ROW_1, 18);
    systemRow2 = slotRow(35, 248, 2, SLOTS_SYS_ROW_2, 68);
    systemRow3 = slotRow(35, 289, 3, SLOTS_SYS_ROW_3, 18);
    portrait = new GuiWidgetImage(35, 30, 128, 128, nullptr, 1, false, nullptr);
    title = new GuiWidgetText(0, 7, "", sf::Color(255, 255, 255), nullptr);
    subtitle = new GuiWidgetText(0, 17, "", sf::Color(220, 220, 110), nullptr);
    shipView = new GuiWidgetDrawShip(69, 230);
    shipView->onDriveClick = ship_view_drive_pressed;
    shipView->onHullClick = ship_view_hull_pressed;
    closeButton = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, 76, 330, "Close",
                                      examine_close_clicked, -1);
    for (GuiWidget* child : std::initializer_list<GuiWidget*>{weapons, systemRow1, systemRow2, systemRow3, portrait,
                                                              title, subtitle, shipView, closeButton})
        addChild(child);
    for (GuiWidgetItemSlotCollection* row : {weapons, systemRow1, systemRow2, systemRow3}) {
        row->setDetailTooltips(true);
        row->onPress = examine_slot_pressed;
        row->setOnPress(examine_slot_pressed);
    }
    portrait->setScale128();
}

void GuiWindowExamine::setId(int id)
{
    windowId = id;
    // The button carries the window id as its value, replacing the -1 from the constructor, so
    // that examine_close_clicked can name the right window to the manager.
    closeButton->value = id;
}

void GuiWindowExamine::setShip(int slot)
{
    shipSlot = slot;
    // The rows share a pointer into the ship table, not a copy, and get null for a slot outside
    // it. Slot 0 is accepted here, though draw() shows a badge only from slot 1 on.
    Ship* ship = slot >= 0 && static_cast<std::size_t>(slot) < shipTableSize ? &ships[static_cast<std::size_t>(slot)]
                                                                            : nullptr;
    for (GuiWidgetItemSlotCollection* row : {weapons, systemRow1, systemRow2, systemRow3})
        row->ship = ship;
    weapons->builtCount = 0;
    shipView->slot = slot;
}

void GuiWindowExamine::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWindow::draw(elapsed, parentX, parentY);
    if (shipSlot < 1 || static_cast<std::size_t>(shipSlot) >= shipTableSize)
        return;
    // Runs after the children so that the badge lies over the portrait, 5 pixels in from its top
    // left corner.
    const ExamineBadge badge = examineBadge(ships[static_cast<std::size_t>(shipSlot)].rank);
    if (badge.frame >= 0)
        Canvas::tinted(graphic_explosion, parentX + x + 40, parentY + y + 35, badge.frame, badge.tint);
}

ExamineBadge examineBadge(int tier)
{
    ExamineBadge badge;
    if (tier <= 0)
        return badge;
    if (tier >= 10) {
        badge.frame = 0;
        badge.tint = sf::Color(200, 0, 40);
        return badge;
    }
    // Tiers 1 to 9 cycle through frames 7, 8 and 9 while the tint changes every three tiers: tier
    // 5 gives 7 + 4 % 3 = 8 in yellow, tier 7 gives frame 7 in red.
    badge.frame = 7 + (tier - 1) % 3;
    badge.tint = tier <= 3 ? sf::Color(255, 255, 255) : tier <= 6 ? sf::Color(255, 235, 100) : sf::Color(200, 0, 40);
    return badge;
}

void GuiWindowExamine::setPortrait(int n)
{
    portraitIndex = portraitIndexFor(n);
    portrait->setSheet(graphic_portrait ? graphic_portrait->getSpriteSheet(static_cast<std::uint32_t>(portraitIndex))
                                        : nullptr);
    portrait->setFrame(1);
    // Scaled again now that the new sheet is in; the constructor's call ran with no sheet set.
    portrait->setScale128();
}

void GuiWindowExamine::setTitle(const std::string& rank, const std::string& name)
{
    title->text = rank + " " + name;
    centre(title);
}

void GuiWindowExamine::setSubtitle(const std::string& text)
{
    subtitle->text = text;
    centre(subtitle);
}

void GuiWindowExamine::setWeapon(int slotKey, ItemStructure* item) { weapons->setItem(slotKey, item); }

void GuiWindowExamine::setSystem(int location, ItemStructure* item)
{
    // The location picks the row and is also the key within it, so 7 goes to the third row under
    // key 7. A location outside 1 to 8 is dropped silently.
    switch (location) {
    case 1:
    case 5:
    case 6: systemRow1->setItem(location, item); break;
    case 3:
    case 4: systemRow2->setItem(location, item); break;
    case 2:
    case 7:
    case 8: systemRow3->setItem(location, item); break;
    default: break;
    }
}

void examine_close_clicked(int id)
{
    std::printf("Trying to close window %d\n", id);
    std::fflush(stdout);
    if (widgetRegistry && widgetRegistry->windowManager)
        widgetRegistry->windowManager->close(id);
    // Cleared even when there is no manager, so that the hover does not go on naming an item from
    // the closed window.
    hoveredItem = nullptr;
}

void examine_item_pressed(const ItemStructure* item)
{
    if (item == nullptr)
        return;
    // The two keys are tested separately: Alt requests the item, Shift types its link into the
    // chat, both together do both, and a plain press does nothing.
    const CVAClient::KeyboardModifiers keys = CVAClient::GuiKeyboard::modifiers();
    if (keys.alt)
        requestItem(item->id);
    if (keys.shift)
        type_item_link(item->id);
}

void examine_slot_pressed(GuiWidgetItemSlot* slot, GuiMouseState*)
{
    if (slot != nullptr)
        examine_item_pressed(slot->getItem());
}

} // namespace CVClient
