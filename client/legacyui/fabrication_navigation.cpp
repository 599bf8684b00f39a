/*
 * Moves the player between the fabrication windows and sends the server the matching text
 * commands. A callback receives the value of the pressed button, closes the window it belongs to,
 * then opens the next one or reports a cancel or confirm. They share item_exchange_mode: a menu
 * choice sets it to 1, and Close or leaving a work screen sets it back to 0. Windows, panels and
 * texts are found by name at each click, so the strings must match those registered when the
 * screens are built.
 */
#include "client/net/clientmsgs.h"
#include "client/legacyui/fabrication.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/world/starnet.h"

#include <string>

namespace {

// The service numbers of "#F<n>".
constexpr int serviceBioex = 6;
constexpr int serviceGamble = 8;
// The menu's Close button.
constexpr int menuClose = 9;

void closeWindow(const char* name)
{
    if (auto* window = find_widget<CVClient::GuiWindow>(name))
        window->close();
}

void openWindow(const char* name)
{
    if (auto* window = find_widget<CVClient::GuiWindow>(name))
        window->open();
}

void clearPanel(const char* name)
{
    // The panels differ in class: "enchant_panel" is a GuiWindowEnchant, the others are
    // GuiWindowFabricate. With a null panel both casts give null and nothing is cleared.
    CVClient::GuiWidget* panel = find_widget(name);
    if (auto* fabricate = dynamic_cast<CVClient::GuiWindowFabricate*>(panel))
        fabricate->clear();
    else if (auto* enchant = dynamic_cast<CVClient::GuiWindowEnchant*>(panel))
        enchant->clear();
}

void clearText(const char* name)
{
    if (auto* text = find_widget<CVClient::GuiWidgetText>(name))
        text->text.clear();
}

void openAndClear(const char* window, const char* panel)
{
    openWindow(window);
    clearPanel(panel);
}

void sendService(int number) { out_inputf("#F%d", number); }

// Cancel or confirm of a work screen that leads back to the window back.
void workScreen(int value, const char* screen, const char* back)
{
    item_exchange_mode = 0;
    if (value == 0) {
        out_input("#CLOSECOMBINE");
        closeWindow(screen);
        openWindow(back);
    } else {
        // A confirm opens no window afterwards; only a cancel leads back.
        out_input("#COMBINE");
        closeWindow(screen);
    }
}

} // namespace

void fabricate_menu_clicked(int value)
{
    item_exchange_mode = 1;
    closeWindow("fabricate");
    switch (value) {
    case 1:
        openAndClear("combine", "combine_panel");
        break;
    case 2:
        openWindow("salvage");
        for (const char* panel : {"salvage_slot_1", "salvage_slot_2", "salvage_slot_3", "salvage_slot_4"})
            clearPanel(panel);
        clearText("salvage_chance");
        break;
    case 3:
        openAndClear("upgrade", "upgrade_panel");
        break;
    case 4:
        openWindow("conduit_select");
        break;
    case 5:
        openAndClear("enchant", "enchant_panel");
        clearText("enchant_chance");
        break;
    case 6:
        openWindow("bioex_select");
        break;
    case 8:
        openWindow("bioex_combine_window");
        break;
    default:
        break;
    }
    // Close returns before the message, so no "#F9" goes out. For the other buttons the value
    // doubles as the service number: Salvage, 2, sends "#F2".
    if (value == menuClose) {
        item_exchange_mode = 0;
        return;
    }
    sendService(value);
}

void bioex_select_clicked(int value)
{
    closeWindow("bioex_select");
    switch (value) {
    case 0:
        openAndClear("bioex_graft_window", "bioex_graft_panel");
        break;
    case 1:
        openAndClear("bioex_insert_window", "bioex_insert_panel");
        break;
    case 2:
        // The gamble is a service of its own and sends "#F8". Graft and Insert send nothing here,
        // because "#F6" went out on the way to this window.
        sendService(serviceGamble);
        openAndClear("bioex_combine_window", "bioex_combine_panel");
        break;
    case 3:
        openWindow("fabricate");
        break;
    default:
        break;
    }
}

void conduit_select_clicked(int value)
{
    closeWindow("conduit_select");
    switch (value) {
    case 0:
        openAndClear("weap_cond", "weap_cond_panel");
        break;
    case 1:
        openAndClear("sys_cond", "sys_cond_panel");
        break;
    case 2:
        openWindow("fabricate");
        break;
    default:
        break;
    }
}

void bioex_panel_clicked(int value)
{
    static const char* const screens[] = {"bioex_graft_window", "bioex_insert_window", "bioex_combine_window"};
    if (value < 0 || value > 5)
        return;
    // Two values belong to each screen: the half picks the window, an even value cancels and an
    // odd one confirms. Value 3 gives index 1, the insert window, and confirms. The range check
    // above keeps the index within the three names.
    const char* screen = screens[value / 2];
    item_exchange_mode = 0;
    if (value % 2 == 0) {
        out_input("#CLOSECOMBINE");
        closeWindow(screen);
        openWindow("bioex_select");
        // Back at the choice window, "#F6" has to be announced again, since a following Graft or
        // Insert sends no service number itself.
        sendService(serviceBioex);
    } else {
        out_input("#COMBINE");
        closeWindow(screen);
    }
}

void weapon_conduit_clicked(int value) { workScreen(value, "weap_cond", "conduit_select"); }

void system_conduit_clicked(int value)
{
    // This screen closes before its message; the result is the same.
    closeWindow("sys_cond");
    workScreen(value, "sys_cond", "conduit_select");
}

void combine_clicked(int value) { workScreen(value, "combine", "fabricate"); }
void upgrade_clicked(int value) { workScreen(value, "upgrade", "fabricate"); }
void enchant_clicked(int value) { workScreen(value, "enchant", "fabricate"); }
void salvage_clicked(int value) { workScreen(value, "salvage", "fabricate"); }
