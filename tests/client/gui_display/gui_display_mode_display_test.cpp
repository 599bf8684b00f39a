// The options window's switch to full screen on a real window: "Fullscreen"
// picked and Apply clicked open the confirmation in front of the options;
// Escape closes it without a revert, the main menu stays closed, and the ten
// seconds passing afterwards change nothing. The window is read back before
// and after the key.

#include "gui_display_support.h"

#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/configuration_property.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_options.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "platform/system_files.h"
#include "platform/wmi_provider.h"
#include "support/gui_events.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace CVAClient;
namespace video = CVAClient::Settings::video;
namespace modeEvents = testsupport::events;

// The real window as the interface sees it, with the pointer and the left
// button where the test puts them.
class DisplayModeHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 704}; }
    sf::Vector2i getMousePosition() const override { return mouse; }
    bool isLeftButtonDown() const override { return leftDown; }
    sf::RenderWindow* getRenderWindow() const override { return window; }

    sf::RenderWindow* window = nullptr;
    sf::Vector2i mouse;
    bool leftDown = false;
};

class DisplayModeConfirmation : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        // The interface on the same window, with a pointer the test moves.
        Gui::shutdown();
        host_.window = window_.get();
        Gui::initialize(host_);
        Gui::trueTypeFont = false;
        GuiProfiler::setClockForTesting([this] { return now_; });

        setWorkingDirectories(folder_.path(), folder_.path());
        for (ConfigurationProperty* property : Configurator::properties())
            if (property != nullptr && !property->isDynamic())
                saved_.emplace_back(property, property->toString());
        platform::setSystemRoot(folder_ / "sys-root");
        platform::clearDisplayFacts();
        // The game window whose mode changes is a recorded one.
        backend_ = installFocusedFakeWindowBackend();
        backend_->modes = {{1024, 768, 32}, {1280, 1024, 24}};
        backend_->desktop = sf::VideoMode(1600, 1200, 24);
        backend_->open = true;
        backend_->windowSize = {1030, 770};
        video::mode.set("Windowed");
        video::resolutionWidth.set(1280);
        video::resolutionHeight.set(1024);
        Configurator::setWindowedResolution(1100, 800);
        GameScreen::fullscreen = false;
        videoModeChangeRequested = false;
        startupRouteRunning = false;
        // As the loader wires the options window.
        GuiWindowOptions::setOnVideoChange(GuiLoader::applyDisplayMode);
        useGoldenTheme();
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            GuiWindowOptions::setOnVideoChange({});
            for (const auto& [property, text] : saved_)
                property->fromString(text);
            Configurator::setWindowedResolution(0, 0);
            GameScreen::fullscreen = false;
            videoModeChangeRequested = false;
            platform::setSystemRoot("");
            platform::clearDisplayFacts();
            GuiProfiler::setClockForTesting({});
        }
        GuiDisplay::TearDown();
        setWindowBackend(nullptr);
    }

    // One pass of the loop with these events, then the window drawn and
    // read back.
    sf::Image frame(std::initializer_list<sf::Event> list = {})
    {
        const float seconds = 0.016f;
        Gui::beginFrame();
        Gui::prepare(seconds);
        for (const sf::Event& event : list) {
            if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased) {
                host_.mouse = {event.mouseButton.x, event.mouseButton.y};
                host_.leftDown = event.type == sf::Event::MouseButtonPressed;
            }
            Gui::events().emplace_back(event);
        }
        Gui::processEvents(seconds);
        Gui::execute(seconds);
        const sf::Image image = render();
        Gui::tick(seconds);
        return image;
    }
    void click(GuiWidget* widget)
    {
        const int x = widget->getX(true) + widget->getWidth() / 2;
        const int y = widget->getY(true) + widget->getHeight() / 2;
        frame({modeEvents::move(x, y)});
        frame({modeEvents::press(x, y)});
        frame({modeEvents::release(x, y)});
    }
    void advance(double seconds) { now_ += static_cast<std::int64_t>(seconds * 1'000'000.0); }

    // The separate dialogs of the windows layer.
    static std::vector<GuiWindowDialog*> confirmations()
    {
        std::vector<GuiWindowDialog*> found;
        Gui::forEach(Gui::layer(1), false, [&found](GuiWidget* widget) {
            if (widget->getName().rfind("dialog_", 0) == 0)
                if (auto* dialog = dynamic_cast<GuiWindowDialog*>(widget))
                    found.push_back(dialog);
        });
        return found;
    }

    // Pixels of the area that differ between two pictures.
    static int differing(const sf::Image& first, const sf::Image& second, const sf::IntRect& area)
    {
        int count = 0;
        for (int y = area.top; y < area.top + area.height; ++y)
            for (int x = area.left; x < area.left + area.width; ++x)
                count += first.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))
                         != second.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        return count;
    }

    DisplayModeHost host_;
    FakeWindowBackend* backend_ = nullptr;
    std::int64_t now_ = 1'000'000;
    testsupport::TempFolder folder_{"corvessa_displaymode"};
    std::vector<std::pair<ConfigurationProperty*, std::string>> saved_;
};

