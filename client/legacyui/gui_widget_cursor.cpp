/*
 * Draws the older interface's cursor at the mouse position and switches the newer interface's
 * cursor layer on or off to match. A carried item's picture takes the place of the cursor frame,
 * and both share one colour.
 */
#include "client/legacyui/gui_widget_cursor.h"

#include "client/asset/graphic_slots.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"
#include "client/legacyui/palette.h"
#include "client/stretch/canvas.h"

namespace CVClient {

void showNewerCursorLayer(bool shown)
{
    if (CVAClient::GuiWidget* cursorLayer = CVAClient::Gui::layer(4))
        shown ? cursorLayer->show() : cursorLayer->hide();
}

GuiWidgetCursor::GuiWidgetCursor(SpriteSheet* sheet) : GuiWidget(0, 0), cursorSheet(sheet), itemSheet(graphic_object)
{
    type = T_WIDGET_CURSOR;
    w = 32;
    h = 32;
    delete tooltip;
    tooltip = nullptr;
}

// This runs before the base destructor, which therefore finds null and not another widget's
// record.
GuiWidgetCursor::~GuiWidgetCursor() { tooltip = nullptr; }

void GuiWidgetCursor::draw(float, int parentX, int parentY)
{
    const int px = parentX + x;
    const int py = parentY + y;
    if (itemIcon != 0) {
        Canvas::tinted(itemSheet, px - 15, py - 15, itemIcon, iconColor);
    } else if (cursorFrame != 1) {
        // Frame 2 is laid under every cursor frame drawn here.
        Canvas::tinted(cursorSheet, px - 10, py - 10, 2, iconColor);
        Canvas::tinted(cursorSheet, px - 10, py - 10, cursorFrame, iconColor);
    }
    if (debugDrawing) {
        Canvas::line(px, 0, px, py, colorWhite);
        Canvas::line(0, py, px, py, colorWhite);
    }
    drawTooltip();
}

void GuiWidgetCursor::update(float, GuiMouseState* mouse, int, int)
{
    if (!mouse)
        return;
    x = mouse->x;
    y = mouse->y;
}

void GuiWidgetCursor::setItemIcon(int frame, sf::Color colour)
{
    // The cursor frame and the newer layer stay as they are, so passing frame 0 brings the earlier
    // cursor frame back.
    itemIcon = frame;
    iconColor = colour;
}

void GuiWidgetCursor::reset()
{
    itemIcon = 0;
    cursorFrame = 1;
    iconColor = colorWhite;
    showNewerCursorLayer(true);
}

void GuiWidgetCursor::applyCursorMode(int mode, sf::Color colour)
{
    cursorFrame = mode;
    itemIcon = 0;
    iconColor = colour;
    showNewerCursorLayer(cursorFrame == 1);
}

} // namespace CVClient
