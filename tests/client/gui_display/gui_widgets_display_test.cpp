// A list with its scroll bar, a tree, a slider, a progress bar and a tab
// control drawn on a real window in the bitmap font and read back: the
// scroll bar's position fill runs down from its top as far as the list has
// scrolled, and the whole matches its golden picture.

#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace CVAClient;
using guidisplay::near;

using GuiWidgetsDrawing = guidisplay::GuiDisplay;

TEST_F(GuiWidgetsDrawing, ListScrollBarTreeSliderProgressAndTabs)
{
    useGoldenTheme();
    GuiWindow* window = openPlainWindow(560, 300);

    auto* list = window->create<GuiWidgetListBox>("lst");
    list->setPosition(10, 10);
    list->setSize(150, 120);
    for (int i = 0; i < 22; ++i)
        list->addItem("item" + std::to_string(i), "Item " + std::to_string(i));
    auto* bar = window->create<GuiWidgetScrollBar>("sb");
    bar->attach(list);
    list->scrollTo(6);

    auto* tree = window->create<GuiWidgetTreeBox>("tre");
    tree->setPosition(200, 10);
    tree->setSize(150, 100);
    GuiWidgetTreeBox::Node* root = tree->addNode("Root", "", "");
    root->addNode("First", "", "");
    root->addNode("Second", "", "");
    root->setExpanded(true);
    tree->setNeedsRebuild(true);

    auto* slider = window->create<GuiWidgetSlider>("sld");
    slider->setPosition(10, 150);
    slider->setSize(150, 14);
    slider->getRanging()->set<int>(0, 50, 100, true);

    auto* progress = window->create<GuiWidgetProgressBar>("prg");
    progress->setPosition(10, 180);
    progress->setSize(120, 14);
    progress->getRanging()->set<int>(0, 37, 100, true);
    progress->setText("Loading $");

    auto* tabs = window->create<GuiWidgetTabControl>("tabs");
    tabs->setPosition(370, 40);
    tabs->setSize(180, 150);
    for (const char* title : {"One", "Two", "Three"})
        tabs->createTab(std::string("tab") + title, title);

    for (int frame = 0; frame < 3; ++frame) {
        Gui::beginFrame();
        Gui::prepare(0.016f);
        Gui::execute(0.016f);
    }
    const sf::Image image = render();

    // The position bar: 12 x 60 with padding 1, the list at 6 of 12, so
    // the fill covers the top 29 of its 58 inner rows.
    GuiWidgetProgressBar* position = bar->getProgressBar();
    const sf::Color fill = position->getColorizable()->getCurrent(true, true, false);
    const auto left = static_cast<unsigned>(position->getInnerLeft(true) + 5);
    const auto top = static_cast<unsigned>(position->getInnerTop(true) + 1);
    EXPECT_TRUE(near(image.getPixel(left, top + 2), fill));
    EXPECT_TRUE(near(image.getPixel(left, top + 26), fill));
    EXPECT_FALSE(near(image.getPixel(left, top + 40), fill));

    // The progress bar fills 37 % of 120 from its left.
    const sf::Color barColour = progress->getColorizable()->getCurrent(true, true, false);
    const auto barY = static_cast<unsigned>(progress->getY(true) + 7);
    EXPECT_TRUE(near(image.getPixel(static_cast<unsigned>(progress->getX(true) + 3), barY), barColour));
    EXPECT_FALSE(near(image.getPixel(static_cast<unsigned>(progress->getX(true) + 110), barY), barColour));

    EXPECT_TRUE(guidisplay::matchesGolden(image, sf::IntRect(100, 100, 560, 300), "widgets_window.png"));
}

} // namespace
