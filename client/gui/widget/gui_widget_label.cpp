#include "client/gui/widget/gui_widget_label.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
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
    autoSize();
}

void GuiWidgetLabel::setText(const std::string& text)
{
    getReadable()->setText(text, 0);
    autoSize();
}

void GuiWidgetLabel::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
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

void GuiWidgetLabel::autoSize()
{
    setHeight(paddingBottom_ + paddingTop_ + 8);
    const std::int32_t caption = readable_ != nullptr ? readable_->getWidth() : 0;
    if (getWidth() < caption)
        setWidth(paddingLeft_ + paddingRight_ + caption);
}

std::string GuiWidgetLabel::getDebugText() const
{
    const std::string caption = readable_ != nullptr ? readable_->getText() : std::string();
    return caption.empty() ? "{label:" + name_ + "}" : caption;
}

void GuiWidgetLabel::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetLabel)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWidget::prepare(elapsed);
}

void GuiWidgetLabel::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetLabel)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    if (compositor_ != Compositor::Simple)
        return;
    const sf::Color colour = getColorizable()->getCurrent(true, true, hasClickable());
    if (drawBackground_)
        Gui::drawRect(getX(true), getY(true), getWidth(), getHeight(), getColorizable()->getBackground());
    if (readable_ != nullptr)
        readable_->draw(getInnerLeft(true), getInnerTop(true), colour);
}

} // namespace CVAClient
