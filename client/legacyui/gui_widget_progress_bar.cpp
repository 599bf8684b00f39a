#include "client/legacyui/gui_widget_progress_bar.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/palette.h"
#include "client/stretch/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace CVClient {

namespace {

// A float truncated toward zero, held to the int range (NaN gives 0).
int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// A step the slider can divide by and multiply with.
bool usableStep(float step) { return step != 0.0f && std::isfinite(step); }

} // namespace

// --- Progress bar -----------------------------------------------------------------------------

GuiWidgetProgressBar::GuiWidgetProgressBar(SpriteSheet* sheet, int x, int y, int w, int h, int given,
                                           unsigned max, int, const unsigned* value, sf::Color fillColor,
                                           sf::Color backColor, int, GuiWidget* parent)
    : GuiWidget(x, y, parent), sheet(sheet), flag(given), max(max), value(value), fillColor(fillColor),
      backColor(backColor)
{
    type = T_WIDGET_PROGRESSBAR;
    this->w = w;
    this->h = h;
}

int GuiWidgetProgressBar::filledWidth(int width, unsigned value, unsigned max)
{
    if (max == 0 || width <= 0)
        return 0;
    // 64 bits: the product overflows 32 bits with experience totals.
    return static_cast<int>(std::uint64_t(width) * std::min(value, max) / max);
}

void GuiWidgetProgressBar::draw(float, int parentX, int parentY)
{
    // A bar of negative width draws nothing: the fill's product, taken in
    // unsigned arithmetic, would turn the width into some four billion
    // pixels and paint a fill across the whole screen.
    if (!visible || w < 0)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    Canvas::stretched(sheet, ax, ay, w, h, 2, backColor);
    if (max != 0 && value)
        Canvas::stretched(sheet, ax, ay, filledWidth(w, *value, max), h, 6, fillColor);
}

void GuiWidgetProgressBar::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    hoverTooltip(mouse, parentX, parentY);
}

// --- Slider -----------------------------------------------------------------------------------

GuiWidgetSlider::GuiWidgetSlider(int, int, int x, int y, int width, int min, int max, int, GuiWidget* parent)
    : GuiWidget(x, y, parent), sheet(graphic_frame_small), min(0),
      max(static_cast<int>(std::int64_t(max) - min)),
      step(static_cast<float>(std::int64_t(max) - min) / static_cast<float>(width))
{
    type = T_WIDGET_SLIDER;
    w = width + 16;
    h = 16;
}

void GuiWidgetSlider::setRange(int newMax, int newMin)
{
    if (link) {
        link->setMaxValue(newMax);
        link->setMinValue(newMin);
    }
    max = newMax;
    min = newMin;
    step = static_cast<float>(std::int64_t(max) - min) / static_cast<float>(w);
}

int GuiWidgetSlider::getValue() const
{
    if (!linked())
        return value;
    return link->getInt();
}

void GuiWidgetSlider::writeLink(int n)
{
    if (linked())
        link->setInt(n);
}

void GuiWidgetSlider::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    std::vector<Canvas::Tile> track;
    for (int i = 0; i < w - 2; i += 16)
        track.push_back({ax + 8 + i, ay + 16, 68, sf::Color(255, 255, 255, 255)});
    Canvas::tiles(sheet, track);
    if (min == max || !usableStep(step))
        return;
    const float p = static_cast<float>(std::min(value, max) - min) / step;
    Canvas::box(ax + 9, ay + 23, toInt(p + 6.0), 3, true, colorGreen);
    Canvas::frame(sheet, toInt(static_cast<float>(ax + 8) + p), ay + 16, 67);
}

void GuiWidgetSlider::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible || !mouse)
        return;
    const int tx = parentX + x + 8;
    const int ty = parentY + y + 16;
    const int mx = mouse->x;
    const int my = mouse->y;
    // Without a usable step (an empty range or no width) nothing is taken
    // from the mouse; the value only follows the field. Dividing by a zero
    // step gives an infinite knob position, and turning that into an int is
    // undefined (a knob anywhere, a value from nowhere).
    const bool canSlide = usableStep(step);
    const bool onRow = ty < my && my < ty + 16;
    if (mouse->leftEvent == 1) {
        if (canSlide) {
            const double knobAt = static_cast<double>(static_cast<float>(value - min) / step) + tx;
            const int knob = toInt(knobAt);
            if (knob < mx && mx < knob + 16 && onRow) {
                dragging = true;
                grabOffset = toInt(mx - knobAt);
            } else if (onRow && tx < mx && mx <= tx + w) {
                grabOffset = 0;
                const int picked = toInt(static_cast<float>(mx - tx) * step);
                std::int64_t v = std::int64_t(picked) + min;
                v = std::max<std::int64_t>(std::min<std::int64_t>(v, max), min);
                value = static_cast<int>(v);
                writeLink(value);
            }
        }
    } else if (mouse->leftEvent == 2 || mouse->leftHeld == 0) {
        dragging = false;
        grabOffset = 0;
    }
    if (dragging && canSlide) {
        const std::int64_t v =
            std::int64_t(toInt(static_cast<float>(std::int64_t(mx) - grabOffset - tx) * step)) + min;
        if (v > max) {
            writeLink(max);
            value = max;
        } else if (v < min) {
            writeLink(min);
            value = min;
        } else {
            value = static_cast<int>(v);
            writeLink(value);
        }
    } else if (linked()) {
        value = link->getInt();
    }
}

} // namespace CVClient
