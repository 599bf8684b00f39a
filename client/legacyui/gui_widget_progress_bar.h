#pragma once
// A horizontal bar filled in proportion to a live unsigned value, and a
// horizontal slider tied to a number field: it writes its value into the
// field and follows the field while not dragged.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

class SpriteSheet;

namespace CVClient {

class GuiWidgetInputText;

class GuiWidgetProgressBar : public GuiWidget {
public:
    // The first int is kept and not read; the flag and the last int are not
    // kept.
    GuiWidgetProgressBar(SpriteSheet* sheet, int x, int y, int w, int h, int ignored1, unsigned max, int flag,
                         const unsigned* value, sf::Color fillColor, sf::Color backColor, int ignored2,
                         GuiWidget* parent);

    void setMax(unsigned newMax) { max = newMax; }
    void setFillColor(sf::Color colour) { fillColor = colour; }
    void setBackColor(sf::Color colour) { backColor = colour; }

    // The background (frame 2), then the filled part (frame 6) stretched over
    // w x min(value, max) / max pixels.
    void draw(float elapsed, int parentX, int parentY) override;
    // The hover test only, also while hidden.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The pixels the fill covers for a value; 0 for a max of 0 or a width of
    // 0 or less.
    static int filledWidth(int width, unsigned value, unsigned max);

    SpriteSheet* sheet = nullptr;
    int flag = 0;
    int unused1 = 0;
    int unused2 = 0;
    int unused3 = 0;
    unsigned max = 0;
    const unsigned* value = nullptr;
    sf::Color fillColor;
    sf::Color backColor;
};

class GuiWidgetSlider : public GuiWidget {
public:
    // Width + 16 by 16; the range is kept relative to min (0 .. max - min),
    // on the "graphic_frame_small" sheet.
    GuiWidgetSlider(int ignored1, int ignored2, int x, int y, int width, int min, int max, int ignored3,
                    GuiWidget* parent);

    void setLinkedInput(GuiWidgetInputText* field) { link = field; }
    // The field's limits and this range; the step over the whole widget width.
    void setRange(int newMax, int newMin);
    // Without the link, value; else the field's number (0 for an empty text).
    int getValue() const;

    void draw(float elapsed, int parentX, int parentY) override;
    // A press on the knob starts a drag, a press on the track sets the value;
    // while dragging the value follows the mouse, else the linked field. The
    // press is left for others.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    int value = 0;
    SpriteSheet* sheet = nullptr;
    GuiWidgetInputText* link = nullptr;
    bool dragging = false;
    static constexpr bool useLink = true;
    int grabOffset = 0;
    int min = 0;
    int max = 0;
    // Value units per pixel.
    float step = 0.0f;

private:
    bool linked() const { return useLink && link; }
    void writeLink(int n);
};

} // namespace CVClient
