#include "client/legacyui/game_windows.h"

#include "client/starnet_ships.h"

namespace CVClient {

void GuiWindowAggro::setTitle(const std::string& title) { title_ = title; }

void GuiWindowAggro::clear()
{
    rowCount_ = 0;
    title_.clear();
}

void GuiWindowShipBufs::setBuffs(const ShipBuf* buffs)
{
    icons_.clear();
    for (const ShipBuf* buff = buffs; buff != nullptr; buff = buff->next)
        icons_.push_back({buff->psi_id, buff->img_id, buff->curse, buff->time, buff->name});
}

void GuiWidgetItemSlotCollection::setItem(std::int32_t key, ItemStructure* item)
{
    items_[key] = item;
    tooltips_[key].clear();
}

ItemStructure* GuiWidgetItemSlotCollection::item(std::int32_t key) const
{
    const auto found = items_.find(key);
    return found == items_.end() ? nullptr : found->second;
}

} // namespace CVClient
