// The slider through the root's event path: the knob placed from the value,
// the wheel and the keys with their modifier steps, a drag that sets the
// value only when the button is let go, and its drawing.

#include "gui_test_support.h"

#include "client/audio/audio_hooks.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "support/gui_events.h"

namespace {

using namespace CVAClient;
namespace sliderEvents = testsupport::events;

// Puts one slider of 100 x 14 with the range 0 to 100 at the origin of the root layer, so event
// coordinates are also slider coordinates, and records the sounds it plays.
class GuiSlider : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        AudioHooks::setObserverForTesting([this](const AudioHooks::Call& call) {
            if (call.entry == "Audio::playSound")
                sounds_.push_back(call.text);
        });
        slider_ = Gui::create<GuiWidgetSlider>("sld", Gui::layer(0));
        slider_->setPosition(0, 0);
        slider_->setSize(100, 14);
        // The arguments are minimum, value and maximum: the slider starts in the middle.
        range().set<int>(0, 50, 100, true);
    }
    void TearDown() override
    {
        // The observer captures this fixture and the test clock captures a local of a test body
        // that has already ended, so both are removed before the base class takes the Gui down.
        AudioHooks::setObserverForTesting({});
        GuiProfiler::setClockForTesting({});
        GuiDrawingFixture::TearDown();
    }
    GuiFeatureRanging& range() { return *slider_->getRanging(); }
    int value() { return range().getValue<int>(); }

    GuiWidgetSlider* slider_ = nullptr;
    std::vector<std::string> sounds_;
};

// The knob is as wide as the slider is high, 14, which leaves 100 - 14 = 86 pixels of travel.
// Value 50 of 100 puts it at 43. The debug text reads the range directly and changes without
// another frame.
TEST_F(GuiSlider, PlacesTheKnobFromTheValue)
{
    frame({});
    frame({}); // the knob size of the first frame places the second
    EXPECT_EQ(slider_->getKnobSize(), 14);
    EXPECT_EQ(slider_->trackLength(), 86);
    EXPECT_EQ(slider_->getKnobX(), 43);
    EXPECT_EQ(slider_->getDebugText(), "[    I     ]");
    range().setValue<int>(0, true);
    EXPECT_EQ(slider_->getDebugText(), "[I          ]");
    range().setValue<int>(100, true);
    EXPECT_EQ(slider_->getDebugText(), "[         I]");
    // A slider with no range has no position to show, so its debug text falls back to the type and
    // name.
    auto* bare = Gui::create<GuiWidgetSlider>("bare", Gui::layer(0));
    EXPECT_EQ(bare->getDebugText(), "{slider:bare}");
    EXPECT_EQ(bare->getTooltip()->getText().substr(0, 12), "Navigation:\n");
}

