// Builds one window of the newer interface with a list and its scroll bar, a
// tree, a slider, a progress bar and a tab control, runs three frames and
// saves the window as a picture. Run it under xvfb-run -a:
//
//   gui_widgets_demo --screenshot widgets.png
//
// It prints what each widget shows. Exit codes: 0 done, 1 no window or the
// picture could not be saved, 2 bad arguments.

#include "demo_support.h"

#include "client/asset/sprite_sheet.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace CVAClient;

// Used to place the frame window and again to cut it out of the picture, so both follow a change
// made here.
constexpr int windowX = 20;
constexpr int windowY = 20;
constexpr int windowWidth = 600;
constexpr int windowHeight = 400;

// Gives each state a colour of its own, so that the saved picture shows which state a widget was
// drawn in. The theme is filled completely and then assigned in one step.
void useTheme()
{
    GuiThemeColors theme;
    theme.active = sf::Color(0, 200, 200);
    theme.background = sf::Color(0, 0, 96);
    theme.defaultColor = sf::Color(200, 200, 200);
    theme.disabled = sf::Color(110, 110, 110);
    theme.foreground = sf::Color(250, 250, 60);
    theme.hover = sf::Color(60, 230, 60);
    theme.pressed = sf::Color(240, 60, 60);
    theme.selected = sf::Color(200, 0, 200);
    Gui::theme = theme;
}

// Plain pointers to widgets created through the frame window. Demo does not delete them, and they
// must not be used after Gui::shutdown().
struct Demo {
    GuiWidgetListBox* list = nullptr;
    GuiWidgetScrollBar* bar = nullptr;
    GuiWidgetTreeBox* tree = nullptr;
    GuiWidgetSlider* slider = nullptr;
    GuiWidgetProgressBar* progress = nullptr;
    GuiWidgetTabControl* tabs = nullptr;
};

// Creates the frame window and its widgets and returns pointers to those that main reports on.
// Gui::initialize() must have run before, and the values are only worth reading after some frames.
Demo build()
{
    auto* window = Gui::create<GuiWindow>("demo", "demo");
    window->resize(windowWidth, windowHeight, false);
    window->show();
    window->setPosition(windowX, windowY);
    window->setActive(true);

    Demo demo;
    demo.list = window->create<GuiWidgetListBox>("lstDemo");
    demo.list->setPosition(10, 10);
    demo.list->setSize(150, 100);
    // Twenty rows of an 8-pixel font need at least 160 pixels, more than the list's height of 100,
    // so there is something to scroll.
    for (int i = 0; i < 20; ++i) {
        char name[16];
        // The names run from "item00" to "item19": six characters and the closing NUL fit well
        // into the 16 bytes.
        std::snprintf(name, sizeof name, "item%02d", i);
        demo.list->addItem(name, name);
    }
    demo.bar = window->create<GuiWidgetScrollBar>("sbList");
    // Attached before the list is scrolled, so the bar's printed state can be compared with the
    // list's first visible row.
    demo.bar->attach(demo.list);
    demo.list->scrollTo(50);

    demo.tree = window->create<GuiWidgetTreeBox>("treDemo");
    demo.tree->setPosition(200, 10);
    demo.tree->setSize(150, 100);
    GuiWidgetTreeBox::Node* root = demo.tree->addNode("Root", "", "");
    root->addNode("First child", "", "");
    root->addNode("Second child", "", "");
    // The two children only become rows of the tree when their parent is expanded; collapsed, the
    // root would be the only caption.
    root->setExpanded(true);
    // The nodes were changed directly, so the tree is told to make its rows anew. That happens in
    // a later frame, not in this call.
    demo.tree->setNeedsRebuild(true);

    demo.slider = window->create<GuiWidgetSlider>("sldDemo");
    demo.slider->setPosition(10, 140);
    demo.slider->setSize(150, 14);
    demo.slider->getRanging()->set<int>(0, 50, 100, true);

    demo.progress = window->create<GuiWidgetProgressBar>("prgDemo");
    demo.progress->setPosition(10, 170);
    demo.progress->setSize(120, 14);
    demo.progress->getRanging()->set<int>(0, 37, 100, true);
    demo.progress->setText("Loading $");

    demo.tabs = window->create<GuiWidgetTabControl>("tabDemo");
    demo.tabs->setPosition(200, 160);
    demo.tabs->setSize(380, 200);
    // The widget names become "tabOne", "tabTwo" and "tabThree", while the bare title is what the
    // tab shows. std::string is needed because two C strings cannot be added.
    for (const char* title : {"One", "Two", "Three"})
        demo.tabs->createTab(std::string("tab") + title, title);
    return demo;
}

