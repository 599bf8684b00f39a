#include "client/legacyui/gui_widget_cursor.h"

namespace CVClient {

GuiWidgetCursor::GuiWidgetCursor(SpriteSheet* sheet) : GuiWidget(0, 0), cursorSheet(sheet)
{
    type = T_WIDGET_CURSOR;
    w = 32;
    h = 32;
    delete tooltip;
    tooltip = nullptr;
}

GuiWidgetCursor::~GuiWidgetCursor() { tooltip = nullptr; }

void GuiWidgetCursor::draw(float, int, int) { drawTooltip(); }

void GuiWidgetCursor::update(float, GuiMouseState* mouse, int, int)
{
    if (!mouse)
        return;
    x = mouse->x;
    y = mouse->y;
}

} // namespace CVClient
