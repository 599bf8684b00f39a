// The options window built and shown on a real window with its Video tab
// selected, read back and compared with its golden picture: fourteen tabs in
// the left column, the video lists with the reported modes, the switches and
// the hardware box of a machine that reports nothing.

#include "gui_display_support.h"

#include "client/gui/gui.h"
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

} // namespace
