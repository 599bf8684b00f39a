#pragma once
// The keyboard and the pointer as the X server of the game window reports
// them. One question of the whole keymap, and one of the pointer, serve a
// batch of the window's events: the answers to every key and button asked
// until the window's events are read again come from them, rather than one
// round trip to the server per key. The questions go over the window's own
// connection (the one of the OpenGL context current on the calling thread),
// so they follow the window to whichever display it was opened on. Without a
// current context (no window yet, a thread of its own) each question is
// asked on its own through the window library, as before.
//
// A batch also ends after a tenth of a second, so that a loop that reads the
// keys without taking the window's events through the game's event source
// still sees them change. The answers are the window library's: the same key
// symbol for each sf::Keyboard::Key, the left, right and middle buttons from
// the pointer's button mask, the extra buttons never held (X reports no state
// for them). Callers ask only once a display could be opened: the window
// library ends the process when it needs one and finds none.

#include <SFML/System/Vector2.hpp>

namespace sf {
class Window;
} // namespace sf

namespace platform {

// Whether the key (an sf::Keyboard::Key) is held; false for a code out of
// range or a key the keyboard map does not have.
bool isKeyHeld(int key);

// Whether the key of that X key symbol is held (for keys the window library
// has no code for, such as Print Screen); false when the keyboard map lacks
// it or no display can be opened.
bool isKeySymbolHeld(unsigned long keySymbol);

// Whether the mouse button (an sf::Mouse::Button) is held; false for a code
// out of range. With the window at hand, the batch's one question of the
// pointer serves both its buttons and its position relative to the window;
// without, a batch that asks for the position later asks twice.
bool isButtonHeld(int button, const sf::Window* window = nullptr);

// The pointer's position relative to the window's upper left corner; (0, 0)
// for a window without a handle or a pointer on another screen.
sf::Vector2i pointerPosition(const sf::Window& window);

// Asks the X server of the window current on this thread to repeat a held
// key by its press alone, with no release until the key is let go, so that
// every release the window reads is a real one. The request holds for the
// window library's connection until it closes. False when there is no
// window or the server cannot (no keyboard extension): a repeat then comes
// as a release and a press with one time, which the window library pairs
// and drops when it reads both together.
bool repeatHeldKeysWithoutReleases();

// Ends the batch: the next question asks the server again. The game's event
// source calls it each time it takes the window's events.
void beginInputBatch();

} // namespace platform
