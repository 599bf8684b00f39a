#pragma once
// The modifier keys as the interface reads them at the moment of a call
// (either key of a pair counts). One seam: tests install their own source.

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
    static void setSource(std::function<KeyboardModifiers()> source);
};

} // namespace CVAClient
