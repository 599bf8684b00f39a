#include "client/gui/widget/gui_widget_cursor.h"

#include "client/gui/feature/gui_feature_texturable.h"

namespace CVAClient {

GuiWidgetCursor::GuiWidgetCursor(const std::string& name, GuiWidget* parent)
    : GuiWidget(name, parent), color_(255, 255, 255, 255)
{
    setEnabled(true, false);
    setSize(32, 32);
    // The item picture shown while an item is dragged; off until a drag.
    getTexturable()->setEnabled(false);
    type_ = GuiType::WidgetCursor;
    setVisible(true, false);
    palette_ = {sf::Color(255, 255, 255), sf::Color(0, 0, 0),     sf::Color(255, 0, 0),
                sf::Color(0, 255, 0),     sf::Color(0, 0, 255),   sf::Color(255, 255, 0),
                sf::Color(255, 0, 255),   sf::Color(0, 255, 255), sf::Color(0, 0, 0, 0)};
}

GuiWidgetCursor::~GuiWidgetCursor() = default;

} // namespace CVAClient
