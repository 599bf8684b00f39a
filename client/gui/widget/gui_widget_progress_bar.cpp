#include "client/gui/widget/gui_widget_progress_bar.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/stretch/bitmap_font.h"
#include "trellum/text.h"

namespace CVAClient {

GuiWidgetProgressBar::GuiWidgetProgressBar(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    type_ = GuiType::WidgetProgressBar;
    setVisible(true, false);
}

void GuiWidgetProgressBar::setText(const std::string& text) { getReadable()->setText(text, 0); }

std::string GuiWidgetProgressBar::getText() const
{
    return readable_ != nullptr ? readable_->getText() : std::string();
}

std::string GuiWidgetProgressBar::captionText() const
{
    if (ranging_ == nullptr)
        return getText();
    return Trellum::replaceAll("$", std::to_string(ranging_->toPercent()) + "%", getText());
}

std::string GuiWidgetProgressBar::getDebugText() const
{
    const std::string caption = getText();
    if (ranging_ == nullptr || caption.empty())
        return "{progressbar:" + name_ + "}";
    const int bars = ranging_->toPercent() / 10;
    return "[" + std::string(static_cast<std::size_t>(bars), 'I') + std::string(static_cast<std::size_t>(10 - bars), ' ')
           + "] " + captionText();
}

void GuiWidgetProgressBar::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible() || ranging_ == nullptr)
        return;
    if (type_ == GuiType::WidgetProgressBar)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWidget::prepare(elapsed);
}

void GuiWidgetProgressBar::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetProgressBar)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    if (compositor_ == Compositor::Simple) {
        const int x = getX(true);
        const int y = getY(true);
        const int w = getWidth();
        const int h = getHeight();
        const sf::Color colour = getColorizable()->getCurrent(true, true, false);
        const sf::Color background = getColorizable()->getBackground();
        Gui::drawRect(x, y, w, h, background);
        Gui::drawFrame(x, y, w, h, colour);
        if (!running_ && orientation_ == Orientation::Horizontal) {
            if (ranging_ != nullptr) {
                const int length = ranging_->toLength(getInnerWidth());
                if (reverse_)
                    Gui::drawRect(getInnerRight(true) - length, getInnerTop(true) + 1, length, getInnerHeight(), colour);
                else
                    Gui::drawRect(getInnerLeft(true), getInnerTop(true) + 1, length, getInnerHeight(), colour);
            }
            std::string text = captionText();
            if (h >= 12 && w >= 34 && readable_ != nullptr && !text.empty() && colour.a != 0) {
                int textWidth = text_width(text);
                if (textWidth > getInnerWidth()) {
                    text = ranging_ != nullptr ? std::to_string(ranging_->toPercent()) + "%" : "...";
                    textWidth = text_width(text);
                }
                const int tx = x + (w - textWidth) / 2;
                const int ty = y + (h - 8) / 2;
                Gui::drawRect(tx, ty - 1, textWidth + 1, 10, background);
                Gui::drawText(text, tx + 1, ty, colour, true);
            }
        }
    }
    GuiWidget::draw(elapsed);
}

} // namespace CVAClient
