/*
 * Follows an input action from text to activity: a binding text such as K:LShift+K:B is parsed
 * into key and button codes, printed back, and matched against the inputs held down. Whether a
 * held binding counts also depends on the current input context, which can be set only between
 * initInputContexts and resetInputContexts. Contexts and predefined actions are shared by the
 * whole process, so the fixture resets them around each test and puts sets of codes in place of
 * the keyboard.
 */
#include "client/config/input_actions.h"

#include "client/config/key_bindings.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <set>

using namespace CVAClient;

namespace {

// Keys and buttons pressed by the test instead of a keyboard.
class PressedInputs final : public InputStateSource {
public:
    bool isKeyPressed(std::int32_t key) const override { return keys.count(key) != 0; }
    bool isButtonPressed(std::int32_t button) const override { return buttons.count(button) != 0; }

    std::set<std::int32_t> keys;
    std::set<std::int32_t> buttons;
};

// Key codes run from 0 to 100, with the letters at 0 to 25 and the digit row at 26 to 35. Buttons
// are numbered separately from 0, so keyA and buttonLeft have the same value and must stay in
// separate sets.
constexpr std::int32_t keyA = 0;
constexpr std::int32_t keyB = 1;
constexpr std::int32_t keyZ = 25;
constexpr std::int32_t keyLShift = 38;
constexpr std::int32_t keyLeft = 71;
constexpr std::int32_t buttonLeft = 0;
constexpr std::int32_t buttonRight = 1;

// Every test starts and leaves the input layer reset, the predefined
// actions empty and the real key state installed.
class InputActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAll();
        setInputStateSourceForTesting(&pressed_);
    }

    void TearDown() override
    {
        // pressed_ is a member of the fixture, so the layer must drop its pointer before the
        // fixture is destroyed.
        setInputStateSourceForTesting(nullptr);
        resetAll();
    }

    static void resetAll()
    {
        resetInputContexts();
        // Assigning a default action empties name, context and bindings in place, so the addresses
        // of the predefined actions stay the same.
        for (InputAction* action : predefined())
            *action = InputAction();
    }

    static std::vector<InputAction*> predefined()
    {
        using namespace InputActions;
        return {&ultimateTestAction, &shipMoveForward,  &shipMoveBackward, &shipRotateLeft,
                &shipRotateRight,    &shipStrafeLeft,   &shipStrafeRight};
    }

    PressedInputs pressed_;
};

using InputActionBinding = InputActionTest;
using InputActionNames = InputActionTest;
using InputActionActive = InputActionTest;
using InputActionLifetime = InputActionTest;

} // namespace

