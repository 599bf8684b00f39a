#include "client/gui/gui_event.h"

#include "client/gui/feature/gui_feature_accessible.h"

#include <cstring>

namespace CVAClient {

GuiEvent::GuiEvent() : handled_(false)
{
    std::memset(static_cast<void*>(&event_), 0, sizeof(event_));
    event_.type = sf::Event::Closed;
}

GuiEvent::GuiEvent(const sf::Event& event, bool handled) : handled_(handled), event_(event) {}

GuiEvent::~GuiEvent() = default;

void Processed::setKeyboard(const bool& value, GuiFeatureAccessible* feature)
{
    if (value && feature != nullptr) {
        feature->setKeyCode(-1);
        feature->setKeyboardButton(KeyboardButton::None);
    }
    keyboard_ = value;
}

void Processed::setMouse(const bool& value, GuiFeatureAccessible* feature)
{
    if (value && feature != nullptr) {
        feature->setMouseButton(MouseButton::None);
        feature->setMouseButtonKey(MouseButtonKey::None);
        feature->setMousePosition(0, 0);
        feature->setMouseMove(MouseMove::None);
        feature->setMouseWheel(MouseWheel::None);
    }
    mouse_ = value;
}

} // namespace CVAClient
