/*
 * Lets the user set a ranging value by mouse, wheel or keys. update() notes the mouse events,
 * execute() applies wheel and keys and places or drags the knob, prepare() ends a drag, and draw()
 * paints the result. The value leads: execute() derives the knob offset from it anew, and a drag
 * shifts that offset on top. The dragged place reaches the value at the release, through
 * setValueFromKnob(), so the press and move callbacks run before that change.
 */
#include "client/gui/widget/gui_widget_slider.h"

#include "client/audio/audio.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_scroll_keys.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>

namespace CVAClient {

GuiWidgetSlider::GuiWidgetSlider(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    // This text repeats the key lists in execute() and the amounts in step(), so the three have to
    // be changed together.
    GuiFeatureTooltip* tooltip = getTooltip();
    tooltip->setWrapWidth(800);
    tooltip->setText("Navigation:\n"
                     "MouseWheelUp/Add/D/W/Right/Up = Increase slider by 1\n"
                     "MouseWheelDown/Subtract/A/S/Left/Down = Decrease slider by 1\n"
                     "Shift + MouseWheelUp/Add/D/W/Right/Up = Increase slider by 10\n"
                     "Shift + MouseWheelDown/Subtract/A/S/Left/Down = Decrease slider by 10\n"
                     "Ctrl + MouseWheelUp/Add/D/W/Right/Up = Increase slider by 100\n"
                     "Ctrl + MouseWheelDown/Subtract/A/S/Left/Down = Decrease slider by 100\n"
                     "Alt + MouseWheelUp/Add/D/W/Right/Up = Increase slider by 1000\n"
                     "Alt + MouseWheelDown/Subtract/A/S/Left/Down = Decrease slider by 1000\n"
                     "End/Space = Move slider to the end\n"
                     "Home/Backspace = Move slider to the begin\n");
    tooltip->setEnabled(true);
    type_ = GuiType::WidgetSlider;
    setVisible(true, false);
}

GuiWidgetSlider::~GuiWidgetSlider()
{
    onSliderPress_ = nullptr;
    onSliderRelease_ = nullptr;
    onSliderMove_ = nullptr;
}

std::int32_t GuiWidgetSlider::trackLength() const
{
    // The knob's near edge travels this distance, not the full inner size, because the knob itself
    // takes up the rest. The result can be negative in a very small slider, which execute()
    // catches before clamping.
    return (orientation_ == Orientation::Horizontal ? getInnerWidth() : getInnerHeight()) - evenKnob();
}

unsigned GuiWidgetSlider::step()
{
    const KeyboardModifiers keys = GuiKeyboard::modifiers();
    // The order decides when several keys are held: Shift with Ctrl gives 10, and Ctrl with Alt
    // gives 100.
    if (keys.shift)
        return 10;
    if (keys.control)
        return 100;
    if (keys.alt)
        return 1000;
    return 1;
}

void GuiWidgetSlider::setValueFromKnob()
{
    // Runs for a release seen by update() and again when prepare() ends the drag. The second run
    // changes nothing, because execute() has meanwhile put the knob where the value maps. As an
    // example of the rounding below, on a range of 0 to 10 over 25 pixels the value 7 maps to
    // pixel 17, and pixel 17 maps back to 6.
    if (ranging_ == nullptr)
        return;
    const std::int32_t offset = orientation_ == Orientation::Horizontal ? knobX_ : knobY_;
    const std::int32_t length = trackLength();
    // A knob that stands where the value maps leaves the value alone. The
    // value-to-pixel and pixel-to-value mappings both truncate, so setting
    // an integer value again from the unmoved knob could round it down by
    // one: a plain click on the track beside the knob, or on the knob
    // without moving it, would change the setting.
    if (ranging_->toLength(length) == offset)
        return;
    ranging_->setFromPosition(offset, length, true);
}

void GuiWidgetSlider::callOnSliderPress(GuiEvent& event)
{
    if (onSliderPress_)
        onSliderPress_(this, event);
}

void GuiWidgetSlider::callOnSliderRelease(GuiEvent& event)
{
    // The click sounds before the callback and also when no callback is set.
    if (!mute_)
        Audio::playSound("sound_click1", 1.0f);
    if (onSliderRelease_)
        onSliderRelease_(this, event);
}

void GuiWidgetSlider::callOnSliderMove(GuiEvent& event)
{
    if (onSliderMove_)
        onSliderMove_(this, event);
}

std::string GuiWidgetSlider::getDebugText() const
{
    if (ranging_ == nullptr)
        return "{slider:" + name_ + "}";
    // A position of 47 out of 100 gives b = 4: three blanks, the mark, then six blanks. For b = 0
    // the max() below keeps b - 1 from becoming a huge unsigned count.
    const int b = std::clamp(ranging_->toLength(100) / 10, 0, 10);
    return "[" + std::string(static_cast<std::size_t>(std::max(0, b - 1)), ' ') + "I"
           + std::string(static_cast<std::size_t>(10 - b), ' ') + "]";
}

void GuiWidgetSlider::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetSlider)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    GuiWidget::update(elapsed, event);
    const MouseButton state = getAccessible()->getMouseButton();
    switch (event.getEvent().type) {
    // The events are just stored here, to be handed to the callbacks from execute() and prepare().
    // The release also sets the value at once, so that the next execute() places the knob by the
    // new value and not by the one from before the drag.
    case sf::Event::MouseButtonPressed:
        if (!dragging_ && state == MouseButton::Down)
            eventPressed_ = event;
        break;
    case sf::Event::MouseMoved:
        if (dragging_)
            eventMoved_ = event;
        break;
    case sf::Event::MouseButtonReleased:
        if (state == MouseButton::Up) {
            eventReleased_ = event;
            setValueFromKnob();
        }
        break;
    default: break;
    }
}

