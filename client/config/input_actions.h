#pragma once
// Input actions: a named command that counts as pressed while one of its up
// to five key and mouse-button combinations is held, within the active input
// context of the input layer (client/config/input_contexts.h).
//
// A combination is written as a binding text: tokens "K:" + key name or
// "M:" + button name joined by "+", such as "K:LShift+K:B+M:Left". A text
// must match, as a whole,
//     ^((K|M):[A-Z]+[a-zA-Z0-9]*)(\+(K|M):[A-Z]+[a-zA-Z0-9]*)*$
// which a small scanner checks (no regular-expression engine, so a long text
// costs no stack); names the tables below do not know are skipped.
//
// Key codes are the values of SFML 2.5's sf::Keyboard::Key, 0..100, with -1
// for no key; button codes those of sf::Mouse::Button, 0..4, with 5 for no
// button. The key names here are this layer's own: the digit row is
// "Num0".."Num9", unlike the key bindings' "0".."9".
//
// Input contexts: 0 is none (never active), 2 every context, any other
// value one context. As a query, 1 means the action's own context.
//
// No operation reports an error or logs. Main thread only.

#include "client/config/input_contexts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CVAClient {

// The key code of no key and the button code of no button.
inline constexpr std::int32_t inputNoKey = -1;
inline constexpr std::int32_t inputNoButton = 5;

// One combination: every listed key and button must be held. Each code
// appears at most once, in the order the text named them; requiredCount is
// the number of entries of both lists, 0 for an empty binding.
struct InputBinding {
    std::vector<std::int32_t> keys;
    std::vector<std::int32_t> buttons;
    std::uint32_t requiredCount = 0;

    bool operator==(const InputBinding&) const = default;
};

class InputAction {
public:
    // No name, context 0, five empty bindings; not registered.
    InputAction();
    // Takes the context and the name, applies each binding text to its
    // binding (a text that is empty or not accepted leaves it empty) and
    // registers the action with the input layer.
    InputAction(const std::string& name, std::int32_t context, const std::string& binding1,
                const std::string& binding2, const std::string& binding3, const std::string& binding4,
                const std::string& binding5);
    // Clears the bindings and takes the action out of the registered list.
    ~InputAction();
    // Registration follows the object's address, so actions are assigned,
    // never copied.
    InputAction(const InputAction&) = delete;
    // Copies context, name and the five bindings; registers nothing.
    InputAction& operator=(const InputAction& other);

    std::string name() const { return name_; }
    std::int32_t context() const { return context_; }
    // Binding 1..5; an empty one for any other selector.
    const InputBinding& binding(std::int32_t selector) const;

    // Selector 1..5. False, binding unchanged, for an empty text, a text
    // the grammar refuses or another selector; otherwise parseBinding's
    // result on that binding (so a text of unknown names empties it).
    bool setBinding(const std::string& text, std::int32_t selector);
    // Selector 0..4 empties binding 1..5, selector 5 all five; any other
    // selector does nothing.
    void clearBindings(std::int32_t selector);
    // The binding's text, keys first and then buttons ("K:LShift+K:B+M:Left");
    // "" for an empty binding and for a selector outside 1..5.
    std::string bindingText(std::int32_t selector) const;

    // The context rule alone: false for query 0, own context 0, a layer not
    // initialised or active context 0; query 1 becomes the own context; then
    // true for query 2 or a query equal to the active context.
    bool isContextActive(std::int32_t context) const;
    // The context rule, then: selector 1..5 needs that binding non-empty and
    // held, selector 6 any non-empty binding held (tried 1..5); any other
    // selector gives false.
    bool isActive(std::int32_t selector, std::int32_t context) const;

    // Empties the binding, then adds each known "K:"/"M:" token of the text
    // once, in text order (repeats and unknown names are skipped); true when
    // at least one entry was added. Expects a text the grammar accepts, but
    // takes any text.
    static bool parseBinding(const std::string& text, InputBinding& binding);

private:
    std::int32_t context_ = 0;
    std::string name_;
    std::array<InputBinding, 5> bindings_{};
};

// Whether the whole text matches the binding grammar above.
bool isBindingText(const std::string& text);

// True when every key and button of the binding is pressed now; false for an
// empty binding. Other keys held at the same time do not matter.
bool isBindingHeld(const InputBinding& binding);

// The code of a key name, with or without "K:" in front ("K:A" and "A" give
// 0); -1 for any other prefix, a missing name or an unknown one. Names are
// exact and case-sensitive.
std::int32_t inputKeyFromName(const std::string& text);
// The same for buttons with "M:"; 5 for no button.
std::int32_t inputButtonFromName(const std::string& text);
// "K:" and the key's name; "" for a code outside 0..100.
std::string inputKeyName(std::int32_t code);
// "M:" and the button's name; "" for a code outside 0..4.
std::string inputButtonName(std::int32_t code);

// Where the held test learns which keys and buttons are pressed.
class InputStateSource {
public:
    virtual ~InputStateSource() = default;
    virtual bool isKeyPressed(std::int32_t key) const = 0;
    virtual bool isButtonPressed(std::int32_t button) const = 0;
};

// Installs a source (tests press keys without X); none gives back the
// default, which asks the window library once an X display could be opened
// and reports nothing pressed until then (without one the library would end
// the process).
void setInputStateSourceForTesting(const InputStateSource* source);

// The seven predefined actions, default-constructed at program start and
// filled by defineInputActions.
namespace InputActions {
extern InputAction ultimateTestAction;
extern InputAction shipMoveForward;
extern InputAction shipMoveBackward;
extern InputAction shipRotateLeft;
extern InputAction shipRotateRight;
extern InputAction shipStrafeLeft;
extern InputAction shipStrafeRight;
} // namespace InputActions

// Fills each predefined action from a named action of context 2 with its
// four binding texts (binding 5 stays empty).
void defineInputActions();

} // namespace CVAClient
