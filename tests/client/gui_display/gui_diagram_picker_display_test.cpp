// A diagram and a colour picker drawn on a real window and read back: the
// diagram's curve and the blend of its fill under it, the picker's preview
// cell in the chosen colour and its pop-up drawn over the window.

#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_diagram.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace CVAClient;
using guidisplay::near;

using GuiDiagramDrawing = guidisplay::GuiDisplay;
using GuiPickerDrawing = guidisplay::GuiDisplay;

const sf::Color curveGreen(0, 255, 0);

TEST_F(GuiDiagramDrawing, ASineCurveWithItsFillBelow)
{
    useGoldenTheme();
    GuiWindow* window = openPlainWindow(400, 200);
    auto* diagram = window->create<GuiWidgetDiagram>("dgmSine");
    diagram->setPosition(10, 10);
    diagram->setSize(300, 100);
    GuiFeatureColorizable* colours = diagram->getColorizable();
    colours->setStateColours(false);
    colours->setForegroundUseTheme(false);
    colours->setForeground(curveGreen);
    colours->setBackgroundUseTheme(false);
    colours->setBackground(sf::Color::Transparent);
    diagram->setTextEnabled(false);
    diagram->setFillAlpha(91);
    diagram->setLines(true);
    float counter = 50.0f;
    diagram->watch<float>(0.0f, &counter, 100.0f, "");
    for (int frame = 0; frame < 300; ++frame) {
        counter = 50.0f + 40.0f * std::sin(static_cast<float>(frame) * 0.05f);
        diagram->sample(true);
    }
    ASSERT_EQ(diagram->getSamples().size(), 300u);

    const sf::Image picture = render();
    const int x0 = diagram->getX(true);
    const int bottom = diagram->getY(true) + 100;
    // What lies under the diagram: the window's own ground beside it.
    const sf::Color ground = picture.getPixel(static_cast<unsigned>(x0 + 320), static_cast<unsigned>(bottom - 2));
    const auto blend = [](std::uint8_t own, std::uint8_t under) {
        return static_cast<int>(under + (static_cast<int>(own) - under) * 91 / 255);
    };
    int checked = 0;
    for (int i = 10; i < 300; i += 29) {
        SCOPED_TRACE(i);
        const int x = x0 + i;
        const int y = bottom - diagram->getSamples().at(static_cast<unsigned>(i));
        const int previous = bottom - diagram->getSamples().at(static_cast<unsigned>(i - 1));
        // The curve crosses this column between the two samples' rows.
        bool curve = false;
        for (int row = std::min(previous, y) - 1; row <= std::max(previous, y) + 1; ++row)
            curve = curve || near(picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(row)), curveGreen);
        EXPECT_TRUE(curve);
        // Below the curve, the fill: green at alpha 91 over the ground.
        EXPECT_TRUE(near(picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(bottom - 2)),
                         blend(0, ground.r), blend(255, ground.g), blend(0, ground.b)));
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

TEST_F(GuiPickerDrawing, PreviewCellAndPopupOverTheWindow)
{
    useGoldenTheme();
    GuiWindow* window = openPlainWindow(400, 200);
    auto* picker = window->create<GuiWidgetPickerColor>("pcShown");
    picker->setPosition(10, 10);
    const sf::Color chosen(200, 40, 90);
    picker->setColor(chosen);
    GuiWidgetSlider* red = picker->getSliderRed();

    const sf::Image closed = render();
    picker->open();
    const sf::Image opened = render();

    GuiWidgetMatrix* preview = picker->getMatrix();
    const unsigned cx = static_cast<unsigned>(preview->getX(true) + 8);
    const unsigned cy = static_cast<unsigned>(preview->getY(true) + 10);
    EXPECT_TRUE(near(closed.getPixel(cx, cy), chosen));
    EXPECT_TRUE(near(opened.getPixel(cx, cy), chosen));

    // The pop-up lies over the window: where the red slider's frame runs in
    // the theme's foreground (its own red shows only once its slot leaves
    // the theme), the window showed its own ground before.
    const int sx = red->getX(true) + 100;
    const int sy = red->getY(true);
    ASSERT_GE(sy, 101);
    ASSERT_LT(sy + 11, 300);
    bool frameShown = false;
    bool windowBefore = true;
    for (int row = sy - 1; row <= sy + 1; ++row) {
        frameShown = frameShown || near(opened.getPixel(static_cast<unsigned>(sx), static_cast<unsigned>(row)), 250, 250, 60);
        windowBefore = windowBefore && !near(closed.getPixel(static_cast<unsigned>(sx), static_cast<unsigned>(row)), 250, 250, 60);
    }
    EXPECT_TRUE(frameShown);
    EXPECT_TRUE(windowBefore);
}

} // namespace