TEST_F(InputActionBinding, TextsSetOnABindingThatHeldZ)
{
    // A malformed text is refused and the old K:Z stays, while a well-formed text that names no
    // known input, such as K:Foo, also returns false but empties the slot. An unknown part is
    // dropped if another part is known: M:A+K:B keeps only K:B. The text with a zero byte needs
    // its explicit length of 8, or it would end after K:A and be accepted.
    const struct {
        std::string text;
        bool result;
        std::vector<std::int32_t> keys;
        std::vector<std::int32_t> buttons;
        std::string printed;
    } rows[] = {
        {"K:A+K:A", true, {keyA}, {}, "K:A"},
        {"K:Foo", false, {}, {}, ""},
        {"k:A", false, {keyZ}, {}, "K:Z"},
        {"K:a", false, {keyZ}, {}, "K:Z"},
        {"K:A+", false, {keyZ}, {}, "K:Z"},
        {"A", false, {keyZ}, {}, "K:Z"},
        {"K:1", false, {keyZ}, {}, "K:Z"},
        {"", false, {keyZ}, {}, "K:Z"},
        {"+", false, {keyZ}, {}, "K:Z"},
        {"K:", false, {keyZ}, {}, "K:Z"},
        {"K:+K:A", false, {keyZ}, {}, "K:Z"},
        {"KM:A", false, {keyZ}, {}, "K:Z"},
        {"K:A+M", false, {keyZ}, {}, "K:Z"},
        {"K:\xC4", false, {keyZ}, {}, "K:Z"},
        {std::string("K:A\0+K:B", 8), false, {keyZ}, {}, "K:Z"},
        {"K:Num1", true, {27}, {}, "K:Num1"},
        {"K:Left", true, {keyLeft}, {}, "K:Left"},
        {"M:Left", true, {}, {buttonLeft}, "M:Left"},
        {"M:A+K:B", true, {keyB}, {}, "K:B"},
        {"M:Left+K:LShift+K:B", true, {keyLShift, keyB}, {buttonLeft}, "K:LShift+K:B+M:Left"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        InputAction action("test", 2, "K:Z", "", "", "", "");
        EXPECT_EQ(action.setBinding(row.text, 1), row.result);
        const InputBinding& binding = action.binding(1);
        EXPECT_EQ(binding.keys, row.keys);
        EXPECT_EQ(binding.buttons, row.buttons);
        // A repeated part counts once, so K:A+K:A needs 1 input and M:Left+K:LShift+K:B needs 3.
        // Printing then puts keys before buttons.
        EXPECT_EQ(binding.requiredCount, row.keys.size() + row.buttons.size());
        EXPECT_EQ(action.bindingText(1), row.printed);
        // Whatever was accepted prints to a text that parses back alike.
        InputBinding again;
        InputAction::parseBinding(action.bindingText(1), again);
        EXPECT_EQ(again, binding);
    }
}

TEST_F(InputActionBinding, ScannerAcceptsExactlyWhatThePatternAccepts)
{
    // The pattern fixes only the shape: parts joined by a plus, each with K: or M: and a name that
    // starts with a capital. K:Foo matches although no such key exists, because looking up the
    // name is a separate step.
    const std::regex pattern("^((K|M):[A-Z]+[a-zA-Z0-9]*)(\\+(K|M):[A-Z]+[a-zA-Z0-9]*)*$");
    const std::string texts[] = {
        "K:A", "M:Left", "K:LShift+K:B+M:Left", "K:Num1", "K:AB9z", "K:A+K:A", "K:Foo", "K:A1+M:X",
        "", "+", "K:", "M:", "K:a", "k:A", "K:1", "K:A+", "+K:A", "K:A++K:B", "K:A+M", "KM:A", "K:A B",
        "K:A\n", "\nK:A", "K:\xC4", "K:A\xC4", "K::A", "K:A:B", "X:A", std::string("K:A\0", 4), "K:_A", "K:A-",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(isBindingText(text), std::regex_match(text, pattern));
    }
}

TEST_F(InputActionBinding, SelectorsOutsideTheirRangeDoNothing)
{
    InputAction action("test", 2, "K:A", "K:B", "K:C", "K:D", "K:E");
    for (const std::int32_t selector : {-1, 0, 6, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(selector);
        EXPECT_FALSE(action.setBinding("K:Z", selector));
        EXPECT_EQ(action.bindingText(selector), "");
        // clearBindings does accept 0 and would empty the first slot, so -1 stands in for it here.
        action.clearBindings(selector == 0 ? -1 : selector);
    }
    EXPECT_EQ(action.bindingText(1), "K:A");
    EXPECT_EQ(action.bindingText(5), "K:E");
    // clearBindings counts slots from 0, while the other methods count from 1. So 0 empties
    // selector 1, 4 empties selector 5, and 5 empties all of them.
    action.clearBindings(0);
    EXPECT_EQ(action.bindingText(1), "");
    EXPECT_EQ(action.bindingText(2), "K:B");
    action.clearBindings(4);
    EXPECT_EQ(action.bindingText(5), "");
    action.clearBindings(5);
    for (std::int32_t selector = 1; selector <= 5; ++selector)
        EXPECT_EQ(action.binding(selector).requiredCount, 0u);
}

TEST_F(InputActionBinding, MegabyteTextsAreAnsweredWithoutDeepRecursion)
{
    std::string repeated;
    // 262144 times four characters makes one mebibyte, closed by a K:A without a plus. All 262145
    // parts name the same key, so one key with a count of 1 must remain; a matcher that recursed
    // once per part could exhaust the stack.
    for (int i = 0; i < 262144; ++i)
        repeated += "K:A+";
    repeated += "K:A";
    InputAction action("test", 2, "K:Z", "", "", "", "");
    EXPECT_TRUE(action.setBinding(repeated, 1));
    EXPECT_EQ(action.binding(1).keys, std::vector<std::int32_t>{keyA});
    EXPECT_EQ(action.binding(1).requiredCount, 1u);

    const std::string longName = "K:" + std::string(1 << 20, 'A');
    EXPECT_FALSE(action.setBinding(longName, 1));
    EXPECT_EQ(action.binding(1).requiredCount, 0u);
    EXPECT_EQ(action.bindingText(1), "");
}

TEST_F(InputActionNames, KeyAndButtonNames)
{
    // The prefix may be left out, but a wrong one fails, so M:A is not taken as key A. A miss
    // gives -1.
    EXPECT_EQ(inputKeyFromName("K:A"), 0);
    EXPECT_EQ(inputKeyFromName("A"), 0);
    EXPECT_EQ(inputKeyFromName("M:A"), -1);
    EXPECT_EQ(inputKeyFromName("K:"), -1);
    EXPECT_EQ(inputKeyFromName(":"), -1);
    EXPECT_EQ(inputKeyFromName(""), -1);
    EXPECT_EQ(inputKeyFromName("K:Pause"), 100);
    EXPECT_EQ(inputKeyFromName("K:pause"), -1);
    // Buttons report a miss with 5, one past the last valid code 4, and not with -1 as keys do.
    EXPECT_EQ(inputButtonFromName("K:Left"), 5);
    EXPECT_EQ(inputButtonFromName("M:XButton2"), 4);
    EXPECT_EQ(inputButtonFromName("Middle"), 2);
    EXPECT_EQ(inputButtonFromName("M:"), 5);
    EXPECT_EQ(inputKeyName(100), "K:Pause");
    EXPECT_EQ(inputKeyName(-1), "");
    EXPECT_EQ(inputKeyName(101), "");
    EXPECT_EQ(inputButtonName(0), "M:Left");
    EXPECT_EQ(inputButtonName(5), "");
    EXPECT_EQ(inputButtonName(-1), "");
}

TEST_F(InputActionNames, DigitRowDiffersFromTheKeyBindingsAndTheRestAgrees)
{
    for (std::int32_t code = 0; code <= 100; ++code) {
        SCOPED_TRACE(code);
        const std::string bindingName = Configurator::keyName(code);
        // A name in a binding text must start with a capital letter, which a bare digit does not.
        // Code 27 is therefore K:Num1 here but 1 in Configurator.
        if (code >= 26 && code <= 35) {
            EXPECT_EQ(inputKeyName(code), "K:Num" + std::to_string(code - 26));
            EXPECT_EQ(bindingName, std::to_string(code - 26));
        } else {
            EXPECT_EQ(inputKeyName(code), "K:" + bindingName);
        }
        EXPECT_EQ(inputKeyFromName(inputKeyName(code)), code);
    }
}

TEST_F(InputActionActive, PredefinedActionsFollowTheHeldKeys)
{
    using namespace InputActions;
    initInputContexts();
    // The current context is 2 after initInputContexts, the same as that of the predefined
    // actions, so the results below depend only on selectors and held inputs.
    defineInputActions();

    pressed_.keys = {keyLShift, keyA};
    // The first argument picks a slot from 1 to 5, and 6 asks for any of them. Shift and A fulfil
    // shipStrafeLeft and also shipRotateLeft, since extra held keys do not block a shorter
    // binding.
    EXPECT_TRUE(shipStrafeLeft.isActive(6, 1));
    EXPECT_TRUE(shipRotateLeft.isActive(6, 1));
    EXPECT_FALSE(shipMoveForward.isActive(6, 1));
    EXPECT_TRUE(shipStrafeLeft.isActive(1, 1));
    EXPECT_FALSE(shipStrafeLeft.isActive(2, 1));

    pressed_.keys = {keyA};
    EXPECT_TRUE(shipRotateLeft.isActive(6, 1));
    EXPECT_FALSE(shipStrafeLeft.isActive(6, 1));

    pressed_.keys = {keyLeft};
    pressed_.buttons = {buttonRight};
    EXPECT_TRUE(shipStrafeLeft.isActive(4, 1));
    EXPECT_FALSE(shipStrafeLeft.isActive(3, 1));

    pressed_.keys = {keyLShift, keyB};
    pressed_.buttons = {buttonLeft};
    EXPECT_TRUE(ultimateTestAction.isActive(4, 2));
    for (const std::int32_t selector : {-1, 0, 7, std::numeric_limits<std::int32_t>::max()})
        EXPECT_FALSE(ultimateTestAction.isActive(selector, 2)) << selector;
    // An empty slot requires zero inputs, which a plain comparison of held against required would
    // count as fulfilled. It must stay inactive, or an unbound action would fire all the time.
    InputAction unbound("unbound", 2, "", "", "", "", "");
    EXPECT_FALSE(unbound.isActive(6, 2));
}

TEST_F(InputActionActive, PredefinedBindingsPrintAndParseBack)
{
    defineInputActions();
    EXPECT_EQ(InputActions::ultimateTestAction.name(), "ultimateTestAction");
    EXPECT_EQ(InputActions::ultimateTestAction.bindingText(4), "K:LShift+K:B+M:Left");
    EXPECT_EQ(InputActions::shipStrafeRight.bindingText(3), "K:D+M:Right");
    for (InputAction* action : predefined()) {
        SCOPED_TRACE(action->name());
        EXPECT_EQ(action->context(), 2);
        EXPECT_EQ(action->binding(5).requiredCount, 0u);
        for (std::int32_t selector = 1; selector <= 5; ++selector) {
            InputBinding again;
            InputAction::parseBinding(action->bindingText(selector), again);
            EXPECT_EQ(again, action->binding(selector)) << selector;
        }
    }
}

TEST_F(InputActionActive, ContextsDecideWhoIsActive)
{
    pressed_.keys = {keyA};
    InputAction ownFive("five", 5, "K:A", "", "", "", "");
    InputAction ownThree("three", 3, "K:A", "", "", "", "");
    InputAction none("none", 0, "K:A", "", "", "", "");

    // Not initialised: nothing is active and the context stays 0.
    setInputContext(5);
    EXPECT_EQ(inputContext(), 0);
    EXPECT_FALSE(ownFive.isActive(6, 2));
    EXPECT_FALSE(ownFive.isContextActive(2));

    initInputContexts();
    setInputContext(5);
    initInputContexts();
    EXPECT_EQ(inputContext(), 5);
    // Query 1 demands that the action's own context equals the current one, so with 5 current
    // ownFive passes and ownThree does not. Query 2 lets ownThree through as well; it fails only
    // where the action's context or the current one is 0, or the layer is not initialised.
    EXPECT_TRUE(ownFive.isActive(6, 1));
    EXPECT_FALSE(ownThree.isActive(6, 1));
    EXPECT_TRUE(ownThree.isActive(6, 2));
    EXPECT_TRUE(ownFive.isActive(6, 5));
    EXPECT_FALSE(ownFive.isActive(6, 0));
    EXPECT_FALSE(none.isActive(6, 2));
    for (const std::int32_t query : {-5, 3, std::numeric_limits<std::int32_t>::max()})
        EXPECT_FALSE(ownFive.isActive(6, query)) << query;
    EXPECT_TRUE(ownThree.isContextActive(2));
    EXPECT_FALSE(ownThree.isContextActive(1));

    setInputContext(0);
    EXPECT_FALSE(ownFive.isActive(6, 2));

    // This also empties the list of registered actions, so the three objects above are later
    // destroyed without being on it, and their destructors must cope with that.
    resetInputContexts();
    EXPECT_EQ(inputContext(), 0);
    EXPECT_FALSE(ownThree.isActive(6, 2));
    setInputContext(3);
    EXPECT_EQ(inputContext(), 0);
    resetInputContexts();
    EXPECT_FALSE(isInputInitialised());
}

TEST_F(InputActionLifetime, RegisteredListNamesOnlyLivingNamedActions)
{
    const std::size_t before = registeredInputActionsForTesting().size();
    {
        InputAction named("named", 2, "K:A", "", "", "", "");
        InputAction plain;
        // Only the constructor that takes a name registers an object. Assignment copies name and
        // bindings but does not add plain, so the count grows by one and not by two.
        plain = named;
        EXPECT_EQ(plain.name(), "named");
        EXPECT_EQ(plain.bindingText(1), "K:A");
        EXPECT_EQ(registeredInputActionsForTesting().size(), before + 1);
        EXPECT_EQ(registeredInputActionsForTesting().back(), &named);
    }
    EXPECT_EQ(registeredInputActionsForTesting().size(), before);

    // The temporaries of the definitions come and go.
    defineInputActions();
    defineInputActions();
    EXPECT_EQ(registeredInputActionsForTesting().size(), before);
    EXPECT_EQ(InputActions::shipMoveForward.bindingText(2), "K:Up");

    // Reset twice, and an action destroyed while the list was kept.
    initInputContexts();
    resetInputContexts();
    resetInputContexts();
    {
        InputAction gone("gone", 2, "K:A", "", "", "", "");
    }
    // A reset empties the list only when the layer is initialised, so without this call older
    // entries could remain and fail the last check.
    initInputContexts();
    resetInputContexts();
    EXPECT_TRUE(registeredInputActionsForTesting().empty());
}

TEST_F(InputActionBinding, DefaultConstructedActionTakesBindingsAtOnce)
{
    InputAction action;
    EXPECT_TRUE(action.setBinding("K:LShift+K:B", 2));
    EXPECT_EQ(action.bindingText(2), "K:LShift+K:B");
    EXPECT_EQ(action.context(), 0);
    EXPECT_EQ(action.name(), "");
}