// Joins the captions of the tree's current rows in index order, with a comma before each but the
// first. With the root expanded that is "Root,First child,Second child"; a tree without rows gives
// an empty text.
std::string captions(GuiWidgetTreeBox* tree)
{
    std::string text;
    for (unsigned i = 0; i < tree->getItemCount(); ++i)
        text += (i == 0 ? "" : ",") + tree->getItemByIndex(i)->getText();
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::string screenshot;
    if (!guidemo::parseArguments(argc, argv, screenshot)) {
        std::cerr << "usage: gui_widgets_demo [--screenshot file.png]\n";
        return 2;
    }
    if (!testsupport::holdDisplay()) {
        std::cerr << "no display: run under xvfb-run -a\n";
        return 1;
    }
    init_game_variables(); // the glyph widths
    SpriteSheet font;
    guidemo::useGlyphFont(font);

    sf::RenderWindow window(sf::VideoMode(1024, 704), "gui_widgets_demo");
    // The render window itself is enough here, with no host of the demo's own, because no mouse
    // events are played.
    Gui::initialize(&window);
    Gui::trueTypeFont = false;
    // Set before build(), so that the widgets are created with these colours already in place.
    useTheme();
    const Demo demo = build();
    // Repeated passes without input give deferred work, such as the tree's rebuild, time to finish
    // before the state is printed and the picture taken.
    for (int frame = 0; frame < 3; ++frame)
        guidemo::runFrame(window);

    // The list keeps its scroll position in this feature, so the first visible row shows the
    // effect of scrollTo().
    GuiFeatureCollectable* rows = demo.list->getCollectable();
    std::cout << "list: first=" << rows->getFirstVisible() << " visible=" << rows->getVisibleCount()
              << " selected=" << demo.list->getSelectedIndex() << "\n";
    std::cout << "scrollbar: " << demo.bar->getDebugText() << "\n";
    std::cout << "tree: rows=" << demo.tree->getItemCount() << " captions=" << captions(demo.tree) << "\n";
    std::cout << "slider: " << demo.slider->getDebugText() << "\n";
    std::cout << "progress: " << demo.progress->getDebugText() << "\n";
    std::cout << "tabs: selected=" << demo.tabs->getSelectedIndex() << "\n";

    int status = 0;
    if (!screenshot.empty()) {
        sf::Texture texture;
        sf::Image cut;
        if (texture.create(window.getSize().x, window.getSize().y)) {
            // The frames were drawn without display(), so the copy taken here is the last frame
            // from the back buffer.
            texture.update(window);
            const sf::Image whole = texture.copyToImage();
            cut.create(windowWidth, windowHeight);
            cut.copy(whole, 0, 0, sf::IntRect(windowX, windowY, windowWidth, windowHeight));
        }
        // A texture that could not be created leaves cut at 0 x 0; that counts as a failed save
        // and gives exit code 1.
        if (cut.getSize().x != 0 && cut.saveToFile(screenshot)) {
            std::cout << "screenshot: " << screenshot << "\n";
        } else {
            std::cerr << "could not save " << screenshot << "\n";
            status = 1;
        }
    }
    // All printing from the widget pointers is done by now. The interface goes down before the
    // font sheet and the window it draws with.
    Gui::shutdown();
    setBitmapFontSheet(nullptr);
    window.close();
    return status;
}
