// The road of one click through buttons, check boxes and images: sounds,
// callbacks, the secondary click, geometry of their drawing and their
// debug texts.

#include "gui_test_support.h"

#include "client/audio/audio_hooks.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_processable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/window/gui_windows.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;
using guitest::GuiFixture;
using guitest::RecordingSink;

// Window "w" at (100, 100), 200x100, active; button "btn" at (10, 10),
// 80x20 in it: absolute 110..190 x 110..130.
class GuiButton : public GuiFixture {
public:
    static void SetUpTestSuite() { init_game_variables(); } // the glyph widths

    // The base fixture comes first because makeWindow and Gui::create need the interface it sets
    // up. Each test then starts with both callbacks installed and nothing recorded.
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The bitmap font gives captions the fixed widths that captionOfWidth and the text
        // positions in DrawGeometry are worked out from.
        Gui::trueTypeFont = false;
        // Keeps playSound entries alone, as the call's text and the first three characters of its
        // first number: 1.0 prints as "1.000000" and is stored as "1.0", which gives "sound_click1
        // 1.0".
        AudioHooks::setObserverForTesting([this](const AudioHooks::Call& call) {
            if (call.entry == "Audio::playSound")
                sounds_.push_back(call.text + " " + std::to_string(call.numbers.at(0)).substr(0, 3));
        });
        window_ = makeWindow("w", 100, 100, 200, 100);
        button_ = Gui::create<GuiWidgetButton>("btn", window_);
        button_->setPosition(10, 10);
        button_->setSize(80, 20);
        button_->setOnButtonClick([this](GuiWidgetButton* button, GuiEvent&) {
            EXPECT_EQ(button, button_);
            log_.push_back("click");
        });
        button_->setOnButtonClickRight([this](GuiWidgetButton*, GuiEvent&) { log_.push_back("right"); });
    }
    // The tests install recording sinks that are local to their bodies and gone by now, so the
    // pointer is cleared before the base fixture takes the interface down.
    void TearDown() override
    {
        GuiDrawSink::install(nullptr);
        GuiFixture::TearDown();
    }

    GuiWindow* window_ = nullptr;
    GuiWidgetButton* button_ = nullptr;
    std::vector<std::string> sounds_;
    std::vector<std::string> log_;
};

// One course of events and what it must leave in log_ and in the number of sounds. The two are
// counted apart because a muted button still calls back and a button without a callback still
// sounds.
struct RoadRow {
    const char* name;
    std::vector<sf::Event> events;
    std::vector<std::string> log;
    std::size_t sounds;
    std::function<void(GuiButton&)> setUp;
};

class GuiButtonRoad : public GuiButton, public ::testing::WithParamInterface<RoadRow> {};

TEST_P(GuiButtonRoad, OneClickAtMost)
{
    const RoadRow& row = GetParam();
    if (row.setUp)
        row.setUp(*this);
    // One event per frame, so a right click that waits for a later mouse event shows as a row with
    // nothing logged.
    for (const sf::Event& event : row.events)
        frame(event);
    EXPECT_EQ(log_, row.log);
    EXPECT_EQ(sounds_.size(), row.sounds);
    for (const std::string& sound : sounds_)
        EXPECT_EQ(sound, "sound_click1 1.0");
}

// The middle of the button: 110 + 80 / 2 = 150 and 110 + 20 / 2 = 120.
const auto press = ev::press(150, 120);
const auto release = ev::release(150, 120);
const auto rightPress = ev::press(150, 120, sf::Mouse::Right);
const auto rightRelease = ev::release(150, 120, sf::Mouse::Right);

