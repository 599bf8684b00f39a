#pragma once
// The mouse cursor of the older interface and the holder of every shown
// tooltip: it follows the mouse, draws a carried item's picture or the game
// screen's cursor frame, the debug cross-hair, and last the held tooltip.
// The default cursor (frame 1) is not drawn here: the newer interface's
// cursor layer shows instead.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <functional>

class SpriteSheet;

namespace CVClient {

// Shows (true) or hides the newer interface's cursor layer while the older
// interface draws its own cursor; nothing before that interface is loaded.
void showNewerCursorLayer(bool shown);

class GuiWidgetCursor : public GuiWidget {
public:
    // At (0, 0), 32 x 32, the "graphic_object" sheet for carried items. Frees
    // its own tooltip record: it only ever borrows the records of hovered
    // widgets.
    explicit GuiWidgetCursor(SpriteSheet* cursorSheet);
    // Leaves the borrowed record to its owner.
    ~GuiWidgetCursor() override;

    // The carried item's picture, else the cursor frame; the cross-hair with
    // debug drawing; then the held tooltip.
    void draw(float elapsed, int parentX, int parentY) override;
    // Follows the mouse.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // A carried item's picture (0: none) and its colour.
    void setItemIcon(int frame, sf::Color colour);
    // No item, the default cursor, white; the newer cursor layer shows.
    void reset();
    // The game cursor's mode (its frame: 1 the pointer, 3 to 6 the move
    // cursor) and colour, no item; the newer cursor layer shows only for the
    // pointer, mode 1.
    void applyCursorMode(int mode, sf::Color colour);

    int itemIcon = 0;
    // Not owned.
    SpriteSheet* cursorSheet = nullptr;
    SpriteSheet* itemSheet = nullptr;
    int unused1 = 0;
    int cursorFrame = 1;
    int unused2 = 1;
    int unused3 = 0;
    int unused4 = 0;
    sf::Color iconColor = sf::Color::Black;
};

} // namespace CVClient
