/*
 * A push button on top of the base widget: update feeds events to the click features, execute
 * consumes finished clicks and runs their callbacks, and draw paints background, picture, frame
 * and caption. The base holds no pointer to the secondary clickable, so the button creates,
 * updates, executes and deletes it by hand around the base calls. Frames are counted in the
 * profiler only while the type is still the plain button's, which leaves out a subclass that sets
 * its own type.
 */
#include "client/gui/widget/gui_widget_button.h"

#include "client/audio/audio.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_processable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"
#include "trellum/text.h"

#include <cstdarg>

namespace CVAClient {

// The getters hand out disabled features, hence the explicit setEnabled calls. A subclass
// constructor runs later and may replace the type set here.
GuiWidgetButton::GuiWidgetButton(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getClickable()->setEnabled(true);
    getClickableRight()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    getReadable()->setVisibleLines(1);
    getReadable()->setFirstVisibleLine(0);
    type_ = GuiType::WidgetButton;
    setVisible(true, false);
}

// The base destructor deletes only the features it holds itself, so the secondary clickable has to
// go here.
GuiWidgetButton::~GuiWidgetButton()
{
    onButtonClick = nullptr;
    onButtonClickRight = nullptr;
    delete clickableRight_;
    clickableRight_ = nullptr;
}

// Key and mouse button are set only on creation, so a caller's later changes to them survive
// further calls.
GuiFeatureClickable* GuiWidgetButton::getClickableRight()
{
    if (clickableRight_ == nullptr) {
        clickableRight_ = new GuiFeatureClickable(this);
        clickableRight_->setClickKey(-1);
        clickableRight_->setClickButton(MouseButtonKey::Right);
    }
    return clickableRight_;
}

void GuiWidgetButton::setText(const std::string& text) { getReadable()->setText(text, 0); }

void GuiWidgetButton::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Trellum::formatV(format, args);
    va_end(args);
    setText(text);
}

// Reads the pointer directly because the getter would create the feature and cannot be called from
// a const method.
std::string GuiWidgetButton::getText() const { return readable_ != nullptr ? readable_->getText() : std::string(); }

// The sound plays even when no callback is set. The parameter refers to the member itself, so
// assigning a new callback during the call would destroy the running one if there were no copy.
void GuiWidgetButton::fire(const Callback& callback, GuiEvent& event)
{
    if (!mute_)
        Audio::playSound("sound_click1", 1.0f);
    if (callback) {
        const Callback copy = callback;
        copy(this, event);
    }
}

void GuiWidgetButton::callOnButtonClick(GuiEvent& event) { fire(onButtonClick, event); }

void GuiWidgetButton::callOnButtonClickRight(GuiEvent& event) { fire(onButtonClickRight, event); }

std::string GuiWidgetButton::getDebugText() const
{
    const std::string caption = getText();
    return caption.empty() ? "{button:" + name_ + "}" : "[" + caption + "]";
}

// These checks include every ancestor, so a button in a hidden or disabled window skips the phase
// even when its own flags are on.
void GuiWidgetButton::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetButton)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWidget::prepare(elapsed);
}

void GuiWidgetButton::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetButton)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    // The secondary click judges the accessible state the previous event
    // left, before the base hands this event to the accessible feature.
    if (clickableRight_ != nullptr) {
        switch (event.getEvent().type) {
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased: clickableRight_->updateKeyboard(elapsed, event); break;
        case sf::Event::MouseWheelScrolled:
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased:
        case sf::Event::MouseMoved: clickableRight_->updateMouse(elapsed, event); break;
        default: break;
        }
    }
    GuiWidget::update(elapsed, event);
}

void GuiWidgetButton::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetButton)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    // Callbacks run here in the middle of the phase, and members are still used afterwards. A
    // callback that wants the button gone must queue it with Gui::destroyQueueAdd, not delete it.
    if (clickable_ != nullptr && clickable_->consumeClick())
        callOnButtonClick(clickable_->getEvent());
    if (clickableRight_ != nullptr) {
        if (clickableRight_->consumeClick())
            callOnButtonClickRight(clickableRight_->getEvent());
        clickableRight_->execute(elapsed);
    }
    GuiWidget::execute(elapsed);
}

void GuiWidgetButton::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetButton)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    if (compositor_ == Compositor::Simple)
        drawSimple();
    // Runs after the button's own painting, and for a disabled button too, since draw tests
    // visibility alone.
    if (processable_ != nullptr)
        processable_->invoke1(this, elapsed);
}

void GuiWidgetButton::drawSimple()
{
    const int x = getX(true);
    const int y = getY(true);
    const int w = getWidth();
    const int h = getHeight();
    GuiFeatureColorizable* colours = getColorizable();
    const bool press = static_cast<bool>(onButtonClick);
    sf::Color colour(0, 0, 0, 255);
    bool frame = true;
    bool drewTexture = false;
    if (texturable_ != nullptr) {
        if (drawBackgroundWithTexture_)
            Gui::drawRect(x, y + 1, w, h, colours->getBackground());
        if (textureTint_)
            texturable_->setColor(colours->getCurrent(true, true, press));
        drewTexture = texturable_->draw(x, y);
        if (drewTexture) {
            // A picture carries its own outline unless told otherwise; the
            // caption then takes the colour of the picture's last state.
            frame = drawFrameWithTexture_;
            colour = frame ? colours->getCurrent(true, true, press)
                           : colours->get(static_cast<Input>(texturable_->getInputState()));
        }
    }
    // Reached without a texturable feature and also when its draw reports false, so the button
    // then falls back to background, frame and caption.
    if (!drewTexture) {
        colour = colours->getCurrent(true, true, press);
        Gui::drawRect(x, y + 1, w, h, colours->getBackground());
    }
    if (frame)
        Gui::drawFrame(x, y, w, h, colour);
    if (readable_ != nullptr) {
        const int innerWidth = getInnerWidth();
        // Centres the line vertically: an inner height of 20 puts it (20 - 8) / 2 = 6 below the
        // inner top.
        const int top = getInnerTop(true) + (getInnerHeight() - 8) / 2;
        const int textWidth = readable_->getWidth();
        // The caption must be strictly narrower than the inner width. With 100 inside, a text of
        // 40 starts 30 from the left, while one of exactly 100 is replaced by the ellipsis,
        // starting at (100 - 12) / 2 = 44.
        if (textWidth < innerWidth)
            readable_->draw(getInnerLeft(true) + (innerWidth - textWidth) / 2, top, colour);
        else
            Gui::drawText(GuiState::ellipsis(), getInnerLeft(true) + (innerWidth - 12) / 2, top, colour);
    }
}

} // namespace CVAClient
