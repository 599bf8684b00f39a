// Text widgets in the bitmap font on a real window, against their golden
// picture: a label with a value, a focused text box with its cursor, a
// password box, and a scrolled text block with links and its scroll line.

#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace CVAClient;

using GuiTextDrawing = guidisplay::GuiDisplay;

TEST_F(GuiTextDrawing, TextWidgetsMatchTheirGoldenPicture)
{
    useGoldenTheme();
    Gui::cursorBlinkRate = 0;

    GuiWindow* window = openPlainWindow(260, 190);

    auto* label = window->create<GuiWidgetLabel>("lblName");
    label->setPosition(10, 10);
    label->setText("Name:");
    label->setValue("Ann");
    label->setValueMinWidth(60);
    label->setValueDirection(1);

    auto* box = window->create<GuiWidgetTextBox>("edtUser");
    box->setPosition(10, 30);
    box->setSize(120, 20);
    box->setText("player");
    box->setFocus(true);

    auto* password = window->create<GuiWidgetTextBox>("edtPassword");
    password->setPosition(140, 30);
    password->setSize(100, 20);
    password->getReadable()->setObfuscated(true);
    password->setText("secret");

    auto* block = window->create<GuiWidgetTextBlock>("tbHelp");
    block->setPosition(10, 60);
    block->setSize(230, 110);
    block->getReadable()->setLinksEnabled(true);
    std::string page;
    for (int i = 1; i <= 12; ++i)
        page += "Line " + std::to_string(i) + " of the page, see [&hGameplay/Mining] or [&c/who].\n";
    block->setText(page);
    block->scrollTo(3);

    const sf::Image image = render();
    EXPECT_TRUE(guidisplay::matchesGolden(
        image, sf::IntRect(window->getX(true) - 2, window->getY(true) - 2, 266, 196), "text_widgets.png"));
}

} // namespace
