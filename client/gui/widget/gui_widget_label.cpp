/*
 * Shows a caption and an optional value side by side, each text held by its own readable feature.
 * The caption uses the features of the base widget, while the value's are created here on first
 * request and deleted with the label. The setters for text, minimum width and alignment change the
 * feature and then call autoSize, so the box follows the text. In prepare, texts whose layout is
 * out of date are laid out first, then changed watched variables go through setText and setValue;
 * draw places the value where the caption's width ends.
 */
#include "client/gui/widget/gui_widget_label.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "trellum/format.h"

#include <cstdarg>

namespace CVAClient {

GuiWidgetLabel::GuiWidgetLabel(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    type_ = GuiType::WidgetLabel;
    setVisible(true, false);
    // No caption or value needs to exist yet: autoSize counts a missing text as width 0.
    autoSize();
}

GuiWidgetLabel::~GuiWidgetLabel()
{
    // The label owns the three value features. Deleting one that was never requested does nothing,
    // because its pointer is still null.
    delete colorizableValue_;
    delete readableValue_;
    delete watchableValue_;
    colorizableValue_ = nullptr;
    readableValue_ = nullptr;
    watchableValue_ = nullptr;
}

// --- Caption ---------------------------------------------------------------------------------

void GuiWidgetLabel::setText(const std::string& text)
{
    getReadable()->setText(text, 0);
    autoSize();
}

void GuiWidgetLabel::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The result is a string of its own, so the argument list can be closed before setText runs.
    const std::string text = Trellum::formatV(format, args);
    va_end(args);
    setText(text);
}

std::string GuiWidgetLabel::getText() { return getReadable()->getText(); }

void GuiWidgetLabel::setTextMinWidth(const std::int32_t& width)
{
    getReadable()->setMinWidth(width);
    autoSize();
}

std::int32_t GuiWidgetLabel::getTextMinWidth() { return getReadable()->getMinWidth(); }

void GuiWidgetLabel::setTextDirection(const std::int32_t& direction)
{
    getReadable()->setAlignment(direction);
    autoSize();
}

std::int32_t GuiWidgetLabel::getTextDirection() { return getReadable()->getAlignment(); }

// --- Value -----------------------------------------------------------------------------------

GuiFeatureColorizable* GuiWidgetLabel::getColorizableValue()
{
    // Made on demand, so a label without a value carries no extra features. Nothing here replaces
    // the feature afterwards, so the pointer handed out holds until the label is destroyed.
    if (colorizableValue_ == nullptr)
        colorizableValue_ = new GuiFeatureColorizable(this);
    return colorizableValue_;
}

GuiFeatureReadable* GuiWidgetLabel::getReadableValue()
{
    if (readableValue_ == nullptr)
        readableValue_ = new GuiFeatureReadable(this);
    return readableValue_;
}

GuiFeatureWatchable* GuiWidgetLabel::getWatchableValue()
{
    if (watchableValue_ == nullptr)
        watchableValue_ = new GuiFeatureWatchable(this);
    return watchableValue_;
}

void GuiWidgetLabel::setValue(const std::string& text)
{
    getColorizableValue()->setEnabled(true);
    getReadableValue()->setText(text, 0);
    autoSize();
}

void GuiWidgetLabel::setValueFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Trellum::formatV(format, args);
    va_end(args);
    setValue(text);
}

// Creates the readable feature if there is none, so merely asking for the value makes
// hasReadableValue true from then on.
std::string GuiWidgetLabel::getValue() { return getReadableValue()->getText(); }

void GuiWidgetLabel::setValueMinWidth(const std::int32_t& width)
{
    getReadableValue()->setMinWidth(width);
    autoSize();
}

std::int32_t GuiWidgetLabel::getValueMinWidth() { return getReadableValue()->getMinWidth(); }

void GuiWidgetLabel::setValueDirection(const std::int32_t& direction)
{
    getReadableValue()->setAlignment(direction);
    autoSize();
}

std::int32_t GuiWidgetLabel::getValueDirection() { return getReadableValue()->getAlignment(); }

// --- Size, texts, phases ---------------------------------------------------------------------

void GuiWidgetLabel::autoSize()
{
    setHeight(paddingBottom_ + paddingTop_ + 8);
    // The fields are read directly, because the value's getter would create a feature just to
    // measure it.
    const std::int32_t caption = readable_ != nullptr ? readable_->getWidth() : 0;
    const std::int32_t value = readableValue_ != nullptr ? readableValue_->getWidth() : 0;
    // With paddings of 2, a caption of 50 and a value of 30, a width of 60 grows to 84, while a
    // width of 100 stays as it is.
    if (getWidth() < caption + value)
        setWidth(paddingLeft_ + paddingRight_ + caption + value);
}

std::string GuiWidgetLabel::getDebugText() const
{
    // A caption "Level:" and a value "5" give "Level: 5". The fields are read directly, since the
    // value's getters are not const.
    const std::string caption = readable_ != nullptr ? readable_->getText() : std::string();
    if (readableValue_ != nullptr) {
        const std::string value = readableValue_->getText();
        return value.empty() ? caption : caption + " " + value;
    }
    return caption.empty() ? "{label:" + name_ + "}" : caption;
}

void GuiWidgetLabel::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    // A derived class that sets another type_ is not counted here, nor in draw.
    if (type_ == GuiType::WidgetLabel)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWidget::prepare(elapsed);
    // A new font mode gives new widths: lay out now, so the size follows.
    // Sized from the old layout, the label kept the other font's size (the
    // draw lays the text out only afterwards), and a caption wider in the
    // new font ran out of its box.
    bool relaid = false;
    for (GuiFeatureReadable* readable : {readable_, readableValue_}) {
        if (readable != nullptr && readable->needsLayout()) {
            readable->layout();
            relaid = true;
        }
    }
    // Runs after both texts are laid out, so that it never adds one new width to one old one.
    if (relaid)
        autoSize();
    if (watchable_ != nullptr && watchable_->isEnabled() && watchable_->isChanged())
        setText(watchable_->valueText());
    if (watchableValue_ != nullptr && watchableValue_->isEnabled()) {
        // The value's watch is a private field of this class, so it is prepared here, before it is
        // asked whether it has changed.
        watchableValue_->prepare(elapsed);
        if (watchableValue_->isChanged())
            setValue(watchableValue_->valueText());
    }
}

void GuiWidgetLabel::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetLabel)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    // With another compositor the label adds nothing of its own to the base drawing: no background
    // and no texts.
    if (compositor_ != Compositor::Simple)
        return;
    const sf::Color colour = getColorizable()->getCurrent(true, true, hasClickable());
    if (drawBackground_)
        Gui::drawRect(getX(true), getY(true), getWidth(), getHeight(), getColorizable()->getBackground());
    if (readable_ != nullptr)
        readable_->draw(getInnerLeft(true), getInnerTop(true), colour);
    if (readableValue_ != nullptr) {
        // The getter makes the colour feature when the value has only a readable one, as after
        // setValueMinWidth alone.
        const sf::Color valueColour = getColorizableValue()->getCurrent(true, true, hasClickable());
        // A caption 50 wide puts the value 50 to the right of the inner left edge; without a
        // caption it starts at that edge.
        const std::int32_t caption = readable_ != nullptr ? readable_->getWidth() : 0;
        readableValue_->draw(getInnerLeft(true) + caption, getInnerTop(true), valueColour);
    }
}

} // namespace CVAClient
