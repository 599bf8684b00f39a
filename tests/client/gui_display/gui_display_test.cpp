/*
 * Draws one widget in debug mode through the whole interface onto an 800 x 600 window and checks
 * single pixels of the result. The widget hangs on layer 0, and Gui::draw paints it while
 * windowTarget points at the window. The window is then copied through a texture into an image,
 * and the interface is shut down before the pixels are compared. Without a display the test is
 * skipped.
 */
#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget.h"
#include "client/stretch/render_target.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>


namespace {

using namespace CVAClient;

using guidisplay::near;

TEST(GuiOnAWindow, DebugOverlayShadesTheWidgetAndFramesItInMagenta)
{
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no X display";
    GuiKeyboard::setSourceForTesting([] { return KeyboardModifiers{}; });
    sf::RenderWindow window(sf::VideoMode(800, 600), "gui");
    Gui::initialize(&window);
    ASSERT_NE(Gui::instance(), nullptr);
    EXPECT_EQ(Gui::getWindow(), &window);
    // Both layers are 1024 x 704 although the window is 800 x 600, so their size does not follow
    // the window.
    EXPECT_EQ(Gui::layer(0)->getSize(), std::make_pair(1024, 704));
    EXPECT_EQ(Gui::layer(1)->getSize(), std::make_pair(1024, 704));

    GuiWidget* widget = Gui::create<GuiWidget>("probe", Gui::layer(0));
    widget->setPosition(10, 10);
    widget->setSize(20, 20);
    widget->setDebug(true);
    widget->show();

    // The renderer draws on the game window.
    windowTarget = &window;
    window.clear(sf::Color::White);
    Gui::draw(0.0f);
    windowTarget = nullptr;
    sf::Texture texture;
    ASSERT_TRUE(texture.create(800, 600));
    texture.update(window);
    // This copy lies in main memory, so the pixel checks still work after the interface and the
    // window are closed.
    const sf::Image image = texture.copyToImage();
    Gui::shutdown();
    GuiKeyboard::setSourceForTesting({});
    window.close();

    // The fill: black at alpha 127 over white.
    EXPECT_TRUE(near(image.getPixel(20, 20), 128, 128, 128));
    EXPECT_TRUE(near(image.getPixel(11, 28), 128, 128, 128));
    // The frame: row 10, columns 9 and 30, row 31.
    EXPECT_TRUE(near(image.getPixel(20, 10), 255, 0, 255));
    EXPECT_TRUE(near(image.getPixel(9, 20), 255, 0, 255));
    EXPECT_TRUE(near(image.getPixel(30, 20), 255, 0, 255));
    EXPECT_TRUE(near(image.getPixel(20, 31), 255, 0, 255));
    // Outside stays white.
    EXPECT_TRUE(near(image.getPixel(20, 33), 255, 255, 255));
    EXPECT_TRUE(near(image.getPixel(40, 20), 255, 255, 255));
}

} // namespace