TEST_F(DisplayModeConfirmation, EscapeClosesTheConfirmationAndFullScreenStays)
{
    const guidisplay::ThemeInSettings configured;
    Gui::Dialog->build();
    Gui::MenuMain->build();
    GuiWindowOptions* options = Gui::Options;
    options->build();
    options->show();
    options->setActive(true);
    options->getTabs()->selectByName("tabVideo");
    frame();

    GuiWidgetLabel* fullscreen = options->tabVideoLstMode->getItemByName("Fullscreen");
    ASSERT_NE(fullscreen, nullptr);
    click(fullscreen);
    ASSERT_EQ(options->tabVideoLstMode->getSelectedItem(), fullscreen);
    // The pointer away from every widget for each picture.
    frame({modeEvents::move(1, 1)});
    const sf::Image picked = frame();
    click(options->btnApply);

    const std::vector<GuiWindowDialog*> shown = confirmations();
    ASSERT_EQ(shown.size(), 1u);
    GuiWindowDialog* dialog = shown.front();
    EXPECT_EQ(dialog->getTitle(), "Confirm fullscreen resolution");
    EXPECT_TRUE(videoModeChangeRequested);
    EXPECT_EQ(video::mode.get(), "Fullscreen");
    frame({modeEvents::move(1, 1)});
    const sf::Image asked = frame();
    const sf::IntRect area(dialog->getX(true), dialog->getY(true), dialog->getWidth(), dialog->getHeight());
    const int drawn = differing(picked, asked, area);
    EXPECT_GT(drawn, 500) << "the confirmation is drawn over the options";

    frame({modeEvents::keyPressed(sf::Keyboard::Escape)});
    ASSERT_EQ(confirmations().size(), 1u);
    // The pass of the release closes it; the tick that ends the pass
    // destroys it.
    frame({modeEvents::keyReleased(sf::Keyboard::Escape)});
    EXPECT_TRUE(confirmations().empty()) << "closed by Escape";
    EXPECT_FALSE(Gui::MenuMain->isVisible()) << "Escape was the dialog's";
    const sf::Image answered = frame();
    // The options show again where the confirmation was (their frames may
    // take the colours of a window that is not in front).
    EXPECT_LT(differing(picked, answered, area), drawn / 4);

    // Its ten seconds pass without a revert.
    advance(11.0);
    frame();
    EXPECT_EQ(video::mode.get(), "Fullscreen");
    EXPECT_EQ(video::resolutionWidth.get(), 1280u);
    EXPECT_EQ(video::resolutionHeight.get(), 1024u);
    EXPECT_TRUE(backend_->creations.empty());
    EXPECT_TRUE(options->isVisible());
}

} // namespace
