// Per-widget input state: mouse moves, presses, releases, wheel, keys, typed
// characters and the key hold.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"
#include "support/gui_events.h"

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;
using guitest::GuiFixture;

// A shown widget of the root layer at (100, 100), 50x50, that notes every
// callback by name.
class GuiAccessible : public GuiFixture {
protected:
    // The base class has to come first, since it prepares the interface in which the widget is
    // created. Input only reaches the widget once its accessible feature is enabled.
    void SetUp() override
    {
        GuiFixture::SetUp();
        widget_ = Gui::create<GuiWidget>("w", Gui::layer(0));
        widget_->show();
        widget_->setPosition(100, 100);
        widget_->setSize(50, 50);
        accessible_ = widget_->getAccessible();
        accessible_->setEnabled(true);
        // Makes a handler that records its name and also checks that the feature passes its own
        // widget as the owner. The order in calls_ is the order of the callbacks.
        const auto note = [this](const char* name) {
            return [this, name](GuiWidget* owner, GuiEvent&) {
                EXPECT_EQ(owner, widget_);
                calls_.push_back(name);
            };
        };
        accessible_->setOnKeyPressed(note("keyPressed"));
        accessible_->setOnKeyReleased(note("keyReleased"));
        accessible_->setOnMouseButtonPressed(note("pressed"));
        accessible_->setOnMouseButtonReleased(note("released"));
        accessible_->setOnMouseEnter(note("enter"));
        accessible_->setOnMouseLeave(note("leave"));
        accessible_->setOnMouseOver(note("over"));
        accessible_->setOnMouseWheelDown(note("wheelDown"));
        accessible_->setOnMouseWheelUp(note("wheelUp"));
        accessible_->setOnTextEntered(note("text"));
    }

    // Hands an event straight to the widget's feature, past the interface's queue, so a test sees
    // the effect of this one update alone. Wheel events take the default branch with the other
    // mouse events. Each call wraps the event anew, so nothing marked on one event carries over to
    // the next.
    void send(const sf::Event& event)
    {
        GuiEvent guiEvent(event);
        switch (event.type) {
        case sf::Event::TextEntered: accessible_->updateText(0.0f, guiEvent); break;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased: accessible_->updateKeyboard(0.0f, guiEvent); break;
        default: accessible_->updateMouse(0.0f, guiEvent); break;
        }
    }

    GuiWidget* widget_ = nullptr;
    GuiFeatureAccessible* accessible_ = nullptr;
    std::vector<std::string> calls_;
};

// One step of the mouse state: the state before, whether the next move lands on the widget, and
// the state, hover flag and callback expected after it.
struct MoveRow {
    MouseMove from;
    bool inside;
    MouseMove to;
    bool hovered;
    const char* callback; // "" for none
};

class GuiAccessibleMoves : public GuiAccessible, public ::testing::WithParamInterface<MoveRow> {};

