#pragma once
// The radar window of the older interface ("radar").
//
// Stand-in: the range and zoom the game screen gives it each frame; the
// radar picture comes with the window.

#include "client/legacyui/gui_widget.h"

namespace CVClient {

class GuiWindowRadar : public GuiWidget {
public:
    GuiWindowRadar();
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    int range = 0;
    int zoom = 0;
    // The scan beacon is shown; the radar's "Scan" button flips it.
    bool beacon = false;
};

} // namespace CVClient
