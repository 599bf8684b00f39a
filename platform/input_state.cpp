#include "platform/input_state.h"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Window.hpp>

#include <chrono>
#include <cstdlib>
#include <mutex>

// Last: the X headers define macros (None, Status, Bool) that clash with
// ordinary names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The longest a batch serves when the window's events are not read.
constexpr auto longestBatch = std::chrono::milliseconds(100);

// The X key symbol the window library looks for when asked about the key;
// 0 for a code it does not know.
KeySym keySymbolOf(int key)
{
    using K = sf::Keyboard;
    if (key >= K::A && key <= K::Z)
        return XK_a + static_cast<KeySym>(key - K::A);
    if (key >= K::Num0 && key <= K::Num9)
        return XK_0 + static_cast<KeySym>(key - K::Num0);
    if (key >= K::F1 && key <= K::F15)
        return XK_F1 + static_cast<KeySym>(key - K::F1);
    switch (key) {
    case K::Escape: return XK_Escape;
    case K::LControl: return XK_Control_L;
    case K::LShift: return XK_Shift_L;
    case K::LAlt: return XK_Alt_L;
    case K::LSystem: return XK_Super_L;
    case K::RControl: return XK_Control_R;
    case K::RShift: return XK_Shift_R;
    case K::RAlt: return XK_Alt_R;
    case K::RSystem: return XK_Super_R;
    case K::Menu: return XK_Menu;
    case K::LBracket: return XK_bracketleft;
    case K::RBracket: return XK_bracketright;
    case K::Semicolon: return XK_semicolon;
    case K::Comma: return XK_comma;
    case K::Period: return XK_period;
    case K::Quote: return XK_apostrophe;
    case K::Slash: return XK_slash;
    case K::Backslash: return XK_backslash;
    case K::Tilde: return XK_grave;
    case K::Equal: return XK_equal;
    case K::Hyphen: return XK_minus;
    case K::Space: return XK_space;
    case K::Enter: return XK_Return;
    case K::Backspace: return XK_BackSpace;
    case K::Tab: return XK_Tab;
    case K::PageUp: return XK_Prior;
    case K::PageDown: return XK_Next;
    case K::End: return XK_End;
    case K::Home: return XK_Home;
    case K::Insert: return XK_Insert;
    case K::Delete: return XK_Delete;
    case K::Add: return XK_KP_Add;
    case K::Subtract: return XK_KP_Subtract;
    case K::Multiply: return XK_KP_Multiply;
    case K::Divide: return XK_KP_Divide;
    case K::Left: return XK_Left;
    case K::Right: return XK_Right;
    case K::Up: return XK_Up;
    case K::Down: return XK_Down;
    // The keypad's digits by their key symbols with Num Lock off.
    case K::Numpad0: return XK_KP_Insert;
    case K::Numpad1: return XK_KP_End;
    case K::Numpad2: return XK_KP_Down;
    case K::Numpad3: return XK_KP_Next;
    case K::Numpad4: return XK_KP_Left;
    case K::Numpad5: return XK_KP_Begin;
    case K::Numpad6: return XK_KP_Right;
    case K::Numpad7: return XK_KP_Home;
    case K::Numpad8: return XK_KP_Up;
    case K::Numpad9: return XK_KP_Prior;
    case K::Pause: return XK_Pause;
    default: return 0;
    }
}

// The pointer mask bit of the button; 0 for the extra buttons, whose state X
// does not report.
unsigned buttonMaskOf(int button)
{
    switch (button) {
    case sf::Mouse::Left: return Button1Mask;
    case sf::Mouse::Middle: return Button2Mask;
    case sf::Mouse::Right: return Button3Mask;
    default: return 0;
    }
}

// What the server answered in this batch, and on which connection. A
// connection other than the one that answered (a window on another display)
// asks again.
struct Snapshot {
    Display* display = nullptr;
    bool haveKeys = false;
    Clock::time_point keysTaken;
    char keys[32] = {};
    bool havePointer = false;
    Clock::time_point pointerTaken;
    // The window the position is relative to (the root window when only a
    // button was asked), the position and the button mask.
    ::Window pointerWindow = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
};

std::mutex snapshotLock;
Snapshot snapshot;

