#pragma once
// The mouse cursor of the older interface, the holder of every shown tooltip.
//
// Stand-in: only what the widget base needs of it (its size, following the
// mouse, drawing the held tooltip); the cursor picture, the carried item's
// icon and the debug cross-hair come with the image and cursor widgets.

#include "client/legacyui/gui_widget.h"

class SpriteSheet;

namespace CVClient {

class GuiWidgetCursor : public GuiWidget {
public:
    // At (0, 0), 32 x 32. Frees its own tooltip record: it only ever borrows
    // the records of hovered widgets.
    explicit GuiWidgetCursor(SpriteSheet* cursorSheet);
    // Leaves the borrowed record to its owner.
    ~GuiWidgetCursor() override;

    // Ends with the held tooltip.
    void draw(float elapsed, int parentX, int parentY) override;
    // Follows the mouse.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The cursor picture; not owned.
    SpriteSheet* cursorSheet = nullptr;
};

} // namespace CVClient
