#pragma once
// The keys that scroll a list or a text block, shared by both: the key of
// the accessible feature maps to one move, taken on its release (while the
// keyboard is not yet processed this frame) or while it is held.

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/gui_event.h"

#include <SFML/Window/Keyboard.hpp>

#include <string>

namespace CVAClient {

enum class ScrollKey { None, Start, End, Down, Up, PageUp, PageDown };

inline ScrollKey scrollKeyOf(const int& key)
{
    switch (key) {
    case sf::Keyboard::A:
    case sf::Keyboard::BackSpace:
    case sf::Keyboard::Home:
    case sf::Keyboard::Left: return ScrollKey::Start;
    case sf::Keyboard::D:
    case sf::Keyboard::Space:
    case sf::Keyboard::End:
    case sf::Keyboard::Right: return ScrollKey::End;
    case sf::Keyboard::S:
    case sf::Keyboard::Add:
    case sf::Keyboard::Down: return ScrollKey::Down;
    case sf::Keyboard::W:
    case sf::Keyboard::Subtract:
    case sf::Keyboard::Up: return ScrollKey::Up;
    case sf::Keyboard::PageUp: return ScrollKey::PageUp;
    case sf::Keyboard::PageDown: return ScrollKey::PageDown;
    default: return ScrollKey::None;
    }
}

// Whether the feature's key acts now: released while the keyboard is not
// yet processed this frame, or held past the hold delay. The slider steps
// by the same rule.
inline bool keyActsNow(const GuiFeatureAccessible& accessible)
{
    const KeyboardButton state = accessible.getKeyboardButton();
    return (state == KeyboardButton::Up && !Processed::getKeyboard())
           || (state == KeyboardButton::Down && accessible.isKeyHeld());
}

// The move the feature's key asks for now; None when no key acts.
inline ScrollKey pendingScrollKey(const GuiFeatureAccessible& accessible)
{
    return keyActsNow(accessible) ? scrollKeyOf(accessible.getKeyCode()) : ScrollKey::None;
}

// After a move on a release, the keyboard is processed for this frame.
inline void finishScrollKey(GuiFeatureAccessible& accessible, const ScrollKey& move)
{
    if (move != ScrollKey::None && accessible.getKeyboardButton() == KeyboardButton::Up)
        Processed::setKeyboard(true, &accessible);
}

// The tooltip that explains these keys; subject is "list" or "text".
inline std::string scrollNavigationHelp(const std::string& subject)
{
    return "Navigation:\n"
           "MouseWheelDown/S/Down/Add = Scroll down by one line\n"
           "MouseWheelUp/W/Up/Subtract = Scroll up by one line\n"
           "Shift + MouseWheelDown/S/Down/Add = Scroll down by half page\n"
           "Shift + MouseWheelUp/W/Up/Subtract = Scroll up by half page\n"
           "Ctrl + MouseWheelDown/S/Down/Add = Scroll down by one page\n"
           "Ctrl + MouseWheelUp/W/Up/Subtract = Scroll up by one page\n"
           "Alt + MouseWheelDown/S/Down/Add = Scroll down by two pages\n"
           "Alt + MouseWheelUp/W/Up/Subtract = Scroll up by two pages\n"
           "PageDown = Scroll down by one page\n"
           "PageUp = Scroll up by one page\n"
           "End/D/Right/Space = Scroll down to end of "
           + subject + "\nHome/A/Left/Backspace = Scroll up to begin of " + subject + "\n";
}

} // namespace CVAClient
