#pragma once
// The radar window of the older interface ("radar").
//
// Stand-in: the range and zoom the game screen gives it each frame, and what
// the HUD build hands it to draw with (the marker sheet, the scan beacon's two
// pulse counters); the radar picture comes with the window.

#include "client/legacyui/gui_widget.h"

class SpriteSheet;

namespace CVClient {

class GuiWidgetContainer;

class GuiWindowRadar : public GuiWidget {
public:
    GuiWindowRadar();
    // At (296, 5) in the parent, 128 x 128.
    explicit GuiWindowRadar(GuiWidgetContainer* parent);
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    int range = 0;
    // 2 .. 4; the HUD's zoom buttons cycle it.
    int zoom = 4;
    // The scan beacon is shown; the HUD's Scan button flips it.
    bool beacon = false;
    // The bitmap-font sheet with its icon frames ("graphic_text"); not owned.
    SpriteSheet* markerSheet = nullptr;
    // The scan beacon's two pulse counters, which the game tick advances;
    // not owned, null until the HUD hands them over.
    const int* pulse1 = nullptr;
    const int* pulse2 = nullptr;
};

} // namespace CVClient
