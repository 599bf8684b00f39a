#pragma once
// A ship's buff panel of the older interface ("client_buf" for the player's
// own buffs along the left edge, and the scan window's stack for the scanned
// ship): a column of buff icons, one per buff of the list it was last given.
// The window keeps its own copies of that list, and every icon points at a
// copy, so no icon ever reads a record the world may free (a buff that ends,
// a slot reused by another ship).
//
// Main thread only.

#include "client/legacyui/gui_widget_stack.h"
#include "client/world/starnet_ships.h"

#include <memory>
#include <vector>

class SpriteSheet;

namespace CVClient {

class GuiWidgetBuf;

class GuiWindowShipBufs : public GuiWidgetStack {
public:
    // At (0, 0) without a sheet or parent.
    GuiWindowShipBufs();
    // At (x, y): icons 8 pixels apart down a column, a second column
    // columnStep to the right once maxHeight is passed; each icon iconScale
    // percent of the sheet's frame size.
    GuiWindowShipBufs(SpriteSheet* iconSheet, int x, int y, int maxHeight, int columnStep, int iconScale,
                      GuiWidget* parent);
    ~GuiWindowShipBufs() override;

    // Shows exactly the list (null: none). Icons are added only up to the
    // longest list so far; slots past the list stay as blank icons.
    void setBuffs(const ShipBuf* list);

    // Nothing while the player's ship has no id or no positive x; the cloak
    // marker above a 32-pixel sheet's column while the player is cloaked.
    void draw(float elapsed, int parentX, int parentY) override;

    SpriteSheet* iconSheet = nullptr;
    int homeX = 0;
    int homeY = 0;
    int maxHeight = 0;
    int columnStep = 0;
    int iconScale = 100;
    // Same length, never shrinking; icon i shows copy i. The icons are also
    // the stack's children, which the stack deletes.
    std::vector<std::unique_ptr<ShipBuf>> buffCopies;
    std::vector<GuiWidgetBuf*> buffIcons;
};

} // namespace CVClient
