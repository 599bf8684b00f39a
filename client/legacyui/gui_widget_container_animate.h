#pragma once
// The sliding bottom panel ("bottom_panel"): a container that slides down off
// the screen and hides, and on the next toggle shows and slides back. A full
// slide takes about a quarter of a second at any frame rate. While it moves
// and while it is shown, its draw publishes the game screen's panel offset.

#include "client/legacyui/gui_widget_container.h"

namespace CVClient {

class GuiWidgetContainerAnimate : public GuiWidgetContainer {
public:
    // Slides between (x, y) and (toX, the game screen's height), in steps of a
    // quarter of the way; at rest at (x, y). No parent.
    GuiWidgetContainerAnimate(int x, int y, int toX);
    // At (x, y), with no slide: every slide field 0, at rest included.
    GuiWidgetContainerAnimate(int x, int y, GuiWidgetContainer* parent);

    // Nothing while hidden. Moves, publishes the panel offset, then draws the
    // children unless the move has just hidden the panel.
    void draw(float elapsed, int parentX, int parentY) override;

    // Only at rest: starts the next slide, shows the panel and flips the
    // in-game menu's slide flag and state.
    void toggle();

    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    // 0: the next slide goes to "to"; 1: back to "from".
    int direction = 0;
    // Not 0 while not moving.
    int atRest = 0;
    int stepX = 0;
    int stepY = 0;
};

} // namespace CVClient
