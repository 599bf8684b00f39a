#pragma once
// Picture widgets of the older interface: a sheet frame (plain, sized,
// tinted, framed on hover), an image that follows an int elsewhere (also the
// player portrait), a coloured square, a small ship view with hoverable hull
// and drive, and the HUD's gauges (icon bar). The cursor is in
// gui_widget_cursor.h.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <functional>
#include <string>

class SpriteSheet;

namespace CVClient {

class GuiWidgetImage : public GuiWidget {
public:
    // At (0, 1), frame 1, 62 x 62 drawn at 62 x 62, hover frame on, no sheet.
    GuiWidgetImage();
    // Drawn at natural size.
    GuiWidgetImage(int x, int y, int w, int h, SpriteSheet* sheet, int frame, bool showHoverFrame, GuiWidget* parent);
    // Sized as the whole sheet (0 x 0 without one).
    GuiWidgetImage(int x, int y, SpriteSheet* sheet, int frame, bool showHoverFrame, GuiWidget* parent);

    void draw(float elapsed, int parentX, int parentY) override;
    // The tooltip hover test, also while hidden; then whether hovered.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    void setFrame(int n) { frame = n; }
    int getFrame() const { return frame; }
    void setSheet(SpriteSheet* newSheet) { sheet = newSheet; }
    void setShowHoverFrame(bool value) { showHoverFrame = value; }
    void setTinted() { tinted = true; }
    // The palette entry of the index (white outside the palette).
    void setTintIndex(int index);
    void setBorder(sf::Color colour);
    void setScale128();

    bool tinted = false;
    bool bordered = false;
    sf::Color borderColor;
    int frame = 1;
    // 0 x 0: natural size; else pixels (plain) or percent (tinted).
    int scaleW = 0;
    int scaleH = 0;
    sf::Color tint;
    int hovered = 0;
    bool showHoverFrame = false;
    // Not owned.
    SpriteSheet* sheet = nullptr;
};

// An image whose frame follows a watched int; in portrait mode the int picks
// a portrait picture. Optionally clickable.
class GuiWidgetImageWatch : public GuiWidgetImage {
public:
    explicit GuiWidgetImageWatch(int* watched);
    GuiWidgetImageWatch(int x, int y, int w, int h, SpriteSheet* sheet, int frame, bool showHoverFrame,
                        GuiWidget* parent, int* watched);
    // At (52, 40), frame 1, no sheet, no hover frame, watching the HUD's
    // portrait number.
    GuiWidgetImageWatch();

    // Follows the watched value and takes a click (also while hidden), then
    // the image's update.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
    // Follows the watched value.
    void refresh();
    void setClickValueZero() { clickValue = 0; }
    // The HUD's portrait click callback.
    void setDefaultOnClick();

    bool portraitMode = false;
    // Not owned; may be null.
    int* watched = nullptr;
    int clickValue = -1;
    void (*onClick)(int value) = nullptr;
};

// The portrait picture a watched portrait number shows: n - 1 for 1 .. 20,
// else 20.
int portraitIndexFor(int n);

// A coloured square at (quadX, quadY) from the parent offset.
class GuiWidgetDrawQuad : public GuiWidget {
public:
    // At (441, 110), 32 x 32, filled.
    GuiWidgetDrawQuad(sf::Color colour, GuiWidget* parent);
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float, GuiMouseState*, int, int) override {}

    static constexpr int quadX = 441;
    static constexpr int quadY = 110;
    static constexpr int quadW = 32;
    static constexpr int quadH = 32;
    static constexpr bool filled = true;
    sf::Color quadColor;
};

// A ship of the ship table drawn small, its hull and drive items hoverable
// and clickable.
class GuiWidgetDrawShip : public GuiWidget {
public:
    using RowCallback = std::function<void(GuiWidgetDrawShip* view, GuiMouseState* mouse)>;

    GuiWidgetDrawShip(int x, int y);
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The ship table entry shown.
    int slot = 1;
    bool hoveringItem = false;
    RowCallback onDriveClick;
    RowCallback onHullClick;
};

// The label of a gauge of the kind (Shields, cloak, Power, Psi, Crew, Hull);
// "" for other kinds.
std::string gaugeLabel(int kind, int current, int maximum);

// A small gauge: icon, bar and label.
class GuiWidgetIconBar : public GuiWidget {
public:
    // At (12, 0), 47 x 8, the "graphic_text" sheet as icon sheet.
    GuiWidgetIconBar(int kind, int* maximum, int* current, sf::Color barColor);
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
    void setMaximumValue(int n);

    // 0 normal, 1 hovered, 2 button down.
    int barState = 0;
    sf::Color barColor;
    // Not owned; may be null.
    int* current = nullptr;
    // The gauge's kind, also its icon frame.
    int kind = 0;
    int* maximum = nullptr;
    SpriteSheet* iconSheet = nullptr;
};

} // namespace CVClient
