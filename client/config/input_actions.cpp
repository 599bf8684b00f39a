/*
 * Turns binding texts such as "K:LShift+K:A" into key and button codes, turns codes back into
 * texts, and tells whether an action's binding is held right now. A text passes the grammar check
 * in isBindingText, then parseBinding looks up each name and stores the codes in one of the
 * action's five bindings. isActive goes the other way: it tests the input context first and only
 * then has isBindingHeld ask the state source about each code. That source is shared by all
 * actions: the window library, unless another one is installed. The predefined actions stay empty
 * until defineInputActions has run.
 */
#include "client/config/input_actions.h"

#include "client/config/key_bindings.h"

#include "platform/input_state.h"
#include "platform/x11_display.h"
#include "trellum/text.h"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <string_view>

namespace CVAClient {

namespace {

// The input actions name keys as the key bindings do (Configurator::keyName,
// codes 0..100 of SFML 2.5's keyboard enumeration), but for the digit row:
// "Num0".."Num9" where the bindings say "0".."9".
bool isDigitRow(std::int32_t code) { return code >= sf::Keyboard::Num0 && code <= sf::Keyboard::Num9; }

// Button names by code 0..4 (SFML 2.5's mouse-button enumeration).
constexpr std::array<std::string_view, 5> buttonNames = {"Left", "Right", "Middle", "XButton1", "XButton2"};

// The "no button" value is one past the last button code and "no key" is SFML's Unknown, -1, so
// neither can be mistaken for a real code. The range checks below turn both away.
static_assert(buttonNames.size() == sf::Mouse::ButtonCount);
static_assert(inputNoButton == sf::Mouse::ButtonCount);
static_assert(inputNoKey == sf::Keyboard::Unknown);

// An empty binding, for selectors that name none.
const InputBinding noBinding{};

// Selectors count from 1, so selector 1 is bindings_[0]; clearBindings counts differently.
bool isBindingSelector(std::int32_t selector) { return selector >= 1 && selector <= 5; }

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool isLetterOrDigit(char c) { return isUpper(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The code of the name in the table, or the fallback.
template <std::size_t N>
std::int32_t codeOf(const std::array<std::string_view, N>& names, const std::string& name, std::int32_t fallback)
{
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? fallback : static_cast<std::int32_t>(it - names.begin());
}

// The name from "<prefix>:<name>" or a bare name; false for another prefix
// or when no name follows.
bool nameAfterPrefix(const std::string& text, const char* prefix, std::string& name)
{
    // A text without a colon is taken whole, which lets parseBinding pass names it has already
    // split off. With a colon the prefix must match, so "M:Left" is refused when a key is wanted,
    // and name is left untouched.
    if (text.find(':') == std::string::npos) {
        name = text;
        return true;
    }
    const std::vector<std::string> pieces = Trellum::split(text, ":");
    if (pieces.size() < 2 || pieces[0] != prefix)
        return false;
    name = pieces[1];
    return true;
}

// The window library's real-time state. It is asked only once an X display
// could be opened: without one, the library ends the process.
class WindowLibraryState final : public InputStateSource {
public:
    bool isKeyPressed(std::int32_t key) const override
    {
        // The range is tested before the display, so a code such as inputNoKey never causes an
        // attempt to open one.
        if (key < 0 || key >= sf::Keyboard::KeyCount || !displayReady())
            return false;
        return platform::isKeyHeld(key);
    }

    bool isButtonPressed(std::int32_t button) const override
    {
        if (button < 0 || button >= sf::Mouse::ButtonCount || !displayReady())
            return false;
        return platform::isButtonHeld(button);
    }

private:
    bool displayReady() const
    {
        // Only success is remembered: while no display can be opened, each query tries again, and
        // after the first success the test is not repeated.
        if (!ready_)
            ready_ = platform::canOpenX11Display();
        return ready_;
    }

    mutable bool ready_ = false;
};

const InputStateSource& defaultStateSource()
{
    static const WindowLibraryState source;
    return source;
}

// Not owned: an installed source must outlive its use here. Null selects the window library.
const InputStateSource* installedSource = nullptr;

const InputStateSource& stateSource()
{
    return installedSource != nullptr ? *installedSource : defaultStateSource();
}

} // namespace

// --- Names -----------------------------------------------------------------------------------

std::int32_t inputKeyFromName(const std::string& text)
{
    std::string name;
    if (!nameAfterPrefix(text, "K", name))
        return inputNoKey;
    // "Num5" gives Num0 + 5, that is 26 + 5 = 31. The length test keeps longer names that begin
    // with "Num" out of this branch and leaves them to the key-binding lookup.
    if (name.size() == 4 && name.rfind("Num", 0) == 0 && name[3] >= '0' && name[3] <= '9')
        return sf::Keyboard::Num0 + (name[3] - '0');
    const std::int32_t code = Configurator::keyCode(name);
    // The bindings' own spelling, "5", finds a digit-row code here and is refused, so a digit key
    // has one accepted name.
    return isDigitRow(code) ? inputNoKey : code;
}

std::int32_t inputButtonFromName(const std::string& text)
{
    std::string name;
    if (!nameAfterPrefix(text, "M", name))
        return inputNoButton;
    return codeOf(buttonNames, name, inputNoButton);
}

std::string inputKeyName(std::int32_t code)
{
    // An unknown code gives "", which bindingText leaves out of its result.
    if (code < 0 || code >= sf::Keyboard::KeyCount)
        return "";
    if (isDigitRow(code))
        return "K:Num" + std::string(1, static_cast<char>('0' + (code - sf::Keyboard::Num0)));
    return "K:" + Configurator::keyName(code);
}

std::string inputButtonName(std::int32_t code)
{
    if (code < 0 || code >= static_cast<std::int32_t>(buttonNames.size()))
        return "";
    return "M:" + std::string(buttonNames[static_cast<std::size_t>(code)]);
}

// --- Binding texts -------------------------------------------------------------------------

bool isBindingText(const std::string& text)
{
    // token := ("K" | "M") ":" [A-Z] [a-zA-Z0-9]*, tokens joined by "+".
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (;;) {
        // i never passes size, so the unsigned subtraction cannot wrap. Both "" and a trailing "+"
        // end here, with fewer than three characters left. "K:A+K:B" goes from 0 to 3, steps over
        // the "+" to 4 and ends at 7, the size. Only the form is checked, not whether the name
        // exists.
        if (size - i < 3 || (text[i] != 'K' && text[i] != 'M') || text[i + 1] != ':' || !isUpper(text[i + 2]))
            return false;
        i += 3;
        while (i < size && isLetterOrDigit(text[i]))
            ++i;
        if (i == size)
            return true;
        if (text[i] != '+')
            return false;
        ++i;
    }
}

// The binding is emptied first, so its old content is lost even when the result is false. Tokens
// without a known code and repeated ones are skipped and not counted, which keeps requiredCount
// equal to the number of stored keys plus buttons: "K:A+K:A" requires one.
bool InputAction::parseBinding(const std::string& text, InputBinding& binding)
{
    binding = InputBinding{};
    for (const std::string& token : Trellum::split(text, "+")) {
        const std::vector<std::string> pieces = Trellum::split(token, ":");
        if (pieces.size() < 2)
            continue;
        if (pieces[0] == "K") {
            const std::int32_t code = inputKeyFromName(pieces[1]);
            if (code == inputNoKey || std::find(binding.keys.begin(), binding.keys.end(), code) != binding.keys.end())
                continue;
            binding.keys.push_back(code);
            ++binding.requiredCount;
        } else if (pieces[0] == "M") {
            const std::int32_t code = inputButtonFromName(pieces[1]);
            if (code == inputNoButton
                || std::find(binding.buttons.begin(), binding.buttons.end(), code) != binding.buttons.end())
                continue;
            binding.buttons.push_back(code);
            ++binding.requiredCount;
        }
    }
    return binding.requiredCount >= 1;
}

// --- The held test ---------------------------------------------------------------------------

void setInputStateSourceForTesting(const InputStateSource* source) { installedSource = source; }

// Counts the held codes and stops as soon as the count reaches requiredCount. For
// "K:LShift+K:B+M:Left" the keys bring it to 2 and the button to 3. Other keys held at the same
// time do not matter, so "K:A" is held whenever "K:LShift+K:A" is.
bool isBindingHeld(const InputBinding& binding)
{
    if (binding.requiredCount == 0)
        return false;
    const InputStateSource& source = stateSource();
    std::uint32_t held = 0;
    for (const std::int32_t key : binding.keys) {
        if (source.isKeyPressed(key) && ++held == binding.requiredCount)
            return true;
    }
    for (const std::int32_t button : binding.buttons) {
        if (source.isButtonPressed(button) && ++held == binding.requiredCount)
            return true;
    }
    return false;
}

// --- Actions ---------------------------------------------------------------------------------

InputAction::InputAction() = default;

// An empty text is refused by setBinding and leaves its binding empty. Registration comes last,
// when name, context and bindings are in place; the default constructor does not register.
InputAction::InputAction(const std::string& name, std::int32_t context, const std::string& binding1,
                         const std::string& binding2, const std::string& binding3, const std::string& binding4,
                         const std::string& binding5)
    : context_(context), name_(name)
{
    const std::string* texts[] = {&binding1, &binding2, &binding3, &binding4, &binding5};
    for (std::int32_t selector = 1; selector <= 5; ++selector) {
        bindings_[static_cast<std::size_t>(selector - 1)] = InputBinding{};
        setBinding(*texts[selector - 1], selector);
    }
    registerInputAction(*this);
}

InputAction::~InputAction()
{
    clearBindings(5);
    unregisterInputAction(*this);
}

// Copies context, name and bindings but makes no registry call, so assigning does not register the
// target.
InputAction& InputAction::operator=(const InputAction& other)
{
    if (this != &other) {
        context_ = other.context_;
        name_ = other.name_;
        bindings_ = other.bindings_;
    }
    return *this;
}

// Any selector outside 1..5 gives the shared empty binding, so the returned reference is always
// valid.
const InputBinding& InputAction::binding(std::int32_t selector) const
{
    return isBindingSelector(selector) ? bindings_[static_cast<std::size_t>(selector - 1)] : noBinding;
}

// A malformed text or bad selector leaves the stored binding as it was. A well-formed text in
// which no name is known also returns false, but by then parseBinding has emptied the binding.
bool InputAction::setBinding(const std::string& text, std::int32_t selector)
{
    if (text.empty() || !isBindingText(text) || !isBindingSelector(selector))
        return false;
    return parseBinding(text, bindings_[static_cast<std::size_t>(selector - 1)]);
}

// Here the single bindings count from 0, and 5 means all of them: clearBindings(0) empties what
// setBinding fills with selector 1. Other values do nothing.
void InputAction::clearBindings(std::int32_t selector)
{
    if (selector == 5) {
        bindings_.fill(InputBinding{});
    } else if (selector >= 0 && selector < 5) {
        bindings_[static_cast<std::size_t>(selector)] = InputBinding{};
    }
}

// Keys are written before buttons, whatever order they were given in: "M:Right+K:A" comes back as
// "K:A+M:Right". Each piece is added with a leading "+", and the first of these is cut off at the
// end.
std::string InputAction::bindingText(std::int32_t selector) const
{
    if (!isBindingSelector(selector))
        return "";
    const InputBinding& chosen = bindings_[static_cast<std::size_t>(selector - 1)];
    std::string text;
    for (const std::int32_t key : chosen.keys) {
        if (const std::string piece = inputKeyName(key); !piece.empty())
            text += "+" + piece;
    }
    for (const std::int32_t button : chosen.buttons) {
        if (const std::string piece = inputButtonName(button); !piece.empty())
            text += "+" + piece;
    }
    return text.empty() ? text : text.substr(1);
}

bool InputAction::isContextActive(std::int32_t context) const
{
    const std::int32_t active = inputContext();
    if (context == 0 || context_ == 0 || !isInputInitialised() || active == 0)
        return false;
    // Context 1 stands for the action's own context and must be replaced before the comparison.
    // That may yield 2, which matches any active context but 0. With any other value the action's
    // own context only has to be non-zero.
    if (context == 1)
        context = context_;
    return context == 2 || context == active;
}

// Selectors 1..5 test one binding, 6 is true when at least one of the five is held, and other
// values give false. The context is tested first, so no key or button is queried for an inactive
// one.
bool InputAction::isActive(std::int32_t selector, std::int32_t context) const
{
    if (!isContextActive(context))
        return false;
    if (isBindingSelector(selector)) {
        const InputBinding& chosen = bindings_[static_cast<std::size_t>(selector - 1)];
        return chosen.requiredCount >= 1 && isBindingHeld(chosen);
    }
    if (selector == 6) {
        return std::any_of(bindings_.begin(), bindings_.end(), [](const InputBinding& each) {
            return each.requiredCount >= 1 && isBindingHeld(each);
        });
    }
    return false;
}

// --- The predefined actions ------------------------------------------------------------------

namespace InputActions {
InputAction ultimateTestAction;
InputAction shipMoveForward;
InputAction shipMoveBackward;
InputAction shipRotateLeft;
InputAction shipRotateRight;
InputAction shipStrafeLeft;
InputAction shipStrafeRight;
} // namespace InputActions

// Calling this again puts the bindings below back, since the assignment replaces all five of each
// action.
void defineInputActions()
{
    struct Row {
        InputAction* target;
        const char* name;
        const char* bindings[4];
    };
    // "" leaves a binding empty. The strafe bindings contain the rotate keys, so while LShift and
    // A are held both shipStrafeLeft and shipRotateLeft have a held binding; a caller that wants
    // only one must choose.
    const Row rows[] = {
        {&InputActions::ultimateTestAction,
         "ultimateTestAction",
         {"K:Subtract", "K:LControl+K:Add", "K:A+K:B", "K:LShift+K:B+M:Left"}},
        {&InputActions::shipMoveForward, "shipMoveForward", {"K:W", "K:Up", "", ""}},
        {&InputActions::shipMoveBackward, "shipMoveBackward", {"K:S", "K:Down", "", ""}},
        {&InputActions::shipRotateLeft, "shipRotateLeft", {"K:A", "K:Left", "", ""}},
        {&InputActions::shipRotateRight, "shipRotateRight", {"K:D", "K:Right", "", ""}},
        {&InputActions::shipStrafeLeft,
         "shipStrafeLeft",
         {"K:LShift+K:A", "K:LShift+K:Left", "M:Right+K:A", "M:Right+K:Left"}},
        {&InputActions::shipStrafeRight,
         "shipStrafeRight",
         {"K:LShift+K:D", "K:LShift+K:Right", "M:Right+K:D", "M:Right+K:Right"}},
    };
    // Every action gets context 2, so asking with context 1 matches any active context. The
    // temporary registers itself when built and unregisters when destroyed at the end of the
    // statement; the target receives only its values.
    for (const Row& row : rows)
        *row.target = InputAction(row.name, 2, row.bindings[0], row.bindings[1], row.bindings[2], row.bindings[3], "");
}

} // namespace CVAClient
