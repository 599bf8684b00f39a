/*
 * Builds the event wrapper and stores the flags for consumed input. Each Processed setter first
 * offers the new value to the watcher and stores it last; the keyboard and mouse setters clear the
 * given feature's input state in between. Passing false changes only the flag and leaves the
 * feature alone.
 */
#include "client/gui/gui_event.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/gui_watcher.h"

#include <cstring>

namespace CVAClient {

GuiEvent::GuiEvent() : handled_(false)
{
    // The event's data is a union, so the whole object is zeroed, not one member. The type is set
    // afterwards, as the memset would overwrite it.
    std::memset(static_cast<void*>(&event_), 0, sizeof(event_));
    event_.type = sf::Event::Closed;
}

GuiEvent::GuiEvent(const sf::Event& event, bool handled) : handled_(handled), event_(event) {}

GuiEvent::~GuiEvent() = default;

namespace {

// Pushes the value only while the watcher shows "GUI".
void pushProcessed(const char* name, const bool& value)
{
    if (GuiWatcher::isShowing("GUI"))
        GuiWatcher::setValue(value, name, "GUI");
}

} // namespace

void Processed::setKeyboard(const bool& value, GuiFeatureAccessible* feature)
{
    pushProcessed("Processed::keyboard", value);
    if (value && feature != nullptr) {
        feature->setKeyCode(-1);
        feature->setKeyboardButton(KeyboardButton::None);
    }
    keyboard_ = value;
}

void Processed::setMouse(const bool& value, GuiFeatureAccessible* feature)
{
    pushProcessed("Processed::mouse", value);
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

namespace CVAClient {

void Processed::setText(const bool& value)
{
    pushProcessed("Processed::text", value);
    text_ = value;
}

void Processed::setTouch(const bool& value)
{
    pushProcessed("Processed::touch", value);
    touch_ = value;
}

} // namespace CVAClient
