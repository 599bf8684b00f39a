#include "client/legacyui/hud_rebuild.h"

#include "client/net/clientmsgs.h"
#include "client/gui/gui_loader.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_lists.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/item_editor.h"
#include "client/legacyui/window_buttons.h"
#include "client/net/msgsin_texts.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/screen_shared.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

namespace {

using CVClient::GuiWidgetItemSlotCollection;

// What the player would notice losing, taken before the old tree goes.
struct Kept {
    bool panelShown = false;
    std::unique_ptr<ItemStructure> editedItem;
    bool aggroTargetMode = false;
    // The log window's own text, when it showed one rather than the log.
    std::optional<std::string> captainText;
    // The error popup's title and message while it was open. A connection
    // lost just before the window was made anew (the full screen's revert,
    // a resize) is told once, by this popup and its answers (Reconnect,
    // Launcher, Quit): dropped with the old tree, it left the player before
    // a game that no longer went on, with nothing that said why and nothing
    // to answer.
    std::optional<std::pair<std::string, std::string>> popup;
};

// The windows whose interaction with the server the new tree cannot carry
// on: their contents came from the server and go with the old tree.
constexpr const char* exchangeWindowNames[] = {"locker_window", "trade", "shop", "fabricate", "combine", "salvage",
                                               "enchant", "upgrade", "conduit_select", "weap_cond", "sys_cond",
                                               "bioex_select", "bioex_graft_window", "bioex_insert_window",
                                               "bioex_combine_window"};

Kept keep()
{
    Kept kept;
    // A shown panel comes back sliding in, also one that rested below the
    // screen.
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel"))
        kept.panelShown = panel->visible;
    auto* editor = find_widget<CVClient::GuiWindowEditorItem>("editor_item");
    if (editor && editor->manager && editor->manager->isOpen(editor->getWindowId()))
        kept.editedItem = editor->buildItem();
    if (auto* aggro = find_widget<CVClient::GuiWindowAggro>("aggro_window"))
        kept.aggroTargetMode = aggro->targetMode;
    if (auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain"); captain && captain->ownsText)
        kept.captainText = captain->getText();
    if (auto* popup = find_widget<CVClient::GuiWindowPopup>("PopupWindow");
        popup && popup->manager && popup->manager->isOpen(popup->getWindowId()))
        kept.popup.emplace(popup->title, popup->getErrorText());
    return kept;
}

// Ends the interaction of the exchange windows that are open the way their
// Close ends it, while the old tree still holds them: the server is told
// where their Close tells it, and the exchange mode goes back to none, so
// click-to-move and the ship names work at once in the new tree. Left open,
// the exchange would outlive the windows that showed it: the new tree's
// windows are empty and closed, the server still holds the trade, locker,
// shop or fabrication open and the exchange mode keeps click-to-move and the
// ship names shut off, with no window left whose Close could end it.
void endExchanges()
{
    std::vector<const char*> open;
    for (const char* name : exchangeWindowNames)
        if (auto* window = find_widget<CVClient::GuiWindow>(name);
            window && window->manager && window->manager->isOpen(window->getWindowId()))
            open.push_back(name);
    closeExchangeWindows(open);
}

// Keys firstKey .. lastKey of the collection take entries key - 1 of the
// item array and of the quantities, when given.
void fillSlots(const char* collectionName, int firstKey, int lastKey, const auto& items, const auto* quantities)
{
    auto* collection = find_widget<GuiWidgetItemSlotCollection>(collectionName);
    if (!collection)
        return;
    for (int key = firstKey; key <= lastKey; ++key) {
        const auto index = static_cast<std::size_t>(key - 1);
        if (index >= items.size())
            continue;
        collection->setItem(key, items[index]);
        if (quantities)
            collection->setQuantity(key, (*quantities)[index]);
    }
}

// Equipment keys 1 .. 8 by system row; the cargo keys 1 .. 15 and the supply
// keys 16 .. 18; the fabrication screens' combine positions.
void fillItemSlots()
{
    const std::array<std::int32_t, systemSlotCount>* noQuantities = nullptr;
    for (const char* row : {"sys_row_1", "sys_row_2", "sys_row_3"})
        fillSlots(row, 1, static_cast<int>(systemSlotCount), system_slots, noQuantities);
    fillSlots("cargo", 1, 15, cargo_slots, &cargo_quantity);
    fillSlots("supply", 16, 18, cargo_slots, &cargo_quantity);
    const std::pair<const char*, int> combineScreens[] = {{"combine_slot", 9},  {"salvage_slot", 4},
                                                          {"enchant_slot", 2},  {"upgrade_slot", 4},
                                                          {"weap_cond_slot", 5}, {"sys_cond_slot", 7}};
    for (const auto& [collectionName, count] : combineScreens)
        fillSlots(collectionName, 1, count, combine_items, &combine_quantities);
}

} // namespace

void reset_hud()
{
    CVAClient::GuiLoader::Reload();
    Kept kept = keep();
    endExchanges();
    delete widgetRegistry;
    widgetRegistry = nullptr;
    // The newer interface's windows come first, as at start-up; after the
    // reload above the loader has nothing left to build.
    CVAClient::GuiLoader::Load();
    build_hud();

    if (kept.aggroTargetMode)
        toggle_aggro_mode(1);
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel");
        panel && kept.panelShown && !panel->visible) {
        // The menu's slide flag still says "out" from before, and the slide
        // flips it. Set before the slide, it ended cleared while the panel
        // came out: the flag stood inverted against the panel for the rest
        // of the session, and every later use of it (a planet's options)
        // slid the panel the wrong way. Cleared, the slide turns it on again.
        GameScreen::menuSlideFlag = false;
        panel->toggle();
    }
    if (Hud::radarSwitch != 0) {
        Hud::radarSwitch = 1;
        if (auto* radar = find_widget<CVClient::GuiWindowRadar>("radar"))
            radar->beacon = !radar->beacon;
    }
    fillItemSlots();
    if (auto* buffs = find_widget<CVClient::GuiWindowShipBufs>("client_buf"))
        buffs->setBuffs(ships[playerSlot].buffs);
    if (auto* list = find_widget<CVClient::GuiWidgetContainerScrollable>("action_list"))
        fill_action_list(list);
    if (auto* list = find_widget<CVClient::GuiWidgetContainerScrollable>("skills_list"))
        fill_skill_list(list);
    update_experience_display();
    if (auto* text = find_widget("main_exp_text"))
        text->visible = true;
    if (kept.editedItem) {
        CVClient::ItemEditor::instance()->openNew();
        if (auto* editor = find_widget<CVClient::GuiWindowEditorItem>("editor_item"))
            editor->loadItem(*kept.editedItem);
    }
    if (kept.captainText)
        if (auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain"))
            captain->setText(*kept.captainText);
    if (kept.popup)
        if (auto* popup = find_widget<CVClient::GuiWindowPopup>("PopupWindow")) {
            popup->setTitle(kept.popup->first);
            popup->setMessage(kept.popup->second);
            popup->open();
        }
}

void toggle_aggro_mode(int open)
{
    auto* aggro = find_widget<CVClient::GuiWindowAggro>("aggro_window");
    if (aggro) {
        aggro->targetMode = !aggro->targetMode;
        aggro->modeText = aggro->targetMode ? "Mode: Target" : "Mode: Selection";
    }
    if (open == 0) {
        out_input("/AGGRO");
    } else if (aggro) {
        aggro->open();
        aggro->clear();
    }
}