TEST_P(GuiAccessibleMoves, FollowTheStateTable)
{
    const MoveRow& row = GetParam();
    // The starting state is set directly and not reached by earlier moves, so each row stands
    // alone and no other callback gets into calls_.
    accessible_->setMouseMove(row.from);
    // The widget covers 100 to 150 on both axes, so (120, 120) is on it and (10, 10) is not.
    send(row.inside ? ev::move(120, 120) : ev::move(10, 10));
    EXPECT_EQ(accessible_->getMouseMove(), row.to);
    EXPECT_EQ(widget_->isHovered(), row.hovered);
    EXPECT_EQ(calls_, row.callback[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{row.callback});
}

// Leaving takes two moves outside: from Over the first gives Leave with the widget still hovered,
// and the second gives None and drops the hover. Coming back during Leave starts again with Enter,
// not Over.
INSTANTIATE_TEST_SUITE_P(States, GuiAccessibleMoves,
                         ::testing::Values(MoveRow{MouseMove::None, true, MouseMove::Enter, true, "enter"},
                                           MoveRow{MouseMove::None, false, MouseMove::None, false, ""},
                                           MoveRow{MouseMove::Enter, true, MouseMove::Over, true, "over"},
                                           MoveRow{MouseMove::Enter, false, MouseMove::Leave, true, "leave"},
                                           MoveRow{MouseMove::Leave, true, MouseMove::Enter, true, "enter"},
                                           MoveRow{MouseMove::Leave, false, MouseMove::None, false, ""},
                                           MoveRow{MouseMove::Over, true, MouseMove::Over, true, "over"},
                                           MoveRow{MouseMove::Over, false, MouseMove::Leave, true, "leave"}));

TEST_F(GuiAccessible, APressOnAChildCountsAsOutsideForTheParent)
{
    widget_->getCollectable()->setEnabled(true);
    GuiWidget* child = Gui::create<GuiWidget>("child", widget_);
    child->show();
    // Relative to the parent, so the child covers 110 to 120 on the screen and the press at (115,
    // 115) hits both widgets.
    child->setPosition(10, 10);
    child->setSize(10, 10);
    // Focused beforehand, so that the check below shows the press taking the focus away, as a
    // press outside does.
    widget_->setFocus(true);
    send(ev::press(115, 115));
    EXPECT_EQ(accessible_->getMouseButton(), MouseButton::None);
    EXPECT_FALSE(widget_->isFocused());

    child->hide();
    send(ev::press(115, 115));
    EXPECT_EQ(accessible_->getMouseButton(), MouseButton::Down) << "a hidden child covers nothing";
}

TEST_F(GuiAccessible, PressReleaseAndTheButtonKeys)
{
    // No press came before. The release alone still gives the focus and calls the handler, but
    // does not invent a press callback.
    send(ev::release(120, 120, sf::Mouse::Right));
    EXPECT_EQ(accessible_->getMouseButton(), MouseButton::Up) << "a release without press still gives Up";
    EXPECT_EQ(accessible_->getMouseButtonKey(), MouseButtonKey::Right);
    EXPECT_TRUE(widget_->isFocused());
    EXPECT_EQ(calls_, (std::vector<std::string>{"released"}));

    send(ev::move(120, 120));
    EXPECT_EQ(accessible_->getMouseButton(), MouseButton::None) << "Up lasts one mouse event";

    // The last row casts a number that SFML has no button for; it must be reported as Unknown and
    // not dropped.
    const std::pair<sf::Mouse::Button, MouseButtonKey> buttons[] = {
        {sf::Mouse::Left, MouseButtonKey::Left},       {sf::Mouse::Right, MouseButtonKey::Right},
        {sf::Mouse::Middle, MouseButtonKey::Middle},   {sf::Mouse::XButton1, MouseButtonKey::Extra1},
        {sf::Mouse::XButton2, MouseButtonKey::Extra2}, {static_cast<sf::Mouse::Button>(9), MouseButtonKey::Unknown}};
    for (const auto& [button, key] : buttons) {
        send(ev::press(120, 120, button));
        EXPECT_EQ(accessible_->getMouseButton(), MouseButton::Down);
        EXPECT_EQ(accessible_->getMouseButtonKey(), key);
        // Released far outside the widget: the button state, its key and the focus all have to be
        // cleared, or the next round would start from leftovers.
        send(ev::release(400, 400, button));
        EXPECT_EQ(accessible_->getMouseButton(), MouseButton::None) << "released outside";
        EXPECT_EQ(accessible_->getMouseButtonKey(), MouseButtonKey::None);
        EXPECT_FALSE(widget_->isFocused());
    }
}

TEST_F(GuiAccessible, WheelTurns)
{
    // The columns are x, the wheel delta, the expected state and the callback. At x 120 the mouse
    // is on the widget, at 400 it is off it; the sign of the delta gives the direction and its
    // size does not matter.
    const std::tuple<int, float, MouseWheel, const char*> rows[] = {
        {120, -1.0f, MouseWheel::Down, "wheelDown"}, {120, 2.0f, MouseWheel::Up, "wheelUp"},
        {120, 0.0f, MouseWheel::None, ""},           {400, -1.0f, MouseWheel::None, ""}};
    for (const auto& [x, delta, state, callback] : rows) {
        calls_.clear();
        // Starts from Up, so that the rows expecting None prove the old state is cleared and not
        // just left alone.
        accessible_->setMouseWheel(MouseWheel::Up);
        send(ev::wheel(x, 120, delta));
        EXPECT_EQ(accessible_->getMouseWheel(), state) << x << " " << delta;
        EXPECT_EQ(calls_.size(), callback[0] == '\0' ? 0u : 1u);
    }
}

TEST_F(GuiAccessible, TypedCharactersArePrintableAsciiOnly)
{
    widget_->setFocus(true);
    send(ev::text(65));
    EXPECT_EQ(accessible_->getTextChar(), 'A');
    EXPECT_EQ(calls_, (std::vector<std::string>{"text"}));
    // Control characters come first, with 127 as the first code past the printable range, then
    // codes beyond ASCII. The low byte of 0x1F600 is 0 and 0xE9 fits one byte, so the whole code
    // has to be tested, not a shortened one.
    for (const std::uint32_t c : {0u, 8u, 27u, 127u, 0xE9u, 0xFFFFu, 0x1F600u}) {
        calls_.clear();
        // Puts a character in place first, so that the 0 read afterwards shows the rejected one
        // clearing it.
        accessible_->setTextChar('A');
        send(ev::text(c));
        EXPECT_EQ(accessible_->getTextChar(), 0) << c;
        EXPECT_TRUE(calls_.empty()) << c;
    }
    widget_->setFocus(false);
    send(ev::text(66));
    EXPECT_EQ(accessible_->getTextChar(), 0) << "only the focused widget takes text";
}

TEST_F(GuiAccessible, KeysNeedFocusOrHoverOutsideWindowsAndAnActiveWindowInside)
{
    // Neither focused nor hovered yet, so the key is ignored and the code stays at -1.
    send(ev::keyPressed(10));
    EXPECT_EQ(accessible_->getKeyCode(), -1);
    widget_->setHover(true);
    send(ev::keyPressed(10));
    EXPECT_EQ(accessible_->getKeyboardButton(), KeyboardButton::Down);
    // Key 11 was never pressed: a release is recorded with its own code, whichever key went down
    // before.
    send(ev::keyReleased(11));
    EXPECT_EQ(accessible_->getKeyboardButton(), KeyboardButton::Up);
    EXPECT_EQ(accessible_->getKeyCode(), 11);
    EXPECT_EQ(calls_, (std::vector<std::string>{"keyPressed", "keyReleased"}));

    GuiWindow* window = makeWindow("win", 0, 0, 100, 100);
    GuiWidget* inner = Gui::create<GuiWidget>("inner", window);
    inner->show();
    // The inner widget gets neither focus nor hover, so the active window is the only reason it
    // can receive keys. Its feature is called directly because send() only serves widget_.
    inner->getAccessible()->setEnabled(true);
    GuiEvent key(ev::keyPressed(3));
    inner->getAccessible()->updateKeyboard(0.0f, key);
    EXPECT_EQ(inner->getAccessible()->getKeyCode(), 3) << "every widget of the active window records keys";
    window->setActive(false);
    GuiEvent other(ev::keyPressed(4));
    inner->getAccessible()->updateKeyboard(0.0f, other);
    // Still 3 from the earlier press, so key 4 was ignored once the window was no longer active.
    EXPECT_EQ(inner->getAccessible()->getKeyCode(), 3);
}

TEST_F(GuiAccessible, APressOnAWindowBehindTheActiveOneIsSwallowed)
{
    GuiWindow* back = makeWindow("back", 0, 0, 200, 200);
    GuiWidget* inner = Gui::create<GuiWidget>("inner", back);
    inner->show();
    inner->setSize(100, 100);
    inner->getAccessible()->setEnabled(true);
    // Made last, so it is the active window. It covers 50 to 250 and the back window 0 to 200:
    // (60, 60) lies in both, (20, 20) only in the back one.
    GuiWindow* front = makeWindow("front", 50, 50, 200, 200);

    // The host's mouse is moved along with the event, so that code asking either of them gets the
    // same position.
    host_.setMouse(60, 60);
    GuiEvent covered(ev::press(60, 60));
    inner->getAccessible()->updateMouse(0.0f, covered);
    EXPECT_EQ(inner->getAccessible()->getMouseButton(), MouseButton::None);
    EXPECT_EQ(Current::active, front);

    host_.setMouse(20, 20);
    GuiEvent open(ev::press(20, 20));
    inner->getAccessible()->updateMouse(0.0f, open);
    EXPECT_EQ(inner->getAccessible()->getMouseButton(), MouseButton::Down);
    // A press on the uncovered part reaches the inner widget and also brings its window to the
    // front as the active one.
    EXPECT_EQ(Current::active, back);
}

TEST_F(GuiAccessible, AKeyIsHeldOnceDownLongerThanTheDelay)
{
    std::int64_t now = 0;
    // The clock returns the local variable, so the test moves time by assigning to it. It counts
    // microseconds: 130000 appears in the log as 0.130s.
    GuiProfiler::setClockForTesting([&now] { return now; });
    GuiProfiler::setEnabled(true);
    Gui::keyboardDelay = 0.125f;
    widget_->setFocus(true);
    send(ev::keyPressed(10));
    // Run with a delta of 0 like the later passes, so the hold can only be measured by the clock,
    // not by added frame times.
    accessible_->execute(0.0f);
    // 0.120 s is just below the delay of 0.125 s and 0.130 s just above it, so the two passes
    // enclose the limit.
    now = 120000;
    accessible_->execute(0.0f);
    EXPECT_FALSE(accessible_->isKeyHeld());
    now = 130000;
    accessible_->execute(0.0f);
    EXPECT_TRUE(accessible_->isKeyHeld());
    const std::vector<std::string> log = GuiProfiler::getLog(10);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Keyboard hold down after 0.130s");

    send(ev::keyReleased(10));
    // The hold is checked after another pass, in which the release has had the chance to end it.
    accessible_->execute(0.0f);
    EXPECT_FALSE(accessible_->isKeyHeld());
}

} // namespace
