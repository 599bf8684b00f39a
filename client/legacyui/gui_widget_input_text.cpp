#include "client/legacyui/gui_widget_input_text.h"

namespace CVClient {

GuiWidgetInputText::GuiWidgetInputText(void* fieldOwner, SpriteSheet* fieldSheet, int x, int y, int width,
                                       bool digitsOnly, GuiWidget* parent)
    : GuiWidget(x, y, parent), sheet(fieldSheet), owner(fieldOwner), numberLock(digitsOnly)
{
    type = T_WIDGET_INPUTTEXT;
    w = width + 8;
    h = 16;
}

void GuiWidgetInputText::draw(float, int, int) {}

void GuiWidgetInputText::update(float, GuiMouseState*, int, int) {}

GuiWidgetInputPassword::GuiWidgetInputPassword(void* fieldOwner, SpriteSheet* fieldSheet, int x, int y, int width,
                                               bool digitsOnly, GuiWidget* parent)
    : GuiWidgetInputText(fieldOwner, fieldSheet, x, y, width, digitsOnly, parent)
{
    type = T_WIDGET_INPUTPASSWORD;
}

} // namespace CVClient
