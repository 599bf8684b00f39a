#include "client/gui/gui_keyboard.h"

#include "platform/input_state.h"
#include "platform/x11_display.h"

#include <SFML/Window/Keyboard.hpp>

namespace CVAClient {
namespace {

std::function<KeyboardModifiers()>& installedSource()
{
    static std::function<KeyboardModifiers()> source;
    return source;
}

// Whether the keyboard can be queried: asks until a display answered once,
// so a running client does not open a connection to the X server for every
// key it reads.
bool haveDisplay()
{
    static bool displayFound = false;
    if (!displayFound)
        displayFound = platform::canOpenX11Display();
    return displayFound;
}

std::function<bool(int)>& installedHeldSource()
{
    static std::function<bool(int)> source;
    return source;
}

bool held(sf::Keyboard::Key left, sf::Keyboard::Key right)
{
    return platform::isKeyHeld(left) || platform::isKeyHeld(right);
}

} // namespace

KeyboardModifiers GuiKeyboard::modifiers()
{
    if (installedSource())
        return installedSource()();
    KeyboardModifiers keys;
    // The keyboard query needs a display; without one nothing is held.
    if (!haveDisplay())
        return keys;
    keys.shift = held(sf::Keyboard::LShift, sf::Keyboard::RShift);
    keys.control = held(sf::Keyboard::LControl, sf::Keyboard::RControl);
    keys.alt = held(sf::Keyboard::LAlt, sf::Keyboard::RAlt);
    return keys;
}

void GuiKeyboard::setSourceForTesting(std::function<KeyboardModifiers()> source) { installedSource() = std::move(source); }

bool GuiKeyboard::isKeyHeld(const int& key)
{
    if (installedHeldSource())
        return installedHeldSource()(key);
    if (key < 0 || key >= sf::Keyboard::KeyCount || !haveDisplay())
        return false;
    return platform::isKeyHeld(key);
}

void GuiKeyboard::setHeldSourceForTesting(std::function<bool(int)> source) { installedHeldSource() = std::move(source); }

} // namespace CVAClient
