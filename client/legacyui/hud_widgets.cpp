// The stand-in widgets the game screen reaches by name: they keep their
// values and draw nothing.
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/starnet_ships.h"

namespace CVClient {

GuiWindowRadar::GuiWindowRadar() : GuiWidget(0, 0) { type = T_WINDOW_RADAR; }
void GuiWindowRadar::draw(float, int, int) {}
void GuiWindowRadar::update(float, GuiMouseState*, int, int) {}

GuiWindowShipBufs::GuiWindowShipBufs() : GuiWidget(0, 0) {}
void GuiWindowShipBufs::draw(float, int, int) {}
void GuiWindowShipBufs::update(float, GuiMouseState*, int, int) {}

void GuiWindowShipBufs::setBuffs(const ShipBuf* list)
{
    iconTimes.clear();
    for (const ShipBuf* buff = list; buff != nullptr; buff = buff->next)
        iconTimes.push_back(buff->time);
}

} // namespace CVClient