TEST_F(GuiSlider, WheelStepsByTheModifierThatWins)
{
    struct Row {
        const char* what;
        KeyboardModifiers keys;
        float delta;
        int value;
    };
    // The modifiers are listed as shift, ctrl, alt. From 50 a plain notch moves by 1 and shift by
    // 10. The ctrl and alt rows end on the bounds 0 and 100, so they show a step of at least 50
    // and that the value stays within the range.
    const Row rows[] = {
        {"plain up", {}, 1.0f, 51},
        {"plain down", {}, -1.0f, 49},
        {"shift wins over ctrl", {true, true, false}, 1.0f, 60},
        {"ctrl", {false, true, false}, -1.0f, 0},
        {"alt alone clamps", {false, false, true}, 1.0f, 100},
        {"no delta, no step", {}, 0.0f, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Rows are independent: without this reset each would start from the result of the one
        // before.
        range().setValue<int>(50, true);
        keys_ = row.keys;
        frame(sliderEvents::wheel(50, 7, row.delta));
        EXPECT_EQ(value(), row.value);
    }
}

// Step keys act twice over: once a frame while held past the delay, and once more on release. Home
// and End act on release alone. The steps use the same modifiers as the wheel.
TEST_F(GuiSlider, KeysStepWhenHeldAndJumpOnRelease)
{
    std::int64_t now = 0;
    // The clock reads the local by reference, so assigning to it moves time forward without any
    // waiting.
    GuiProfiler::setClockForTesting([&now] { return now; });
    GuiProfiler::setEnabled(true);
    Gui::keyboardDelay = 0.125f;
    // Neither focused nor hovered: nothing.
    frame(sliderEvents::keyReleased(sf::Keyboard::Right));
    EXPECT_EQ(value(), 50);

    slider_->setFocus(true);
    frame(sliderEvents::keyPressed(sf::Keyboard::Right));
    EXPECT_EQ(value(), 50);
    now = 200000; // past the hold delay
    frame({});
    EXPECT_EQ(value(), 51);
    frame({});
    EXPECT_EQ(value(), 52);
    // The two held frames gave 51 and 52; letting go adds the last step to 53, and the idle frame
    // after it adds nothing.
    frame(sliderEvents::keyReleased(sf::Keyboard::Right));
    EXPECT_EQ(value(), 53);
    frame({});
    EXPECT_EQ(value(), 53);

    frame(sliderEvents::keyPressed(sf::Keyboard::End));
    now = 400000;
    frame({});
    frame({});
    EXPECT_EQ(value(), 53);
    frame(sliderEvents::keyReleased(sf::Keyboard::End));
    EXPECT_EQ(value(), 100);
    // A release counts even when no press came before it.
    frame(sliderEvents::keyReleased(sf::Keyboard::Home));
    EXPECT_EQ(value(), 0);
    // With shift held, W goes up by 10 and Subtract down by 10, from 0 to 10 and back.
    keys_ = {true, false, false};
    frame(sliderEvents::keyReleased(sf::Keyboard::W));
    EXPECT_EQ(value(), 10);
    frame(sliderEvents::keyReleased(sf::Keyboard::Subtract));
    EXPECT_EQ(value(), 0);
    frame(sliderEvents::keyReleased(sf::Keyboard::Q)); // not a slider key
    EXPECT_EQ(value(), 0);
}

// During a drag just the knob moves; the value is computed from its position on release. Moving to
// 93 puts the knob at 86, the far end of its travel, so the release gives 86 / 86 of the range,
// which is 100.
TEST_F(GuiSlider, DraggingMovesTheKnobAndTheReleaseSetsTheValue)
{
    int presses = 0;
    int moves = 0;
    int releases = 0;
    slider_->setOnSliderPress([&presses](GuiWidgetSlider*, GuiEvent&) { ++presses; });
    slider_->setOnSliderMove([&moves](GuiWidgetSlider*, GuiEvent&) { ++moves; });
    slider_->setOnSliderRelease([&releases](GuiWidgetSlider*, GuiEvent&) { ++releases; });
    frame({});
    frame(sliderEvents::press(50, 7));
    EXPECT_TRUE(slider_->isDragging());
    EXPECT_EQ(presses, 1);
    frame(sliderEvents::move(93, 7));
    EXPECT_EQ(slider_->getKnobX(), 86);
    EXPECT_EQ(value(), 50); // the value waits for the release
    EXPECT_EQ(moves, 1);
    frame(sliderEvents::release(93, 7));
    EXPECT_EQ(value(), 100);
    frame({});
    EXPECT_FALSE(slider_->isDragging());
    EXPECT_EQ(slider_->getKnobX(), 86);
    EXPECT_EQ(value(), 100);
    EXPECT_EQ(releases, 1);
    // One click sound for the whole drag, not one for each event.
    EXPECT_EQ(sounds_, std::vector<std::string>{"sound_click1"});
}

// Pixels are coarser than values here: 100 of 255 over 86 pixels is 33.7, cut to 33, and 33
// converted back gives 97. A press at 5 misses the knob, which begins at 33, so the value must not
// be recomputed from the knob.
TEST_F(GuiSlider, APressOnTheTrackLeavesTheValueAlone)
{
    range().set<int>(0, 100, 255, true);
    frame({});
    frame({});
    EXPECT_EQ(slider_->getKnobX(), 33);
    frame(sliderEvents::press(5, 7));
    EXPECT_FALSE(slider_->isDragging());
    frame(sliderEvents::release(5, 7));
    frame({});
    EXPECT_EQ(slider_->getKnobX(), 33);
    EXPECT_EQ(value(), 100); // not rounded down to 97
    EXPECT_TRUE(sounds_.empty());
}

// The rows aim at divisions by zero and negative sizes: a square slider has 14 - 14 = 0 pixels of
// travel, and the range 0..0 has no span.
TEST_F(GuiSlider, DegenerateSlidersSurviveEveryInput)
{
    struct Row {
        const char* what;
        int width, height, padding;
        bool ranged;
        int minimum, maximum;
    };
    const Row rows[] = {
        {"square", 14, 14, 0, true, 0, 100},   {"empty", 0, 0, 0, true, 0, 100},
        {"negative paddings", 20, 10, -3, true, 0, 100}, {"no range", 100, 14, 0, false, 0, 0},
        {"range 0..0", 100, 14, 0, true, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto* slider = Gui::create<GuiWidgetSlider>(std::string("deg") + row.what, Gui::layer(0));
        // Well away from the fixture's slider at the origin, so the mouse events below cannot
        // reach that one.
        slider->setPosition(200, 200);
        slider->setSize(row.width, row.height);
        slider->setPadding(row.padding);
        if (row.ranged)
            slider->getRanging()->set<int>(row.minimum, row.minimum, row.maximum, true);
        slider->setFocus(true);
        for (const sf::Event& event :
             {sliderEvents::press(201, 201), sliderEvents::move(230, 201), sliderEvents::release(230, 201),
              sliderEvents::release(201, 201), sliderEvents::wheel(201, 201, 1.0f),
              sliderEvents::wheel(201, 201, 0.0f)}) {
            frame(event);
            frame({});
        }
        // Key -1 is SFML's code for an unknown key. Focus was set above, so the keys arrive even
        // where the slider has no area to hover.
        for (int key : {-1, int(sf::Keyboard::Right), int(sf::Keyboard::Left), int(sf::Keyboard::End),
                        int(sf::Keyboard::Home)})
            frame(sliderEvents::keyReleased(key));
        slider->draw(0.0f);
        EXPECT_GE(slider->getKnobX(), 0);
        // Laying out the knob gives an unranged slider an empty range.
        EXPECT_TRUE(slider->hasRanging());
        // Makes room for the next row, which is created at the same place.
        Gui::layer(0)->getCollectable()->remove(slider->getName());
    }
}

TEST_F(GuiSlider, ASliderWithoutARangeDrawsItsKnobAtTheStart)
{
    auto* bare = Gui::create<GuiWidgetSlider>("bare", Gui::layer(0));
    bare->setPosition(10, 20);
    bare->setSize(100, 14);
    sink_.calls.clear();
    bare->draw(0.0f);
    // A knob of size s is drawn s wide and s + 1 high, so one not yet laid out would show up as 0
    // x 1 at the slider's corner.
    for (const std::string& rect : sink_.of("rect"))
        EXPECT_NE(rect.rfind("10 20 0 1 ", 0), 0u) << "no knob before the slider was laid out";
    frame({});
    EXPECT_TRUE(bare->hasRanging());
    // The range made by the layout has no number type, and a knob without a position is drawn at
    // the left end.
    EXPECT_EQ(bare->getRanging()->getNumberType(), Number::None);
    sink_.calls.clear();
    bare->draw(0.0f);
    bool knobFilled = false;
    for (const std::string& rect : sink_.of("rect"))
        knobFilled = knobFilled || rect.rfind("10 20 14 15 ", 0) == 0;
    EXPECT_TRUE(knobFilled) << ::testing::PrintToString(sink_.of("rect"));
}

TEST_F(GuiSlider, DrawsATrackThroughTheKnobCentreAndTheKnob)
{
    frame({});
    frame({});
    sink_.calls.clear();
    slider_->draw(0.0f);
    const std::vector<std::string> rects = sink_.of("rect");
    // Track 86 x 1 from (7, 7), knob 14 x 15 filled at (43, 0) then framed.
    ASSERT_FALSE(rects.empty());
    bool knobFilled = false;
    for (const std::string& rect : rects)
        knobFilled = knobFilled || rect.rfind("43 0 14 15 ", 0) == 0;
    EXPECT_TRUE(knobFilled) << ::testing::PrintToString(rects);
    slider_->setInverted(true);
    frame({});
    // Dropping the earlier calls matters, since the upright knob has the same rectangle and would
    // satisfy the check.
    sink_.calls.clear();
    slider_->draw(0.0f);
    knobFilled = false;
    for (const std::string& rect : sink_.of("rect"))
        knobFilled = knobFilled || rect.rfind("43 0 14 15 ", 0) == 0; // 100 - 43 - 14
    EXPECT_TRUE(knobFilled);
}

} // namespace
