#include "client/legacyui/game_windows.h"

namespace CVClient {

void GuiWindowAggro::setTitle(const std::string& title) { title_ = title; }

void GuiWindowAggro::clear()
{
    rowCount_ = 0;
    title_.clear();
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
