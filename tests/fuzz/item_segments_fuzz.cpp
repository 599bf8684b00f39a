// The item, trade and crafting segments: any bytes cut into segments of
// their nineteen types (type index, length, data) go through the dispatcher
// with every window, panel, collection and text they fill present, and then
// the information list and tooltip of every item record they made or
// changed are built, and the group loot window files the loot pages. The
// player is in game. The windows are built once; after each input every
// field the segments write is put back as it was.

#include "fuzz/protocol_harness.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/world/item_view.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int itemTypes[] = {17, 27, 37, 39, 40, 45, 46, 47, 49, 50, 54, 55, 56, 57, 65, 68, 77, 78, 79};

struct FuzzHost final : CVAClient::GuiHost {
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {0, 0}; }
};

SpriteSheet frames;

// Every field a segment writes in a window, panel, text or table, with the
// value it had before the first input: putting them all back ends an input
// as the next one must find things. A swap with a fresh copy also hands back
// what a text or list grew to, so an input keeps no memory.
class KeptState {
public:
    template <class T>
    void keep(T& field)
    {
        restorers_.emplace_back([&field, initial = field] {
            T fresh(initial);
            using std::swap;
            swap(field, fresh);
        });
    }
    void restore() const
    {
        for (const auto& restore : restorers_)
            restore();
    }

private:
    std::vector<std::function<void()>> restorers_;
};

void keepWindow(KeptState& kept, CVClient::GuiWindow& window)
{
    // Opening centres a window; closing ends a drag.
    kept.keep(window.x);
    kept.keep(window.y);
    kept.keep(window.w);
    kept.keep(window.h);
    kept.keep(window.dragging);
    kept.keep(window.dragOffsetX);
    kept.keep(window.dragOffsetY);
}

void keepSlots(KeptState& kept, CVClient::GuiWidgetItemSlotCollection& collection)
{
    for (CVClient::GuiWidgetItemSlot* slot : collection.slots) {
        kept.keep(slot->item);
        kept.keep(slot->quantity);
        kept.keep(slot->tooltipSet);
        if (slot->tooltip != nullptr)
            kept.keep(*slot->tooltip);
    }
}

