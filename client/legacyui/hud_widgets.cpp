// The widgets the game screen reaches by name (their headers say what each
// will draw): they keep their values and draw nothing.
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/starnet_ships.h"

namespace CVClient {

GuiWindowRadar::GuiWindowRadar() : GuiWidget(0, 0) { type = T_WINDOW_RADAR; }

GuiWindowRadar::GuiWindowRadar(GuiWidgetContainer* parent) : GuiWidget(296, 5, parent)
{
    type = T_WINDOW_RADAR;
    w = 128;
    h = 128;
}
void GuiWindowRadar::draw(float, int, int) {}
void GuiWindowRadar::update(float, GuiMouseState*, int, int) {}

GuiWindowShipBufs::GuiWindowShipBufs() : GuiWindowShipBufs(nullptr, 0, 0, 0, 0, 100, nullptr) {}

GuiWindowShipBufs::GuiWindowShipBufs(SpriteSheet* iconSheet, int x, int y, int maxHeight, int columnStep,
                                     int iconScale, GuiWidget* parent)
    : GuiWidgetStack(x, y, 0, 8, maxHeight, columnStep, 1, parent), iconSheet(iconSheet), homeX(x), homeY(y),
      iconScale(iconScale)
{
    type = T_WINDOW_SHIPBUFS;
}

void GuiWindowShipBufs::setBuffs(const ShipBuf* list)
{
    iconTimes.clear();
    for (const ShipBuf* buff = list; buff != nullptr; buff = buff->next)
        iconTimes.push_back(buff->time);
}

} // namespace CVClient
