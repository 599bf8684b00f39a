#pragma once
// The modifier keys as the interface reads them at the moment of a call
// (either key of a pair counts), and any single key held. One seam each:
// tests install their own sources.

#include <functional>

namespace CVAClient {

struct KeyboardModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class GuiKeyboard {
public:
    // The keys held now: from the installed source, else from the keyboard
    // once an X display has answered, else none.
    static KeyboardModifiers modifiers();
    // An empty function restores the keyboard.
    static void setSourceForTesting(std::function<KeyboardModifiers()> source);
    // Whether the key (an sf::Keyboard::Key) is held now, from the installed
    // source or the keyboard as above; keys outside SFML's range are never
    // held.
    static bool isKeyHeld(const int& key);
    // An empty function restores the keyboard.
    static void setHeldSourceForTesting(std::function<bool(int)> source);
};

} // namespace CVAClient
