#pragma once
// A ship's buff panel of the older interface ("client_buf" for the player,
// "scan_gui" for the scanned ship): one buff icon per buff of a list.
//
// Stand-in: a stack in its two-column mode that keeps the icons' own
// remaining times; the icons and the cloak picture come with the window.

#include "client/legacyui/gui_widget_stack.h"

#include <cstdint>
#include <vector>

class SpriteSheet;
struct ShipBuf;

namespace CVClient {

class GuiWindowShipBufs : public GuiWidgetStack {
public:
    // At (0, 0) without a parent.
    GuiWindowShipBufs();
    // At (x, y): rows 8 apart, a second column columnStep to the right once
    // maxHeight is reached.
    GuiWindowShipBufs(SpriteSheet* iconSheet, int x, int y, int maxHeight, int columnStep, int iconScale,
                      GuiWidget* parent);

    // Rebuilds one icon per buff of the list.
    void setBuffs(const ShipBuf* list);

    // Each icon's own remaining time, in list order.
    std::vector<std::int32_t> iconTimes;
    SpriteSheet* iconSheet = nullptr;
    int homeX = 0;
    int homeY = 0;
    int iconScale = 100;
};

} // namespace CVClient
