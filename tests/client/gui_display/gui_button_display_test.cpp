// Buttons in their four states and check boxes on and off, drawn on a real
// window in the bitmap font and read back: each button's frame carries the
// theme colour of its state, and the whole matches its golden picture.

#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace CVAClient;
using guidisplay::near;

using GuiButtonDrawing = guidisplay::GuiDisplay;

TEST_F(GuiButtonDrawing, EachStateFramesTheButtonInItsThemeColour)
{
    useGoldenTheme();
    const GuiThemeColors theme = Gui::theme;

    GuiWindow* window = openPlainWindow(220, 90);

    const struct {
        const char* name;
        sf::Color colour;
    } states[] = {{"Normal", theme.foreground}, {"Hover", theme.hover}, {"Pressed", theme.pressed},
                  {"Disabled", theme.disabled}};
    GuiWidgetButton* buttons[4] = {};
    for (int i = 0; i < 4; ++i) {
        GuiWidgetButton* button = window->create<GuiWidgetButton>(std::string("btn") + states[i].name);
        button->setText(states[i].name);
        button->setPosition(10 + (i % 2) * 105, 10 + (i / 2) * 30);
        button->setSize(95, 20);
        button->setOnButtonClick([](GuiWidgetButton*, GuiEvent&) {});
        buttons[i] = button;
    }
    buttons[1]->getAccessible()->setMouseMove(MouseMove::Over);
    buttons[2]->getAccessible()->setMouseMove(MouseMove::Over);
    buttons[2]->getAccessible()->setMouseButton(MouseButton::Down);
    buttons[3]->setEnabled(false, false);

    auto* off = window->create<GuiWidgetCheckBox>("cbOff");
    off->setText("Off");
    off->setPosition(10, 72);
    auto* on = window->create<GuiWidgetCheckBox>("cbOn");
    on->setText("On");
    on->setChecked(true);
    on->setPosition(115, 72);

    const sf::Image image = render();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(states[i].name);
        const int x = buttons[i]->getX(true), y = buttons[i]->getY(true), w = 95, h = 20;
        // Top row y, bottom row y + h + 1, left column x - 1, right x + w.
        for (int dx : {0, w / 4, w - 1})
            EXPECT_TRUE(near(image.getPixel(x + dx, y), states[i].colour)) << "top " << dx;
        for (int dx : {0, w / 4, w - 1})
            EXPECT_TRUE(near(image.getPixel(x + dx, y + h + 1), states[i].colour)) << "bottom " << dx;
        for (int dy : {1, h / 2, h})
            EXPECT_TRUE(near(image.getPixel(x - 1, y + dy), states[i].colour)) << "left " << dy;
        for (int dy : {1, h / 2, h})
            EXPECT_TRUE(near(image.getPixel(x + w, y + dy), states[i].colour)) << "right " << dy;
        // The background inside the frame.
        EXPECT_TRUE(near(image.getPixel(x + 2, y + 2), theme.background));
    }
    // The knobs: at x + 1 when off, x + 9 when on, in the check box's colour.
    const int knobY = off->getY(true) + 4;
    EXPECT_TRUE(near(image.getPixel(off->getX(true) + 3, knobY), theme.foreground));
    EXPECT_FALSE(near(image.getPixel(off->getX(true) + 11, knobY), theme.foreground));
    EXPECT_TRUE(near(image.getPixel(on->getX(true) + 11, knobY), theme.foreground));
    EXPECT_FALSE(near(image.getPixel(on->getX(true) + 3, knobY), theme.foreground));

    EXPECT_TRUE(guidisplay::matchesGolden(
        image, sf::IntRect(window->getX(true) - 2, window->getY(true) - 2, 224, 95), "buttons_and_check_boxes.png"));
}

} // namespace
