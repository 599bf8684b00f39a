#pragma once
// A ship's buff panel of the older interface ("client_buf" for the player,
// "scan_gui" for the scanned ship): one buff icon per buff of a list.
//
// Stand-in: the icons' own remaining times; the icons, the stack and the
// cloak picture come with the window.

#include "client/legacyui/gui_widget.h"

#include <cstdint>
#include <vector>

struct ShipBuf;

namespace CVClient {

class GuiWindowShipBufs : public GuiWidget {
public:
    GuiWindowShipBufs();
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Rebuilds one icon per buff of the list.
    void setBuffs(const ShipBuf* list);

    // Each icon's own remaining time, in list order.
    std::vector<std::int32_t> iconTimes;
};

} // namespace CVClient
