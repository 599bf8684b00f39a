// The trade and crafting segments: the trade table, the combine positions,
// the item each crafting panel works on, the chance and rate lines and the
// crafting screens' explanations. A panel or widget that is missing is left
// alone; kinds, panels and slots outside the listed values change nothing
// beyond the trace.

#include "client/net/msgsin.h"

#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using CVClient::CraftingChance;
using CVClient::GuiWindowFabricate;

constexpr std::size_t combineCount = 9;
const char* const chanceLabel = "Chance   :";
const char* const rateLabel = "Rate   :";

struct CraftEntry {
    std::int32_t id = 0;
    std::int32_t quantity = 0;
};

template <std::size_t N>
void readEntries(SegmentReader& reader, std::array<CraftEntry, N>& entries)
{
    for (CraftEntry& entry : entries) {
        entry.id = reader.u32();
        entry.quantity = reader.u16();
    }
}

template <std::size_t N>
std::string entryList(const std::array<CraftEntry, N>& entries)
{
    std::string text;
    for (const CraftEntry& entry : entries)
        text += Trellum::format("%d:%d,", entry.id, entry.quantity);
    return "[" + Trellum::trimRight(text, ", \t\r\n") + "]";
}

ItemStructure* recordOf(std::int32_t id) { return id >= 1 ? find_item(id) : nullptr; }

void fillSlot(const char* collection, int key, ItemStructure* item, std::int32_t quantity)
{
    if (auto* slots = find_widget<CVClient::GuiWidgetItemSlotCollection>(collection)) {
        slots->setItem(key, item);
        slots->setQuantity(key, quantity);
    }
}

GuiWindowFabricate* panelNamed(const std::string& name) { return find_widget<GuiWindowFabricate>(name); }

// From red (0) through yellow (50) to green (100). The value is 16 bits on
// the wire: beyond 100 every channel is held inside 0 .. 255. Unheld, a
// chance of 101 to 65535 gave a red of -2 to -327k, whose conversion to an
// 8-bit channel is undefined: the line came out in an arbitrary colour.
sf::Color chanceColour(std::int32_t value)
{
    const auto channel = [](double level) { return static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0)); };
    const double v = value;
    if (v < 50)
        return sf::Color(255, channel(std::trunc(v / 50.0 * 255.0)), 0);
    return sf::Color(channel(std::trunc((100.0 - v) / 50.0 * 255.0)), 255, 0);
}

void setChance(CraftingChance& line, std::int32_t value, const char* label)
{
    line.value = value;
    line.text = label + std::to_string(value) + "%";
    line.color = chanceColour(value);
}

void clearChance(CraftingChance& line)
{
    line.value = 0;
    line.text.clear();
}

// The panel's chance line while it shows an item (or always), else cleared.
void panelChance(GuiWindowFabricate* panel, std::int32_t value, bool always)
{
    if (panel == nullptr)
        return;
    if (always || panel->itemId != 0)
        setChance(panel->chance, value, chanceLabel);
    else
        clearChance(panel->chance);
}

void setLongText(const char* name, const std::string& text, bool append)
{
    if (auto* widget = find_widget<CVClient::GuiWidgetTextLong>(name))
        widget->setText(append ? widget->getText() + text : text);
}

void setPanelItem(const std::string& name, std::int32_t id)
{
    if (GuiWindowFabricate* panel = panelNamed(name))
        panel->itemId = id;
}

std::string salvagePanelName(std::int32_t slot) { return "salvage_slot_" + std::to_string(slot); }

} // namespace

// 40, 122 bytes: the player's 9 entries of (id u32, quantity u16), money
// u32, agreement u16; the partner's 9 entries, money u32, agreement u16;
// the partner's ship id u16.
void in_trade(SegmentReader& reader)
{
    std::array<CraftEntry, combineCount> own{};
    std::array<CraftEntry, combineCount> partner{};
    readEntries(reader, own);
    const std::int32_t ownMoney = reader.u32();
    const std::int32_t ownAgree = reader.u16();
    readEntries(reader, partner);
    const std::int32_t partnerMoney = reader.u32();
    const std::int32_t partnerAgree = reader.u16();
    const std::int32_t partnerShip = reader.u16();
    if (reader.reportShort("in_trade"))
        return;

    item_exchange_mode = 4;
    auto* window = find_widget<CVClient::GuiWindowTrade>("trade");
    if (window != nullptr)
        window->open();
    for (std::size_t k = 0; k < combineCount; ++k) {
        ItemStructure* item = recordOf(own[k].id);
        trade_own.items[k] = item;
        trade_own.quantities[k] = own[k].quantity;
        if (window != nullptr) {
            window->ownItems[k] = item;
            window->ownQuantities[k] = own[k].quantity;
        }
        fillSlot("trade_player_slot", static_cast<int>(k) + 1, item, own[k].quantity);
    }
    trade_own.money = ownMoney;
    trade_own.agree = ownAgree;
    for (std::size_t k = 0; k < combineCount; ++k) {
        ItemStructure* item = recordOf(partner[k].id);
        trade_partner.items[k] = item;
        trade_partner.quantities[k] = partner[k].quantity;
        if (window != nullptr) {
            window->partnerItems[k] = item;
            window->partnerQuantities[k] = partner[k].quantity;
        }
        fillSlot("trade_trade_slot", static_cast<int>(k) + 1, item, partner[k].quantity);
    }
    trade_partner.money = partnerMoney;
    trade_partner.agree = partnerAgree;
    trade_partner_ship = partnerShip;
    if (window != nullptr)
        window->partnerName = ships[static_cast<std::size_t>(find_gid(partnerShip))].name;
    if (ownAgree == 2 || partnerAgree == 2) {
        item_exchange_mode = 0;
        if (window != nullptr)
            window->close();
    }
    log_msg("in_trade()%s",
            (" You: items=" + entryList(own) + Trellum::format(" money=%d agree=%d", ownMoney, ownAgree)
             + " Other: items=" + entryList(partner)
             + Trellum::format(" money=%d agree=%d player=%d", partnerMoney, partnerAgree, partnerShip))
                .c_str());
}

