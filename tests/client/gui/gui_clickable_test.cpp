// Clicks from the accessible state: which buttons click, one click per
// release, and callbacks that replace themselves.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_windows.h"
#include "support/gui_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;
using guitest::GuiFixture;

// A clickable widget at (10, 10), 80x20, in an active window at (100, 100).
class GuiClickable : public GuiFixture {
public:
    void SetUp() override
    {
        GuiFixture::SetUp();
        window_ = makeWindow("w", 100, 100, 200, 100);
        widget_ = Gui::create<GuiWidget>("btn", window_);
        widget_->show();
        widget_->setPosition(10, 10);
        widget_->setSize(80, 20);
        widget_->getAccessible()->setEnabled(true);
        clickable_ = widget_->getClickable();
        clickable_->setEnabled(true);
        // Capturing this lets one callback feed the count that most tests read. It also checks the
        // owner passed in on each call, so a click reported for another widget fails the test even
        // when the number of clicks is right.
        clickable_->setOnClick([this](GuiWidget* owner, GuiEvent& event) {
            EXPECT_EQ(owner, widget_);
            buttons_.push_back(event.getEvent().mouseButton.button);
        });
    }

    // Press and release go into separate frames, so the press has been fully handled before the
    // release arrives. The point (150, 120) is the middle of the widget: 100 + 10 + 40 across and
    // 100 + 10 + 10 down.
    void click(sf::Mouse::Button button)
    {
        frame(ev::press(150, 120, button));
        frame(ev::release(150, 120, button));
    }

    // These stay public because the row lambdas further down are not members, yet they reach the
    // fixture through a GuiClickable reference. The fixture holds plain pointers and never deletes
    // them.
    GuiWindow* window_ = nullptr;
    GuiWidget* widget_ = nullptr;
    GuiFeatureClickable* clickable_ = nullptr;
    std::vector<int> buttons_;
};

TEST_F(GuiClickable, TheClickButtonDecidesWhichButtonsClick)
{
    const sf::Mouse::Button all[] = {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle, sf::Mouse::XButton1,
                                     sf::Mouse::XButton2};
    // Each expected list follows the order of the array above, since vectors compare element by
    // element. None accepts all five buttons, while Left and Right each let just their own
    // through.
    const std::pair<MouseButtonKey, std::vector<int>> rows[] = {
        {MouseButtonKey::Left, {sf::Mouse::Left}},
        {MouseButtonKey::Right, {sf::Mouse::Right}},
        {MouseButtonKey::None, {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle, sf::Mouse::XButton1,
                                sf::Mouse::XButton2}}};
    for (const auto& [clickButton, expected] : rows) {
        // The same widget serves all rows, so clicks recorded for the previous row have to be
        // dropped first.
        buttons_.clear();
        clickable_->setClickButton(clickButton);
        for (const sf::Mouse::Button button : all) {
            click(button);
            frame(ev::move(150, 121)); // lets an Up left by an unmatched release pass
        }
        EXPECT_EQ(buttons_, expected) << static_cast<int>(clickButton);
    }
}

struct SequenceRow {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and use
    // only letters and digits.
    const char* name;
    std::vector<sf::Event> events;
    std::size_t clicks;
    // Runs after the fixture's SetUp and before the first event. A row that gives {} holds an
    // empty function, which would throw if called, hence the check in the test body.
    std::function<void(GuiClickable&)> setUp;
};

class GuiClickSequences : public GuiClickable, public ::testing::WithParamInterface<SequenceRow> {};

TEST_P(GuiClickSequences, OneClickOnlyForAPressAndReleaseOverTheWidget)
{
    const SequenceRow& row = GetParam();
    if (row.setUp)
        row.setUp(*this);
    for (const sf::Event& event : row.events)
        frame(event); // one frame per event
    EXPECT_EQ(buttons_.size(), row.clicks);
}

