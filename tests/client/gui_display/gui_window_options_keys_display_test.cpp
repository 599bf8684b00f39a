// The options window's Keys tab on a real window with the key capture's
// waiting message over it, read back and compared with its golden picture.

#include "gui_display_support.h"

#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_options.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;

using GuiWindowOptionsKeysDrawing = guidisplay::GuiDisplay;

TEST_F(GuiWindowOptionsKeysDrawing, TheCaptureMessageOverTheKeysTabMatchesItsGoldenPicture)
{
    useGoldenTheme();
    const guidisplay::ThemeInSettings configured;
    GuiWindowOptions* options = Gui::Options;
    ASSERT_NE(options, nullptr);
    Gui::Dialog->build();
    options->build();
    options->show();
    ASSERT_TRUE(options->isOwnVisible());
    options->getTabs()->selectByName("tabKeys");
    GuiEvent event{sf::Event()};
    options->tabKeysBtnBind->getOnButtonClick()(options->tabKeysBtnBind, event);
    ASSERT_TRUE(Gui::Dialog->isOwnVisible());
    const sf::Image image = render();
    EXPECT_TRUE(guidisplay::matchesGolden(
        image, sf::IntRect(options->getX(true), options->getY(true), options->getWidth(), options->getHeight()),
        "options_keys_capture.png"));
    Gui::Dialog->hide();
    options->hide();
}

} // namespace