bool fresh(bool have, Clock::time_point taken) { return have && Clock::now() - taken < longestBatch; }

// The keymap of the batch on the display, asked for when the batch has none.
const char* keymapOn(Display* display)
{
    if (snapshot.display != display) {
        snapshot = Snapshot{};
        snapshot.display = display;
    }
    if (!fresh(snapshot.haveKeys, snapshot.keysTaken)) {
        XQueryKeymap(display, snapshot.keys);
        snapshot.haveKeys = true;
        snapshot.keysTaken = Clock::now();
    }
    return snapshot.keys;
}

bool heldIn(Display* display, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        return false;
    const char* keys = keymapOn(display);
    return (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1u;
}

// The pointer of the batch relative to the window (the root window for 0),
// asked for when the batch has none for it. A button needs no particular
// window: any answer of the batch tells them.
void pointerOn(Display* display, ::Window window)
{
    if (snapshot.display != display) {
        snapshot = Snapshot{};
        snapshot.display = display;
    }
    const bool anyWindow = window == 0;
    if (fresh(snapshot.havePointer, snapshot.pointerTaken) && (anyWindow || snapshot.pointerWindow == window))
        return;
    // A window asked for while the batch holds the root's answer (a button
    // asked without a window) asks again: the position is the window's.
    const ::Window asked = anyWindow ? DefaultRootWindow(display) : window;
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    XQueryPointer(display, asked, &root, &child, &rootX, &rootY, &x, &y, &mask);
    snapshot.havePointer = true;
    snapshot.pointerTaken = Clock::now();
    snapshot.pointerWindow = asked;
    snapshot.x = x;
    snapshot.y = y;
    snapshot.mask = mask;
}

// The connection of the OpenGL context current on this thread: the window
// library opens its windows and their contexts on one connection.
Display* windowDisplay() { return glXGetCurrentDisplay(); }

} // namespace

bool isKeyHeld(int key)
{
    if (key < 0 || key >= sf::Keyboard::KeyCount)
        return false;
    Display* display = windowDisplay();
    if (display == nullptr)
        return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
    const KeySym symbol = keySymbolOf(key);
    if (symbol == 0)
        return false;
    const std::lock_guard<std::mutex> guard(snapshotLock);
    return heldIn(display, symbol);
}

bool isKeySymbolHeld(unsigned long keySymbol)
{
    if (Display* display = windowDisplay()) {
        const std::lock_guard<std::mutex> guard(snapshotLock);
        return heldIn(display, keySymbol);
    }
    // No window on this thread: a connection for this one question.
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    Display* own = XOpenDisplay(nullptr);
    if (own == nullptr)
        return false;
    bool held = false;
    if (const KeyCode code = XKeysymToKeycode(own, keySymbol); code != 0) {
        char keys[32] = {};
        XQueryKeymap(own, keys);
        held = (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1u;
    }
    XCloseDisplay(own);
    return held;
}

bool isButtonHeld(int button, const sf::Window* window)
{
    if (button < 0 || button >= sf::Mouse::ButtonCount)
        return false;
    Display* display = windowDisplay();
    if (display == nullptr)
        return sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button));
    const unsigned bit = buttonMaskOf(button);
    if (bit == 0)
        return false;
    const std::lock_guard<std::mutex> guard(snapshotLock);
    pointerOn(display, window != nullptr ? static_cast<::Window>(window->getSystemHandle()) : 0);
    return (snapshot.mask & bit) != 0;
}

sf::Vector2i pointerPosition(const sf::Window& window)
{
    const sf::WindowHandle handle = window.getSystemHandle();
    if (handle == 0)
        return {};
    Display* display = windowDisplay();
    if (display == nullptr)
        return sf::Mouse::getPosition(window);
    const std::lock_guard<std::mutex> guard(snapshotLock);
    pointerOn(display, static_cast<::Window>(handle));
    return {snapshot.x, snapshot.y};
}

bool repeatHeldKeysWithoutReleases()
{
    Display* display = windowDisplay();
    if (display == nullptr)
        return false;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
    return supported == True;
}

void beginInputBatch()
{
    const std::lock_guard<std::mutex> guard(snapshotLock);
    snapshot.haveKeys = false;
    snapshot.havePointer = false;
}

} // namespace platform
