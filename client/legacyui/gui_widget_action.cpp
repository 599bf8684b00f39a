#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_container.h"

#include <utility>

namespace CVClient {

GuiWidgetAction::GuiWidgetAction(std::string name, GuiWidgetContainer* parent)
    : GuiWidget(0, 0, parent), actionName(std::move(name))
{
    type = T_WIDGET_ACTION;
    w = 250;
    h = 12;
}

void GuiWidgetAction::draw(float, int, int) {}

void GuiWidgetAction::update(float, GuiMouseState*, int, int) {}

} // namespace CVClient
