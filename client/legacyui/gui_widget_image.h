#pragma once
// The HUD's picture widgets: the image that follows a watched number (the
// portraits), the icon gauge beside the ship's values and the view of the
// player's ship.
//
// Stand-ins until those widgets are built: each keeps what it is given and
// draws nothing; the image takes its click. Main thread only.

#include "client/legacyui/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <functional>

class SpriteSheet;

namespace CVClient {

// An image whose frame follows a watched int; in portrait mode the int picks
// a portrait picture. Optionally clickable.
class GuiWidgetImageWatch : public GuiWidget {
public:
    GuiWidgetImageWatch(int x, int y, int w, int h, SpriteSheet* sheet, int frame, bool showHoverFrame,
                        GuiWidget* parent, int* watched);
    // At (52, 40), frame 1, no sheet, no hover frame, watching the HUD's
    // portrait number.
    GuiWidgetImageWatch();

    void draw(float elapsed, int parentX, int parentY) override;
    // Follows the watched value and takes a click (also while hidden).
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
    // Follows the watched value.
    void refresh();
    void setClickValueZero() { clickValue = 0; }

    SpriteSheet* sheet = nullptr;
    int frame = 1;
    bool portraitMode = false;
    // Not owned; may be null.
    int* watched = nullptr;
    int clickValue = -1;
    void (*onClick)(int value) = nullptr;
};

// The portrait picture a watched portrait number shows: n - 1 for 1 .. 20,
// else 20.
int portraitIndexFor(int n);

// A gauge of the player's ship: its icon and a bar of current / maximum.
class GuiWidgetIconBar : public GuiWidget {
public:
    GuiWidgetIconBar(int kind, int* maximum, int* current, sf::Color barColor);
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The gauge's kind, also its icon frame.
    int kind = 0;
    int* maximum = nullptr;
    int* current = nullptr;
    sf::Color barColor;
};

// The view of a ship of the ship table.
class GuiWidgetDrawShip : public GuiWidget {
public:
    using RowCallback = std::function<void(GuiWidgetDrawShip* view, GuiMouseState* mouse)>;

    GuiWidgetDrawShip(int x, int y);
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The ship table entry shown.
    int slot = 1;
    RowCallback onDriveClick;
    RowCallback onHullClick;
};

} // namespace CVClient
