/*
 * Draws a background and a frame and then hands over to the base widget, and passes events on only
 * while the panel is enabled and shown. The menu control and menu item add nothing but their type
 * ids and initial state.
 */
#include "client/gui/widget/gui_widget_panel.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_container_text.h"

namespace CVAClient {

GuiWidgetPanel::GuiWidgetPanel(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getCollectable()->setEnabled(true);
    // A derived constructor runs later and puts its own id here, as the item panels do. The
    // profiler checks below compare this id, so such panels are not counted as plain ones.
    type_ = GuiType::WidgetPanel;
    setEnabled(true, false);
    setVisible(true, false);
}

std::string GuiWidgetPanel::getDebugText() const { return containerDebugText(*this, "{panel:", "Panel", '-', name_); }

void GuiWidgetPanel::update(const float& elapsed, GuiEvent& event)
{
    // An event already handled elsewhere goes no further, so the base update does not see it.
    if (event.isHandled() || !isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetPanel)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    GuiWidget::update(elapsed, event);
}

void GuiWidgetPanel::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetPanel)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    // With another compositor the panel paints nothing of its own, but the base draw still runs.
    if (compositor_ == Compositor::Simple) {
        GuiFeatureColorizable* colours = getColorizable();
        const std::int32_t x = getX(true);
        const std::int32_t y = getY(true);
        const sf::Color background = colours->getBackground();
        if (background.a != 0)
            Gui::drawRect(x, y + 1, width_, height_, background);
        Gui::drawFrame(x, y, width_, height_, colours->getCurrent(false, false, false));
    }
    // Last, so that whatever the base draws lies over the background and the frame.
    GuiWidget::draw(elapsed);
}

GuiWidgetMenuControl::GuiWidgetMenuControl(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    type_ = GuiType::WidgetMenuControl;
    setEnabled(true, false);
    setVisible(true, false);
}

GuiWidgetMenuItem::GuiWidgetMenuItem(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    type_ = GuiType::WidgetMenuItem;
    setEnabled(true, false);
    setVisible(true, false);
}

} // namespace CVAClient