// 39, 54 bytes: 9 entries of (id u32, quantity u16).
void in_combine(SegmentReader& reader)
{
    std::array<CraftEntry, combineCount> entries{};
    readEntries(reader, entries);
    if (reader.reportShort("in_combine"))
        return;
    for (std::size_t k = 0; k < combineCount; ++k) {
        combine_items[k] = recordOf(entries[k].id);
        combine_quantities[k] = entries[k].quantity;
        fillSlot("combine_slot", static_cast<int>(k) + 1, combine_items[k], combine_quantities[k]);
    }
    log_msg("in_combine() data=%s", entryList(entries).c_str());
    // The other crafting screens show the first positions in their slots.
    const std::pair<const char*, std::size_t> screens[] = {
        {"salvage_slot", 4},   {"enchant_slot", 2},     {"upgrade_slot", 4},      {"weap_cond_slot", 5},
        {"sys_cond_slot", 7},  {"bioex_graft_slot", 2}, {"bioex_insert_slot", 2}, {"bioex_combine_slot", 4}};
    for (const auto& [collection, count] : screens)
        for (std::size_t n = 0; n < count; ++n)
            fillSlot(collection, static_cast<int>(n) + 1, combine_items[n], combine_quantities[n]);
}

// 45, 2 bytes and more: kind u16, text up to its NUL.
void in_combine_string(SegmentReader& reader)
{
    const std::int32_t kind = reader.u16();
    const std::string text = reader.text();
    if (reader.reportShort("in_combine_string"))
        return;
    log_msg("in_combine_string() type=%d txt='%s'", kind, text.c_str());
    switch (kind) {
    case 1: setLongText("combine_text", text, false); break;
    case 2: setLongText("salvage_text", text, false); break;
    case 3: setLongText("upgrade_text", text, false); break;
    case 4:
        setLongText("weap_cond_text", text, false);
        setLongText("sys_cond_text", text, false);
        break;
    case 5: setLongText("enchant_text", text, false); break;
    case 6: setLongText("bioex_graft_txt", text, false); break;
    case 7: setLongText("bioex_insert_txt", text, false); break;
    case 8: setLongText("bioex_combine_txt", text, false); break;
    case 9: setLongText("bioex_combine_txt", text, true); break;
    default: break;
    }
}

// 46, 4 bytes: item id u32.
void in_combine_item(SegmentReader& reader)
{
    const std::int32_t id = reader.u32();
    if (reader.reportShort("in_combine_item"))
        return;
    log_msg("in_combine_item() id=%d", id);
    setPanelItem("combine_panel", id);
}

// 47, 4 bytes: kind u16, chance u16.
void in_combine_chance(SegmentReader& reader)
{
    const std::int32_t kind = reader.u16();
    const std::int32_t chance = reader.u16();
    if (reader.reportShort("in_combine_chance"))
        return;
    log_msg("in_combine_chance() type=%d chance=%d", kind, chance);
    switch (kind) {
    case 1: panelChance(panelNamed("combine_panel"), chance, false); break;
    case 3: panelChance(panelNamed("upgrade_panel"), chance, false); break;
    case 6: panelChance(panelNamed("bioex_graft_panel"), chance, false); break;
    case 7: panelChance(panelNamed("bioex_insert_panel"), chance, false); break;
    case 8: panelChance(panelNamed("bioex_combine_panel"), chance, true); break;
    case 2:
    case 5:
        if (auto* line = find_widget<CVClient::GuiWidgetText>(kind == 2 ? "salvage_chance" : "enchant_chance")) {
            CraftingChance shown;
            setChance(shown, chance, chanceLabel);
            line->text = shown.text;
            line->color = shown.color;
        }
        break;
    default: break;
    }
}

