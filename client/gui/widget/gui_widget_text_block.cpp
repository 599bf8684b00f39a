/*
 * Shows wrapped text in a framed box that scrolls by line, page, or to either end. The readable
 * feature holds the text, the wrapping and the first visible line; this class gives it the inner
 * width and the number of lines that fit. Setting a new size or text goes back to the first line.
 * Execute turns the wheel and the keys into scrolling, and draw paints the text and, if asked for,
 * a line showing how far it is scrolled.
 */
#include "client/gui/widget/gui_widget_text_block.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_scroll_keys.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/runtime/log.h"
#include "trellum/format.h"

#include <cstdarg>

namespace CVAClient {

GuiWidgetTextBlock::GuiWidgetTextBlock(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    setPadding(4);
    getReadable()->setEnabled(true);
    GuiFeatureTooltip* tooltip = getTooltip();
    tooltip->setWrapWidth(800);
    tooltip->setText(scrollNavigationHelp("text"));
    type_ = GuiType::WidgetTextBlock;
    setVisible(true, false);
}

GuiWidgetTextBlock::~GuiWidgetTextBlock()
{
    // An attached scroll bar is released before the block is gone.
    if (scrollBar_ != nullptr)
        scrollBar_->detach();
}

void GuiWidgetTextBlock::fitReadable()
{
    GuiFeatureReadable* readable = getReadable();
    // Only whole lines count: a height of 100 with padding 4 above and below and a line height of
    // 16 gives 92 / 16 = 5. The line height must not be zero. A box smaller than its padding can
    // give a negative number, which is made 0 because the unsigned cast would turn it into a huge
    // count.
    const std::int32_t lines = (getHeight() - paddingTop_ - paddingBottom_) / readable->getLineHeight();
    readable->setVisibleLines(lines > 0 ? static_cast<std::uint32_t>(lines) : 0);
}

void GuiWidgetTextBlock::setText(const std::string& text)
{
    CVAClient::Log::Profiler profiler("GuiWidgetTextBlock Text(in)");
    GuiFeatureReadable* readable = getReadable();
    readable->setText(text, getWidth() - paddingLeft_ - paddingRight_);
    fitReadable();
    readable->setFirstVisibleLine(0);
}

void GuiWidgetTextBlock::setTextFormat(const char* format, ...)
{
    va_list args;
    // The format stays a plain pointer passed by value, since va_start is undefined for a
    // parameter of reference type.
    va_start(args, format);
    const std::string text = Trellum::formatArgs(format, args);
    va_end(args);
    setText(text);
}

std::string GuiWidgetTextBlock::getText() { return getReadable()->getText(); }

void GuiWidgetTextBlock::scrollTo(const std::uint32_t& firstLine)
{
    GuiFeatureReadable* readable = getReadable();
    readable->setWrapWidth(getWidth() - paddingLeft_ - paddingRight_);
    fitReadable();
    readable->setFirstVisibleLine(std::min(firstLine, readable->scrollMax()));
}

void GuiWidgetTextBlock::setScrollIndicator(const std::int32_t& value)
{
    // 0 draws no line, 1 one at the right edge and 2 one at both edges. Other values are ignored
    // and the old one stays.
    if (value >= 0 && value <= 2)
        scrollIndicator_ = value;
}

void GuiWidgetTextBlock::setSize(const std::int32_t& width, const std::int32_t& height)
{
    width_ = width;
    height_ = height;
    // Wraps and fits again from the sizes just stored, so they have to be set first. The text
    // returns to its first line.
    scrollTo(0);
}

std::pair<std::int32_t, std::int32_t> GuiWidgetTextBlock::getSize() const { return {width_, height_}; }

void GuiWidgetTextBlock::setHeight(const std::int32_t& height)
{
    height_ = height;
    scrollTo(0);
}

std::int32_t GuiWidgetTextBlock::getHeight() const { return height_; }

void GuiWidgetTextBlock::setWidth(const std::int32_t& width)
{
    width_ = width;
    scrollTo(0);
}

std::int32_t GuiWidgetTextBlock::getWidth() const { return width_; }

std::string GuiWidgetTextBlock::getDebugText() const
{
    const std::string text = readable_ != nullptr ? readable_->getText() : std::string();
    return text.empty() ? "{textblock:" + name_ + "}" : text;
}

void GuiWidgetTextBlock::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetTextBlock)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiWidget::execute(elapsed);
    if (accessible_ == nullptr)
        return;
    GuiFeatureReadable* readable = getReadable();
    // The wheel is handled before the focus and hover test, so it needs neither here. It is reset
    // once used, or the same turn would scroll again at the next Execute.
    if (accessible_->getMouseWheel() == MouseWheel::Down) {
        readable->scrollDown(1, true);
        accessible_->setMouseWheel(MouseWheel::None);
    } else if (accessible_->getMouseWheel() == MouseWheel::Up) {
        readable->scrollUp(1, true);
        accessible_->setMouseWheel(MouseWheel::None);
    }
    // Keys scroll only a block that has the focus or is under the mouse.
    if (!focused_ && !hovered_)
        return;
    const ScrollKey move = pendingScrollKey(*accessible_);
    switch (move) {
    case ScrollKey::Start: readable->scrollToTop(); break;
    case ScrollKey::End: readable->scrollToEnd(); break;
    case ScrollKey::Down: readable->scrollDown(1, true); break;
    case ScrollKey::Up: readable->scrollUp(1, true); break;
    case ScrollKey::PageUp: readable->scrollUp(readable->getVisibleLines(), false); break;
    case ScrollKey::PageDown: readable->scrollDown(readable->getVisibleLines(), false); break;
    case ScrollKey::None: break;
    }
    finishScrollKey(*accessible_, move);
}

void GuiWidgetTextBlock::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetTextBlock)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    if (compositor_ != Compositor::Simple)
        return;
    const sf::Color colour = Gui::drawFramedBox(this);
    const std::int32_t x = getX(true);
    const std::int32_t y = getY(true);
    GuiFeatureReadable* readable = getReadable();
    readable->draw(getInnerLeft(true), getInnerTop(true), colour);
    const std::uint32_t max = readable->scrollMax();
    // Text that fits needs no indicator, and the return also keeps the division below from a zero
    // divisor.
    if (max < 1)
        return;
    // The frame's two pixels are taken off, and a tiny box gives 0 rather than a negative number
    // cast to unsigned.
    const std::uint32_t height = getHeight() > 2 ? static_cast<std::uint32_t>(getHeight() - 2) : 0;
    const std::int32_t p = static_cast<std::int32_t>((readable->getFirstVisibleLine() * 100u / max) * height / 100u);
    // The line runs inside the padding, so it is left out where the padding is too narrow to keep
    // it off the text.
    if (scrollIndicator_ >= 1 && paddingRight_ > 2)
        Gui::drawLine(getRight(true) - 2, y + 1, getRight(true) - 2, y + p + 1, colour);
    if (scrollIndicator_ == 2 && paddingLeft_ > 2)
        Gui::drawLine(x + 1, y + 1, x + 1, y + p + 1, colour);
}

} // namespace CVAClient
