#include "client/legacyui/gui_window_aggro.h"

#include "client/asset/graphic_slots.h"
#include "client/starnet_ships.h"
#include "trellum/format.h"

#include <algorithm>

namespace CVClient {

GuiWindowAggro::GuiWindowAggro(GuiWindowManager* manager)
    : GuiWindow(graphic_frame_big, 85, 15, 300, 150, 0, true, manager, nullptr)
{
    type = T_WINDOW_AGGRO;
    center = false;
}

void GuiWindowAggro::setTitle(const std::string& title)
{
    if (title.empty()) {
        title_.clear();
        return;
    }
    const Ship& ship = ships[static_cast<std::size_t>(find_gid(trackedId_))];
    // A ship without a known maximum shows 0.0 rather than a division by 0.
    float percent = 0.0f;
    if (ship.max_hull > 0)
        percent = 100.0f - 100.0f * static_cast<float>(ship.max_hull - ship.hull) / static_cast<float>(ship.max_hull);
    if (ship.hull == 0 && percent < 0.1f)
        percent = 0.0f;
    title_ = title + Trellum::format(" [%.1f%%]", static_cast<double>(percent));
}

void GuiWindowAggro::setShip(std::int32_t id)
{
    if (id == trackedId_)
        return;
    trackedId_ = id;
    clear();
    setTitle(ships[static_cast<std::size_t>(find_gid(id))].name);
}

void GuiWindowAggro::clear()
{
    for (Row& row : rows) {
        row.name.clear();
        row.colour = sf::Color::White;
        row.barVisible = false;
        row.slot = 0;
    }
    setTitle("");
}

std::int32_t GuiWindowAggro::rowCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.barVisible; }));
}

} // namespace CVClient