// 49, 6 bytes: slot u16, item id u32.
void in_salvage_item(SegmentReader& reader)
{
    const std::int32_t slot = reader.u16();
    const std::int32_t id = reader.u32();
    if (reader.reportShort("in_salvage_item"))
        return;
    log_msg("in_salvage_item() slot=%d id=%d", slot, id);
    setPanelItem(salvagePanelName(slot), id);
}

// 50, 4 bytes: slot u16, rate u16.
void in_salvage_rates(SegmentReader& reader)
{
    const std::int32_t slot = reader.u16();
    const std::int32_t rate = reader.u16();
    if (reader.reportShort("in_salvage_rates"))
        return;
    log_msg("in_salvage_rates() slot=%d rate=%d", slot, rate);
    GuiWindowFabricate* panel = panelNamed(salvagePanelName(slot));
    if (panel == nullptr)
        return;
    if (panel->itemId != 0) {
        setChance(panel->chance, rate, rateLabel);
        panel->builtItemId = 0;
    } else {
        clearChance(panel->chance);
    }
}

// 54, 8 bytes: item id u32, stone id u32.
void in_enchant_item(SegmentReader& reader)
{
    const std::int32_t id = reader.u32();
    const std::int32_t stone = reader.u32();
    if (reader.reportShort("in_enchant_item"))
        return;
    log_msg("in_enchant_item() item_id=%d stone_id=%d", id, stone);
    if (auto* panel = find_widget<CVClient::GuiWindowEnchant>("enchant_panel")) {
        panel->itemId = id;
        panel->stoneId = stone;
        // Rebuilt on the next draw, also for another stone on the same item:
        // kept as built, the preview would go on showing the enchantment of
        // a stone that is no longer in the slot.
        panel->builtItemId = 0;
    }
}

// 55, 4 bytes: item id u32.
void in_upgrade_item(SegmentReader& reader)
{
    const std::int32_t id = reader.u32();
    if (reader.reportShort("in_upgrade_item"))
        return;
    log_msg("in_upgrade_item() id=%d", id);
    setPanelItem("upgrade_panel", id);
}

// 56, 4 bytes: kind u16 (0 weapon conduit, other system conduit), chance u16.
void in_conduit_chance(SegmentReader& reader)
{
    const std::int32_t kind = reader.u16();
    const std::int32_t chance = reader.u16();
    if (reader.reportShort("in_conduit_chance"))
        return;
    log_msg("in_conduit_chance() type=%d chance=%d", kind, chance);
    panelChance(panelNamed(kind == 0 ? "weap_cond_panel" : "sys_cond_panel"), chance, false);
}

// 57, 6 bytes: kind u16 (as in_conduit_chance), item id u32.
void in_conduit_item(SegmentReader& reader)
{
    const std::int32_t kind = reader.u16();
    const std::int32_t id = reader.u32();
    if (reader.reportShort("in_conduit_item"))
        return;
    log_msg("in_conduit_item() type=%d id=%d", kind, id);
    setPanelItem(kind == 0 ? "weap_cond_panel" : "sys_cond_panel", id);
}

// 68, 4 bytes: slot u16, chance u16. The chance of class slot - 1 of that
// salvage panel.
void in_salvage_class_chance(SegmentReader& reader)
{
    const std::int32_t slot = reader.u16();
    const std::int32_t chance = reader.u16();
    if (reader.reportShort("in_salvage_class_chance"))
        return;
    log_msg("in_salvage_class_chance() slot=%d chance=%d", slot, chance);
    const std::int32_t row = slot - 1;
    GuiWindowFabricate* panel = panelNamed(salvagePanelName(slot));
    if (panel == nullptr || row < 0 || row >= GuiWindowFabricate::classChanceCount)
        return;
    CraftingChance& line = panel->classChances[static_cast<std::size_t>(row)];
    if (panel->itemId != 0)
        setChance(line, chance, chanceLabel);
    else
        clearChance(line);
}

// 77, 5 bytes: item id u32, panel u8 (1 graft, 2 insert).
void in_bioex_item(SegmentReader& reader)
{
    const std::int32_t id = reader.u32();
    const std::int32_t panel = reader.u8();
    if (reader.reportShort("in_bioex_item"))
        return;
    log_msg("in_bioex_item() id=%d panel=%d", id, panel);
    if (panel == 1)
        setPanelItem("bioex_graft_panel", id);
    else if (panel == 2)
        setPanelItem("bioex_insert_panel", id);
}

// 78, 4 bytes: panel u16 (1 graft, 2 insert), chance u16.
void in_bioex_chance(SegmentReader& reader)
{
    const std::int32_t panel = reader.u16();
    const std::int32_t chance = reader.u16();
    if (reader.reportShort("in_bioex_chance"))
        return;
    log_msg("in_bioex_chance() panel=%d chance=%d", panel, chance);
    if (panel == 1)
        panelChance(panelNamed("bioex_graft_panel"), chance, false);
    else if (panel == 2)
        panelChance(panelNamed("bioex_insert_panel"), chance, false);
}
