/*
 * A check box drawn as a small sliding switch with a caption to its right. A click consumed in
 * execute flips the state and then reports it through sound and callback, and the next draw places
 * the knob from that state. Prepare is not handled here.
 */
#include "client/gui/widget/gui_widget_check_box.h"

#include "client/audio/audio.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "trellum/text.h"

#include <cstdarg>

namespace CVAClient {

GuiWidgetCheckBox::GuiWidgetCheckBox(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getClickable()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    getReadable()->setFirstVisibleLine(0);
    getReadable()->setVisibleLines(1);
    setSize(20, 8);
    type_ = GuiType::WidgetCheckBox;
    setVisible(true, false);
}

GuiWidgetCheckBox::~GuiWidgetCheckBox() { onCheckBoxChecked = nullptr; }

// The width follows the caption and overwrites any width set before: a text 50 wide gives 70. The
// 20 matches the caption's offset in draw, so both must change together.
void GuiWidgetCheckBox::setText(const std::string& text)
{
    GuiFeatureReadable* readable = getReadable();
    readable->setText(text, 0);
    setWidth(readable->getWidth() + 20);
}

void GuiWidgetCheckBox::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Trellum::formatV(format, args);
    va_end(args);
    setText(text);
}

std::string GuiWidgetCheckBox::getText() const { return readable_ != nullptr ? readable_->getText() : std::string(); }

// Only announces and leaves the state alone, so calling it directly plays the sound and runs the
// callback without a flip.
void GuiWidgetCheckBox::callOnCheckBoxChecked(GuiEvent& event)
{
    if (!mute_)
        Audio::playSound("sound_click1", 1.0f);
    if (onCheckBoxChecked) {
        const Callback copy = onCheckBoxChecked;
        copy(this, event);
    }
}

// A checked box captioned Music gives "[x] Music"; without a caption, one named music gives
// "{checkbox:music:checked}".
std::string GuiWidgetCheckBox::getDebugText() const
{
    const std::string caption = getText();
    if (caption.empty())
        return "{checkbox:" + name_ + ":" + (checked_ ? "checked" : "unchecked") + "}";
    return std::string("[") + (checked_ ? "x" : " ") + "] " + caption;
}

void GuiWidgetCheckBox::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetCheckBox)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    if (clickable_ != nullptr && clickable_->consumeClick()) {
        // Flipped before the call so that the callback already sees the new state.
        checked_ = !checked_;
        callOnCheckBoxChecked(clickable_->getEvent());
    }
    GuiWidget::execute(elapsed);
}

void GuiWidgetCheckBox::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetCheckBox)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    if (compositor_ == Compositor::Simple) {
        const int x = getX(true);
        const int y = getY(true);
        GuiFeatureColorizable* colours = getColorizable();
        const sf::Color colour = colours->getCurrent(true, true, true);
        const sf::Color background = colours->getBackground();
        if (background.a != 0)
            Gui::drawRect(x, y, getWidth(), getHeight(), background);
        Gui::drawFrame(x, y, 16, getHeight(), colour);
        // With x at 100 the knob starts at 109 when checked and at 101 when not, inside the 16
        // wide frame.
        Gui::drawRect(checked_ ? x + 9 : x + 1, y + 2, 6, 6, colour);
        if (readable_ != nullptr)
            readable_->draw(x + 20, y, colour);
    }
    // The base draws last, so what it paints lies over the switch; the button does it the other
    // way round.
    GuiWidget::draw(elapsed);
}

} // namespace CVAClient
