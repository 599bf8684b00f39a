// The options window built and shown on a real window with its Video tab
// selected, read back and compared with its golden picture: fourteen tabs in
// the left column, the video lists with the reported modes, the switches and
// the hardware box of a machine that reports nothing.

#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_options.h"
#include "client/stretch/fake_window_backend.h"
#include "platform/system_files.h"
#include "platform/wmi_provider.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace CVAClient;

using GuiWindowOptionsDrawing = guidisplay::GuiDisplay;

TEST_F(GuiWindowOptionsDrawing, TheVideoTabMatchesItsGoldenPicture)
{
    useGoldenTheme();
    const guidisplay::ThemeInSettings configured;
    // A machine whose files tell nothing.
    platform::setSystemRoot("/nonexistent/corvessa-options-root");
    platform::clearDisplayFacts();
    auto backend = std::make_unique<FakeWindowBackend>();
    backend->modes = {{1024, 768, 32}, {1280, 1024, 24}, {800, 600, 32}, {1024, 768, 16}};
    setWindowBackend(std::move(backend));

    GuiWindowOptions* options = Gui::Options;
    ASSERT_NE(options, nullptr);
    options->build();
    options->show();
    ASSERT_TRUE(options->isOwnVisible());
    options->getTabs()->selectByName("tabVideo");
    const sf::Image image = render();
    EXPECT_TRUE(guidisplay::matchesGolden(
        image, sf::IntRect(options->getX(true), options->getY(true), options->getWidth(), options->getHeight()),
        "options_video.png"));

    options->hide();
    setWindowBackend(nullptr);
    platform::setSystemRoot("");
}

// A machine that reports its desktop: the desktop line shows width, height,
// depth and rate, drawn whole inside the tab, and the renderer's long name
// is shown whole.
TEST_F(GuiWindowOptionsDrawing, TheDesktopLineShowsTheModeInsideTheTab)
{
    useGoldenTheme();
    const guidisplay::ThemeInSettings configured;
    platform::setSystemRoot("/nonexistent/corvessa-options-root");
    platform::setDisplayFacts({L"llvmpipe (LLVM 15.0.6, 256 bits)", L"4.5 (Compatibility Profile) Mesa 22.3.6", 1920,
                               1080, 24, 60});
    auto backend = std::make_unique<FakeWindowBackend>();
    backend->modes = {{1024, 768, 32}};
    setWindowBackend(std::move(backend));

    GuiWindowOptions* options = Gui::Options;
    ASSERT_NE(options, nullptr);
    options->build();
    options->show();
    options->getTabs()->selectByName("tabVideo");
    auto* desktop = dynamic_cast<GuiWidgetLabel*>(Gui::findWidget(options, "tabVideoFldHardwareLblDesktop"));
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->getText(), "1920x1080x24 @60Hz");
    GuiWidget* tab = Gui::findWidget(options, "tabVideo");
    ASSERT_NE(tab, nullptr);
    const int lineRight = desktop->getX(true) + desktop->getWidth();
    EXPECT_LE(lineRight, tab->getX(true) + tab->getWidth()) << "the line runs past the tab";
    EXPECT_LE(lineRight, options->getX(true) + options->getWidth()) << "the line runs past the window";
    // The renderer's long name is shown whole.
    auto* card = dynamic_cast<GuiWidgetLabel*>(Gui::findWidget(options, "tabVideoFldHardwareLblName"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getText(), "llvmpipe (LLVM 15.0.6, 256 bits)");
    // Its text is on the screen: the theme's text colour in the line's box.
    const sf::Image image = render();
    int inked = 0;
    for (int y = desktop->getY(true); y < desktop->getY(true) + desktop->getHeight(); ++y)
        for (int x = desktop->getX(true); x < lineRight; ++x)
            inked += static_cast<bool>(guidisplay::near(
                image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), Gui::theme.foreground));
    EXPECT_GT(inked, 20);
    // The whole name is drawn, up to its last character.
    const int nameEnd = card->getInnerLeft(true) + static_cast<int>(card->getReadable()->getWidth());
    ASSERT_LT(nameEnd, static_cast<int>(image.getSize().x));
    int nameInk = 0;
    for (int y = card->getY(true); y < card->getY(true) + card->getHeight(); ++y)
        for (int x = nameEnd - 8; x < nameEnd; ++x)
            nameInk += static_cast<bool>(guidisplay::near(
                image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), Gui::theme.foreground));
    EXPECT_GT(nameInk, 3);

    options->hide();
    setWindowBackend(nullptr);
    platform::clearDisplayFacts();
    platform::setSystemRoot("");
}

} // namespace
