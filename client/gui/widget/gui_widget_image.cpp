#include "client/gui/widget/gui_widget_image.h"

#include "client/audio/audio.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"

namespace CVAClient {

GuiWidgetImage::GuiWidgetImage(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getClickable()->setEnabled(true);
    setEnabled(true, false);
    setSize(16, 16);
    type_ = GuiType::WidgetImage;
    setVisible(true, false);
}

GuiWidgetImage::~GuiWidgetImage() { onImageClick = nullptr; }

void GuiWidgetImage::callOnImageClick(GuiEvent& event)
{
    if (!mute_)
        Audio::playSound("sound_click1", 1.0f);
    if (onImageClick) {
        const Callback copy = onImageClick;
        copy(this, event);
    }
}

std::string GuiWidgetImage::getDebugText() const { return "{image:" + name_ + "}"; }

void GuiWidgetImage::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetImage)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    if (clickable_ != nullptr && clickable_->consumeClick())
        callOnImageClick(clickable_->getEvent());
    GuiWidget::execute(elapsed);
}

void GuiWidgetImage::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetImage)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    if (compositor_ == Compositor::Simple) {
        const int x = getX(true);
        const int y = getY(true);
        const int w = getWidth();
        const int h = getHeight();
        if (colorizable_ == nullptr)
            getColorizable()->setEnabled(true);
        GuiFeatureColorizable* colours = colorizable_;
        const sf::Color colour = colours->getCurrent(true, true, static_cast<bool>(onImageClick));
        const sf::Color background = colours->getBackground();
        if (background.a != 0)
            Gui::drawRect(x, y, w, h, background);
        const bool drawn = texturable_ != nullptr && texturable_->draw(x, y);
        if (!drawn)
            Gui::drawText(GuiState::ellipsis(), x + (w - 12) / 2, y + (h - 8) / 2, colour);
        Gui::drawFrame(x, y, w, h, colour);
    }
    GuiWidget::draw(elapsed);
}

} // namespace CVAClient