void GuiWidgetSlider::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetSlider)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiWidget::execute(elapsed);
    GuiFeatureAccessible* accessible = getAccessible();

    // The wheel direction is reset after use, even without a range, so that one turn is not
    // applied again in the next frame.
    if (accessible->getMouseWheel() == MouseWheel::Down) {
        if (ranging_ != nullptr)
            ranging_->decrement(step(), true);
        accessible->setMouseWheel(MouseWheel::None);
    } else if (accessible->getMouseWheel() == MouseWheel::Up) {
        if (ranging_ != nullptr)
            ranging_->increment(step(), true);
        accessible->setMouseWheel(MouseWheel::None);
    }

    if ((focused_ || hovered_) && keyActsNow(*accessible)) {
        // Stepping keys act whenever keyActsNow() agrees, while the jumps to either end wait for
        // the release. A key outside the list clears listed and is not marked as processed.
        const bool released = accessible->getKeyboardButton() == KeyboardButton::Up;
        bool listed = true;
        switch (accessible->getKeyCode()) {
        case sf::Keyboard::A:
        case sf::Keyboard::S:
        case sf::Keyboard::Subtract:
        case sf::Keyboard::Left:
        case sf::Keyboard::Down:
            if (ranging_ != nullptr)
                ranging_->decrement(step(), true);
            break;
        case sf::Keyboard::D:
        case sf::Keyboard::W:
        case sf::Keyboard::Add:
        case sf::Keyboard::Right:
        case sf::Keyboard::Up:
            if (ranging_ != nullptr)
                ranging_->increment(step(), true);
            break;
        case sf::Keyboard::Space:
        case sf::Keyboard::End:
            if (released && ranging_ != nullptr)
                ranging_->setToMaximum();
            break;
        case sf::Keyboard::BackSpace:
        case sf::Keyboard::Home:
            if (released && ranging_ != nullptr)
                ranging_->setToMinimum();
            break;
        default: listed = false; break;
        }
        if (listed && released)
            Processed::setKeyboard(true, accessible);
    }

    // The knob from the value, with the knob size of the last frame; a
    // slider whose owner set no range yet gets an empty one, and its knob
    // stands at the start of the track.
    GuiFeatureRanging* ranging = getRanging();
    const std::int32_t k = evenKnob();
    // c and g are where the knob stands at offset 0. An inverted slider starts at the far end, one
    // knob length inside, and its offset then counts backwards.
    std::int32_t c = getInnerLeft(true);
    std::int32_t g = getInnerTop(true);
    if (orientation_ == Orientation::Horizontal) {
        if (inverted_)
            c = getInnerRight(true) - k;
        knobSize_ = getInnerHeight();
        knobX_ = ranging->toLength(getInnerWidth() - k);
        knobY_ = 0;
    } else if (orientation_ == Orientation::Vertical) {
        if (inverted_)
            g = getInnerBottom(true) - k;
        knobSize_ = getInnerWidth();
        knobX_ = 0;
        knobY_ = ranging->toLength(getInnerHeight() - k);
    }

    const sf::Vector2i mouse = Gui::mousePosition();
    if (!dragging_ && accessible->getMouseButton() == MouseButton::Down) {
        const std::int32_t px = mouse.x - c;
        const std::int32_t py = mouse.y - g;
        // The pointer is compared with the knob relative to that start, so an inverted offset
        // becomes negative: offset 40 lies at -40. A press beside the knob starts no drag, and the
        // test is repeated while the button state stays Down.
        const std::int32_t kx = inverted_ ? -knobX_ : knobX_;
        const std::int32_t ky = inverted_ ? -knobY_ : knobY_;
        if (px < kx || px > kx + knobSize_ || py < ky || py > ky + knobSize_)
            return;
        dragging_ = true;
        // Keeps the pointer's place at the grab as a negative distance from the start. With c =
        // 100 and a grab at 130, grabX_ is -30, and a pointer now at 145 gives d = 145 - 30 - 100
        // = 15 below.
        grabX_ = c - std::max(0, accessible->getMouseX());
        grabY_ = g - std::max(0, accessible->getMouseY());
        callOnSliderPress(eventPressed_);
    }
    // The knob follows the pointer only while the button is held: a release
    // already taken in this frame has set the value, and the knob stands
    // where that value maps.
    if (!dragging_ || !Gui::isLeftButtonDown())
        return;
    const std::int32_t d =
        orientation_ == Orientation::Vertical ? mouse.y + grabY_ - g : mouse.x + grabX_ - c;
    if (d == 0)
        return;
    std::int32_t& offset = orientation_ == Orientation::Vertical ? knobY_ : knobX_;
    // d is the whole way since the grab and not since the last frame, which fits because the
    // offset was just derived from the value again. From offset 40, d = 15 leads to 55, or to 25
    // when inverted. The max() keeps the upper bound from falling below 0, which std::clamp does
    // not allow.
    offset = std::clamp(offset + (inverted_ ? -d : d), 0, std::max(0, trackLength()));
    // Called in any frame in which the pointer is away from the grab point, even if it rests
    // there.
    callOnSliderMove(eventMoved_);
}

