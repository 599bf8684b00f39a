// The options window's GUI tab on a real window after the player chose a
// colour theme: the pickers, the running theme and the opaque windows
// (the theme switches transparency off) read back and compared with the
// golden picture.

#include "gui_display_support.h"

#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_options.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;

using GuiWindowOptionsGuiDrawing = guidisplay::GuiDisplay;

// Returns a theme in which only the id, title, background and foreground vary. The six remaining
// colours are fixed, so two themes made here can be told apart on screen by window and text
// colour.
GuiColorTheme optionsDrawingTheme(const std::string& id, const std::string& title, sf::Color background,
                                  sf::Color foreground)
{
    GuiColorTheme theme;
    theme.id = id;
    theme.title = title;
    theme.active = sf::Color(200, 120, 0, 255);
    theme.background = background;
    theme.defaultColor = sf::Color(255, 0, 255, 255);
    theme.disabled = sf::Color(90, 90, 90, 255);
    theme.foreground = foreground;
    theme.hover = sf::Color(0, 160, 160, 255);
    theme.pressed = sf::Color(160, 0, 0, 255);
    theme.selected = sf::Color(0, 120, 0, 255);
    return theme;
}

TEST_F(GuiWindowOptionsGuiDrawing, AChosenThemeRecoloursTheGuiTabLikeItsGoldenPicture)
{
    useGoldenTheme();
    // The theme list and the reshade setting outlive this test, so both are copied before anything
    // changes them and put back at the end.
    const auto savedThemes = Gui::colorThemes;
    const bool savedReshade = Settings::gui::reshade.get();
    const sf::Color night(10, 10, 40, 255);
    const sf::Color paper(230, 225, 210, 255);
    // The list is replaced before build(), so the window is built with these three in place. A
    // default-constructed theme comes first.
    Gui::colorThemes = {GuiColorTheme(),
                        optionsDrawingTheme("night", "Night", night, sf::Color(200, 200, 255, 255)),
                        optionsDrawingTheme("paper", "Paper", paper, sf::Color(40, 40, 40, 255))};
    GuiWindowOptions* options = Gui::Options;
    ASSERT_NE(options, nullptr);
    options->build();
    options->show();
    options->getTabs()->selectByName("tabGui");
    // The entry is picked by its id, "paper", not by its title, "Paper".
    options->tabGuiLstColorTheme->selectByName("paper");
    GuiEvent event{sf::Event()};
    // No real click happens here, so the list box's select callback is called by hand, with an
    // event that wraps an empty sf::Event.
    options->tabGuiLstColorTheme->callOnListBoxSelect(event);
    EXPECT_EQ(Gui::theme.background, sf::Color(230, 225, 210, 255));
    // One picture serves both the single-pixel check and the golden comparison.
    const sf::Image image = render();
    // The window's own pixels follow the running theme at once.
    EXPECT_EQ(image.getPixel(static_cast<unsigned>(options->getX(true) + 300),
                             static_cast<unsigned>(options->getY(true) + 250)),
              sf::Color(230, 225, 210, 255));
    EXPECT_TRUE(guidisplay::matchesGolden(
        image, sf::IntRect(options->getX(true), options->getY(true), options->getWidth(), options->getHeight()),
        "options_gui_theme.png"));
    options->hide();
    Gui::colorThemes = savedThemes;
    Settings::gui::reshade.set(savedReshade);
}

} // namespace
