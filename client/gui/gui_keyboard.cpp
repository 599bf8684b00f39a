#include "client/gui/gui_keyboard.h"

#include "platform/x11_display.h"

#include <SFML/Window/Keyboard.hpp>

namespace CVAClient {
namespace {

std::function<KeyboardModifiers()>& installedSource()
{
    static std::function<KeyboardModifiers()> source;
    return source;
}

bool held(sf::Keyboard::Key left, sf::Keyboard::Key right)
{
    return sf::Keyboard::isKeyPressed(left) || sf::Keyboard::isKeyPressed(right);
}

} // namespace

KeyboardModifiers GuiKeyboard::modifiers()
{
    if (installedSource())
        return installedSource()();
    KeyboardModifiers keys;
    // The keyboard query needs a display; without one nothing is held.
    if (!platform::canOpenX11Display())
        return keys;
    keys.shift = held(sf::Keyboard::LShift, sf::Keyboard::RShift);
    keys.control = held(sf::Keyboard::LControl, sf::Keyboard::RControl);
    keys.alt = held(sf::Keyboard::LAlt, sf::Keyboard::RAlt);
    return keys;
}

void GuiKeyboard::setSource(std::function<KeyboardModifiers()> source) { installedSource() = std::move(source); }

} // namespace CVAClient