void GuiWidgetSlider::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetSlider)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWidget::prepare(elapsed);
    // The button itself is asked, so a drag also ends when update() took no release event for it.
    if (!dragging_ || Gui::isLeftButtonDown())
        return;
    // The value is set before the callback, which therefore finds the final number. The stored
    // events are cleared after it, as the callback still receives one of them.
    setValueFromKnob();
    callOnSliderRelease(eventReleased_);
    eventPressed_ = GuiEvent();
    eventReleased_ = GuiEvent();
    eventMoved_ = GuiEvent();
    dragging_ = false;
}

void GuiWidgetSlider::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetSlider)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    if (compositor_ != Compositor::Simple)
        return;
    GuiFeatureColorizable* colours = getColorizable();
    const sf::Color colour = colours->getCurrent(true, true, true);
    const sf::Color background = colours->getBackground();
    // The track is a line one pixel thick, drawn half a knob inside at both ends, so that it joins
    // the knob's centre at either limit. An inner width of 212 with a knob of 12 gives a line of
    // 200 starting 6 pixels in.
    const std::int32_t half = knobSize_ / 2;
    const std::int32_t tx = getX(true) + paddingLeft_ + half;
    const std::int32_t ty = getY(true) + paddingTop_ + half;
    const bool horizontal = orientation_ == Orientation::Horizontal;
    const std::int32_t tw = horizontal ? getInnerWidth() - knobSize_ : 1;
    const std::int32_t th = horizontal ? 1 : getInnerHeight() - knobSize_;
    if (background.a != 0)
        Gui::drawRect(tx, ty, tw, th, background);
    Gui::drawFrame(tx, ty, tw, th, colour);
    if (ranging_ == nullptr)
        return;
    const std::int32_t k = evenKnob();
    std::int32_t kx = getInnerLeft(true) + knobX_;
    std::int32_t ky = getInnerTop(true) + knobY_;
    // The same place as in the hit test of execute(); if the two differed, the visible knob could
    // not be grabbed where it is drawn.
    if (inverted_ && horizontal)
        kx = getInnerRight(true) - knobX_ - k;
    else if (inverted_ && orientation_ == Orientation::Vertical)
        ky = getInnerBottom(true) - knobY_ - k;
    if (debug_)
        Gui::drawRect(kx, ky, knobSize_, knobSize_, sf::Color::Transparent);
    else
        Gui::drawRect(kx, ky, knobSize_, knobSize_ + 1, background);
    Gui::drawFrame(kx, ky, knobSize_, knobSize_, colour);
    if (debug_)
        Gui::drawPoint(kx + half, ky + half, sf::Color::Magenta);
}

} // namespace CVAClient