// The older windows the handlers reach by name, made once; the returned
// state puts back everything the segments change in them.
KeptState build_windows()
{
    KeptState kept;
    auto* registry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
    widgetRegistry = registry;
    CVClient::GuiWidgetContainer* root = registry->root;
    auto* manager = new CVClient::GuiWindowManager(root);
    root->addChild(manager);
    registry->windowManager = manager;
    auto* locker = new CVClient::GuiWindowLocker(manager, root);
    registry->add(locker, "locker_window");
    keepWindow(kept, *locker);
    kept.keep(locker->items);
    kept.keep(locker->quantities);
    auto* trade = new CVClient::GuiWindowTrade(manager, root);
    registry->add(trade, "trade");
    keepWindow(kept, *trade);
    kept.keep(trade->ownItems);
    kept.keep(trade->ownQuantities);
    kept.keep(trade->partnerItems);
    kept.keep(trade->partnerQuantities);
    kept.keep(trade->partnerName);
    // Which of the two windows is open, queued to close or focused.
    kept.keep(manager->idUsed);
    kept.keep(manager->focusedId);
    kept.keep(manager->openWindows);
    kept.keep(manager->examineWindows);
    kept.keep(manager->hiddenWindows);
    kept.keep(manager->drawOrder);
    kept.keep(manager->zOrder);
    kept.keep(manager->deleteQueue);
    kept.keep(manager->closeQueue);
    kept.keep(CVClient::windowDragFree);
    const struct {
        int kind, columns, rows;
        const char* name;
    } collections[] = {
        {CVClient::SLOTS_CARGO, 5, 3, "cargo"},
        {CVClient::SLOTS_SUPPLY, 1, 3, "supply"},
        {CVClient::SLOTS_LOCKER, 8, 5, "locker_slot"},
        {CVClient::SLOTS_TRADE_PLAYER, 3, 3, "trade_player_slot"},
        {CVClient::SLOTS_TRADE_TRADE, 3, 3, "trade_trade_slot"},
        {CVClient::SLOTS_COMBINE, 3, 3, "combine_slot"},
        {CVClient::SLOTS_SALVAGE, 1, 4, "salvage_slot"},
        {CVClient::SLOTS_ENCHANT, 1, 2, "enchant_slot"},
        {CVClient::SLOTS_UPGRADE, 2, 2, "upgrade_slot"},
        {CVClient::SLOTS_WEAP_COND, 1, 5, "weap_cond_slot"},
        {CVClient::SLOTS_SYS_COND, 1, 7, "sys_cond_slot"},
        {CVClient::SLOTS_BIOEX_GRAFT, 1, 2, "bioex_graft_slot"},
        {CVClient::SLOTS_BIOEX_INSERT, 1, 2, "bioex_insert_slot"},
        {CVClient::SLOTS_BIOEX_COMBINE, 2, 2, "bioex_combine_slot"},
    };
    for (const auto& c : collections) {
        auto* slots = new CVClient::GuiWidgetItemSlotCollection(&frames, &frames, 0, 0, c.columns, c.rows, c.kind, 3, 0);
        root->addChild(slots);
        registry->add(slots, c.name);
        keepSlots(kept, *slots);
    }
    int shown = 0;
    for (const char* name : {"combine_panel", "upgrade_panel", "weap_cond_panel", "sys_cond_panel", "salvage_slot_1",
                             "salvage_slot_2", "salvage_slot_3", "salvage_slot_4", "bioex_graft_panel",
                             "bioex_insert_panel", "bioex_combine_panel"}) {
        auto* panel = new CVClient::GuiWindowFabricate(0, 0, root);
        root->addChild(panel);
        registry->add(panel, name);
        // Every other panel shows an item, so both roads of the chance
        // lines are taken.
        panel->itemId = shown++ % 2 == 0 ? 1 : 0;
        kept.keep(panel->itemId);
        kept.keep(panel->builtItemId);
        kept.keep(panel->chance);
        kept.keep(panel->classChances);
    }
    auto* enchant = new CVClient::GuiWindowEnchant(root);
    root->addChild(enchant);
    registry->add(enchant, "enchant_panel");
    kept.keep(enchant->itemId);
    kept.keep(enchant->stoneId);
    auto* scan = new CVClient::GuiWindowScan();
    root->addChild(scan);
    registry->add(scan, "scan_gui");
    kept.keep(scan->lastItemId);
    for (const char* name : {"combine_text", "salvage_text", "upgrade_text", "weap_cond_text", "sys_cond_text",
                             "enchant_text", "bioex_graft_txt", "bioex_insert_txt", "bioex_combine_txt"}) {
        auto* text = new CVClient::GuiWidgetTextLong(0, 0, 200, sf::Color::White, root, "");
        root->addChild(text);
        registry->add(text, name);
        kept.keep(text->text);
        kept.keep(text->lines);
    }
    for (const char* name : {"salvage_chance", "enchant_chance"}) {
        auto* text = new CVClient::GuiWidgetText(0, 0, "", sf::Color::Green, root);
        root->addChild(text);
        registry->add(text, name);
        kept.keep(text->text);
        kept.keep(text->color);
    }
    // The player's tables the segments fill.
    kept.keep(weapon_slots);
    kept.keep(weapon_damage_time);
    kept.keep(weapon_active);
    kept.keep(system_slots);
    kept.keep(system_damage_time);
    kept.keep(shields_active);
    kept.keep(cloak_active);
    kept.keep(cargo_slots);
    kept.keep(cargo_quantity);
    kept.keep(locker_slots);
    kept.keep(locker_quantity);
    kept.keep(combine_items);
    kept.keep(combine_quantities);
    kept.keep(trade_own);
    kept.keep(trade_partner);
    kept.keep(trade_partner_ship);
    kept.keep(item_exchange_mode);
    kept.keep(game_entered);
    return kept;
}

// The windows and tables, built the first time.
const KeptState& start_items()
{
    static FuzzHost host;
    static const KeptState kept = [] {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        MsgsinHooks::exitClient = [] {};
        init_game_variables();
        CVAClient::Gui::initialize(host);
        // The loot window files what the group-loot pages bring.
        if (CVAClient::Gui::GroupLoot != nullptr)
            CVAClient::Gui::GroupLoot->build();
        game_entered = 1;
        return build_windows();
    }();
    return kept;
}

// Puts back what an input changed and frees what it made, before it ends,
// so the next input starts from the same state and the fuzzer sees no
// memory kept from one input to the next.
void clear_items(const KeptState& kept)
{
    // The loot tree points at item records: it empties before they go.
    if (CVAClient::Gui::GroupLoot != nullptr) {
        CVAClient::Gui::GroupLoot->clearEntries();
        CVAClient::Gui::GroupLoot->refresh();
    }
    kept.restore();
    free_item_list();
    take_outgoing_packages_for_testing();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const KeptState& kept = start_items();
    protocolharness::forEachSegment(data, size, itemTypes, [](const Segment& segment) { dispatch_segment(segment); });
    // Pending loot items whose records the segments completed move out of
    // "Loading" as a shown window's frame would move them.
    if (CVAClient::Gui::GroupLoot != nullptr)
        CVAClient::Gui::GroupLoot->updateLoading();
    // Every record the segments made or changed, with any Bio-Ex record the
    // lists add on the way (they join the head, before the walk's start).
    for (ItemStructure* record = item_list; record != nullptr; record = record->next) {
        const CVAClient::Item view(record);
        const auto info = view.getInfo();
        const std::string text = view.toText(static_cast<std::int32_t>(info.size()));
        if (record->id > 0 && text.empty())
            __builtin_trap();
    }
    clear_items(kept);
    return 0;
}