// On screen the widget spans x 110 to 190 and y 110 to 130. A release at (190, 130) still clicks,
// so the far edge counts as inside, while a press at (105, 105) hits the window but misses the
// widget. In the stale arming row, a right click that fires nothing must not leave the widget
// armed for a left press made outside it. The second window starts at x 150 and so covers the
// point (160, 120), although the widget lies there too.
INSTANTIATE_TEST_SUITE_P(
    Rows, GuiClickSequences,
    ::testing::Values(
        SequenceRow{"PressAndRelease", {ev::press(150, 120), ev::release(150, 120)}, 1, {}},
        SequenceRow{"ReleaseOnTheFarEdge", {ev::press(110, 110), ev::release(190, 130)}, 1, {}},
        SequenceRow{"MoveOffAndReleaseThere", {ev::press(150, 120), ev::move(300, 300), ev::release(300, 300)}, 0, {}},
        SequenceRow{"MoveOffAndBack",
                    {ev::press(150, 120), ev::move(300, 300), ev::move(150, 120), ev::release(150, 120)}, 1, {}},
        SequenceRow{"PressOutsideMoveOver", {ev::press(105, 105), ev::move(150, 120), ev::release(150, 120)}, 0, {}},
        SequenceRow{"StaleArmingOfAnUnmatchedButton",
                    {ev::press(150, 120, sf::Mouse::Right), ev::release(150, 120, sf::Mouse::Right),
                     ev::press(105, 105), ev::move(150, 120), ev::release(150, 120)},
                    0, {}},
        SequenceRow{"CoveredByTheActiveWindow", {ev::press(160, 120), ev::release(160, 120)}, 0,
                    [](GuiClickable& test) { test.makeWindow("w2", 150, 100, 200, 100); }},
        SequenceRow{"ModalWindowOpen", {ev::press(150, 120), ev::release(150, 120)}, 0,
                    [](GuiClickable&) { Gui::Dialog->showModal(); }},
        SequenceRow{"WindowHidden", {ev::press(150, 120), ev::release(150, 120)}, 0,
                    [](GuiClickable& test) { test.window_->hide(); }},
        SequenceRow{"WindowDisabled", {ev::press(150, 120), ev::release(150, 120)}, 0,
                    [](GuiClickable& test) { test.window_->setEnabled(false, false); }},
        SequenceRow{"PressWithoutReleaseThenHide", {ev::press(150, 120), ev::release(150, 120)}, 0,
                    [](GuiClickable& test) {
                        // This press arms the widget before its window is hidden. The row's own
                        // press and release then arrive with the window hidden, and neither they
                        // nor the earlier press may produce a click.
                        test.frame(ev::press(150, 120));
                        test.window_->hide();
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame reads together the events that came while the last one drew, and
// the pointer may have moved on since. Each press and release is judged where
// it was made, not where the pointer is when the frame reads it.
struct LateReadRow {
    const char* name;
    std::vector<sf::Event> events;
    // Where the host reports the pointer while the whole batch is handled, which can differ from
    // the position stored in each event.
    sf::Vector2i pointerNow;
    std::size_t clicks;
    std::function<void(GuiClickable&)> setUp;
};

// Must stay in the same namespace as the row type, because the test library finds it by argument
// lookup. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LateReadRow& row, std::ostream* out) { *out << row.name; }

class GuiClickReadLate : public GuiClickable, public ::testing::WithParamInterface<LateReadRow> {};

// The frame is driven step by step here so that several events share it. The pointer is moved to
// its final place before any event is processed, so code that judged a press by the current
// pointer would give the wrong count.
TEST_P(GuiClickReadLate, APressIsJudgedWhereItWasMade)
{
    const LateReadRow& row = GetParam();
    if (row.setUp)
        row.setUp(*this);
    const float seconds = 0.016f;
    Gui::beginFrame();
    Gui::prepare(seconds);
    host_.setMouse(row.pointerNow.x, row.pointerNow.y);
    for (const sf::Event& event : row.events)
        Gui::events().emplace_back(event);
    Gui::processEvents(seconds);
    Gui::execute(seconds);
    EXPECT_EQ(buttons_.size(), row.clicks);
}

// With the second window starting at x 150, the press at (120, 120) is still on the widget's
// uncovered part and clicks, even though the pointer has ended at (200, 120) inside that window.
// The last two rows are the reverse: the pointer is over the widget now, but the press at (105,
// 105) was not, so nothing clicks.
INSTANTIATE_TEST_SUITE_P(
    Rows, GuiClickReadLate,
    ::testing::Values(
        LateReadRow{"ThePointerMovedOffSince", {ev::press(150, 120), ev::release(150, 120), ev::move(300, 300)},
                    {300, 300}, 1, {}},
        LateReadRow{"ThePointerMovedOnWithinItsWindow",
                    {ev::press(150, 120), ev::release(150, 120), ev::move(250, 180)}, {250, 180}, 1, {}},
        LateReadRow{"ThePointerMovedIntoTheActiveWindowBeside",
                    {ev::press(120, 120), ev::release(120, 120), ev::move(200, 120)}, {200, 120}, 1,
                    [](GuiClickable& test) { test.makeWindow("w2", 150, 100, 200, 100); }},
        LateReadRow{"APressMadeOffItWithThePointerOverItNow",
                    {ev::press(105, 105), ev::release(105, 105), ev::move(150, 120)}, {150, 120}, 0, {}},
        LateReadRow{"APressMadeOffItReleasedOverIt", {ev::press(105, 105), ev::release(150, 120)}, {150, 120}, 0,
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiClickable, AClickMarksTheMouseProcessedAndTheEventHandled)
{
    frame(ev::press(150, 120));
    frame(ev::release(150, 120));
    EXPECT_TRUE(Processed::getMouse());
    // After the release the stored button must be back to None, or the next frame could take the
    // same click again.
    EXPECT_EQ(widget_->getAccessible()->getMouseButton(), MouseButton::None);
    EXPECT_EQ(buttons_.size(), 1u);
    EXPECT_TRUE(gameEvents_.empty()) << "a half of the click reached the game";
    // Nothing in this test sets focus, so it has to come from the click.
    EXPECT_TRUE(widget_->isFocused());
}

// Leaving out execute after the events keeps the click pending, which gives the test a chance to
// take it by hand. The first consumeClick returns true and clears it, so the second returns false.
TEST_F(GuiClickable, AConsumedClickFiresNothing)
{
    Gui::beginFrame();
    host_.setMouse(150, 120);
    Gui::events().emplace_back(ev::press(150, 120));
    Gui::processEvents(0.0f);
    Gui::beginFrame();
    Gui::events().emplace_back(ev::release(150, 120));
    Gui::processEvents(0.0f);
    EXPECT_TRUE(clickable_->consumeClick());
    EXPECT_FALSE(clickable_->consumeClick());
    // The callback would run here if the click were still pending.
    Gui::execute(0.0f);
    EXPECT_TRUE(buttons_.empty());
}

TEST_F(GuiClickable, ACallbackMayReplaceItselfAndQueueItsWindow)
{
    int first = 0;
    int second = 0;
    clickable_->setOnClick([&](GuiWidget* owner, GuiEvent&) {
        ++first;
        // This replaces the callback that is running. The next statement still reads window_
        // through the old lambda's captures, so that lambda has to stay alive until it returns.
        owner->getClickable()->setOnClick([&second](GuiWidget*, GuiEvent&) { ++second; });
        Gui::destroyQueueAdd(window_);
    });
    frame(ev::press(150, 120));
    frame(ev::release(150, 120));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The window is only queued at this point, so the widget survives its own callback. The tick
    // below empties the queue and leaves no active window.
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 1u);
    Gui::tick(0.0f);
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 0u);
    EXPECT_EQ(Current::active, nullptr);
}

TEST_F(GuiClickable, AnyKeyClickNeedsTheMouseToArmIt)
{
    clickable_->setClickKey(-1);
    widget_->setFocus(true);
    // All three key events share one frame, and -1 accepts any key, yet without a mouse press none
    // of them may click.
    frame({ev::keyPressed(10), ev::keyReleased(10), ev::keyPressed(11)});
    EXPECT_TRUE(buttons_.empty()) << "typing on a focused any-key widget clicks nothing";

    clickable_->setClickKey(58);
    frame({ev::keyPressed(58)});
    frame({ev::keyReleased(58)});
    EXPECT_EQ(buttons_.size(), 1u) << "Enter clicks the focused widget";
    // Key 12 is released without having been pressed here, and that alone cancels the pending
    // press of 58. The release of 58 in the next frame then adds nothing, so the count stays at 1.
    frame({ev::keyPressed(58), ev::move(150, 120), ev::keyReleased(12)});
    frame({ev::keyReleased(58)});
    EXPECT_EQ(buttons_.size(), 1u) << "another key between press and release disarms the key";
}

} // namespace
