// The widget pages as the interface test environment's runner builds them:
// one whole run on a real window behind the window seam, looked at in the
// first frame, then ended by closing the window.

#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_test_runner.h"
#include "client/gui/window/gui_test_state.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "support/gui_test_pages.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A real window whose event source is the test: at the first poll it calls
// the test's look, then closes the window, which ends the run.
class GuiTestPagesBackend final : public WindowBackend {
public:
    explicit GuiTestPagesBackend(std::function<void()> look) : look_(std::move(look)) {}

    sf::VideoMode desktopMode() override { return sf::VideoMode(1280, 1024, 24); }
    std::vector<sf::VideoMode> fullscreenModes() override { return {}; }
    bool isValid(const sf::VideoMode&) override { return true; }
    // A second create() would replace the window but leave looked_ set, so one backend gives one
    // look and closes one window by itself.
    bool create(const sf::VideoMode& mode, const std::string& title, std::uint32_t style,
                const sf::ContextSettings& settings) override
    {
        window_ = std::make_unique<sf::RenderWindow>(mode, title, style, settings);
        return window_->isOpen();
    }
    bool isOpen() override { return window_ && window_->isOpen(); }
    void close() override
    {
        if (window_)
            window_->close();
    }
    sf::Vector2i position() override { return {}; }
    void setPosition(const sf::Vector2i&) override {}
    sf::Vector2u size() override { return window_ ? window_->getSize() : sf::Vector2u(); }
    void setSize(unsigned, unsigned) override {}
    void setIcon(const sf::Image&) override {}
    void setMouseCursorVisible(bool) override {}
    void setFramerateLimit(unsigned) override {}
    void setVerticalSyncEnabled(bool) override {}
    // Null before create() and after close(), while window() goes on returning the closed window
    // object.
    sf::RenderTarget* renderTarget() override { return isOpen() ? window_.get() : nullptr; }
    sf::RenderWindow* window() override { return window_.get(); }
    void createRenderTextures(unsigned, unsigned) override {}
    bool capture(sf::Image&) override { return false; }
    // Reports no event at any time; the call itself is the hook. When the runner first polls, its
    // pages are already built, so the look can read live widgets.
    bool pollEvent(sf::Event&) override
    {
        if (!looked_ && isOpen()) {
            // Set before the look, so that a poll made from inside it cannot start a second one.
            looked_ = true;
            look_();
            close();
        }
        return false;
    }
    sf::Vector2i mousePosition() override { return {}; }
    bool mouseButtonDown(int) override { return false; }
    bool keyDown(int) override { return false; }

private:
    std::function<void()> look_;
    std::unique_ptr<sf::RenderWindow> window_;
    bool looked_ = false;
};

// The look copies what it needs into locals during the run, because guiTestTabControl is null
// again once guiTestRunner() has returned.
TEST(GuiTestPagesRunner, WithEverySwitchOnTheTwentyPagesComeFirstThenTheControlTabAndTheFirstIsSelected)
{
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no X display";
    testsupport::TempFolder folder("corvessa_guirunner");
    // The fresh folder holds no test configuration, and without one every switch counts as on.
    setWorkingDirectories(folder.path(), folder.path());
    CVAClient::Settings::client::assetLazyLoad.set(false);

    std::string pages;
    // -2 is neither the expected index 0 nor the usual -1 for no selection, so a run that ends
    // without a look fails the check.
    int selected = -2;
    std::string controlTitle;
    setWindowBackend(std::make_unique<GuiTestPagesBackend>([&] {
        pages = testsupport::guiTestPageNames();
        selected = CVAClient::guiTestTabControl->getSelectedIndex();
        // A missing tab leaves the title empty, which fails the check below instead of
        // dereferencing null.
        if (CVAClient::GuiWidgetTabItem* tab = CVAClient::guiTestTabControl->getTabByName("testTabWControl"))
            controlTitle = tab->getTitleButton()->getText();
    }));
    // gtest allows one stdout capture at a time; GetCapturedStdout() ends this one right after the
    // run.
    testing::internal::CaptureStdout();
    CVAClient::guiTestRunner();
    const std::string printed = testing::internal::GetCapturedStdout();
    // The look refers to locals of this test, so the backend is taken back before they go out of
    // scope.
    setWindowBackend(nullptr);

    // Twenty pages in alphabetical order, then the control tab. The names are compared as one
    // string, so a missing, extra or moved page fails here.
    EXPECT_EQ(pages, "testTabButton testTabCheckBox testTabDiagram testTabEditable testTabGroupBox testTabImage "
                     "testTabItemSlot testTabLabel testTabListBox testTabMatrix testTabPanel testTabPanelItemInfo "
                     "testTabPanelItemSlot testTabPicker testTabProgressBar testTabSlider testTabTabControl "
                     "testTabTextBlock testTabTextBox testTabTreeBox testTabWControl");
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(controlTitle, "[Control]");
    EXPECT_NE(printed.find("Widgets total: "), std::string::npos) << printed;
    // A total of 0 shows that the teardown left no counted widget behind; the newline makes sure
    // the number ends there.
    EXPECT_NE(printed.find("Widgets total: 0\n"), std::string::npos) << printed;
    EXPECT_EQ(CVAClient::guiTestTabControl, nullptr);
}

} // namespace