// (105, 105) is in the window but above and left of the button, (300, 300) is outside both, and w2
// starts at x = 150 and so covers the button at (160, 120). A left click needs press and release
// on the button, though the pointer may leave in between. In RightThenLeftFromOutside the left
// press fires the waiting right click, and the later release adds nothing. 58 is SFML's code for
// Enter.
INSTANTIATE_TEST_SUITE_P(
    Rows, GuiButtonRoad,
    ::testing::Values(
        RoadRow{"PressAndRelease", {press, release}, {"click"}, 1, {}},
        RoadRow{"MoveAwayAndReleaseThere", {press, ev::move(300, 300), ev::release(300, 300)}, {}, 0, {}},
        RoadRow{"MoveAwayAndBack", {press, ev::move(300, 300), ev::move(150, 120), release}, {"click"}, 1, {}},
        RoadRow{"PressOutsideTheButton", {ev::press(105, 105), ev::move(150, 120), release}, {}, 0, {}},
        RoadRow{"RightClickFiresAtTheNextMouseEvent", {rightPress, rightRelease, ev::move(151, 120)}, {"right"}, 1,
                {}},
        RoadRow{"RightClickWaitsForAMouseEvent", {rightPress, rightRelease}, {}, 0, {}},
        RoadRow{"Muted", {press, release}, {"click"}, 0, [](GuiButton& t) { t.button_->setMute(true); }},
        RoadRow{"NoCallback", {press, release}, {}, 1, [](GuiButton& t) { t.button_->setOnButtonClick({}); }},
        RoadRow{"CoveredByAnotherActiveWindow", {ev::press(160, 120), ev::release(160, 120)}, {}, 0,
                [](GuiButton& t) { t.makeWindow("w2", 150, 100, 200, 100); }},
        RoadRow{"SharedDialogModal", {press, release}, {}, 0, [](GuiButton&) { Gui::Dialog->showModal(); }},
        RoadRow{"WindowHidden", {press, release}, {}, 0, [](GuiButton& t) { t.window_->hide(); }},
        RoadRow{"WindowDisabled", {press, release}, {}, 0, [](GuiButton& t) { t.window_->setEnabled(false, false); }},
        RoadRow{"RightThenLeftFromOutside",
                {rightPress, rightRelease, ev::press(105, 105), ev::move(150, 120), release}, {"right"}, 1, {}},
        RoadRow{"EnterOnTheFocusedButton", {ev::keyPressed(58), ev::keyReleased(58)}, {"click"}, 1,
                [](GuiButton& t) { t.button_->setFocus(true); }},
        RoadRow{"AnotherKeyOnTheFocusedButton", {ev::keyReleased(12)}, {}, 0,
                [](GuiButton& t) { t.button_->setFocus(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A click on the button is the button's whole: neither its press nor its
// release reaches the game under it, nor does the move that fires a right
// click.
TEST_F(GuiButton, TheClickAndTheRightClickStayFromTheGame)
{
    frame(press);
    frame(release);
    EXPECT_TRUE(gameEvents_.empty());
    frame(rightPress);
    frame(rightRelease);
    frame(ev::move(151, 120));
    EXPECT_TRUE(gameEvents_.empty()) << "the move that fired the secondary click is handled";
}

// A callback may replace itself and queue its own window while it runs. The replacement must not
// answer the same click, and the next tick must empty the queue.
TEST_F(GuiButton, ACallbackThatQueuesItsWindowAndReplacesItself)
{
    int replaced = 0;
    button_->setOnButtonClick([&](GuiWidgetButton* button, GuiEvent&) {
        log_.push_back("click");
        button->setOnButtonClick([&replaced](GuiWidgetButton*, GuiEvent&) { ++replaced; });
        // Reads window_ through the captures of a callback that has just been replaced, so the
        // running function has to outlive that assignment.
        Gui::destroyQueueAdd(window_);
    });
    frame(press);
    frame(release);
    Gui::tick(0.0f);
    EXPECT_EQ(log_, (std::vector<std::string>{"click"}));
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 0u);
}

// A caption of exactly that width in the bitmap font: "a" is 7 pixels
// wide and "l" 3.
std::string captionOfWidth(int width)
{
    // Starts with as many "a" as fit and gives back one at a time until the rest divides by 3. For
    // 79, eleven leave 2, ten leave 9, so the caption is ten "a" and three "l".
    for (int a = width / 7; a >= 0; --a) {
        if ((width - 7 * a) % 3 == 0) {
            const std::string text = std::string(a, 'a') + std::string((width - 7 * a) / 3, 'l');
            EXPECT_EQ(GuiFeatureReadable::measure(text), width);
            return text;
        }
    }
    // Reached for a width such as 5, which no mix of 7 and 3 adds up to. ASSERT macros cannot be
    // used in a function that returns a value.
    ADD_FAILURE() << "no caption " << width << " px wide";
    return "";
}

// Compares the whole list of draw calls in order: background, frame, caption. With the window at
// (0, 0) the button's own position is also its absolute one.
TEST_F(GuiButton, DrawGeometry)
{
    RecordingSink sink;
    GuiDrawSink::install(&sink);
    button_->setPosition(10, 20);
    window_->setPosition(0, 0);
    button_->setText("OK");
    ASSERT_EQ(button_->getReadable()->getWidth(), 17);
    button_->draw(0.0f);
    const sf::Color colour = button_->getColorizable()->getCurrent(true, true, true);
    const std::string background = guitest::colourText(button_->getColorizable()->getBackground());
    // A second sink records what Gui::drawFrame draws for the same box and colour, so the expected
    // list need not repeat the frame's layout.
    RecordingSink frameOnly;
    GuiDrawSink::install(&frameOnly);
    Gui::drawFrame(10, 20, 80, 20, colour);
    GuiDrawSink::install(&sink);
    std::vector<std::string> expected{"rect 10 21 80 20 " + background};
    expected.insert(expected.end(), frameOnly.calls.begin(), frameOnly.calls.end());
    // The caption is centred: 10 + (80 - 17) / 2 gives 41, the half pixel dropped.
    expected.push_back("text 41 26 \"OK\" " + guitest::colourText(colour));
    EXPECT_EQ(sink.calls, expected);

    // The caption must be narrower than the inner box; as wide as it, or
    // wider, it becomes an ellipsis.
    for (const auto& [width, shown] : {std::pair{79, true}, std::pair{80, false}, std::pair{200, false}}) {
        sink.calls.clear();
        const std::string caption = captionOfWidth(width);
        button_->setText(caption);
        button_->draw(0.0f);
        ASSERT_EQ(sink.of("text").size(), 1u) << width;
        const std::string text = sink.of("text")[0];
        // At 79 pixels the spare half pixel on each side is dropped and the caption starts at 10,
        // the button's left edge. Captions of 80 and 200 give way to an ellipsis at 44.
        if (shown)
            EXPECT_EQ(text.substr(0, text.find('"')), "10 26 ") << width;
        else
            EXPECT_EQ(text.substr(0, 11), "44 26 \"...\"") << width;
    }

    int processed = 0;
    // Processing hangs on the draw call, not on what is drawn: without a compositor the sink stays
    // empty but this callback still runs once.
    button_->getProcessable()->setCallback1([&processed](GuiWidget*, const float&) { ++processed; });
    button_->setCompositor(Compositor::None);
    sink.calls.clear();
    button_->draw(0.0f);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(processed, 1);
}

// Neither button has room for the 17 pixels of "OK": one is 0 wide, the other 10 with a padding of
// 8. One text must still be drawn, the ellipsis.
TEST_F(GuiButton, NarrowButtonsShowAnEllipsis)
{
    RecordingSink sink;
    GuiDrawSink::install(&sink);
    for (const auto& [width, padding] : {std::pair{0, 0}, std::pair{10, 8}}) {
        sink.calls.clear();
        button_->setSize(width, 0);
        button_->setPadding(padding);
        button_->setText("OK");
        button_->draw(0.0f);
        ASSERT_EQ(sink.of("text").size(), 1u) << width;
        EXPECT_NE(sink.of("text")[0].find("\"...\""), std::string::npos);
    }
}

TEST_F(GuiButton, CheckBox)
{
    RecordingSink sink;
    GuiDrawSink::install(&sink);
    window_->setPosition(0, 0);
    // With the window at the origin this button covers 10..90 x 10..30, where the check box goes,
    // so it is hidden to keep it out of the click.
    button_->setVisible(false, false);
    auto* box = Gui::create<GuiWidgetCheckBox>("cb", window_);
    box->setPosition(10, 20);
    EXPECT_EQ(box->getDebugText(), "{checkbox:cb:unchecked}");
    box->draw(0.0f);
    EXPECT_EQ(sink.of("line")[0].substr(0, 19), "9.5 20.5 27.5 20.5 ") << "track (10, 20, 16, 8)";
    EXPECT_EQ(sink.of("rect").back().substr(0, 9), "11 22 6 6");

    std::vector<bool> seen;
    // Stores the state as read inside the callback, so the one true at the end shows that the box
    // changes before it calls back, and that setChecked stays silent.
    box->setOnCheckBoxChecked([&seen](GuiWidgetCheckBox* b, GuiEvent&) { seen.push_back(b->isChecked()); });
    box->setChecked(true);
    box->setChecked(false);
    EXPECT_TRUE(seen.empty());
    frame(ev::press(12, 22));
    frame(ev::release(12, 22));
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_EQ(sounds_.size(), 1u);

    box->setText("Yes");
    EXPECT_EQ(box->getWidth(), 43);
    EXPECT_EQ(box->getDebugText(), "[x] Yes");
    sink.calls.clear();
    box->draw(0.0f);
    EXPECT_EQ(sink.of("rect").back().substr(0, 9), "19 22 6 6");
    ASSERT_EQ(sink.of("text").size(), 1u);
    EXPECT_EQ(sink.of("text")[0].substr(0, 11), "30 20 \"Yes\"");
}

// Without a picture an ellipsis is drawn, but the widget stays clickable: (5, 5) lies inside its
// default 16 x 16.
TEST_F(GuiButton, ImageWithoutPicture)
{
    RecordingSink sink;
    GuiDrawSink::install(&sink);
    window_->setPosition(0, 0);
    auto* image = Gui::create<GuiWidgetImage>("img", window_);
    EXPECT_FALSE(image->hasColorizable());
    image->draw(0.0f);
    ASSERT_EQ(sink.of("text").size(), 1u);
    EXPECT_EQ(sink.of("text")[0].substr(0, 9), "2 4 \"...\"");
    EXPECT_EQ(image->getDebugText(), "{image:img}");

    int clicks = 0;
    image->setOnImageClick([&clicks](GuiWidgetImage*, GuiEvent&) { ++clicks; });
    frame(ev::press(5, 5));
    frame(ev::release(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiButton, TheTypeRegistryMakesTheThreeWidgetsAtTheirSizes)
{
    const struct {
        GuiType type;
        int width, height;
    } rows[] = {{GuiType::WidgetButton, 0, 0}, {GuiType::WidgetCheckBox, 20, 8}, {GuiType::WidgetImage, 16, 16}};
    for (const auto& row : rows) {
        GuiWidget* widget = Gui::createWidget(row.type, "made", window_);
        ASSERT_NE(widget, nullptr) << static_cast<int>(row.type);
        EXPECT_EQ(widget->getType(), row.type);
        EXPECT_EQ(widget->getWidth(), row.width);
        EXPECT_EQ(widget->getHeight(), row.height);
        EXPECT_TRUE(widget->isEnabled() && widget->isVisible());
    }
    // The secondary click has -1 for its key, SFML's value for an unknown key, whereas the primary
    // click also answers to Enter.
    EXPECT_EQ(button_->getClickableRight()->getClickKey(), -1);
    EXPECT_EQ(button_->getClickableRight()->getClickButton(), MouseButtonKey::Right);
}

TEST_F(GuiButton, DebugTexts)
{
    EXPECT_EQ(button_->getDebugText(), "{button:btn}");
    button_->setText("OK");
    EXPECT_EQ(button_->getDebugText(), "[OK]");
}

} // namespace
