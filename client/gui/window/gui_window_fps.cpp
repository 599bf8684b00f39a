/*
 * Shows the frame rate as a coloured number, using a diagram both as the tooltip's content and as
 * the source of the averaged value. After build has made and linked the two widgets, execute
 * drives them: it takes a sample, reads the average back into the label and moves the hue on by
 * one step. The diagram's own updating is switched off, so its samples come from execute.
 */
#include "client/gui/window/gui_window_fps.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_diagram.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/stretch/vudavir_evod.h"

namespace CVAClient {

GuiWindowFPS::GuiWindowFPS(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowFPS;
}

GuiWindowFPS::~GuiWindowFPS()
{
    dgrFPS = nullptr;
    lblFPS = nullptr;
}

void GuiWindowFPS::build()
{
    if (built_)
        return;
    setTitle("FPS");
    rememberPosition(true, 74.51171875f, 94.791664f);
    setPadding(22, 2, 2, 2);
    getColorizable()->setDisabledUseTheme(false);
    getTooltip()->setText("Press CTRL+SHIFT+F to close.");

    GuiWidget* tooltips = Gui::layer(3);
    dgrFPS = create<GuiWidgetDiagram>("dgrFPS", tooltips != nullptr ? tooltips : this);
    dgrFPS->setAverageTime(100);
    dgrFPS->setTooltipEnabled(false);
    dgrFPS->setFillAlpha(91);
    dgrFPS->setLines(true);
    dgrFPS->setAutoRange(false);
    dgrFPS->setTextEnabled(true);
    dgrFPS->watch<float>(0.0f, &framesPerSecond, 65.0f, "%1.2f");
    dgrFPS->setAutoUpdate(false);
    dgrFPS->setSampleUnchanged(false);
    dgrFPS->setSize(100, 100);
    dgrFPS->setTitle("FPS");

    lblFPS = create<GuiWidgetLabel>("lblFPS");
    lblFPS->setPosition(0, 0);
    lblFPS->setText("?");
    lblFPS->setTextDirection(1);
    lblFPS->setTextMinWidth(40);
    lblFPS->getColorizable()->setDisabledUseTheme(false);
    lblFPS->getTooltip()->setContent(dgrFPS);

    // The label still shows "?" here; its minimum text width of 40, set before this, reserves the
    // room for the digits.
    resize(lblFPS->getWidth() + 4, 33, true);
    setBuilt(true);
    updatePosition();
}

void GuiWindowFPS::execute(const float& elapsed)
{
    // Before build both widget pointers are null. While the window is hidden or disabled no sample
    // is taken and the hue stands still.
    if (!built_ || !isEnabled() || !isVisible())
        return;
    GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiWindow::execute(elapsed);
    dgrFPS->sample(false);
    // Rounded to a whole number: an average of 59.6 shows "60".
    lblFPS->setTextFormat("%1.0f", static_cast<double>(dgrFPS->getAverage<float>()));
    const sf::Color colour = getColorizable()->cycleHue(0.1);
    getColorizable()->setDisabled(colour);
    lblFPS->getColorizable()->setDisabled(colour);
}

} // namespace CVAClient
