#pragma once
// The paint shop ("paint"): a preview of the player's ship tinted in the
// chosen hull and drive colours and two grids of thirty numbered swatches
// (palette colours 3 .. 32), one for the hull and one for the drive. The
// window set adds the headings and Accept and Cancel; Accept sends the
// choice.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

namespace CVClient {

// Where swatch n (3 .. 32) of block 1 (hull) or 2 (drive) stands, for a
// window drawn at (X, Y).
struct SwatchPoint {
    int x = 0;
    int y = 0;
    bool operator==(const SwatchPoint&) const = default;
};
SwatchPoint paintSwatchPoint(int windowX, int windowY, int block, int colour);

class GuiWindowShopPaint : public GuiWindow {
public:
    static constexpr int firstSwatch = 3;
    static constexpr int lastSwatch = 32;
    // 285 x 200 at (413, 227), frame style 3, draggable, no parent; both
    // colours 3.
    explicit GuiWindowShopPaint(GuiWindowManager* manager);

    // The window, the tinted ship, and both swatch grids; a colour of 0
    // takes the ship's own first.
    void draw(float elapsed, int parentX, int parentY) override;
    // The window's update; remembers the mouse for the swatches.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
    // Also resets both colours to 0 (the ship's own, at the next draw).
    void setVisible(bool visible) override;

    int hullColor = 3;
    int driveColor = 3;
    // The mouse as the last update saw it.
    int mouseX = -1;
    int mouseY = -1;
    bool mouseHeld = false;
};

} // namespace CVClient
