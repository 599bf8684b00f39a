#include "client/gui/widget/gui_widget_group_box.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_container_text.h"
#include "trellum/format.h"

#include <cstdarg>

namespace CVAClient {

GuiWidgetGroupBox::GuiWidgetGroupBox(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getCollectable()->setEnabled(true);
    getColorizable()->setEnabled(true);
    getReadable()->setEnabled(true);
    type_ = GuiType::WidgetGroupBox;
    setEnabled(true, false);
    setVisible(true, false);
}

void GuiWidgetGroupBox::setText(const std::string& text)
{
    getReadable()->setText(text, 0);
    captionEmpty_ = text.empty();
}

void GuiWidgetGroupBox::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Trellum::formatV(format, args);
    va_end(args);
    setText(text);
}

std::string GuiWidgetGroupBox::getText() const { return readable_ != nullptr ? readable_->getText() : std::string(); }

std::string GuiWidgetGroupBox::getDebugText() const
{
    const std::string caption = getText();
    return containerDebugText(*this, "{groupBox:", "GroupBox", '-', caption.empty() ? name_ : caption);
}

void GuiWidgetGroupBox::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetGroupBox)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    GuiWidget::update(elapsed, event);
}

void GuiWidgetGroupBox::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetGroupBox)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    if (compositor_ == Compositor::Simple) {
        GuiFeatureColorizable* colours = getColorizable();
        const sf::Color colour = colours->getCurrent(false, false, false);
        const std::int32_t x = getX(true);
        const std::int32_t y = getY(true);
        const sf::Color background = colours->getBackground();
        if (background.a != 0)
            Gui::drawRect(x, y, width_, height_, background);
        // Left, bottom and right; the top edge leaves room for the caption.
        Gui::drawFrameSides(x, y, width_, height_, colour, 14);
        if (colour.a != 0) {
            if (captionEmpty_) {
                Gui::drawLine(x, y, x + width_, y, colour);
            } else {
                Gui::drawLine(x, y, x + 3, y, colour);
                // The second segment only while it lies right of the
                // caption, never backwards over it: a caption wider than the
                // box had the edge drawn back through its letters, struck
                // through.
                const std::int32_t after = x + readable_->getWidth() + 7;
                if (after < x + width_)
                    Gui::drawLine(after, y, x + width_, y, colour);
            }
        }
        if (!captionEmpty_)
            readable_->draw(x + 5, y + 2 - readable_->getHeight() / 2, colour);
    }
    GuiWidget::draw(elapsed);
}

} // namespace CVAClient
